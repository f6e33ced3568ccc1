// Starts a program and measures its start-up on the X display in $DISPLAY:
// the time from just before exec to the MapNotify of the program's first
// top-level window and to the first drawing into it, and its memory at those
// moments and a fixed time later.
//
//   startup_probe [--hold SECONDS] [--timeout SECONDS] PROGRAM [ARGS...]
//
// Prints one line of key=value pairs and ends the program with SIGTERM:
//   map_ms         exec to MapNotify, in milliseconds
//   hwm_map_kb     peak resident memory (VmHWM) when the window mapped
//   rss_map_kb     resident memory (VmRSS) when the window mapped
//   cpu_map_ms     CPU time its threads had used by then, and
//   wait_map_ms    the time they had waited for a CPU (a busy machine's share)
//   paint_ms       exec to the first drawing into that window (its first paint)
//   cpu_paint_ms   CPU time its threads had used by then
//   hwm_paint_kb   peak resident memory at the first paint
//   hwm_hold_kb    peak resident memory, --hold seconds after the map (default 1)
//   rss_hold_kb    resident memory at that time
//   children_hwm_hold_kb, children_rss_hold_kb
//                  the same, summed over the processes the program started
//                  and that still run then (its helpers); 0 when none
// Exits 1 if the program ends or the timeout (default 30 s) passes before a
// window maps and is drawn, 2 on bad arguments or no display.
//
// The probe subscribes to SubstructureNotify on the root window before it
// forks, so no map can be missed. Without a window manager a top-level window
// maps directly as a child of the root; the window is matched to the program
// by its _NET_WM_PID, and override-redirect windows (menus, tooltips) are
// skipped. Each top-level window gets a DAMAGE object as it is created, well
// before it can be drawn into, so its first drawing is seen too.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// The processes `pid` started that still run, their children included.
std::vector<pid_t> descendants(pid_t pid)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child = 0; children >> child;) {
            found.push_back(child);
            for (const pid_t grandchild : descendants(child))
                found.push_back(grandchild);
        }
    }
    return found;
}

Memory readChildrenMemory(pid_t pid)
{
    Memory total{0, 0};
    for (const pid_t child : descendants(pid)) {
        const Memory memory = readMemory(child);
        total.hwmKb += std::max(0L, memory.hwmKb);
        total.rssKb += std::max(0L, memory.rssKb);
    }
    return total;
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
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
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
    Clock::time_point painted{};
    Memory atMap;
    CpuTime cpuAtMap;
    Memory atPaint;
    CpuTime cpuAtPaint;
    xcb_window_t window = XCB_NONE;
    std::map<xcb_window_t, Clock::time_point> firstDrawn;
    const auto paintedNow = [&](Clock::time_point when) {
        painted = when;
        atPaint = readMemory(pid);
        cpuAtPaint = readCpuTime(pid);
    };
    while (painted == Clock::time_point{}) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const Clock::time_point now = Clock::now();
            const int type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
                if (create->parent == root && !create->override_redirect)
                    xcb_damage_create(connection, xcb_generate_id(connection), create->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection);
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* drawn = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
                firstDrawn.emplace(drawn->drawable, now);
                if (drawn->drawable == window && painted == Clock::time_point{})
                    paintedNow(now);
            } else if (type == XCB_MAP_NOTIFY && mapped == Clock::time_point{}) {
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                if (map->event == root && !map->override_redirect &&
                    windowPid(connection, map->window, pidAtom) == pid) {
                    mapped = now;
                    window = map->window;
                    atMap = readMemory(pid);
                    cpuAtMap = readCpuTime(pid);
                    if (const auto drawn = firstDrawn.find(window); drawn != firstDrawn.end())
                        paintedNow(now);
                }
            }
            std::free(event);
            if (painted != Clock::time_point{})
                break;
        }
        if (painted != Clock::time_point{})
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
            std::fprintf(stderr, "startup_probe: no window drawn within %g s\n", timeoutSeconds);
            endProgram(pid);
            return 1;
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 20);
    }

    std::this_thread::sleep_until(
        mapped + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(holdSeconds)));
    const Memory atHold = readMemory(pid);
    const Memory childrenAtHold = readChildrenMemory(pid);
    endProgram(pid);
    xcb_disconnect(connection);

    const auto sinceStart = [start](Clock::time_point when) {
        return std::chrono::duration<double, std::milli>(when - start).count();
    };
    std::printf("map_ms=%.2f cpu_map_ms=%.2f wait_map_ms=%.2f hwm_map_kb=%ld rss_map_kb=%ld paint_ms=%.2f "
                "cpu_paint_ms=%.2f hwm_paint_kb=%ld hwm_hold_kb=%ld rss_hold_kb=%ld children_hwm_hold_kb=%ld "
                "children_rss_hold_kb=%ld\n",
                sinceStart(mapped), cpuAtMap.runMs, cpuAtMap.waitMs, atMap.hwmKb, atMap.rssKb, sinceStart(painted),
                cpuAtPaint.runMs, atPaint.hwmKb, atHold.hwmKb, atHold.rssKb, childrenAtHold.hwmKb,
                childrenAtHold.rssKb);
    if (atHold.hwmKb < 0) {
        std::fprintf(stderr, "startup_probe: %s ended within %g s of mapping\n", argv[first], holdSeconds);
        return 1;
    }
    return 0;
}
