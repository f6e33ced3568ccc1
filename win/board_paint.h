#pragma once

#include <array>

#include "core/game.h"
#include "win/win_api.h"

namespace quillow::win {

// What of the drawn board shows: the figure's parts (0 head .. 9 right
// foot) and the underlines of the fifteen places.
struct DrawnBoard {
    std::array<bool, Game::kPartCount> parts{};
    std::array<bool, Game::kPlaceCount> underlines{};
};

// Draws the gallows, the figure's parts and the underlines that show onto
// `dc`, with GDI pens of their given widths (pixels at 96 dots per inch,
// scaled to `dpi`) and colours, at their places in twips.
void paintBoard(HDC dc, unsigned dpi, const DrawnBoard& board);

// The area the figure takes, in client pixels at `dpi`.
RECT figureArea(unsigned dpi);

}  // namespace quillow::win
