// quillow-driver: reads and works the game's windows from another process,
// the way Windows automation does, for the end-to-end tests under Wine.
//
//     quillow-driver.exe [IMAGE]
//
// Watches the top-level windows of the processes whose executable is named
// IMAGE (quillow.exe by default). Takes one command a line on stdin and
// answers each with one line on stdout: "ok" and its fields, each after a
// tab, or "error" and the reason. A field's backslashes, tabs and line
// breaks are written \\, \t, \n and \r. Every command answers at once; the
// caller polls for what takes time. See commands() for the list.

#include "controls.h"
#include "remote_buffer.h"

#include <windows.h>
#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cwctype>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillow::driver {
namespace {

constexpr UINT kAnswerTimeoutMs = 5000;
constexpr wchar_t kBoxClass[] = L"#32770";

std::wstring g_image = L"quillow.exe";

std::string utf8(const std::wstring& text)
{
    if (text.empty()) {
        return {};
    }
    int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring wide(const std::string& text)
{
    if (text.empty()) {
        return {};
    }
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string escaped(const std::string& field)
{
    std::string out;
    for (char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

using Fields = std::vector<std::string>;

struct Answer {
    bool ok = true;
    Fields fields;
};

Answer fail(const std::string& reason)
{
    return {false, {reason}};
}

std::wstring className(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// The window's text through WM_GETTEXT, which reaches into another process;
// a window that does not answer within the ceiling reads as empty.
std::wstring windowText(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &length)) {
        return {};
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kAnswerTimeoutMs, &copied)) {
        return {};
    }
    text.resize(copied);
    return text;
}

std::wstring imageOf(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return {};
    }
    wchar_t path[MAX_PATH * 4] = {};
    DWORD size = MAX_PATH * 4;
    std::wstring image;
    if (QueryFullProcessImageNameW(process, 0, path, &size)) {
        image.assign(path, size);
    }
    CloseHandle(process);
    auto slash = image.find_last_of(L"\\/");
    return slash == std::wstring::npos ? image : image.substr(slash + 1);
}

bool sameText(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

// The game's visible top-level windows, in Z order (topmost first).
std::vector<HWND> gameWindows()
{
    struct Walk {
        std::vector<HWND> found;
        std::map<DWORD, bool> isGame;
    } walk;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* w = reinterpret_cast<Walk*>(data);
            if (!IsWindowVisible(window)) {
                return TRUE;
            }
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            auto known = w->isGame.find(processId);
            if (known == w->isGame.end()) {
                known = w->isGame.emplace(processId, sameText(imageOf(processId), g_image)).first;
            }
            if (known->second) {
                w->found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    return walk.found;
}

HWND mainWindow()
{
    for (HWND window : gameWindows()) {
        if (className(window) == kMainWindowClass) {
            return window;
        }
    }
    return nullptr;
}

HWND topLevelTitled(const std::wstring& title)
{
    for (HWND window : gameWindows()) {
        if (windowText(window) == title) {
            return window;
        }
    }
    return nullptr;
}

HWND messageBox()
{
    for (HWND window : gameWindows()) {
        if (className(window) == kBoxClass) {
            return window;
        }
    }
    return nullptr;
}

std::vector<HWND> children(HWND parent)
{
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A control of the main window, named as in controls.h or by its number.
std::optional<int> controlId(const std::string& name)
{
    if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::stoi(name);
    }
    for (const auto& control : controlNames()) {
        if (name == control.name) {
            return control.id;
        }
    }
    return std::nullopt;
}

// A control named as in controls.h or by its number, of the main window or,
// after a tab, of the game's top-level window with that title; or an error
// naming what is missing.
struct Control {
    HWND main = nullptr;  // the window that holds it
    HWND window = nullptr;
    int id = 0;
    std::string error;
};

Control findControl(const std::string& argument, bool needWindow = true)
{
    Control control;
    auto tab = argument.find('\t');
    std::string name = argument.substr(0, tab);
    auto id = controlId(name);
    if (!id) {
        control.error = "unknown control " + name;
        return control;
    }
    control.id = *id;
    control.main = tab == std::string::npos ? mainWindow() : topLevelTitled(wide(argument.substr(tab + 1)));
    if (control.main == nullptr) {
        control.error = tab == std::string::npos ? "no main window" : "no window " + argument.substr(tab + 1);
        return control;
    }
    if (needWindow) {
        for (HWND child : children(control.main)) {
            if (GetDlgCtrlID(child) == control.id) {
                control.window = child;
                break;
            }
        }
        if (control.window == nullptr) {
            control.error = "no control " + name;
        }
    }
    return control;
}

std::string flag(bool value)
{
    return value ? "1" : "0";
}

DWORD threadOf(HWND window, DWORD* processId = nullptr)
{
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(window, &process);
    if (processId != nullptr) {
        *processId = process;
    }
    return thread;
}

HWND focusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(threadOf(window), &info)) {
        return nullptr;
    }
    return info.hwndFocus;
}

// A rectangle in the client coordinates of `reference`.
Fields rectFields(HWND window, HWND reference)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, reference, reinterpret_cast<POINT*>(&rect), 2);
    return {std::to_string(rect.left), std::to_string(rect.top), std::to_string(rect.right - rect.left),
            std::to_string(rect.bottom - rect.top)};
}

