#include "sound_helper_player.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <new>
#include <string_view>
#include <utility>

#include "sound/helper_protocol.h"
#include "sound/wav_file.h"

namespace quillow {

namespace {

// How many starts' PlayIds are kept for answers that come late.
constexpr std::size_t kRememberedPlays = 16;

// The helper's environment: of the game's, only what libpulse reads to find
// the server, its cookie and its client settings. A variable that names a
// path is passed only when the path is absolute: libpulse makes the folders
// of a relative XDG_CONFIG_HOME in the working folder and writes its cookie
// there. Nothing else of the game's environment reaches the helper.
std::vector<std::string> helperEnvironment()
{
    static constexpr std::array kPaths{"HOME",
                                       "XDG_CONFIG_HOME",
                                       "XDG_RUNTIME_DIR",
                                       "PULSE_COOKIE",
                                       "PULSE_RUNTIME_PATH",
                                       "PULSE_STATE_PATH",
                                       "PULSE_CLIENTCONFIG"};
    static constexpr std::array kValues{"PULSE_SERVER", "PULSE_SINK", "PULSE_LATENCY_MSEC", "PULSE_PROP"};
    std::vector<std::string> kept;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view variable = *entry;
        const auto equals = variable.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = variable.substr(0, equals);
        const std::string_view value = variable.substr(equals + 1);
        const bool path = std::find(kPaths.begin(), kPaths.end(), name) != kPaths.end();
        const bool plain =
            std::find(kValues.begin(), kValues.end(), name) != kValues.end() || name.starts_with("PULSE_PROP_");
        if ((path && value.starts_with('/')) || plain)
            kept.emplace_back(variable);
    }
    return kept;
}

}  // namespace

SoundHelperPlayer::SoundHelperPlayer(std::filesystem::path helper, std::chrono::milliseconds startTimeout)
    : m_helper(std::move(helper)), m_startTimeout(startTimeout), m_context(std::make_unique<QObject>())
{
}

SoundHelperPlayer::~SoundHelperPlayer()
{
    if (m_process > 0) {
        m_notifier.reset();
        ::close(m_socket);
        ::kill(m_process, SIGKILL);
        // Collected if it has ended already; otherwise the system does it
        // once the game has gone.
        ::waitpid(m_process, nullptr, WNOHANG);
    }
    m_context.reset();
    for (const auto& [process, pidfd] : m_endedHelpers)
        ::close(pidfd);
}

bool SoundHelperPlayer::ensureHelper()
{
    if (m_process > 0)
        return true;
    if (!m_helper.is_absolute())
        return false;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return false;
    // The helper's end becomes its standard input; dup2 clears the
    // close-on-exec mark of the copy. Every other descriptor of the game
    // stays out of the helper.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    std::string name = "quillow-sound";
    char* arguments[] = {name.data(), nullptr};
    std::vector<std::string> environment = helperEnvironment();
    std::vector<char*> variables;
    variables.reserve(environment.size() + 1);
    for (std::string& variable : environment)
        variables.push_back(variable.data());
    variables.push_back(nullptr);
    pid_t process = -1;
    // The program is started by the bytes of its path, whatever they are.
    const int failed = ::posix_spawn(&process, m_helper.c_str(), &actions, nullptr, arguments, variables.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return false;
    }
    m_process = process;
    m_socket = ends[0];
    m_notifier = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_context.get(), [this] { onAnswers(); });
    return true;
}

