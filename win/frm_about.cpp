/*
 * Runs a modal box drawn largely by its own window procedure. showAbout builds the fonts, brushes
 * and icon in a local AboutWindow, hands its address to the new window, adds the child controls
 * and stays in runModal while the box is up. During that time aboutProc finds the same object
 * through the window's user data and paints from it. The class must be registered before showAbout
 * is called, and the drawing objects are released only after the modal loop has returned.
 */
#include "frm_about.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "win/control_ids.h"
#include "win/fonts.h"
#include "win/modal.h"
#include "win/twips.h"
#include "win/version.h"

namespace quillow::win {

namespace {

// Both styles go to AdjustWindowRectExForDpi as well as to CreateWindowExW, so a change here keeps
// the client size. There is no WS_VISIBLE, so the window stays hidden while it is being filled.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr COLORREF kLightGrey = 0x00C0C0C0;
// COLORREF holds blue, green, red from the high byte down: 0x000000C0 is a red and 0x00C00000 a
// blue.
constexpr COLORREF kTitleColour = 0x000000C0;
constexpr COLORREF kVersionColour = 0x00C00000;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kGrey = 0x00808080;

// Coordinates are in twips and go through px; width is in pixels at 96 dots per inch and goes
// through scaled. A rule is horizontal, starting at y1 and growing downwards by width.
struct RuleLine {
    double x1, y1, x2, y2;
    COLORREF colour;
    int width;
};

// Listed by index; a later line lies over an earlier one, so in the middle
// rule the grey line covers the upper half of the wide white one. Each rule
// is engraved: its white line lies directly above its grey one.
constexpr RuleLine kLines[] = {
    {360, 3120, 5520, 3120, kWhite, 2}, {360, 3120, 5520, 3120, kGrey, 1}, {360, 4200, 5520, 4200, kGrey, 1},
    {360, 4188, 5520, 4188, kWhite, 1}, {360, 960, 5520, 960, kGrey, 1},   {360, 945, 5520, 945, kWhite, 1},
};

// Lives on showAbout's stack and must outlast the window that points to it. The fonts free
// themselves; the brushes and the icon are raw handles that showAbout releases.
struct AboutWindow {
    HWND owner = nullptr;
    unsigned dpi = 96;
    FontHandle titleFont;
    FontHandle dialogFont;
    HBRUSH face = nullptr;
    HBRUSH pictureGround = nullptr;
    HICON icon = nullptr;
};

// The box's face: the desktop's button face, a little darker when it is
// nearly white, so that the white lines of the rules show on it.
COLORREF faceColour()
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int lightest = std::max({GetRValue(face), GetGValue(face), GetBValue(face)});
    if (lightest <= 224)
        return face;
    // Dividing by 1.12 in whole numbers darkens the three channels in proportion: a face of 240,
    // 240, 240 becomes 214, 214, 214.
    const auto shade = [](int channel) { return static_cast<BYTE>(channel * 100 / 112); };
    return RGB(shade(GetRValue(face)), shade(GetGValue(face)), shade(GetBValue(face)));
}

void paintRules(HWND window, const AboutWindow& about)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, about.face);
    // A dialog's line control: square ends at whole pixels, the rows that
    // start at its coordinate in solid colour.
    for (const RuleLine& line : kLines) {
        const int width = scaled(line.width, about.dpi);
        // FillRect leaves out the bottom row. At 96 dots per inch 3120 twips is row 208, so the
        // white line of width 2 fills rows 208 and 209, and the grey one then covers row 208.
        RECT rule{px(line.x1, about.dpi), px(line.y1, about.dpi), px(line.x2, about.dpi),
                  px(line.y1, about.dpi) + width};
        HBRUSH brush = CreateSolidBrush(line.colour);
        FillRect(dc, &rule, brush);
        DeleteObject(brush);
    }
    EndPaint(window, &paint);
}

void drawLabel(const DRAWITEMSTRUCT& item, const AboutWindow& about)
{
    wchar_t text[64] = {};
    GetWindowTextW(item.hwndItem, text, 64);
    const bool title = item.CtlID == kAboutTitle;
    const HGDIOBJ old = SelectObject(item.hDC, title ? about.titleFont.get() : about.dialogFont.get());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, title ? kTitleColour : kVersionColour);
    RECT box = item.rcItem;
    DrawTextW(item.hDC, text, -1, &box, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
    // The font must be out of the device context before its FontHandle deletes it, and the
    // control's context is handed back as it came.
    SelectObject(item.hDC, old);
}