std::string buttonName(int id)
{
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return std::to_string(id);
    }
}

std::optional<int> buttonId(const std::string& name)
{
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
        std::string known = buttonName(id);
        if (std::equal(known.begin(), known.end(), name.begin(), name.end(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            return id;
        }
    }
    return std::nullopt;
}

Answer mainCommand(const std::string&)
{
    HWND main = mainWindow();
    if (main == nullptr) {
        return fail("no main window");
    }
    DWORD processId = 0;
    threadOf(main, &processId);
    return {true, {std::to_string(reinterpret_cast<std::uintptr_t>(main)), std::to_string(processId)}};
}

Answer windowsCommand(const std::string&)
{
    Answer answer;
    for (HWND window : gameWindows()) {
        answer.fields.push_back(utf8(className(window)));
        answer.fields.push_back(utf8(windowText(window)));
    }
    return answer;
}

Answer textCommand(const std::string& name)
{
    Control control = findControl(name);
    if (!control.error.empty()) {
        return fail(control.error);
    }
    return {true, {utf8(windowText(control.window))}};
}

Answer stateCommand(const std::string& name)
{
    Control control = findControl(name);
    if (!control.error.empty()) {
        return fail(control.error);
    }
    return {true,
            {flag(IsWindowVisible(control.window)), flag(IsWindowEnabled(control.window)),
             flag(focusOf(control.main) == control.window)}};
}

// A click as the button itself takes one: BM_CLICK, posted so that a box the
// click opens does not hold the driver. A disabled or hidden button cannot
// be clicked by a player, so neither by the driver.
Answer clickCommand(const std::string& name)
{
    Control control = findControl(name);
    if (!control.error.empty()) {
        return fail(control.error);
    }
    if (!IsWindowVisible(control.window) || !IsWindowEnabled(control.window)) {
        return fail(name + " is hidden or disabled");
    }
    PostMessageW(control.window, BM_CLICK, 0, 0);
    return {};
}

// Whether a menu item carries its check mark (1 or 0; -1 for no such item),
// asked of the game's window (kQueryMenuCheck), which answers on its own
// thread. Wine keeps a menu's items in the process that made it, so
// GetMenuState fails from any other. Calling it on a thread started inside
// the game would run beside the game's own thread changing the marks.
std::optional<LRESULT> menuCheck(HWND main, int id)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(main, quillow::win::kQueryMenuCheck, static_cast<WPARAM>(id), 0, SMTO_ABORTIFHUNG,
                             kAnswerTimeoutMs, &result)) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(result);
}

Answer menuStateCommand(const std::string& name)
{
    Control control = findControl(name, false);
    if (!control.error.empty()) {
        return fail(control.error);
    }
    const auto checked = menuCheck(control.main, control.id);
    if (!checked) {
        return fail("the window did not answer for " + name);
    }
    if (*checked == -1) {
        return fail("no menu item " + name);
    }
    return {true, {flag(*checked == 1)}};
}

// A menu item chosen: the WM_COMMAND that the menu sends its window.
Answer menuCommand(const std::string& name)
{
    Control control = findControl(name, false);
    if (!control.error.empty()) {
        return fail(control.error);
    }
    if (menuCheck(control.main, control.id).value_or(-1) == -1) {
        return fail("no menu item " + name);
    }
    PostMessageW(control.main, WM_COMMAND, MAKEWPARAM(control.id, 0), 0);
    return {};
}

HWND statusBar(HWND main)
{
    for (HWND child : children(main)) {
        if (className(child) == STATUSCLASSNAMEW) {
            return child;
        }
    }
    return nullptr;
}

