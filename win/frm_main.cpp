#include "frm_main.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "win/control_ids.h"
#include "win/frm_about.h"
#include "win/frm_rules.h"
#include "win/main_window_geometry.h"
#include "win/pictures.h"
#include "win/registry_geometry.h"
#include "win/text.h"
#include "win/twips.h"

namespace quillow::win {

namespace {

constexpr COLORREF kGreen = 0x00008000;
constexpr COLORREF kDarkRed = 0x000000C0;
constexpr COLORREF kYellow = 0x0000FFFF;
constexpr COLORREF kBlack = 0x00000000;

// New Game's and Exit's pictures, scaled to fit inside the buttons' faces,
// in pixels at 96 dots per inch.
constexpr SIZE kButtonPictureSize{60, 24};

// The timer that keeps the date and time panels current.
constexpr UINT_PTR kClockTimer = 1;

// A letter of the upper row stands this far above the bottom of its place
// (pixels at 96 dots per inch), so that a Q's tail or a comma stays clear of
// the underline.
constexpr int kPlaceBottomMargin = 6;

bool isLabel(int id)
{
    return id == kTitle || id == kPrompt || id == kStatus || id == kWordIs ||
           (id >= kLetterPlaceFirst && id < kLetterPlaceFirst + GameSession::kPlaceCount) ||
           (id >= kAlphaPlaceFirst && id < kAlphaPlaceFirst + GameSession::kPlaceCount);
}

}  // namespace

frmMain::frmMain(MainWindowServices services, HINSTANCE instance)
    : m_services(std::move(services)),
      m_instance(instance),
      m_session(m_services.programFolder, m_services.notices, m_services.random, m_services.settings),
      m_sounds(m_services.player, m_services.random, m_services.programFolder),
      m_speaker(m_services.speaker)
{
    // A sound's failure comes back to the flow, which decides what follows.
    m_sounds.setFailureHandler([this](WavPlayer::PlayId play) { showUpdate(m_session.soundFailed(play)); });
    m_session.setShowBeforeNotice([this](const SessionUpdate& update) { showUpdate(update); });
}

frmMain::~frmMain()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
    if (m_newGamePicture)
        DeleteObject(m_newGamePicture);
    if (m_exitPicture)
        DeleteObject(m_exitPicture);
}

bool frmMain::registerClasses(HINSTANCE instance)
{
    WNDCLASSEXW main{};
    main.cbSize = sizeof main;
    main.lpfnWndProc = windowProc;
    main.hInstance = instance;
    main.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    main.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    main.lpszClassName = kMainWindowClass;
    return RegisterClassExW(&main) != 0 && registerRulesClass(instance) && registerAboutClass(instance);
}

bool frmMain::create()
{
    m_menu = LoadMenuW(m_instance, MAKEINTRESOURCEW(kMenuResource));
    m_accelerators = LoadAcceleratorsW(m_instance, MAKEINTRESOURCEW(kAcceleratorResource));
    m_hwnd = CreateWindowExW(kMainExStyle, kMainWindowClass, widen(kAppTitle).c_str(), kMainStyle, CW_USEDEFAULT,
                             CW_USEDEFAULT, 100, 100, nullptr, m_menu, m_instance, this);
    if (!m_hwnd)
        return false;
    m_dpi = GetDpiForWindow(m_hwnd);
    buildControls();
    if (!m_speaker) {
        m_ownSpeaker = std::make_unique<UiaSpeaker>(m_hwnd, m_announcer);
        m_speaker = m_ownSpeaker.get();
    }
    layout(m_dpi);
    placeOnScreen();
    return true;
}

HWND frmMain::makeLabel(int id, const wchar_t* text, DWORD extraStyle)
{
    // Labels are drawn by the window (WM_DRAWITEM) on the board as it lies
    // beneath them; they take no clicks.
    return CreateWindowExW(0, WC_STATICW, text, WS_CHILD | SS_OWNERDRAW | SS_NOPREFIX | extraStyle, 0, 0, 0, 0, m_hwnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_instance, nullptr);
}

