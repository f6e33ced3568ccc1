#include "qt_wav_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QObject>
#include <QSoundEffect>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <cstdlib>

#include "core/regular_file.h"
#include "sound/wav_file.h"

namespace quillow {

namespace {

// How long the player, when it goes, lets a worker that is not known to be
// stuck finish with its effects. A worker that is stuck is left behind.
constexpr unsigned long kWorkerEndWaitMs = 500;

// Numbers the sources handed to Qt, so that no two effects in the process
// share a source name; see QtWavPlayer::Worker::effectFor.
std::atomic<unsigned> g_lastSource{0};

// Workers now inside a call that may talk to the sound service.
std::atomic<int> g_callsIntoAudio{0};

class CallIntoAudio {
public:
    CallIntoAudio() { ++g_callsIntoAudio; }
    ~CallIntoAudio() { --g_callsIntoAudio; }
    CallIntoAudio(const CallIntoAudio&) = delete;
    CallIntoAudio& operator=(const CallIntoAudio&) = delete;
};

// Qt Multimedia's own clean-up at the end of the process either takes a lock
// that a thread stuck on a hung sound service holds, and waits as long as
// the service hangs, or frees the PulseAudio objects that thread waits on,
// and libpulse then aborts the process. When a worker is still inside the
// audio library, the process therefore ends here, after the program's own
// clean-up and before the libraries'; nothing of the program's is left to
// save then.
void endWithoutWaitingForAudio(int status, void*)
{
    if (g_callsIntoAudio.load() == 0)
        return;
    std::fflush(nullptr);
    std::_Exit(status);
}

// Exit handlers run in the reverse order of their registration, and Qt
// Multimedia registers the destructors of its globals as it creates them,
// on the first use of a device, a sound and an output. So the check is
// registered at each of those stages, to run before whatever came before it.
enum class AudioStage { WorkerStarted, FirstCallReturned, FirstStartReturned };

void guardExitAfter(AudioStage stage)
{
    static std::once_flag registered[3];
    std::call_once(registered[static_cast<int>(stage)], [] { ::on_exit(endWithoutWaitingForAudio, nullptr); });
}

}  // namespace

// The way back from one worker to the player: the worker posts its answers
// through it to the player's thread. Abandoning the worker or destroying the
// player cuts it, after which the worker's answers go nowhere.
struct QtWavPlayer::Link {
    std::mutex mutex;
    QtWavPlayer* player = nullptr;
    QObject* context = nullptr;

    // Runs `call` on the player's thread, if the link still holds by then.
    void post(std::function<void(QtWavPlayer&)> call, const std::shared_ptr<Link>& self)
    {
        // Posting under the lock keeps the context alive while it is used.
        const std::lock_guard lock(mutex);
        if (!player)
            return;
        QMetaObject::invokeMethod(
            context,
            [self, call = std::move(call)] {
                QtWavPlayer* target = nullptr;
                {
                    const std::lock_guard relock(self->mutex);
                    target = self->player;
                }
                if (target)
                    call(*target);
            },
            Qt::QueuedConnection);
    }
};

// Lives on the worker thread and owns every QSoundEffect; all of its
// functions run there.
class QtWavPlayer::Worker : public QObject {
public:
    explicit Worker(std::shared_ptr<Link> link) : m_link(std::move(link)) {}

    void preload(const std::filesystem::path& wav)
    {
        {
            const CallIntoAudio inAudio;
            if (hasAudioOutput())
                effectFor(wav);
        }
        guardExitAfter(AudioStage::FirstCallReturned);
    }

    void start(const std::filesystem::path& wav, unsigned id)
    {
        {
            const CallIntoAudio inAudio;
            startInAudio(wav, id);
        }
        guardExitAfter(AudioStage::FirstCallReturned);
        guardExitAfter(AudioStage::FirstStartReturned);
    }

    void stop()
    {
        const CallIntoAudio inAudio;
        for (auto& [path, effect] : m_effects) {
            effect->sound.stop();
            // A start cut short before it began did not fail.
            answerAll(*effect, true);
        }
    }

private:
    void startInAudio(const std::filesystem::path& wav, unsigned id)
    {
        // Without an output Qt would load the sound and call it playing.
        if (!hasAudioOutput()) {
            answer(id, false);
            return;
        }
        Effect* effect = effectFor(wav);
        if (!effect) {
            answer(id, false);
            return;
        }
        effect->started = true;
        effect->waiting.push_back(id);
        // A loaded sound opens its output stream inside play(): this is
        // where a hung sound service holds the thread.
        effect->sound.play();
        switch (effect->sound.status()) {
        case QSoundEffect::Error: answerAll(*effect, false); break;
        case QSoundEffect::Ready: answerAll(*effect, effect->sound.isPlaying()); break;
        default: break;  // answered once it has loaded and begun, or failed
        }
    }

    struct Effect {
        explicit Effect(const std::filesystem::path& wav) : file(wav) {}

        // Qt reads the sound through this descriptor; declared before the
        // sound, so that it is closed only after the sound has gone.
        RegularFile file;
        QSoundEffect sound;
        std::vector<unsigned> waiting;  // starts not yet answered
        bool started = false;
    };

    static bool hasAudioOutput()
    {
        // Qt asks the sound service for its devices once, on the first call,
        // and keeps the list; that first call waits for the service to answer.
        return !QMediaDevices::defaultAudioOutput().isNull();
    }