// The text of status panel `number`, counted from 1. SB_GETTEXTW writes into
// a buffer that must lie in the bar's own process.
Answer statusCommand(const std::string& number)
{
    HWND main = mainWindow();
    HWND bar = statusBar(main);
    if (bar == nullptr) {
        return fail("no status bar");
    }
    int part = std::atoi(number.c_str()) - 1;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(bar, SB_GETPARTS, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result)) {
        return fail("the status bar does not answer");
    }
    if (part < 0 || part >= static_cast<int>(result)) {
        return fail("no panel " + number + " of " + std::to_string(result));
    }
    SendMessageTimeoutW(bar, SB_GETTEXTLENGTHW, part, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result);
    std::size_t length = LOWORD(result);
    DWORD processId = 0;
    threadOf(bar, &processId);
    RemoteBuffer buffer(processId, (length + 1) * sizeof(wchar_t));
    if (!buffer.valid()) {
        return fail("cannot reach into the game's process");
    }
    if (!SendMessageTimeoutW(bar, SB_GETTEXTW, part, buffer.address(), SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result)) {
        return fail("the status bar does not answer");
    }
    std::wstring text(length + 1, L'\0');
    if (!buffer.read(text.data(), text.size() * sizeof(wchar_t))) {
        return fail("cannot read the panel's text");
    }
    text.resize(std::min(length, text.find(L'\0')));
    return {true, {utf8(text)}};
}

HWND toolbar(HWND main)
{
    for (HWND child : children(main)) {
        if (className(child) == TOOLBARCLASSNAMEW) {
            return child;
        }
    }
    return nullptr;
}

// A toolbar button pressed by the mouse, found by its command: the press and
// the release posted at its middle, as the bar takes a player's click.
Answer toolCommand(const std::string& name)
{
    Control control = findControl(name, false);
    if (!control.error.empty()) {
        return fail(control.error);
    }
    HWND bar = toolbar(control.main);
    if (bar == nullptr) {
        return fail("no toolbar");
    }
    DWORD processId = 0;
    threadOf(bar, &processId);
    RemoteBuffer buffer(processId, sizeof(RECT));
    DWORD_PTR found = 0;
    if (!buffer.valid() ||
        !SendMessageTimeoutW(bar, TB_GETRECT, static_cast<WPARAM>(control.id), buffer.address(), SMTO_ABORTIFHUNG,
                             kAnswerTimeoutMs, &found) ||
        !found) {
        return fail("no toolbar button " + name);
    }
    RECT rect{};
    buffer.read(&rect, sizeof rect);
    LPARAM middle = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageW(bar, WM_MOUSEMOVE, 0, middle);
    PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(bar, WM_LBUTTONUP, 0, middle);
    return {};
}

// Which standard icon a message box shows in its icon static: "stop",
// "question", "exclamation", "information", or "other". Icon handles do
// not cross processes, so the pixels on the screen are compared with each
// standard icon drawn here on the same background.
std::string iconKind(HWND icon)
{
    RECT rect{};
    GetWindowRect(icon, &rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return "other";
    }
    HDC screen = GetDC(nullptr);
    HDC shown = CreateCompatibleDC(screen);
    HDC drawn = CreateCompatibleDC(screen);
    HBITMAP shownBits = CreateCompatibleBitmap(screen, width, height);
    HBITMAP drawnBits = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldShown = SelectObject(shown, shownBits);
    HGDIOBJ oldDrawn = SelectObject(drawn, drawnBits);
    BitBlt(shown, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    COLORREF background = GetPixel(shown, 0, 0);
    std::string kind = "other";
    // IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION and IDI_ASTERISK, by number
    // for the wide LoadIconW.
    const std::pair<WORD, const char*> standard[] = {
        {32513, "stop"}, {32514, "question"}, {32515, "exclamation"}, {32516, "information"}};
    for (const auto& [resource, name] : standard) {
        HBRUSH brush = CreateSolidBrush(background);
        RECT all{0, 0, width, height};
        FillRect(drawn, &all, brush);
        DeleteObject(brush);
        DrawIconEx(drawn, 0, 0, LoadIconW(nullptr, MAKEINTRESOURCEW(resource)), width, height, 0, nullptr, DI_NORMAL);
        int same = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                same += GetPixel(shown, x, y) == GetPixel(drawn, x, y);
            }
        }
        if (same * 100 >= width * height * 95) {
            kind = name;
            break;
        }
    }
    SelectObject(shown, oldShown);
    SelectObject(drawn, oldDrawn);
    DeleteObject(shownBits);
    DeleteObject(drawnBits);
    DeleteDC(shown);
    DeleteDC(drawn);
    ReleaseDC(nullptr, screen);
    return kind;
}