void frmMain::buildControls()
{
    // In this order, which is the order the keyboard and screen readers go
    // through them: the toolbar, the title and prompt, the letters A to Z,
    // New Game and Exit, the texts under the gallows, the rows, the figure,
    // the status bar.
    m_toolBar.create(m_hwnd, kToolBar);
    Label2 = makeLabel(kTitle, L"Quillow!", WS_VISIBLE);
    Label3 = makeLabel(kPrompt, L"Select a letter:", WS_VISIBLE);
    for (int i = 0; i < kLetterCount; ++i) {
        const wchar_t caption[2] = {static_cast<wchar_t>(L'A' + i), L'\0'};
        cmdletter[static_cast<std::size_t>(i)] = CreateWindowExW(
            0, WC_BUTTONW, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, m_hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLetterFirst + i)), m_instance, nullptr);
    }
    // The picture buttons keep a window text, which screen readers read.
    cmdNewGame =
        CreateWindowExW(0, WC_BUTTONW, L"New Game", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP, 0,
                        0, 0, 0, m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNewGame)), m_instance, nullptr);
    cmdExit =
        CreateWindowExW(0, WC_BUTTONW, L"Exit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP, 0, 0, 0,
                        0, m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kExit)), m_instance, nullptr);
    lblStatus = makeLabel(kStatus, L"", WS_VISIBLE);
    lblWordIs = makeLabel(kWordIs, L"The word is:");
    for (int i = 0; i < kPlaceCount; ++i) {
        lblLetter[static_cast<std::size_t>(i)] = makeLabel(kLetterPlaceFirst + i, L"");
        lblAlpha[static_cast<std::size_t>(i)] = makeLabel(kAlphaPlaceFirst + i, L"");
    }
    // The rows and the figure, each read as one by its text; they draw
    // nothing, and the places and lines beneath show through.
    m_wordRow = makeLabel(kWordRow, spokenText(phrase(PhraseId::WordSoFar, {said("")})).c_str(), WS_VISIBLE);
    m_lowerRow = makeLabel(kLowerRow, L"", WS_VISIBLE);
    m_figure = makeLabel(kFigure, spokenText(phrase(PhraseId::FigureName, {said("")})).c_str(), WS_VISIBLE);
    m_statusBar.create(m_hwnd, kStatusBar);
    m_announcer = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, m_hwnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAnnouncer)), m_instance, nullptr);

    // Panel 1 shows the level; it keeps one width for both, so that the
    // panels right of it stay put when the level changes.
    std::vector<std::wstring> levelNames;
    for (const LevelRow& row : kLevelTable)
        levelNames.push_back(widen(row.name));
    m_statusBar.reservePanelWidth(static_cast<int>(StatusPanel::Level), std::move(levelNames));
}

