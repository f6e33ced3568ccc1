// Starts a program and measures its start-up on the X display in $DISPLAY:
// the time from just before exec to the MapNotify of the program's first
// top-level window, and its memory at that moment and a fixed time later.
//
//   startup_probe [--hold SECONDS] [--timeout SECONDS] PROGRAM [ARGS...]
//
// Prints one line of key=value pairs and ends the program with SIGTERM:
//   map_ms       exec to MapNotify, in milliseconds
//   hwm_map_kb   peak resident memory (VmHWM) when the window mapped
//   rss_map_kb   resident memory (VmRSS) when the window mapped
//   cpu_map_ms   CPU time its threads had used by then, and
//   wait_map_ms  the time they had waited for a CPU (a busy machine's share)
//   hwm_hold_kb  peak resident memory, --hold seconds after the map (default 1)
//   rss_hold_kb  resident memory at that time
// Exits 1 if the program ends or the timeout (default 30 s) passes before a
// window maps, 2 on bad arguments or no display.
//
// The probe subscribes to SubstructureNotify on the root window before it
// forks, so no map can be missed. Without a window manager a top-level window
// maps directly as a child of the root; the window is matched to the program
// by its _NET_WM_PID, and override-redirect windows (menus, tooltips) are
// skipped.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Memory {
    long hwmKb = -1;
    long rssKb = -1;
};

Memory readMemory(pid_t pid)
{
    Memory memory;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            memory.hwmKb = std::strtol(line.c_str() + 6, nullptr, 10);
        else if (line.rfind("VmRSS:", 0) == 0)
            memory.rssKb = std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return memory;
}

struct CpuTime {
    double runMs = 0;
    double waitMs = 0;
};

// The time the live threads of `pid` have run and waited to run, from the
// scheduler's nanosecond counters.
CpuTime readCpuTime(pid_t pid)
{
    CpuTime total;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double runNs = 0;
        double waitNs = 0;
        if (schedstat >> runNs >> waitNs) {
            total.runMs += runNs / 1e6;
            total.waitMs += waitNs / 1e6;
        }
    }
    return total;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::strlen(name), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The _NET_WM_PID of a window, or -1 when it has none.
long windowPid(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return -1;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// Ends the program: SIGTERM, then SIGKILL if it is still there after 5 s.
void endProgram(pid_t pid)
{
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int usage()
{
    std::fprintf(stderr, "usage: startup_probe [--hold SECONDS] [--timeout SECONDS] PROGRAM [ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    double holdSeconds = 1.0;
    double timeoutSeconds = 30.0;
    int first = 1;
    while (first + 1 < argc && argv[first][0] == '-') {
        const std::string option = argv[first];
        char* end = nullptr;
        const double value = std::strtod(argv[first + 1], &end);
        if (*end != '\0' || value < 0)
            return usage();
        if (option == "--hold")
            holdSeconds = value;
        else if (option == "--timeout")
            timeoutSeconds = value;
        else
            return usage();
        first += 2;
    }
    if (first >= argc)
        return usage();

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_probe: cannot open display %s\n", std::getenv("DISPLAY"));
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");

    // The checked request is a round trip: once it returns, the server
    // reports every map under the root to this client.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask))) {
        std::fprintf(stderr, "startup_probe: cannot watch the root window (error %d)\n", error->error_code);
        std::free(error);
        return 2;
    }
    const int fd = xcb_get_file_descriptor(connection);
    fcntl(fd, F_SETFD, FD_CLOEXEC);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("startup_probe: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::perror("startup_probe: exec");
        _exit(127);
    }

    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    Clock::time_point mapped{};
    while (mapped == Clock::time_point{}) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const Clock::time_point now = Clock::now();
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                if (map->event == root && !map->override_redirect && windowPid(connection, map->window, pidAtom) == pid)
                    mapped = now;
            }
            std::free(event);
            if (mapped != Clock::time_point{})
                break;
        }
        if (mapped != Clock::time_point{})
            break;
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "startup_probe: lost the display\n");
            endProgram(pid);
            return 1;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "startup_probe: %s ended before mapping a window (status %d)\n", argv[first], status);
            return 1;
        }
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "startup_probe: no window within %g s\n", timeoutSeconds);
            endProgram(pid);
            return 1;
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 20);
    }

    const Memory atMap = readMemory(pid);
    const CpuTime cpuAtMap = readCpuTime(pid);
    std::this_thread::sleep_until(
        mapped + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(holdSeconds)));
    const Memory atHold = readMemory(pid);
    endProgram(pid);
    xcb_disconnect(connection);

    const double mapMs = std::chrono::duration<double, std::milli>(mapped - start).count();
    std::printf("map_ms=%.2f cpu_map_ms=%.2f wait_map_ms=%.2f hwm_map_kb=%ld rss_map_kb=%ld hwm_hold_kb=%ld "
                "rss_hold_kb=%ld\n",
                mapMs, cpuAtMap.runMs, cpuAtMap.waitMs, atMap.hwmKb, atMap.rssKb, atHold.hwmKb, atHold.rssKb);
    if (atHold.hwmKb < 0) {
        std::fprintf(stderr, "startup_probe: %s ended within %g s of mapping\n", argv[first], holdSeconds);
        return 1;
    }
    return 0;
}
