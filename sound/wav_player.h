#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>

namespace quillow {

// Plays WAV files in the background, one effect at a time.
class WavPlayer {
public:
    // Names one start, chosen by the caller, so that an error reported
    // later says which start it belongs to.
    using PlayId = std::uint64_t;

    virtual ~WavPlayer() = default;

    // Ends the sound now playing, if any, and plays nothing. Never fails.
    virtual void stopCurrent() = 0;

    // Starts playing `wav` in the background and returns at once, without
    // waiting for the sound to end or for the sound service. Returns false
    // when the sound cannot be started (no such file, a file that is not a
    // playable WAV file, no audio output), true when it is on its way; a
    // player that learns only later that it could not start it, or that it
    // did not begin in time, calls the late-error handler then with `play`.
    virtual bool start(const std::filesystem::path& wav, PlayId play) = 0;

    // Prepares `wav` so that a later start of it begins without delay; this
    // may connect to the sound service. Returns at once, plays nothing and
    // reports nothing; a file that cannot be prepared is left for start to
    // refuse. Does nothing unless a player overrides it.
    virtual void preload(const std::filesystem::path& wav) { (void)wav; }

    // Sets the function called, on the caller's thread, when a sound whose
    // start returned true turns out later not to be playable or not to begin
    // in time, or that its output failed while it played; it is handed the
    // PlayId of that start. Nothing else is reported: neither a preload nor
    // a failure of the player's own while no start is under way. An empty
    // function ignores such errors.
    void setLateErrorHandler(std::function<void(PlayId)> handler) { m_lateErrorHandler = std::move(handler); }

protected:
    void reportLateError(PlayId play)
    {
        if (m_lateErrorHandler)
            m_lateErrorHandler(play);
    }

private:
    std::function<void(PlayId)> m_lateErrorHandler;
};

}  // namespace quillow
