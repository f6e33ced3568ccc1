#pragma once

#include <filesystem>
#include <functional>
#include <utility>

namespace quillow {

// Plays WAV files in the background, one effect at a time.
class WavPlayer {
public:
    virtual ~WavPlayer() = default;

    // Ends the sound now playing, if any, and plays nothing. Never fails.
    virtual void StopCurrent() = 0;

    // Starts playing `wav` in the background and returns at once, without
    // waiting for the sound to end. Returns true when the sound could be
    // started, false when it could not (no such file, a file that is not a
    // playable WAV file, no audio output).
    virtual bool Start(const std::filesystem::path& wav) = 0;

    // Prepares `wav` so that a later Start of it begins without delay.
    // Plays nothing and reports nothing; a file that cannot be prepared is
    // left for Start to refuse. Does nothing unless a player overrides it.
    virtual void Preload(const std::filesystem::path& wav) { (void)wav; }

    // Sets the function called when a sound whose Start returned true turns
    // out later not to be playable. An empty function ignores such errors.
    void setLateErrorHandler(std::function<void()> handler) { m_lateErrorHandler = std::move(handler); }

protected:
    void reportLateError()
    {
        if (m_lateErrorHandler)
            m_lateErrorHandler();
    }

private:
    std::function<void()> m_lateErrorHandler;
};

}  // namespace quillow
