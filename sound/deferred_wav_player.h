#pragma once

#include <filesystem>
#include <memory>

#include "sound/wav_player.h"

namespace quillow {

// A WAV player that loads the real one from a module the first time a sound
// is prepared or started, so that starting the program does not pay for
// loading the audio libraries. The module exports
//   extern "C" quillow::WavPlayer* quillow_create_wav_player();
// The module's path is used as its bytes, whatever they are; a path without
// a folder names a file in the current folder. When it cannot be loaded,
// every Start reports failure, as with no audio output, and nothing else
// happens.
class DeferredWavPlayer final : public WavPlayer {
public:
    explicit DeferredWavPlayer(std::filesystem::path module);
    ~DeferredWavPlayer() override;
    DeferredWavPlayer(const DeferredWavPlayer&) = delete;
    DeferredWavPlayer& operator=(const DeferredWavPlayer&) = delete;

    void stopCurrent() override;
    bool start(const std::filesystem::path& wav) override;
    void preload(const std::filesystem::path& wav) override;

    // Whether the module was loaded; it is tried once, at the first
    // Preload or Start.
    bool isLoaded() const { return m_player != nullptr; }

private:
    WavPlayer* player();

    std::filesystem::path m_module;
    void* m_library = nullptr;  // the module's handle; never closed
    std::unique_ptr<WavPlayer> m_player;
    bool m_tried = false;
};

}  // namespace quillow
