#include "board_paint.h"

#include <algorithm>
#include <cmath>

#include "win/twips.h"

namespace quillow::win {

namespace {

struct Line {
    double x1, y1, x2, y2;
    int width;
    COLORREF colour;
};

// Colours as stored, &H00BBGGRR&, which is also a COLORREF's layout.
constexpr COLORREF kDarkBlue = 0x00C00000;
// Window text in the standard colour scheme: the board keeps its colours
// whatever the desktop's.
constexpr COLORREF kWindowText = 0x00000000;

constexpr Line kGallows[] = {
    {1441, 1081, 1441, 3709, 10, kDarkBlue},
    {3241, 1081, 1441, 1081, 10, kDarkBlue},
    {1080, 3709, 1801, 3709, 10, kDarkBlue},
    {2881, 1411, 2881, 1141, 3, kWindowText},
};

// Figure parts 1..9; the head, part 0, is a circle.
constexpr Line kFigureLines[] = {
    {2881, 2865, 2881, 2027, 2, kWindowText}, {2401, 2267, 2881, 2625, 2, kWindowText},
    {3361, 2267, 2881, 2625, 2, kWindowText}, {2401, 3344, 2881, 2868, 2, kWindowText},
    {3361, 3344, 2881, 2868, 2, kWindowText}, {2401, 2267, 2281, 2267, 2, kWindowText},
    {3481, 2267, 3361, 2267, 2, kWindowText}, {2281, 3349, 2401, 3349, 2, kWindowText},
    {3361, 3349, 3481, 3349, 2, kWindowText},
};

// The head's box; the circle's diameter is the box's shorter side, and it is
// centred in the box.
constexpr double kHeadLeft = 2400, kHeadTop = 1440, kHeadWidth = 975, kHeadHeight = 615;
constexpr int kHeadWidthPx = 2;

constexpr int kUnderlineWidth = 3;
constexpr double kUnderlineY = 4430;

// Underline i of the places: the eighth one is drawn where it was placed by
// hand, a little apart from the rule of the others.
void underlineEnds(int i, double& from, double& to)
{
    from = 1681 + 360 * i;
    to = 1921 + 360 * i;
    if (i == 7)
        from = 4201, to = 4442;
    else if (i > 7)
        from = 1682 + 360 * i, to = 1922 + 360 * i;
}

// A pixel position of a twip coordinate: pixels are centred on whole
// coordinates, as the pen draws them.
int at(double twips, unsigned dpi)
{
    return static_cast<int>(std::floor(twips * dpi / kTwipsPerInch));
}

void drawLine(HDC dc, unsigned dpi, const Line& line)
{
    HPEN pen = CreatePen(PS_SOLID, scaled(line.width, dpi), line.colour);
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, at(line.x1, dpi), at(line.y1, dpi), nullptr);
    LineTo(dc, at(line.x2, dpi), at(line.y2, dpi));
    SelectObject(dc, old);
    DeleteObject(pen);
}

void drawHead(HDC dc, unsigned dpi)
{
    const double diameter = std::min(kHeadWidth, kHeadHeight);
    const double centreX = kHeadLeft + kHeadWidth / 2;
    const double centreY = kHeadTop + kHeadHeight / 2;
    const double radius = diameter / 2;
    // The outline lies inside the circle's bounds, as the shape is drawn.
    HPEN pen = CreatePen(PS_INSIDEFRAME, scaled(kHeadWidthPx, dpi), kWindowText);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, px(centreX - radius, dpi), px(centreY - radius, dpi), px(centreX + radius, dpi),
            px(centreY + radius, dpi));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

}  // namespace

void paintBoard(HDC dc, unsigned dpi, const DrawnBoard& board)
{
    for (const Line& line : kGallows)
        drawLine(dc, dpi, line);
    if (board.parts[0])
        drawHead(dc, dpi);
    for (std::size_t i = 1; i < board.parts.size(); ++i)
        if (board.parts[i])
            drawLine(dc, dpi, kFigureLines[i - 1]);
    for (int i = 0; i < Game::kPlaceCount; ++i) {
        if (!board.underlines[static_cast<std::size_t>(i)])
            continue;
        double from = 0, to = 0;
        underlineEnds(i, from, to);
        drawLine(dc, dpi, {from, kUnderlineY, to, kUnderlineY, kUnderlineWidth, kWindowText});
    }
}

RECT figureArea(unsigned dpi)
{
    return twipsRect(2281, 1141, 1200, 2208, dpi);
}

}  // namespace quillow::win