// The message box now showing: its title, its texts (one field for all, a
// line each), its buttons left to right, its default button, its handle,
// which tells it from the next box of the same title, and its icon.
Answer boxCommand(const std::string&)
{
    HWND box = messageBox();
    if (box == nullptr) {
        return {};
    }
    std::wstring texts;
    std::string icon = "none";
    std::vector<std::pair<LONG, int>> buttons;
    for (HWND child : children(box)) {
        if (!IsWindowVisible(child)) {
            continue;
        }
        std::wstring kind = className(child);
        if (sameText(kind, L"Static") && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            // A box without an icon may keep its icon static, empty.
            DWORD_PTR handle = 0;
            SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &handle);
            if (handle != 0) {
                icon = iconKind(child);
            }
        } else if (sameText(kind, L"Static")) {
            std::wstring line = windowText(child);
            if (!line.empty()) {
                texts += (texts.empty() ? L"" : L"\n") + line;
            }
        } else if (sameText(kind, L"Button")) {
            RECT rect{};
            GetWindowRect(child, &rect);
            buttons.emplace_back(rect.left, GetDlgCtrlID(child));
        }
    }
    std::sort(buttons.begin(), buttons.end());
    std::string names;
    for (const auto& button : buttons) {
        names += (names.empty() ? "" : ",") + buttonName(button.second);
    }
    // The default button carries the default push-button style.
    std::string byDefault;
    for (const auto& button : buttons) {
        HWND window = GetDlgItem(box, button.second);
        if ((GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            byDefault = buttonName(button.second);
        }
    }
    return {true,
            {utf8(windowText(box)), utf8(texts), names, byDefault,
             std::to_string(reinterpret_cast<std::uintptr_t>(box)), icon}};
}

Answer answerCommand(const std::string& name)
{
    auto id = buttonId(name);
    if (!id) {
        return fail("unknown button " + name);
    }
    HWND box = messageBox();
    if (box == nullptr) {
        return fail("no message box");
    }
    HWND button = GetDlgItem(box, *id);
    if (button == nullptr) {
        return fail("the box has no button " + name);
    }
    PostMessageW(button, BM_CLICK, 0, 0);
    return {};
}

// The close box of the game's top-level window titled `title`, or of the
// main window when no title is given: the system command it sends.
Answer closeCommand(const std::string& title)
{
    HWND window = title.empty() ? mainWindow() : topLevelTitled(wide(title));
    if (window == nullptr) {
        return fail("no window titled " + title);
    }
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return {};
}

std::optional<WORD> virtualKey(const std::string& name)
{
    static const std::map<std::string, WORD> named = {{"F1", VK_F1},         {"F2", VK_F2},   {"Escape", VK_ESCAPE},
                                                      {"Return", VK_RETURN}, {"Tab", VK_TAB}, {"space", VK_SPACE},
                                                      {"alt", VK_MENU}};
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    auto found = named.find(name);
    return found == named.end() ? std::nullopt : std::optional<WORD>(found->second);
}

// A key pressed and released on the keyboard (SendInput): it reaches the
// window with the keyboard focus in the foreground window, as a player's
// key does. "alt+f" holds Alt down over the second key.
Answer keyCommand(const std::string& keys)
{
    std::vector<WORD> held;
    std::string rest = keys;
    for (std::size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
        auto vk = virtualKey(rest.substr(0, plus));
        if (!vk) {
            return fail("unknown key " + rest.substr(0, plus));
        }
        held.push_back(*vk);
        rest = rest.substr(plus + 1);
    }
    auto vk = virtualKey(rest);
    if (!vk) {
        return fail("unknown key " + rest);
    }
    std::vector<INPUT> inputs;
    auto push = [&inputs](WORD code, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD code : held) {
        push(code, false);
    }
    push(*vk, false);
    push(*vk, true);
    for (auto code = held.rbegin(); code != held.rend(); ++code) {
        push(*code, true);
    }
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size()) {
        return fail("SendInput failed");
    }
    return {};
}