    // The effect of `wav`, made and its loading begun on the first call;
    // null when the file cannot be opened now (a later call tries again).
    Effect* effectFor(const std::filesystem::path& wav)
    {
        if (const auto found = m_effects.find(wav); found != m_effects.end())
            return found->second.get();
        auto made = std::make_unique<Effect>(wav);
        if (!made->file.isOpen())
            return nullptr;
        Effect* effect = made.get();
        m_effects.emplace(wav, std::move(made));
        QObject::connect(&effect->sound, &QSoundEffect::playingChanged, &effect->sound, [this, effect] {
            if (effect->sound.isPlaying())
                answerAll(*effect, true);
        });
        QObject::connect(&effect->sound, &QSoundEffect::statusChanged, &effect->sound, [this, effect] {
            if (effect->sound.status() != QSoundEffect::Error)
                return;
            // Only a sound that someone asked to hear is worth reporting.
            if (!effect->waiting.empty())
                answerAll(*effect, false);
            else if (effect->started)
                m_link->post([](QtWavPlayer& player) { player.reportLateError(); }, m_link);
        });
        // Qt takes a file name as text, and a name that is not valid UTF-8
        // (the system allows any bytes) would come back from it as another
        // name. So the file is opened here by its own bytes, and Qt reads it
        // through the descriptor's /proc name, all ASCII, which stays valid
        // while the effect lives. Qt may keep a loaded sound by its source
        // URL after the effect has gone, and descriptor numbers are reused:
        // the query, which Qt does not use to open the file, makes each
        // source one of its own, so no effect gets the sound of a file
        // closed before.
        QUrl source = QUrl::fromLocalFile(QStringLiteral("/proc/self/fd/%1").arg(effect->file.descriptor()));
        source.setQuery(QStringLiteral("source=%1").arg(++g_lastSource));
        // The sound is loaded on Qt's loader thread; setSource returns at once.
        effect->sound.setSource(source);
        return effect;
    }

    void answer(unsigned id, bool playing)
    {
        m_link->post([id, playing](QtWavPlayer& player) { player.onStartAnswered(id, playing); }, m_link);
    }

    void answerAll(Effect& effect, bool playing)
    {
        for (const unsigned id : std::exchange(effect.waiting, {}))
            answer(id, playing);
    }

    std::shared_ptr<Link> m_link;
    std::map<std::filesystem::path, std::unique_ptr<Effect>> m_effects;
};

QtWavPlayer::QtWavPlayer(std::chrono::milliseconds startTimeout)
    : m_startTimeout(startTimeout), m_context(std::make_unique<QObject>())
{
}

QtWavPlayer::~QtWavPlayer()
{
    if (!m_worker)
        return;
    QThread* thread = m_worker->thread();
    abandonWorker();
    // A worker that answers finishes with its effects on its own thread
    // before the audio libraries go; one that does not is left running, so
    // that the program can still end.
    if (thread->wait(kWorkerEndWaitMs))
        delete thread;
}

QtWavPlayer::Worker& QtWavPlayer::worker()
{
    if (m_worker)
        return *m_worker;
    guardExitAfter(AudioStage::WorkerStarted);
    m_link = std::make_shared<Link>();
    m_link->player = this;
    m_link->context = m_context.get();
    auto* thread = new QThread;
    thread->setObjectName("quillow-audio");
    m_worker = new Worker(m_link);
    m_worker->moveToThread(thread);
    thread->start();
    return *m_worker;
}

void QtWavPlayer::abandonWorker()
{
    {
        const std::lock_guard lock(m_link->mutex);
        m_link->player = nullptr;
    }
    m_link.reset();
    m_pendingStarts.clear();
    Worker* worker = std::exchange(m_worker, nullptr);
    QThread* thread = worker->thread();
    // Should the worker ever come back, it ends itself and its thread; the
    // thread object then goes on this thread. Nothing here waits for that.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QMetaObject::invokeMethod(
        worker,
        [worker] {
            {
                const CallIntoAudio inAudio;
                delete worker;
            }
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
}

void QtWavPlayer::stopCurrent()
{
    if (m_worker)
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->stop(); }, Qt::QueuedConnection);
}

bool QtWavPlayer::start(const std::filesystem::path& wav)
{
    // Qt reports a broken file only after loading it, and a truncated one
    // never: it waits for the missing bytes. So the file is checked here.
    if (!isPlayableWav(wav))
        return false;
    try {
        Worker* target = &worker();
        const unsigned id = ++m_nextStart;
        m_pendingStarts.insert(id);
        QMetaObject::invokeMethod(
            target, [target, wav, id] { target->start(wav, id); }, Qt::QueuedConnection);
        QTimer::singleShot(m_startTimeout, m_context.get(), [this, id] { onStartTimedOut(id); });
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void QtWavPlayer::preload(const std::filesystem::path& wav)
{
    if (!isPlayableWav(wav))
        return;
    Worker* target = &worker();
    QMetaObject::invokeMethod(
        target, [target, wav] { target->preload(wav); }, Qt::QueuedConnection);
}

void QtWavPlayer::onStartAnswered(unsigned id, bool playing)
{
    // A start that timed out has been reported already.
    if (m_pendingStarts.erase(id) == 0)
        return;
    if (!playing)
        reportLateError();
}

void QtWavPlayer::onStartTimedOut(unsigned id)
{
    if (m_pendingStarts.erase(id) == 0)
        return;
    // The worker is stuck in the sound service, or the service is too slow
    // to be of use: either way a fresh worker serves the next sound.
    abandonWorker();
    reportLateError();
}

}  // namespace quillow
