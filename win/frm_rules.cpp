/*
 * Shows a modal window of fixed text and keeps a screen reader's view of it in step with what is
 * painted. showRules puts a RulesWindow on its stack, creates the window with a pointer to it,
 * lays one static over each printed line and hands over to runModal, which returns once the window
 * has gone. The window procedure finds that pointer again in the window's user data and paints
 * from it. Both the painting and the statics walk rulesLines() with the same font height, so they
 * must change together. registerRulesClass has to succeed before showRules can create anything.
 */
#include "frm_rules.h"

#include <commctrl.h>

#include "win/control_ids.h"
#include "win/fonts.h"
#include "win/modal.h"
#include "win/twips.h"

namespace quillow::win {

namespace {

constexpr double kOuterWidth = 7000;
constexpr double kOuterHeight = 5000;
// A COLORREF holds blue in its high colour byte, 0x00BBGGRR, so this is blue 128 with no red or
// green.
constexpr COLORREF kNavy = 0x00800000;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

// Lives on showRules' stack for as long as the window is up; the window procedure reaches it
// through GWLP_USERDATA.
struct RulesWindow {
    HWND owner = nullptr;
    FontHandle font;
};

// Measures with the font selected, as paintRules does, since the statics match the printed lines
// only if both step by the same tmHeight.
int lineHeight(HWND window, HFONT font)
{
    HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return metrics.tmHeight;
}

void paintRules(HWND window, const RulesWindow& rules)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    // Every paint starts again at the top-left corner, so a repaint of any
    // part draws the same text at the same places.
    const HGDIOBJ old = SelectObject(dc, rules.font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int top = 0;
    for (const wchar_t* line : rulesLines()) {
        // A blank line prints nothing but still moves the next one down; the first entry is blank,
        // so the text starts one line height below the top.
        if (*line)
            TextOutW(dc, 0, top, line, lstrlenW(line));
        top += metrics.tmHeight;
    }
    // The font goes out of the DC before painting ends, as its handle is freed by RulesWindow and
    // not here.
    SelectObject(dc, old);
    EndPaint(window, &paint);
}

LRESULT CALLBACK rulesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive before WM_NCCREATE has stored the pointer, hence the checks
    // below.
    auto* rules = reinterpret_cast<RulesWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        // DefWindowProcW must still see this message: its result lets the creation go on.
        break;
    case WM_PAINT:
        if (rules) {
            paintRules(window, *rules);
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        // A transparent mode and a hollow brush keep a static from filling its rectangle over the
        // printed text.
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    case WM_DRAWITEM:
        // The lines' statics are for screen readers only; the window prints
        // the text itself.
        return TRUE;
    case WM_CLOSE:
        // The owner takes input again before this window goes, so that it
        // becomes the active window again.
        if (rules && rules->owner)
            EnableWindow(rules->owner, TRUE);
        DestroyWindow(window);
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// One array serves painting and statics alike. Each line that isn't empty begins with a space, the
// left margin in print, which showRules drops for the spoken text; a line without it would lose
// its first letter there.
const std::array<const wchar_t*, 18>& rulesLines()
{
    static const std::array<const wchar_t*, 18> lines = {
        L"",
        L" Quillow is easy to play, but you have to have a good memory",
        L" to become an expert.",
        L"",
        L" You can select either Beginner or Advanced level of play.",
        L"",
        L" There are nine word categories:",
        L" Animals, Food, Holidays, Home, Leisure, Seasons,",
        L" Sports, Weather, and Misc",
        L"",
        L" The object of the game is to guess the word before you get hung.",
        L" At the beginning of play you select the letter you want to guess.",
        L"",
        L" If your right the letter is displayed, but if you are wrong?",
        L"",
        L" See if you can guess the word before your hung!",
        L"",
        L" This is a game that interests people of all ages.",
    };
    return lines;
}

bool registerRulesClass(HINSTANCE instance)
{
    WNDCLASSEXW rules{};
    rules.cbSize = sizeof rules;
    rules.lpfnWndProc = rulesProc;
    rules.hInstance = instance;
    rules.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    rules.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The window clears itself to navy before every paint.
    rules.hbrBackground = CreateSolidBrush(kNavy);
    rules.lpszClassName = kRulesWindowClass;
    // Once the class is registered the system owns the background brush, so it must not be deleted
    // here.
    return RegisterClassExW(&rules) != 0;
}

void showRules(HWND owner, std::vector<HWND>& openWindows)
{
    const unsigned dpi = GetDpiForWindow(owner);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    RulesWindow rules;
    rules.owner = owner;
    rules.font = makeFont(Face::System, 9.6, true, dpi);
    // Created without WS_VISIBLE at the corner of the screen, so it can be filled and centred
    // before runModal shows it.
    HWND window = CreateWindowExW(0, kRulesWindowClass, L"Playing the game", kStyle, 0, 0, px(kOuterWidth, dpi),
                                  px(kOuterHeight, dpi), owner, nullptr, instance, &rules);
    if (!window)
        return;
    // Each printed line also lies, drawing nothing, in a static of its own,
    // so that a screen reader's review of the window reads the rules.
    const int height = lineHeight(window, rules.font.get());
    int top = 0;
    for (std::size_t i = 0; i < rulesLines().size(); ++i) {
        const wchar_t* line = rulesLines()[i];
        // Skips the leading space by line + 1. The control id follows the line's index, so blank
        // lines leave gaps: the first static, for index 1, gets kRulesLineFirst + 1.
        if (*line)
            CreateWindowExW(0, WC_STATICW, line + 1, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | SS_NOPREFIX, 0, top,
                            px(kOuterWidth, dpi), height, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRulesLineFirst + static_cast<int>(i))),
                            instance, nullptr);
        top += height;
    }
    centreOnScreen(window, dpi);
    runModal(window, owner, openWindows, false);
}

}  // namespace quillow::win