// Makes the game's window titled `title` (the main window when none is
// given) the foreground window, as a click on its title bar does.
Answer activateCommand(const std::string& title)
{
    HWND window = title.empty() ? mainWindow() : topLevelTitled(wide(title));
    if (window == nullptr) {
        return fail("no window titled " + title);
    }
    SetForegroundWindow(window);
    return {true, {flag(GetForegroundWindow() == window)}};
}

// The control with the keyboard focus in the main window's thread: its
// number (0 when it is no control of the main window), class and text.
Answer focusCommand(const std::string&)
{
    HWND main = mainWindow();
    if (main == nullptr) {
        return fail("no main window");
    }
    HWND focused = focusOf(main);
    if (focused == nullptr) {
        return {true, {"", "", ""}};
    }
    int id = GetParent(focused) == main ? GetDlgCtrlID(focused) : 0;
    return {true, {std::to_string(id), utf8(className(focused)), utf8(windowText(focused))}};
}

// Every control of the game's window titled `title` (the main window when
// none is given), eight fields each: number, class, visible, left, top,
// width, height in that window's client coordinates, and text.
Answer controlsCommand(const std::string& title)
{
    HWND main = title.empty() ? mainWindow() : topLevelTitled(wide(title));
    if (main == nullptr) {
        return fail("no window titled " + title);
    }
    Answer answer;
    for (HWND child : children(main)) {
        answer.fields.push_back(std::to_string(GetDlgCtrlID(child)));
        answer.fields.push_back(utf8(className(child)));
        answer.fields.push_back(flag(IsWindowVisible(child)));
        for (auto& field : rectFields(child, main)) {
            answer.fields.push_back(field);
        }
        answer.fields.push_back(utf8(windowText(child)));
    }
    return answer;
}

// The game's window titled `title` (the main window when none is given):
// its outer rectangle and its client area's, both in screen coordinates.
Answer windowCommand(const std::string& title)
{
    HWND window = title.empty() ? mainWindow() : topLevelTitled(wide(title));
    if (window == nullptr) {
        return fail("no window titled " + title);
    }
    Fields fields = rectFields(window, HWND_DESKTOP);
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    for (LONG value : {client.left, client.top, client.right - client.left, client.bottom - client.top}) {
        fields.push_back(std::to_string(value));
    }
    return {true, fields};
}

const std::map<std::string, std::function<Answer(const std::string&)>>& commands()
{
    static const std::map<std::string, std::function<Answer(const std::string&)>> table = {
        {"main", mainCommand},        // -> window handle, process id
        {"windows", windowsCommand},  // -> class, title of each top-level window
        // A CONTROL is a name of controls.h or a number, of the main window
        // or, after a tab, of the game's window with that title.
        {"text", textCommand},             // CONTROL -> its text
        {"state", stateCommand},           // CONTROL -> visible, enabled, focused
        {"click", clickCommand},           // CONTROL: a button clicked
        {"menu", menuCommand},             // ITEM: a menu item chosen
        {"menu-state", menuStateCommand},  // ITEM -> checked
        {"status", statusCommand},         // N -> text of status panel N
        {"tool", toolCommand},             // CONTROL: a toolbar button clicked
        {"box", boxCommand},               // -> title, text, buttons, default, handle, icon; nothing without a box
        {"answer", answerCommand},         // OK|Yes|No: the message box's button clicked
        {"close", closeCommand},           // [TITLE]: a window's close box
        {"key", keyCommand},               // KEY: typed, e.g. z, F2, alt+f
        {"activate", activateCommand},     // [TITLE] -> whether it became the foreground window
        {"focus", focusCommand},           // -> number, class, text of the focused control
        {"controls", controlsCommand},     // [TITLE] -> eight fields per control
        {"window", windowCommand},         // [TITLE] -> outer and client rectangles on the screen
    };
    return table;
}

void reply(const Answer& answer)
{
    std::string line = answer.ok ? "ok" : "error";
    for (const auto& field : answer.fields) {
        line += '\t' + escaped(field);
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace
}  // namespace quillow::driver

int main(int argc, char** argv)
{
    using namespace quillow::driver;
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc > 1) {
        g_image = wide(argv[1]);
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
        std::string line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        if (line == "quit") {
            break;
        }
        auto space = line.find(' ');
        std::string name = line.substr(0, space);
        std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
        auto command = commands().find(name);
        reply(command == commands().end() ? fail("unknown command " + name) : command->second(argument));
    }
    return 0;
}
