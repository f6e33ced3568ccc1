#include "ui/watchdog.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace quillow::watchdog {

namespace {

// Everything here lives for the whole process and has no destructor, so
// the watchdog thread may still run while the process ends.
enum Mode : int { kOff, kDeadline, kAnswers };

std::atomic<int> g_mode{kOff};
std::atomic<std::int64_t> g_deadline{0};    // monotonic nanoseconds, for kDeadline
std::atomic<std::int64_t> g_lastAnswer{0};  // monotonic nanoseconds, for kAnswers
std::atomic<const char*> g_what{""};
std::atomic<bool> g_started{false};
int g_wake[2] = {-1, -1};  // tells the watchdog thread to look again
int g_ping[2] = {-1, -1};  // the watchdog's pings to the user-interface thread
QSocketNotifier* g_answerer = nullptr;

constexpr std::int64_t kSecond = 1'000'000'000;
// How often the watchdog looks while it watches.
constexpr int kLookMs = 500;
// A look that comes this much later than asked means the whole process was
// stopped, not only the user-interface thread.
constexpr std::int64_t kStoppedGap = 3 * kSecond;

std::int64_t now()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * kSecond + ts.tv_nsec;
}

void poke(int fd)
{
    const char byte = 0;
    // A full pipe already holds a poke; the pipes never block.
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
}

void drain(int fd)
{
    char bytes[64];
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
}

[[noreturn]] void endProgram()
{
    // Nothing is allocated here: memory may be what is short.
    const auto say = [](const char* text) {
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text, std::strlen(text));
    };
    say("quillow: ");
    say(g_what.load());
    say("; the program ends (short of memory or of file descriptors?)\n");
    ::_exit(1);
}

void* watch(void*)
{
    std::int64_t lastLook = now();
    for (;;) {
        const int mode = g_mode.load();
        pollfd wake{g_wake[0], POLLIN, 0};
        ::poll(&wake, 1, mode == kOff ? -1 : kLookMs);
        drain(g_wake[0]);
        const std::int64_t looked = now();
        const std::int64_t gap = looked - lastLook;
        lastLook = looked;
        if (mode != kOff && gap > kStoppedGap + kLookMs * 1'000'000LL) {
            // The process was stopped as a whole: the time does not count.
            g_deadline.fetch_add(gap);
            g_lastAnswer.store(looked);
            continue;
        }
        switch (g_mode.load()) {
        case kDeadline:
            if (looked > g_deadline.load())
                endProgram();
            break;
        case kAnswers:
            if (looked - g_lastAnswer.load() > kAnswerLimit.count() * kSecond)
                endProgram();
            poke(g_ping[1]);
            break;
        default: break;
        }
    }
    return nullptr;
}

}  // namespace

bool start()
{
    if (g_started.load())
        return true;
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    if (::pipe2(g_ping, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return false;
    // A small stack: under a tight address-space limit the default 8 MiB
    // is what makes a thread fail to start.
    ::pthread_attr_setstacksize(&attributes, std::size_t{256} * 1024);
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread{};
    const bool made = ::pthread_create(&thread, &attributes, watch, nullptr) == 0;
    ::pthread_attr_destroy(&attributes);
    g_started.store(made);
    return made;
}

void expectWithin(std::chrono::seconds limit, const char* what)
{
    if (!g_started.load())
        return;
    g_what.store(what);
    g_deadline.store(now() + limit.count() * kSecond);
    g_mode.store(kDeadline);
    poke(g_wake[1]);
}

void watchAnswers(const char* what)
{
    if (!g_started.load() || !QCoreApplication::instance())
        return;
    if (!g_answerer) {
        // Owned by the application, and gone with it: a ping after that
        // stays in the pipe, unanswered.
        g_answerer = new QSocketNotifier(g_ping[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(g_answerer, &QObject::destroyed, [] { g_answerer = nullptr; });
        QObject::connect(g_answerer, &QSocketNotifier::activated, [] {
            drain(g_ping[0]);
            g_lastAnswer.store(now());
        });
    }
    g_what.store(what);
    g_lastAnswer.store(now());
    g_mode.store(kAnswers);
    poke(g_wake[1]);
}

void stopWatching()
{
    if (!g_started.load())
        return;
    g_mode.store(kOff);
    poke(g_wake[1]);
}

}  // namespace quillow::watchdog
