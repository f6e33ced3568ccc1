#include "status_bar.h"

#include <algorithm>
#include <commctrl.h>

#include "win/twips.h"

namespace quillow::win {

namespace {

enum class Sizing { Fit, Spring };
enum class Align { Left, Centre, Right };

struct PanelSpec {
    Sizing sizing;
    double minimumTwips;
    Align align;
    const wchar_t* text;
};

constexpr std::array<PanelSpec, StatusBar::kPanelCount> kPanels = {{
    {Sizing::Fit, 850, Align::Centre, L""},
    {Sizing::Spring, 1400, Align::Centre, L""},
    {Sizing::Spring, 641, Align::Right, L"Games"},
    {Sizing::Fit, 500, Align::Left, L""},
    {Sizing::Spring, 641, Align::Right, L"Wins"},
    {Sizing::Fit, 500, Align::Left, L""},
    {Sizing::Spring, 1085, Align::Centre, L""},
    {Sizing::Spring, 1035, Align::Centre, L""},
}};

// The corner at the right end of the bar that no panel takes.
constexpr double kCornerTwips = 322;
// Room a panel needs beside its text for its inset border and padding, in
// pixels at 96 dots per inch.
constexpr int kTextPaddingPx = 14;
// The clock is due this long after the minute turns, so that it never finds
// the old minute still current.
constexpr unsigned kClockLateMs = 20;

std::wstring formatted(bool date, const SYSTEMTIME& now)
{
    wchar_t buffer[128] = {};
    const int written = date ? GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, buffer, 128)
                             : GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &now, nullptr, buffer, 128);
    return written > 0 ? std::wstring(buffer) : std::wstring();
}

}  // namespace

void StatusBar::create(HWND parent, int id)
{
    // Placed by the window, not by the bar: no size grip, no alignment to
    // the parent's bottom of its own.
    m_hwnd = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 0,
                             0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    for (int panel = 1; panel <= kPanelCount; ++panel)
        m_texts[static_cast<std::size_t>(panel - 1)] = kPanels[static_cast<std::size_t>(panel - 1)].text;
}

void StatusBar::place(const RECT& rect, unsigned dpi)
{
    m_dpi = dpi;
    m_width = rect.right - rect.left;
    // The standard dialog font, in regular weight.
    m_font = makeFont(Face::MsSansSerif, 8.25, false, dpi);
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
    SendMessageW(m_hwnd, SB_SETMINHEIGHT, static_cast<WPARAM>(rect.bottom - rect.top), 0);
    MoveWindow(m_hwnd, rect.left, rect.top, m_width, rect.bottom - rect.top, TRUE);
    layoutPanels();
}

void StatusBar::setPanelText(int panel, const std::wstring& text)
{
    m_texts.at(static_cast<std::size_t>(panel - 1)) = text;
    if (kPanels[static_cast<std::size_t>(panel - 1)].sizing == Sizing::Fit)
        layoutPanels();
    else
        showPanel(panel);
}

const std::wstring& StatusBar::panelText(int panel) const
{
    return m_texts.at(static_cast<std::size_t>(panel - 1));
}

void StatusBar::reservePanelWidth(int panel, std::vector<std::wstring> texts)
{
    m_reserved.at(static_cast<std::size_t>(panel - 1)) = std::move(texts);
    layoutPanels();
}

double StatusBar::panelWidthTwips(int panel) const
{
    return m_widths.at(static_cast<std::size_t>(panel - 1));
}

int StatusBar::textWidth(const std::wstring& text) const
{
    HDC dc = GetDC(m_hwnd);
    const HGDIOBJ old = SelectObject(dc, m_font.get());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(m_hwnd, dc);
    return size.cx;
}

void StatusBar::layoutPanels()
{
    if (!m_hwnd || m_width <= 0)
        return;
    double fixed = 0;
    double springMinimum = 0;
    int springs = 0;
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        if (kPanels[i].sizing == Sizing::Fit) {
            int textPx = textWidth(m_texts[i]);
            for (const std::wstring& reserved : m_reserved[i])
                textPx = std::max(textPx, textWidth(reserved));
            m_widths[i] = std::max(kPanels[i].minimumTwips, twipsOf(textPx + scaled(kTextPaddingPx, m_dpi), m_dpi));
            fixed += m_widths[i];
        } else {
            springMinimum += kPanels[i].minimumTwips;
            ++springs;
        }
    }
    const double extra = std::max(0.0, (twipsOf(m_width, m_dpi) - kCornerTwips - fixed - springMinimum) / springs);
    std::array<int, kPanelCount> rightEdges{};
    double right = 0;
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        if (kPanels[i].sizing == Sizing::Spring)
            m_widths[i] = kPanels[i].minimumTwips + extra;
        right += m_widths[i];
        rightEdges[i] = px(right, m_dpi);
    }
    SendMessageW(m_hwnd, SB_SETPARTS, kPanelCount, reinterpret_cast<LPARAM>(rightEdges.data()));
    for (int panel = 1; panel <= kPanelCount; ++panel)
        showPanel(panel);
}

void StatusBar::showPanel(int panel)
{
    const auto index = static_cast<std::size_t>(panel - 1);
    // The bar centres the text after one tab and aligns it right after two.
    std::wstring shown;
    switch (kPanels[index].align) {
    case Align::Left: break;
    case Align::Centre: shown = L"\t"; break;
    case Align::Right: shown = L"\t\t"; break;
    }
    shown += m_texts[index];
    SendMessageW(m_hwnd, SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(shown.c_str()));
}

unsigned StatusBar::refreshClock()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::wstring date = formatted(true, now);
    const std::wstring time = formatted(false, now);
    if (panelText(kDatePanel) != date)
        setPanelText(kDatePanel, date);
    if (panelText(kTimePanel) != time)
        setPanelText(kTimePanel, time);
    // Aimed afresh from the wall clock each time: the timer runs on a
    // steady clock, which a change of the system time leaves behind.
    const unsigned intoMinute = now.wSecond * 1000u + now.wMilliseconds;
    return 60u * 1000u - intoMinute + kClockLateMs;
}

}  // namespace quillow::win