bool SoundHelperPlayer::send(char kind, std::uint32_t start, const std::filesystem::path& wav)
{
    const std::string message = helper::encode(kind, start, wav.native());
    return message.size() <= helper::kMaxMessage &&
           ::send(m_socket, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
               static_cast<ssize_t>(message.size());
}

void SoundHelperPlayer::endHelper()
{
    if (m_process <= 0)
        return;
    m_notifier.reset();
    ::close(m_socket);
    m_socket = -1;
    ::kill(m_process, SIGKILL);
    m_pendingStarts.clear();
    m_sounding = 0;
    reapWhenEnded(std::exchange(m_process, -1));
}

void SoundHelperPlayer::reapWhenEnded(pid_t process)
{
    if (::waitpid(process, nullptr, WNOHANG) != 0)
        return;
    // It has been sent SIGKILL but may take a moment to end. A pidfd turns
    // readable when it has ended; it is collected then, from the event loop,
    // without the game ever waiting for it.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
    if (pidfd < 0) {
        // A kernel without pidfds (before 5.3): wait for it here. SIGKILL
        // cannot be caught or held off, even by a stopped process, so this
        // is the moment its memory takes to go.
        while (::waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
        }
        return;
    }
    m_endedHelpers.emplace(process, pidfd);
    auto* notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, m_context.get());
    QObject::connect(notifier, &QSocketNotifier::activated, m_context.get(), [this, process, pidfd, notifier] {
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::waitpid(process, nullptr, WNOHANG);
        ::close(pidfd);
        m_endedHelpers.erase(process);
    });
}

void SoundHelperPlayer::helperFailed()
{
    // The latest of the starts it had not answered, or the sound it was
    // playing, fails with it, once: each earlier start was ended by a later
    // one. With nothing waiting and nothing playing, nothing has failed.
    std::uint32_t latest = m_sounding;
    if (!m_pendingStarts.empty())
        latest = std::max(latest, *m_pendingStarts.rbegin());
    const auto play = m_plays.find(latest);
    const bool failed = latest != 0 && play != m_plays.end();
    const PlayId failedPlay = failed ? play->second : 0;
    endHelper();
    if (failed)
        reportLateError(failedPlay);
}

void SoundHelperPlayer::startFailed(std::uint32_t start)
{
    if (const auto play = m_plays.find(start); play != m_plays.end())
        reportLateError(play->second);
}

void SoundHelperPlayer::stopCurrent()
{
    // A sound ended on purpose can no longer fail.
    m_sounding = 0;
    if (m_process > 0)
        send(helper::kStop, 0);
}

bool SoundHelperPlayer::start(const std::filesystem::path& wav, PlayId play)
try {
    // Refused at once, so that a broken file switches sound off before the
    // game goes on.
    if (!isPlayableWav(wav) || !ensureHelper())
        return false;
    const std::uint32_t start = ++m_nextStart;
    if (!send(helper::kPlay, start, wav)) {
        endHelper();
        return false;
    }
    m_pendingStarts.insert(start);
    m_plays.emplace(start, play);
    if (m_plays.size() > kRememberedPlays)
        m_plays.erase(m_plays.begin());
    QTimer::singleShot(m_startTimeout, m_context.get(), [this, start] { onStartTimedOut(start); });
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

void SoundHelperPlayer::preload(const std::filesystem::path& wav)
try {
    if (isPlayableWav(wav) && ensureHelper() && !send(helper::kPreload, 0, wav))
        endHelper();
} catch (const std::bad_alloc&) {
}

void SoundHelperPlayer::onAnswers()
{
    const int socket = m_socket;
    if (socket < 0)
        return;
    const auto received = helper::receiveWaiting(socket, [this, socket](const helper::Message& answer) {
        // A start that timed out has been reported already.
        const bool pending = m_pendingStarts.erase(answer.start) > 0;
        if (answer.kind == helper::kBegun && pending)
            m_sounding = answer.start;
        else if (answer.start == m_sounding && answer.kind != helper::kBegun)
            m_sounding = 0;
        if ((answer.kind == helper::kFailed && pending) || answer.kind == helper::kBroke)
            startFailed(answer.start);
        // The late-error handler may end the helper while its answers are
        // read; what is left on its socket no longer matters.
        return m_socket == socket;
    });
    // The helper has ended, which it does only when it dies.
    if (received == helper::Received::PeerGone)
        helperFailed();
}

void SoundHelperPlayer::onStartTimedOut(std::uint32_t start)
{
    if (!m_pendingStarts.contains(start))
        return;
    // The helper is stuck on the sound server, or the server is too slow to
    // be of use: either way a fresh helper serves the next sound. This start
    // fails with it.
    helperFailed();
}

}  // namespace quillow
