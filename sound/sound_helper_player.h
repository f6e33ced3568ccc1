#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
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
// the audio library, a kill): every start it had not answered yet has
// failed, and so has the sound it was playing; a helper that ends with
// nothing waiting and nothing playing (after a preload, or once its sounds
// have played out) fails nothing. Either way the next preload or
// start starts a fresh helper, so a server that comes back plays again. An
// ended helper is collected as soon as the system reports its end, so none
// lingers as a zombie.
//
// What the helper may use is kept small: it is the program at the path
// given, and nothing found through PATH; it gets only the environment that
// libpulse needs to find the server and its cookie, with no variable whose
// path is relative (which would send libpulse's files into the working
// folder); and it never starts a sound server of its own.
class SoundHelperPlayer final : public WavPlayer {
public:
    static constexpr std::chrono::milliseconds kDefaultStartTimeout{2000};

    // `helper` is the helper program, by the bytes of its path. An empty or
    // relative path starts no helper: every start then fails at once.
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
    bool start(const std::filesystem::path& wav, PlayId play) override;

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
    void reapWhenEnded(pid_t process);
    void onAnswers();
    void onStartTimedOut(std::uint32_t start);
    void helperFailed();
    void startFailed(std::uint32_t start);

    std::filesystem::path m_helper;
    std::chrono::milliseconds m_startTimeout;
    std::unique_ptr<QObject> m_context;  // owns the timers, which go with it
    int m_socket = -1;
    pid_t m_process = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::set<std::uint32_t> m_pendingStarts;  // starts the helper has not answered yet
    std::map<std::uint32_t, PlayId> m_plays;  // the caller's PlayId of the latest starts
    std::uint32_t m_sounding = 0;             // the start whose sound plays now, 0 for none
    std::uint32_t m_nextStart = 0;
    std::map<pid_t, int> m_endedHelpers;  // ended helpers not yet collected, with a pidfd of each
};

}  // namespace quillow