void frmMain::layout(unsigned dpi)
{
    m_dpi = dpi;
    m_titleFont = makeFont(Face::TimesNewRoman, 28.8, true, dpi);
    m_smallFont = makeFont(Face::MsSansSerif, 7.8, true, dpi);
    m_placeFont = makeFont(Face::MsSansSerif, 12, true, dpi);
    m_statusFont = makeFont(Face::TimesNewRoman, 16.8, true, dpi);
    m_wordIsFont = makeFont(Face::TimesNewRoman, 12, true, dpi);

    const int width = px(kMainClientWidth, dpi);
    const int height = px(kMainClientHeight, dpi);
    m_toolBar.place(RECT{0, 0, width, px(kMainToolBarHeight, dpi)}, dpi);
    m_statusBar.place(RECT{0, height - px(kMainStatusBarHeight, dpi), width, height}, dpi);

    const auto put = [](HWND control, const RECT& r) {
        MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    };
    // The title and the prompt size themselves to their captions.
    const auto putSized = [this, dpi](HWND label, double left, double top, HFONT font) {
        const std::wstring text = windowText(label);
        HDC dc = GetDC(m_hwnd);
        const HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(m_hwnd, dc);
        MoveWindow(label, px(left, dpi), px(top, dpi), size.cx, size.cy, FALSE);
    };
    putSized(Label2, 4440, 840, m_titleFont.get());
    putSized(Label3, 4440, 1800, m_smallFont.get());

    for (int i = 0; i < kLetterCount; ++i) {
        const bool upper = i < kLetterCount / 2;
        const double x = 4440 + 240 * (upper ? i : i - kLetterCount / 2);
        const double y = upper ? 2040 : 2400;
        HWND button = cmdletter[static_cast<std::size_t>(i)];
        put(button, twipsRect(x, y, 252, 252, dpi));
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_smallFont.get()), FALSE);
    }
    put(cmdNewGame, twipsRect(4920, 3000, 972, 492, dpi));
    put(cmdExit, twipsRect(6000, 3000, 972, 492, dpi));
    SendMessageW(cmdNewGame, WM_SETFONT, reinterpret_cast<WPARAM>(m_smallFont.get()), FALSE);
    SendMessageW(cmdExit, WM_SETFONT, reinterpret_cast<WPARAM>(m_smallFont.get()), FALSE);
    makePictures();

    put(lblStatus, twipsRect(2040, 3480, 1815, 375, dpi));
    put(lblWordIs, twipsRect(1560, 4800, 1455, 255, dpi));
    for (int i = 0; i < kPlaceCount; ++i) {
        put(lblLetter[static_cast<std::size_t>(i)], twipsRect(1680 + 360 * i, 4080, 255, 375, dpi));
        put(lblAlpha[static_cast<std::size_t>(i)], twipsRect(3240 + 240 * i, 4800, 255, 255, dpi));
    }
    put(m_wordRow, twipsRect(1680, 4080, 360 * (kPlaceCount - 1) + 255, 375, dpi));
    put(m_lowerRow, twipsRect(1560, 4800, 3240 + 240 * (kPlaceCount - 1) + 255 - 1560, 255, dpi));
    put(m_figure, figureArea(dpi));
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void frmMain::makePictures()
{
    // The pictures lie on the buttons' face, which follows the desktop's
    // colours.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (auto [button, id, picture] : {std::tuple{cmdNewGame, kPictureNewGame, &m_newGamePicture},
                                       std::tuple{cmdExit, kPictureExit, &m_exitPicture}}) {
        HBITMAP made = pictureOnFace(m_instance, id, kButtonPictureSize, m_dpi, face);
        SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(made));
        if (*picture)
            DeleteObject(*picture);
        *picture = made;
    }
}

