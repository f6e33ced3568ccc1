#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <functional>

#include "core/centred_position.h"

class QWidget;

namespace quillow {

// Moves a top-level window so that its frame is centred on the available
// area of its screen (the primary screen when it has none), keeping its size.
// Before the window is first shown its frame is unknown and counts as zero.
void centreOnScreen(QWidget& window);

// The top-left corner of a window's own area (its frame left out) for a
// window wanted at `wanted` (own area, logical pixels) with `frame` around
// it, on a screen of `ratio` device pixels to the logical pixel: `wanted`'s
// own corner when the whole window, frame included, fits into `area`
// there; otherwise moved up and left just as far as it must so that no
// device pixel of it lies outside the area, and never so far that the
// frame's top-left corner leaves the area. A window larger than the area
// keeps its frame's top-left corner on the area's, so that its title bar
// can still be taken. The fit is worked out in device pixels, as Qt rounds
// each logical position and size there, and with the logical area and frame
// taken at their least favourable device values.
QPoint fittedPosition(const QRect& area, const QRect& wanted, const QMargins& frame, qreal ratio = 1.0);

// The margins of the frame around a top-level window, zero until the window
// system has reported one and without a window manager.
QMargins frameMargins(const QWidget& window);

// The frame the window system draws around a top-level window: frame width
// minus client width, frame height minus client height. Zero until the
// window system has reported a frame, and zero without a window manager.
struct FrameExtent {
    int width = 0;
    int height = 0;
    friend bool operator==(const FrameExtent&, const FrameExtent&) = default;
};
FrameExtent frameExtent(const QWidget& window);

// Calls onFrameChanged, from the event loop, each time the frame around
// window changes size while it is shown: a window manager reports a
// window's frame only after the window is mapped, so a window that sizes
// or centres itself by its outer size redoes that then. The watch lives as
// long as the window.
void watchFrameExtent(QWidget& window, std::function<void()> onFrameChanged);

}  // namespace quillow
