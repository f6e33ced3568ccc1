// Starts a Windows program and measures its start-up: the time from just
// before CreateProcessW to its main window showing and to that window being
// painted whole, and the process's memory at those moments and a fixed time
// later. Built for Windows; run under Wine beside the program.
//
//   win_startup_probe [--hold SECONDS] [--timeout SECONDS] [--poll MS] PROGRAM [ARGS...]
//
// Prints one line of key=value pairs and ends the program (TerminateProcess):
//   show_ms          CreateProcessW to the main window's being visible: the
//                    first visible top-level window of the process with a
//                    caption
//   main_paint_ms    to the main window's own update region being empty
//                    after it showed: its WM_PAINT has run
//   paint_ms         to the update regions of the main window and of every
//                    visible control in it being empty at once: the whole
//                    window has been painted
//   peak_ws_paint_kb peak working set (PeakWorkingSetSize) at the paint
//   private_paint_kb private memory (PagefileUsage) at the paint
//   peak_ws_hold_kb, ws_hold_kb, private_hold_kb
//                    peak and current working set and private memory,
//                    --hold seconds after the window showed (default 1)
// Under Wine 8 the working sets are the Linux process's VmHWM and VmRSS, and
// PagefileUsage its anonymous resident memory and swap (RssAnon + VmSwap);
// for another process it leaves PrivateUsage 0 and answers GetProcessTimes
// with the caller's own times, so the probe reports neither.
// Exits 1 if the program ends or the timeout (default 30 s) passes before its
// window is painted, 2 on bad arguments.
//
// The probe polls every --poll milliseconds (default 1). GetUpdateRect with
// no rectangle and no erase only asks: it sends the program no message, so
// the probe changes nothing of what it watches. It asks about the controls
// only once the main window itself is painted, to keep its own requests to
// the window system few while the program paints.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Found {
    DWORD processId;
    HWND window;
};

BOOL CALLBACK findMain(HWND window, LPARAM lParam)
{
    auto* found = reinterpret_cast<Found*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != found->processId || !IsWindowVisible(window))
        return TRUE;
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) != WS_CAPTION)
        return TRUE;
    found->window = window;
    return FALSE;
}

BOOL CALLBACK findUnpainted(HWND window, LPARAM lParam)
{
    if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    return TRUE;
}

struct Memory {
    long long peakWorkingSetKb = -1;
    long long workingSetKb = -1;
    long long privateKb = -1;
};

Memory readMemory(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    Memory memory;
    if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
        memory.peakWorkingSetKb = static_cast<long long>(counters.PeakWorkingSetSize / 1024);
        memory.workingSetKb = static_cast<long long>(counters.WorkingSetSize / 1024);
        memory.privateKb = static_cast<long long>(counters.PagefileUsage / 1024);
    }
    return memory;
}

// The command line of the program and its arguments, each quoted as the C
// runtime splits them.
std::wstring commandLine(int count, wchar_t** arguments)
{
    std::wstring line;
    for (int i = 0; i < count; ++i) {
        if (!line.empty())
            line += L' ';
        line += L'"';
        int backslashes = 0;
        for (const wchar_t* c = arguments[i]; *c; ++c) {
            if (*c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(static_cast<std::size_t>(*c == L'"' ? backslashes * 2 + 1 : backslashes), L'\\');
            backslashes = 0;
            line += *c;
        }
        line.append(static_cast<std::size_t>(backslashes * 2), L'\\');
        line += L'"';
    }
    return line;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: win_startup_probe [--hold SECONDS] [--timeout SECONDS] [--poll MS] PROGRAM [ARGS...]\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    double holdSeconds = 1.0;
    double timeoutSeconds = 30.0;
    DWORD pollMs = 1;
    int first = 1;
    while (first + 1 < argc && argv[first][0] == L'-') {
        const std::wstring option = argv[first];
        wchar_t* end = nullptr;
        const double value = std::wcstod(argv[first + 1], &end);
        if (*end != L'\0' || value < 0)
            return usage();
        if (option == L"--hold")
            holdSeconds = value;
        else if (option == L"--timeout")
            timeoutSeconds = value;
        else if (option == L"--poll")
            pollMs = static_cast<DWORD>(value);
        else
            return usage();
        first += 2;
    }
    if (first >= argc)
        return usage();

    LARGE_INTEGER frequency{}, start{};
    QueryPerformanceFrequency(&frequency);
    const auto sinceStart = [&frequency, &start]() {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
    };

    std::wstring line = commandLine(argc - first, argv + first);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(argv[first], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "win_startup_probe: cannot start %ls (error %lu)\n", argv[first], GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);

    const double timeoutMs = timeoutSeconds * 1000.0;
    double shownMs = -1, mainPaintedMs = -1, paintedMs = -1;
    Memory atPaint;
    HWND main = nullptr;
    const auto fail = [&process](const char* why) {
        std::fprintf(stderr, "win_startup_probe: %s\n", why);
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hProcess);
        return 1;
    };
    while (paintedMs < 0) {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            DWORD status = 0;
            GetExitCodeProcess(process.hProcess, &status);
            std::fprintf(stderr, "win_startup_probe: the program ended before its window was painted (status %lu)\n",
                         status);
            CloseHandle(process.hProcess);
            return 1;
        }
        const double now = sinceStart();
        if (now > timeoutMs)
            return fail("no window painted in time");
        if (!main) {
            Found found{process.dwProcessId, nullptr};
            EnumWindows(findMain, reinterpret_cast<LPARAM>(&found));
            if (found.window) {
                main = found.window;
                shownMs = now;
            }
        }
        if (main && !GetUpdateRect(main, nullptr, FALSE)) {
            if (mainPaintedMs < 0)
                mainPaintedMs = sinceStart();
            bool unpainted = false;
            EnumChildWindows(main, findUnpainted, reinterpret_cast<LPARAM>(&unpainted));
            if (!unpainted && !GetUpdateRect(main, nullptr, FALSE)) {
                paintedMs = sinceStart();
                atPaint = readMemory(process.hProcess);
                break;
            }
        }
        Sleep(pollMs);
    }

    const double holdUntil = shownMs + holdSeconds * 1000.0;
    while (sinceStart() < holdUntil) {
        const double left = holdUntil - sinceStart();
        if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(left > 1 ? left : 1)) == WAIT_OBJECT_0) {
            CloseHandle(process.hProcess);
            std::fprintf(stderr, "win_startup_probe: the program ended within %g s of showing\n", holdSeconds);
            return 1;
        }
    }
    const Memory atHold = readMemory(process.hProcess);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hProcess);

    std::printf("show_ms=%.2f main_paint_ms=%.2f paint_ms=%.2f peak_ws_paint_kb=%lld "
                "private_paint_kb=%lld peak_ws_hold_kb=%lld ws_hold_kb=%lld private_hold_kb=%lld\n",
                shownMs, mainPaintedMs, paintedMs, atPaint.peakWorkingSetKb, atPaint.privateKb, atHold.peakWorkingSetKb,
                atHold.workingSetKb, atHold.privateKb);
    return 0;
}