// Serves the button, the keys and the close box. frmMain::Form_Unload destroys the box directly
// instead and enables its own window itself.
void closeAbout(HWND window, const AboutWindow* about)
{
    // The owner takes input again before the box goes, so that it becomes
    // the active window again.
    if (about && about->owner)
        EnableWindow(about->owner, TRUE);
    DestroyWindow(window);
}

LRESULT CALLBACK aboutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_NCCREATE has stored the pointer, and messages can come before that, so the
    // cases below test it.
    auto* about = reinterpret_cast<AboutWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        break;
    // Claims the erase as done, since paintRules fills the whole client area; erasing here too
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
        if (about) {
            paintRules(window, *about);
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        // Only the icon's control gets a solid ground. Other statics get the hollow brush, so the
        // face already painted shows behind their text.
        if (about && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kAboutPicture)
            return reinterpret_cast<LRESULT>(about->pictureGround);
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    case WM_CTLCOLORBTN:
        if (about)
            return reinterpret_cast<LRESULT>(about->face);
        break;
    case WM_DRAWITEM:
        if (about)
            drawLabel(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), *about);
        return TRUE;
    case WM_COMMAND:
        // OK, Enter and Esc.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            closeAbout(window, about);
        return 0;
    case WM_CLOSE: closeAbout(window, about); return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id, const RECT& at)
{
    // For a child window the menu argument carries the control ID, which aboutProc later compares.
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.right - at.left,
                           at.bottom - at.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
}

}  // namespace

bool registerAboutClass(HINSTANCE instance)
{
    // No background brush is set because the window paints its own ground. Registering the same
    // class name again fails and gives false.
    WNDCLASSEXW about{};
    about.cbSize = sizeof about;
    about.lpfnWndProc = aboutProc;
    about.hInstance = instance;
    about.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    about.lpszClassName = kAboutWindowClass;
    return RegisterClassExW(&about) != 0;
}

void showAbout(HWND owner, std::vector<HWND>& openWindows)
{
    AboutWindow about;
    about.owner = owner;
    about.dpi = GetDpiForWindow(owner);
    const unsigned dpi = about.dpi;
    about.titleFont = makeFont(Face::TimesNewRoman, 22.8, true, dpi);
    about.dialogFont = makeFont(Face::MsSansSerif, 8.25, false, dpi);
    about.face = CreateSolidBrush(faceColour());
    about.pictureGround = CreateSolidBrush(kLightGrey);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    const int iconSize = scaled(32, dpi);
    about.icon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, iconSize, iconSize, LR_DEFAULTCOLOR));

    // The client area is 5748 by 4860 twips. Adjusting moves left and top below zero to make room
    // for the frame and caption, so the size is taken as differences.
    RECT outer{0, 0, px(5748, dpi), px(4860, dpi)};
    AdjustWindowRectExForDpi(&outer, kStyle, FALSE, kExStyle, dpi);
    HWND window = CreateWindowExW(kExStyle, kAboutWindowClass, L"About", kStyle, 0, 0, outer.right - outer.left,
                                  outer.bottom - outer.top, owner, nullptr, instance, &about);
    if (window) {
        // The load: centred first, then the version and the title written.
        centreOnScreen(window, dpi);
        HWND picture = makeChild(window, WC_STATICW, L"", SS_ICON | SS_REALSIZEIMAGE, kAboutPicture,
                                 RECT{px(480, dpi), px(360, dpi), px(480, dpi) + iconSize, px(360, dpi) + iconSize});
        SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(about.icon), 0);
        const std::wstring version = L"Version " + std::to_wstring(kVersionMajor) + L"." +
                                     std::to_wstring(kVersionMinor) + L"." + std::to_wstring(kVersionRevision);
        makeChild(window, WC_STATICW, version.c_str(), SS_OWNERDRAW | SS_NOPREFIX, kAboutVersion,
                  twipsRect(3480, 600, 1092, 228, dpi));
        makeChild(window, WC_STATICW, L"Quillow", SS_OWNERDRAW | SS_NOPREFIX, kAboutTitle,
                  twipsRect(960, 240, 2292, 588, dpi));
        HWND ok = makeChild(window, WC_BUTTONW, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
                            twipsRect(2280, 4320, 1164, 345, dpi));
        SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(about.dialogFont.get()), FALSE);
        runModal(window, owner, openWindows, true);
    }
    if (about.icon)
        DestroyIcon(about.icon);
    DeleteObject(about.face);
    DeleteObject(about.pictureGround);
}

}  // namespace quillow::win
