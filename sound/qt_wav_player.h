#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "sound/wav_player.h"

class QSoundEffect;

namespace quillow {

// The WAV player on Qt Multimedia. Each file gets its own QSoundEffect the
// first time it is preloaded or started, and keeps it, so a file plays
// again without being read again. Needs a QCoreApplication and runs on its
// thread. On Linux, Qt reaches the sound service through PulseAudio.
//
// Constructing the player touches no audio at all: the sound service is
// first contacted by the first Preload or Start, so building the window
// never waits for it.
class QtWavPlayer final : public WavPlayer {
public:
    QtWavPlayer();
    ~QtWavPlayer() override;
    QtWavPlayer(const QtWavPlayer&) = delete;
    QtWavPlayer& operator=(const QtWavPlayer&) = delete;

    // Stops every effect that is playing or waiting to play.
    void StopCurrent() override;

    // Returns false at once when there is no audio output, when `wav` is not
    // a file that IsPlayableWav accepts, or when the output refuses a sound
    // that is already loaded. Otherwise plays it (as soon as it is loaded,
    // if it is still loading) and returns true; should loading fail after
    // that, the late-error handler is called.
    bool Start(const std::filesystem::path& wav) override;

    // Begins loading `wav` in the background, when there is an audio output
    // and the file is playable; returns at once. A failure while loading is
    // not reported here: the next Start of the file returns false.
    void Preload(const std::filesystem::path& wav) override;

private:
    struct Effect;

    static bool hasAudioOutput();
    Effect& effectFor(const std::filesystem::path& wav);

    std::map<std::filesystem::path, std::unique_ptr<Effect>> m_effects;
    bool m_starting = false;
};

}  // namespace quillow
