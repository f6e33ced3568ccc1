// The Windows start-up floor: a window with the same controls and pictures
// as the game's main window, and nothing behind them. No GameSession, no word
// files, no settings, no sound, no screen-reader service. What the game takes
// beyond this program to come up is what its own start-up costs.
//
// The controls, made as the game makes them: the menu bar and its shortcut
// from the game's resources, a toolbar of nine picture buttons, 26 letter
// buttons, New Game and Exit with their pictures, the 37 owner-drawn labels
// (title, prompt, status, "The word is:", 30 places, the two rows and the
// figure), an eight-part status bar whose clock is refreshed when the minute
// changes, and the board (the green ground, the gallows, the whole figure and
// the fifteen underlines) painted in WM_PAINT.
//
// The bars, the pictures, the fonts and the board's strokes come from the
// window's own helpers (win/tool_bar, win/status_bar, win/pictures,
// win/fonts, win/board_paint), so both programs make the same bars, load the
// same bitmaps, build the same image lists, look up the same faces and draw
// with the same pens: the floor holds what any window with this look has to
// pay.
#include "win/win_api.h"

#include <commctrl.h>

#include <array>
#include <tuple>

#include "win/board_paint.h"
#include "win/control_ids.h"
#include "win/fonts.h"
#include "win/main_window_geometry.h"
#include "win/pictures.h"
#include "win/status_bar.h"
#include "win/tool_bar.h"
#include "win/twips.h"

namespace {

using namespace quillow::win;

constexpr int kLetterCount = 26;
constexpr int kPlaceCount = 15;
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr UINT_PTR kClockTimer = 1;
constexpr wchar_t kClassName[] = L"QuillowStartupFloor";

struct FloorWindow {
    HINSTANCE instance = nullptr;
    HWND hwnd = nullptr;
    ToolBar toolBar;
    StatusBar statusBar;
    HBITMAP newGamePicture = nullptr;
    HBITMAP exitPicture = nullptr;
    std::array<HWND, kLetterCount> letters{};
    HWND newGame = nullptr;
    HWND exit = nullptr;
    FontHandle titleFont, smallFont, placeFont, statusTextFont, wordIsFont;
    unsigned dpi = 96;
    DrawnBoard board;
};

FloorWindow floorWindow;

HWND control(const wchar_t* className, const wchar_t* text, DWORD style, int id)
{
    return CreateWindowExW(0, className, text, WS_CHILD | style, 0, 0, 0, 0, floorWindow.hwnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), floorWindow.instance, nullptr);
}

HWND label(int id, const wchar_t* text, DWORD extraStyle = WS_VISIBLE)
{
    return control(WC_STATICW, text, SS_OWNERDRAW | SS_NOPREFIX | extraStyle, id);
}

void put(HWND window, const RECT& r)
{
    MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

// The title and the prompt are as large as their captions.
void putSized(HWND window, double left, double top, HFONT font)
{
    wchar_t text[64] = {};
    const int length = GetWindowTextW(window, text, 64);
    HDC dc = GetDC(floorWindow.hwnd);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, length, &size);
    SelectObject(dc, old);
    ReleaseDC(floorWindow.hwnd, dc);
    MoveWindow(window, px(left, floorWindow.dpi), px(top, floorWindow.dpi), size.cx, size.cy, FALSE);
}

