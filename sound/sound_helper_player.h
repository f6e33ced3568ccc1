#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sound/wav_player.h"

class QObject;
class QSocketNotifier;

namespace quillow {

// The game's WAV player: it hands every sound to the sound helper, a
// process of its own (quillow-sound, see sound_helper.cpp), so that no
// fault of the audio libraries or of the sound server can end or freeze the
// game. Needs a QCoreApplication; its functions are called on that
// application's thread, and none of them ever waits for the helper.
//
// The helper is started by the first preload or start, and never before: a
// game with sound off never starts it and never talks to the sound server.
// It talks to the player over a socket pair; the player sends its requests
// without waiting (one that cannot be sent at once counts as failed) and
// takes the answers from the event loop.
//
// A start that the helper has not answered within the start timeout counts
// as failed (the late-error handler is called), and the helper is ended
// (SIGKILL): a helper stuck on a hung server is of no more use. The same
// goes when the helper ends by itself, whatever the cause (an abort inside
// the audio library, a kill). Either way the next preload or start starts a
// fresh helper, so a server that comes back plays again.
class SoundHelperPlayer final : public WavPlayer {
public:
    static constexpr std::chrono::milliseconds kDefaultStartTimeout{2000};

    // `helper` is the helper program, by the bytes of its path.
    explicit SoundHelperPlayer(std::filesystem::path helper,
                               std::chrono::milliseconds startTimeout = kDefaultStartTimeout);
    // Ends the helper at once (SIGKILL), and with it any sound still playing.
    ~SoundHelperPlayer() override;
    SoundHelperPlayer(const SoundHelperPlayer&) = delete;
    SoundHelperPlayer& operator=(const SoundHelperPlayer&) = delete;

    // Asks the helper to end the sound now playing, if a helper runs.
    void stopCurrent() override;

    // Returns false at once when `wav` is not a file that isPlayableWav
    // accepts, or when the helper cannot be started or asked. Otherwise
    // asks the helper to play it and returns true; the late-error handler is
    // called when the helper answers that it cannot play it, when it has not
    // begun within the start timeout, when the output fails while it plays,
    // and when the helper ends.
    bool start(const std::filesystem::path& wav) override;

    // Asks the helper, started now if need be, to read `wav` and connect to
    // the sound server, when the file is playable. A failure is not
    // reported here: the next start of the file fails.
    void preload(const std::filesystem::path& wav) override;

    // The helper's process id, or -1 when none runs.
    pid_t helperProcess() const { return m_process; }

private:
    bool ensureHelper();
    bool send(char kind, std::uint32_t start, const std::filesystem::path& wav = {});
    void endHelper();
    void reapEndedHelpers();
    void onAnswers();
    void onStartTimedOut(std::uint32_t start);
    void helperFailed();

    std::filesystem::path m_helper;
    std::chrono::milliseconds m_startTimeout;
    std::unique_ptr<QObject> m_context;  // owns the timers, which go with it
    int m_socket = -1;
    pid_t m_process = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::set<std::uint32_t> m_pendingStarts;
    std::uint32_t m_nextStart = 0;
    std::vector<pid_t> m_unreaped;  // ended helpers not yet collected
};

}  // namespace quillow
