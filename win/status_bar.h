#pragma once

#include <array>
#include <string>
#include <vector>

#include "win/fonts.h"
#include "win/win_api.h"

namespace quillow::win {

// The window's status bar (msctls_statusbar32): eight inset panels numbered
// from 1 at the left. Text panels show what the program writes, aligned as
// their panel says; panel 7 shows today's date and panel 8 the time of day
// in the user's short formats, kept current by refreshClock. Panels sized to
// their contents are as wide as their text needs but never below their
// minimum; the spring panels share what width is left, each getting the
// same extra width on top of its minimum.
class StatusBar {
public:
    static constexpr int kPanelCount = 8;
    static constexpr int kDatePanel = 7;
    static constexpr int kTimePanel = 8;

    // Makes the bar as a child of `parent` with control ID `id`.
    void create(HWND parent, int id);
    HWND hwnd() const { return m_hwnd; }

    // Puts the bar at `rect` of its parent in the font for `dpi`, and lays
    // the panels out for that width.
    void place(const RECT& rect, unsigned dpi);

    // The text of panel `panel` (1..8) as written, without its alignment.
    void setPanelText(int panel, const std::wstring& text);
    const std::wstring& panelText(int panel) const;

    // Makes a panel sized to its contents at least as wide as the widest of
    // `texts` needs, so that it keeps one width while its text changes among
    // them. Spring panels ignore it.
    void reservePanelWidth(int panel, std::vector<std::wstring> texts);

    // The width of panel `panel` in twips, as laid out now.
    double panelWidthTwips(int panel) const;

    // Writes the date and the time as they are now, and returns the
    // milliseconds until the minute turns, when it is due again.
    unsigned refreshClock();

private:
    void layoutPanels();
    void showPanel(int panel);
    int textWidth(const std::wstring& text) const;

    HWND m_hwnd = nullptr;
    unsigned m_dpi = 96;
    int m_width = 0;
    FontHandle m_font;
    std::array<std::wstring, kPanelCount> m_texts{};
    std::array<std::vector<std::wstring>, kPanelCount> m_reserved{};
    std::array<double, kPanelCount> m_widths{};  // twips
};

}  // namespace quillow::win
