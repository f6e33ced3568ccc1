#include "centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ui/twips.h"

namespace quillow {

namespace {

class FrameWatch : public QObject {
public:
    FrameWatch(QWidget& window, std::function<void()> onFrameChanged)
        : QObject(&window), m_window(window), m_onFrameChanged(std::move(onFrameChanged)), m_last(frameExtent(window))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The frame arrives after the window manager has reparented the
        // window, which Qt reports with no event of its own: the window is
        // looked at again as it shows, moves, is resized, activated or
        // painted. The change is answered from the event loop, so that a
        // window is never moved from inside its paint.
        const QEvent::Type type = event->type();
        if (watched == &m_window && m_window.isVisible() &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate ||
             type == QEvent::Paint)) {
            const FrameExtent now = frameExtent(m_window);
            if (now != m_last) {
                m_last = now;
                QMetaObject::invokeMethod(
                    this, [this] { m_onFrameChanged(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QWidget& m_window;
    std::function<void()> m_onFrameChanged;
    FrameExtent m_last;
};

// Qt places a window on the device by scaling its logical position and
// size each on its own and rounding to the nearest device pixel.
int toDevice(int logical, qreal ratio)
{
    return qRound(logical * ratio);
}

// The device values that Qt reports, rounded, as a logical value: from
// deviceLow to deviceHigh. At a ratio of 1 both are the value itself.
int deviceLow(int logical, qreal ratio)
{
    return static_cast<int>(std::ceil((logical - 0.5) * ratio));
}

int deviceHigh(int logical, qreal ratio)
{
    return static_cast<int>(std::ceil((logical + 0.5) * ratio)) - 1;
}

// One axis of a window on the available area, all logical pixels: the
// area's start and length, the window's own wanted start and length, and
// its frame before and after it.
struct Axis {
    int areaStart, areaLength, start, length, frameBefore, frameAfter;
};

int fittedStart(const Axis& a, qreal ratio)
{
    // The logical values are rounded, so each is taken at the device value
    // least favourable to the fit: then whatever the device values really
    // are, no device pixel of the window leaves the area.
    const int areaStart = deviceHigh(a.areaStart, ratio);
    const int areaEnd = deviceLow(a.areaStart, ratio) + deviceLow(a.areaLength, ratio);
    const int length = toDevice(a.length, ratio);
    const int before = deviceHigh(a.frameBefore, ratio);
    const int after = deviceHigh(a.frameAfter, ratio);
    const auto endsInside = [&](int start) { return toDevice(start, ratio) + length + after <= areaEnd; };
    const auto frameStartsInside = [&](int start) { return toDevice(start, ratio) - before >= areaStart; };
    if (endsInside(a.start))
        return a.start;
    // The furthest start that ends inside the area, but never one that puts
    // the frame's start (the title bar) before the area's.
    int start = static_cast<int>(std::floor((areaEnd - length - after) / ratio)) + 1;
    while (!endsInside(start))
        --start;
    int lowest = static_cast<int>(std::ceil((areaStart + before) / ratio)) - 1;
    while (!frameStartsInside(lowest))
        ++lowest;
    return std::max(start, lowest);
}

}  // namespace

void centreOnScreen(QWidget& window)
{
    QScreen* screen = window.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const CentredPosition at =
        centredPosition(twips(area.width()), twips(area.height()), twips(frame.width()), twips(frame.height()));
    // On a top-level window move() places the frame's top-left corner.
    window.move(area.x() + px(at.left), area.y() + px(at.top));
}

QPoint fittedPosition(const QRect& area, const QRect& wanted, const QMargins& frame, qreal ratio)
{
    const int x =
        fittedStart({area.left(), area.width(), wanted.left(), wanted.width(), frame.left(), frame.right()}, ratio);
    const int y =
        fittedStart({area.top(), area.height(), wanted.top(), wanted.height(), frame.top(), frame.bottom()}, ratio);
    return {x, y};
}

QMargins frameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect own = window.geometry();
    return {own.left() - frame.left(), own.top() - frame.top(), frame.right() - own.right(),
            frame.bottom() - own.bottom()};
}

FrameExtent frameExtent(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    return {frame.width() - window.width(), frame.height() - window.height()};
}

void watchFrameExtent(QWidget& window, std::function<void()> onFrameChanged)
{
    new FrameWatch(window, std::move(onFrameChanged));
}

}  // namespace quillow