void buildControls()
{
    const unsigned dpi = floorWindow.dpi;
    floorWindow.titleFont = makeFont(Face::TimesNewRoman, 28.8, true, dpi);
    floorWindow.smallFont = makeFont(Face::MsSansSerif, 7.8, true, dpi);
    floorWindow.placeFont = makeFont(Face::MsSansSerif, 12, true, dpi);
    floorWindow.statusTextFont = makeFont(Face::TimesNewRoman, 16.8, true, dpi);
    floorWindow.wordIsFont = makeFont(Face::TimesNewRoman, 12, true, dpi);
    const int width = px(kMainClientWidth, dpi);
    const int height = px(kMainClientHeight, dpi);

    floorWindow.toolBar.create(floorWindow.hwnd, kToolBar);
    floorWindow.toolBar.place(RECT{0, 0, width, px(kMainToolBarHeight, dpi)}, dpi);
    putSized(label(kTitle, L"Quillow!"), 4440, 840, floorWindow.titleFont.get());
    putSized(label(kPrompt, L"Select a letter:"), 4440, 1800, floorWindow.smallFont.get());
    for (int i = 0; i < kLetterCount; ++i) {
        const wchar_t caption[2] = {static_cast<wchar_t>(L'A' + i), L'\0'};
        HWND button = control(WC_BUTTONW, caption, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kLetterFirst + i);
        const bool upper = i < kLetterCount / 2;
        put(button, twipsRect(4440 + 240 * (upper ? i : i - kLetterCount / 2), upper ? 2040 : 2400, 252, 252, dpi));
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(floorWindow.smallFont.get()), FALSE);
        floorWindow.letters[static_cast<std::size_t>(i)] = button;
    }
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (auto [button, x, picture, id, pictureId, text] :
         {std::tuple{&floorWindow.newGame, 4920.0, &floorWindow.newGamePicture, kNewGame, kPictureNewGame, L"New Game"},
          std::tuple{&floorWindow.exit, 6000.0, &floorWindow.exitPicture, kExit, kPictureExit, L"Exit"}}) {
        *button = control(WC_BUTTONW, text, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP, id);
        put(*button, twipsRect(x, 3000, 972, 492, dpi));
        SendMessageW(*button, WM_SETFONT, reinterpret_cast<WPARAM>(floorWindow.smallFont.get()), FALSE);
        *picture = pictureOnFace(floorWindow.instance, pictureId, SIZE{60, 24}, dpi, face);
        SendMessageW(*button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(*picture));
    }
    put(label(kStatus, L""), twipsRect(2040, 3480, 1815, 375, dpi));
    put(label(kWordIs, L"The word is:", 0), twipsRect(1560, 4800, 1455, 255, dpi));
    for (int i = 0; i < kPlaceCount; ++i) {
        put(label(kLetterPlaceFirst + i, L"", 0), twipsRect(1680 + 360 * i, 4080, 255, 375, dpi));
        put(label(kAlphaPlaceFirst + i, L"", 0), twipsRect(3240 + 240 * i, 4800, 255, 255, dpi));
    }
    put(label(kWordRow, L"Word:"), twipsRect(1680, 4080, 360 * (kPlaceCount - 1) + 255, 375, dpi));
    put(label(kLowerRow, L""), twipsRect(1560, 4800, 3240 + 240 * (kPlaceCount - 1) + 255 - 1560, 255, dpi));
    put(label(kFigure, L"Figure:"), figureArea(dpi));
    // The status bar with the game's first texts.
    floorWindow.statusBar.create(floorWindow.hwnd, kStatusBar);
    floorWindow.statusBar.place(RECT{0, height - px(kMainStatusBarHeight, dpi), width, height}, dpi);
    int panel = 1;
    for (const wchar_t* text : {L"Advanced", L"Category is Animals", L"Games", L"", L"Wins", L""})
        floorWindow.statusBar.setPanelText(panel++, text);
    control(WC_STATICW, L"", WS_VISIBLE | SS_NOPREFIX, kAnnouncer);
    floorWindow.board.parts.fill(true);
    floorWindow.board.underlines.fill(true);
}

