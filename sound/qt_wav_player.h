#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>

#include "sound/wav_player.h"

class QObject;

namespace quillow {

// The WAV player on Qt Multimedia. Needs a QCoreApplication; its functions
// are called on that application's thread (the user-interface thread), and
// none of them ever waits on the sound service.
//
// The QSoundEffect objects live on a worker thread of the player's own,
// which is the only thread that talks to the sound service (on Linux,
// PulseAudio). The calls below post their work to that thread and return at
// once. Each file gets its own QSoundEffect the first time it is preloaded
// or started, and keeps it, so a file plays again without being read again.
// The file is opened by the bytes of its path, so any name the system allows
// works, and stays open as long as its effect.
//
// A hung sound service can hold the worker inside the audio library for
// good. A start that has not begun playing within the start timeout counts
// as failed (the late-error handler is called), and the worker is then
// abandoned: the next Preload or Start makes a fresh one, so a service that
// comes back plays again. An abandoned worker is never waited for, not even
// when the player goes.
//
// Constructing the player touches no audio at all: the sound service is
// first contacted by the first Preload or Start.
class QtWavPlayer final : public WavPlayer {
public:
    static constexpr std::chrono::milliseconds kDefaultStartTimeout{2000};

    explicit QtWavPlayer(std::chrono::milliseconds startTimeout = kDefaultStartTimeout);
    ~QtWavPlayer() override;
    QtWavPlayer(const QtWavPlayer&) = delete;
    QtWavPlayer& operator=(const QtWavPlayer&) = delete;

    // Stops every effect that is playing or waiting to play.
    void stopCurrent() override;

    // Returns false at once when `wav` is not a file that IsPlayableWav
    // accepts. Otherwise asks the worker to play it and returns true; the
    // late-error handler is called, on this thread, when there turns out to
    // be no audio output, the file does not load or the output refuses it,
    // when the sound has not begun within the start timeout, and when the
    // output fails later while it plays.
    bool start(const std::filesystem::path& wav) override;

    // Asks the worker to connect to the sound service and load `wav`, when
    // the file is playable; returns at once. A failure is not reported here:
    // the next Start of the file fails.
    void preload(const std::filesystem::path& wav) override;

private:
    class Worker;
    struct Link;

    Worker& worker();
    void abandonWorker();
    void onStartAnswered(unsigned id, bool playing);
    void onStartTimedOut(unsigned id);

    std::chrono::milliseconds m_startTimeout;
    std::unique_ptr<QObject> m_context;
    std::shared_ptr<Link> m_link;
    Worker* m_worker = nullptr;
    std::set<unsigned> m_pendingStarts;
    unsigned m_nextStart = 0;
};

}  // namespace quillow