void frmMain::placeOnScreen()
{
    // The client area's top-left corner lies at its given place; the menu
    // bar and the frame lie around it. When the screen's work area cannot
    // hold the whole window there, the window moves up and left just as far
    // as it must, and never so far that its top-left corner leaves the area.
    const POINT corner{px(kMainClientLeft, m_dpi), px(kMainClientTop, m_dpi)};
    RECT window{corner.x, corner.y, corner.x + px(kMainClientWidth, m_dpi), corner.y + px(kMainClientHeight, m_dpi)};
    AdjustWindowRectExForDpi(&window, kMainStyle, TRUE, kMainExStyle, m_dpi);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(corner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    int dx = std::max(0L, window.right - area.right);
    int dy = std::max(0L, window.bottom - area.bottom);
    dx = std::min<int>(dx, std::max(0L, window.left - area.left));
    dy = std::min<int>(dy, std::max(0L, window.top - area.top));
    SetWindowPos(m_hwnd, nullptr, window.left - dx, window.top - dy, window.right - window.left,
                 window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wrapped to two lines would take from the client area:
    // the window grows by what it took.
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const int missing = px(kMainClientHeight, m_dpi) - client.bottom;
    if (missing > 0)
        SetWindowPos(m_hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + missing,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void frmMain::Form_Initialize()
{
    m_session.Form_Initialize();
}

void frmMain::Form_Load()
{
    showUpdate(m_session.Form_Load());
}

void frmMain::show(int showCommand)
{
    ShowWindow(m_hwnd, showCommand);
    UpdateWindow(m_hwnd);
    restartClock();
    // The first enabled letter takes the keyboard; without one, New Game.
    HWND first = cmdNewGame;
    for (HWND button : cmdletter) {
        if (IsWindowEnabled(button)) {
            first = button;
            break;
        }
    }
    SetFocus(first);
    // A message said before the window showed reaches no screen reader: it
    // is told now.
    const std::wstring said = windowText(m_announcer);
    if (!said.empty())
        m_speaker->say(said);
}

void frmMain::restartClock()
{
    SetTimer(m_hwnd, kClockTimer, m_statusBar.refreshClock(), nullptr);
}

void frmMain::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Every other open window goes first, the most recent first.
    const std::vector<HWND> others = m_openWindows;
    for (auto window = others.rbegin(); window != others.rend(); ++window)
        if (IsWindow(*window))
            DestroyWindow(*window);
    EnableWindow(m_hwnd, TRUE);
    RECT frame{};
    GetWindowRect(m_hwnd, &frame);
    writeWindowGeometry(IsIconic(m_hwnd) != FALSE, twipsOf(frame.left, m_dpi), twipsOf(frame.top, m_dpi),
                        twipsOf(frame.right - frame.left, m_dpi), twipsOf(frame.bottom - frame.top, m_dpi));
}

LRESULT CALLBACK frmMain::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<frmMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<frmMain*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hwnd = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT frmMain::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: onCommand(LOWORD(wParam)); return 0;
    case WM_ERASEBKGND: {
        // Everything of the window's own is painted in WM_PAINT. The toolbar
        // is transparent and asks for the ground beneath it here: the face
        // of the system's bars.
        RECT strip{};
        GetWindowRect(m_toolBar.hwnd(), &strip);
        MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&strip), 2);
        FillRect(reinterpret_cast<HDC>(wParam), &strip, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_PAINT: onPaint(); return 0;
    case WM_CTLCOLORSTATIC:
        // Labels are transparent: the board shows through.
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    case WM_DRAWITEM: onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_TIMER:
        if (wParam == kClockTimer)
            restartClock();
        return 0;
    case WM_TIMECHANGE: restartClock(); return 0;
    case WM_SETTINGCHANGE:
        // The user's date and time formats may have changed.
        restartClock();
        break;
    case WM_SYSCOLORCHANGE:
        makePictures();
        SendMessageW(m_toolBar.hwnd(), WM_SYSCOLORCHANGE, 0, 0);
        SendMessageW(m_statusBar.hwnd(), WM_SYSCOLORCHANGE, 0, 0);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_DPICHANGED: {
        layout(HIWORD(wParam));
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
        return 0;
    }
    case WM_ACTIVATE:
        // Coming back, the keyboard goes where it was.
        if (LOWORD(wParam) != WA_INACTIVE && !IsChild(m_hwnd, GetFocus())) {
            HWND target = IsWindowEnabled(cmdletter[0]) ? cmdletter[0] : cmdNewGame;
            SetFocus(target);
        }
        return 0;
    case kQueryMenuCheck: {
        const UINT state = GetMenuState(m_menu, static_cast<UINT>(wParam), MF_BYCOMMAND);
        if (state == static_cast<UINT>(-1))
            return -1;
        return (state & MF_CHECKED) ? 1 : 0;
    }
    case WM_CLOSE:
        // The close box or the system menu: the unload alone, no question.
        Form_Unload();
        DestroyWindow(m_hwnd);
        return 0;
    case WM_DESTROY:
        KillTimer(m_hwnd, kClockTimer);
        PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

void frmMain::onCommand(int id)
{
    if (id >= kLetterFirst && id < kLetterFirst + kLetterCount) {
        cmdletter_Click(id - kLetterFirst);
    } else if (id == kNewGame || id == kMenuNewGame) {
        cmdNewGame_Click();
    } else if (id == kExit || id == kMenuExit) {
        cmdExit_Click();
    } else if (id == kMenuTellState) {
        stateKeyPressed();
    } else if (!ToolBar::keyOf(id).empty()) {
        tbToolBar_ButtonClick(ToolBar::keyOf(id));
    } else if (id >= kMenuCategoryFirst && id < kMenuCategoryFirst + kCategoryCount) {
        onCategoryMenuClick(static_cast<CategoryId>(id - kMenuCategoryFirst + 1));
    } else if (id == kMenuBeginner) {
        onLevelMenuClick(Level::Beginner);
    } else if (id == kMenuAdvanced) {
        onLevelMenuClick(Level::Advanced);
    } else if (id == kMenuSoundOn) {
        mnuSoundOn_Click();
    } else if (id == kMenuSoundOff) {
        mnuSoundOff_Click();
    } else if (id == kMenuHelpRules) {
        mnuHelpRules_Click();
    } else if (id == kMenuHelpAbout) {
        mnuHelpAbout_Click();
    }
}

void frmMain::onPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hwnd, &paint);
    // The buttons, the toolbar and the status bar paint all of themselves;
    // the board under them is left alone, so they do not flicker.
    for (HWND opaque : {m_toolBar.hwnd(), m_statusBar.hwnd(), cmdNewGame, cmdExit}) {
        RECT r{};
        GetWindowRect(opaque, &r);
        MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&r), 2);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    for (HWND button : cmdletter) {
        RECT r{};
        GetWindowRect(button, &r);
        MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&r), 2);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    RECT client{};
    GetClientRect(m_hwnd, &client);
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(dc, &client, green);
    DeleteObject(green);
    paintBoard(dc, m_dpi, m_drawn);
    EndPaint(m_hwnd, &paint);
}