void placeOnScreen()
{
    const POINT corner{px(kMainClientLeft, floorWindow.dpi), px(kMainClientTop, floorWindow.dpi)};
    RECT window{corner.x, corner.y, corner.x + px(kMainClientWidth, floorWindow.dpi),
                corner.y + px(kMainClientHeight, floorWindow.dpi)};
    AdjustWindowRectExForDpi(&window, kMainStyle, TRUE, kMainExStyle, floorWindow.dpi);
    SetWindowPos(floorWindow.hwnd, nullptr, window.left, window.top, window.right - window.left,
                 window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void paint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(floorWindow.hwnd, &paint);
    // The opaque controls paint themselves; the board beneath them is left
    // alone, as the game does.
    const auto exclude = [dc](HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        MapWindowPoints(nullptr, floorWindow.hwnd, reinterpret_cast<POINT*>(&r), 2);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    };
    for (HWND opaque :
         {floorWindow.toolBar.hwnd(), floorWindow.statusBar.hwnd(), floorWindow.newGame, floorWindow.exit})
        exclude(opaque);
    for (HWND button : floorWindow.letters)
        exclude(button);
    RECT client{};
    GetClientRect(floorWindow.hwnd, &client);
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(dc, &client, green);
    DeleteObject(green);
    paintBoard(dc, floorWindow.dpi, floorWindow.board);
    EndPaint(floorWindow.hwnd, &paint);
}

void drawLabel(const DRAWITEMSTRUCT& item)
{
    // The rows and the figure are read by screen readers and draw nothing.
    if (item.CtlID == kWordRow || item.CtlID == kLowerRow || item.CtlID == kFigure)
        return;
    wchar_t text[64] = {};
    const int length = GetWindowTextW(item.hwndItem, text, 64);
    HFONT font = floorWindow.placeFont.get();
    COLORREF colour = RGB(0, 0, 0);
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP;
    if (item.CtlID == kTitle) {
        font = floorWindow.titleFont.get();
        colour = RGB(192, 0, 0);
    } else if (item.CtlID == kPrompt) {
        font = floorWindow.smallFont.get();
    } else if (item.CtlID == kStatus) {
        font = floorWindow.statusTextFont.get();
        colour = RGB(255, 255, 0);
    } else if (item.CtlID == kWordIs) {
        font = floorWindow.wordIsFont.get();
    }
    RECT box = item.rcItem;
    const HGDIOBJ old = SelectObject(item.hDC, font);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, colour);
    DrawTextW(item.hDC, text, length, &box, format);
    SelectObject(item.hDC, old);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT strip{};
        GetWindowRect(floorWindow.toolBar.hwnd(), &strip);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&strip), 2);
        FillRect(reinterpret_cast<HDC>(wParam), &strip, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_PAINT: paint(); return 0;
    case WM_CTLCOLORSTATIC:
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    case WM_DRAWITEM: drawLabel(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_TIMER: SetTimer(hwnd, kClockTimer, floorWindow.statusBar.refreshClock(), nullptr); return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kExit || LOWORD(wParam) == kMenuExit)
            DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    floorWindow.instance = instance;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass))
        return 1;

    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(kMenuResource));
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(kAcceleratorResource));
    floorWindow.hwnd = CreateWindowExW(kMainExStyle, kClassName, L"Start-up floor", kMainStyle, CW_USEDEFAULT,
                                       CW_USEDEFAULT, 100, 100, nullptr, menu, instance, nullptr);
    if (!floorWindow.hwnd)
        return 1;
    floorWindow.dpi = GetDpiForWindow(floorWindow.hwnd);
    buildControls();
    placeOnScreen();

    ShowWindow(floorWindow.hwnd, showCommand);
    UpdateWindow(floorWindow.hwnd);
    SetTimer(floorWindow.hwnd, kClockTimer, floorWindow.statusBar.refreshClock(), nullptr);
    SetFocus(floorWindow.letters[0]);

    MSG message{};
    BOOL got = 0;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (TranslateAcceleratorW(floorWindow.hwnd, accelerators, &message) ||
            IsDialogMessageW(floorWindow.hwnd, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(floorWindow.newGamePicture);
    DeleteObject(floorWindow.exitPicture);
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}
