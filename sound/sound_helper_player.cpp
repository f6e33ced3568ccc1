#include "sound_helper_player.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <new>
#include <utility>

#include "sound/helper_protocol.h"
#include "sound/wav_file.h"

namespace quillow {

SoundHelperPlayer::SoundHelperPlayer(std::filesystem::path helper, std::chrono::milliseconds startTimeout)
    : m_helper(std::move(helper)), m_startTimeout(startTimeout), m_context(std::make_unique<QObject>())
{
}

SoundHelperPlayer::~SoundHelperPlayer()
{
    endHelper();
}

bool SoundHelperPlayer::ensureHelper()
{
    reapEndedHelpers();
    if (m_process > 0)
        return true;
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
    pid_t process = -1;
    // The program is started by the bytes of its path, whatever they are.
    const int failed = ::posix_spawn(&process, m_helper.c_str(), &actions, nullptr, arguments, environ);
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
    m_unreaped.push_back(std::exchange(m_process, -1));
    m_pendingStarts.clear();
    reapEndedHelpers();
}

void SoundHelperPlayer::reapEndedHelpers()
{
    // An ended helper is collected as soon as the system has it ready;
    // nothing here waits for that.
    std::erase_if(m_unreaped, [](pid_t process) { return ::waitpid(process, nullptr, WNOHANG) != 0; });
}

void SoundHelperPlayer::helperFailed()
{
    endHelper();
    reportLateError();
}

void SoundHelperPlayer::stopCurrent()
{
    if (m_process > 0)
        send(helper::kStop, 0);
}

bool SoundHelperPlayer::start(const std::filesystem::path& wav)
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
    char bytes[helper::kMaxMessage];
    // The late-error handler may end the helper while its answers are read.
    while (m_socket >= 0) {
        const ssize_t got = ::recv(m_socket, bytes, sizeof bytes, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (got <= 0) {
            // The helper has ended, which it does only when it dies.
            helperFailed();
            return;
        }
        const auto answer = helper::decode({bytes, static_cast<std::size_t>(got)});
        if (!answer)
            continue;
        // A start that timed out has been reported already.
        const bool pending = m_pendingStarts.erase(answer->start) > 0;
        if ((answer->kind == helper::kFailed && pending) || answer->kind == helper::kBroke)
            reportLateError();
    }
}

void SoundHelperPlayer::onStartTimedOut(std::uint32_t start)
{
    if (m_pendingStarts.erase(start) == 0)
        return;
    // The helper is stuck on the sound server, or the server is too slow to
    // be of use: either way a fresh helper serves the next sound.
    helperFailed();
}

}  // namespace quillow