void frmMain::onDrawItem(const DRAWITEMSTRUCT& item)
{
    const int id = static_cast<int>(item.CtlID);
    if (item.CtlType != ODT_STATIC || !isLabel(id))
        return;
    const std::wstring text = windowText(item.hwndItem);
    HFONT font = m_placeFont.get();
    COLORREF colour = kBlack;
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_TOP;
    RECT box = item.rcItem;
    if (id == kTitle) {
        font = m_titleFont.get();
        colour = kDarkRed;
        format = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP;
    } else if (id == kPrompt) {
        font = m_smallFont.get();
        format = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP;
    } else if (id == kStatus) {
        font = m_statusFont.get();
        colour = kYellow;
    } else if (id == kWordIs) {
        font = m_wordIsFont.get();
        format = DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT | DT_TOP;
    } else if (id >= kLetterPlaceFirst && id < kLetterPlaceFirst + kPlaceCount) {
        format = DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_BOTTOM;
        box.bottom -= scaled(kPlaceBottomMargin, m_dpi);
    }
    const HGDIOBJ old = SelectObject(item.hDC, font);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, colour);
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &box, format);
    SelectObject(item.hDC, old);
}

bool frmMain::blockedByModalBox() const
{
    return !IsWindowEnabled(m_hwnd) && !m_rulesOpen;
}

bool frmMain::boardTakesKeys() const
{
    // An open menu, the active menu bar and a modal window each run a loop
    // of their own, so keys reach this window's loop only without them; the
    // window must still be the active one, and not held by a box.
    return m_hwnd && GetActiveWindow() == m_hwnd && IsWindowEnabled(m_hwnd);
}

bool frmMain::preTranslate(MSG& message)
{
    if (!m_hwnd || (message.hwnd != m_hwnd && !IsChild(m_hwnd, message.hwnd)))
        return false;
    if (message.message == WM_KEYDOWN) {
        const bool plain = GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_LWIN) >= 0 &&
                           GetKeyState(VK_RWIN) >= 0;
        const WPARAM key = message.wParam;
        if (plain && key >= 'A' && key <= 'Z') {
            // Typing a letter presses its button, as a click would.
            if (boardTakesKeys())
                showUpdate(m_session.typeLetter(static_cast<int>(key - 'A')));
            return true;
        }
        if (plain && key == VK_F3) {
            const bool repeated = (message.lParam & (1L << 30)) != 0;
            if (!repeated && boardTakesKeys())
                stateKeyPressed();
            return true;
        }
    }
    if (m_accelerators && TranslateAcceleratorW(m_hwnd, m_accelerators, &message))
        return true;
    return IsDialogMessageW(m_hwnd, &message) != FALSE;
}

void frmMain::mnuHelpRules_Click()
{
    if (blockedByModalBox())
        return;
    m_rulesOpen = true;
    showRules(m_hwnd, m_openWindows);
    m_rulesOpen = false;
}

void frmMain::mnuHelpAbout_Click()
{
    if (blockedByModalBox())
        return;
    m_aboutOpen = true;
    showAbout(m_hwnd, m_openWindows);
    m_aboutOpen = false;
}

}  // namespace quillow::win
