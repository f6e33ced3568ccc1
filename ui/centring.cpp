#include "centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/rounding.h"
#include "ui/twips.h"

namespace quillow {

namespace {

// A screen smaller than the window by more than the 32-bit range cannot occur
// in practice; clamping keeps the conversion defined if it ever does.
std::int32_t toInt32(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = roundHalfEven(value);
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

class FrameWatch : public QObject {
public:
    FrameWatch(QWidget& window, std::function<void()> onFrameChanged)
        : QObject(&window), m_window(window), m_onFrameChanged(std::move(onFrameChanged)), m_last(frameExtent(window))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The frame arrives with the window manager's first configure
        // notice, which reaches the window as a move or resize.
        const QEvent::Type type = event->type();
        if (watched == &m_window && m_window.isVisible() &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
            const FrameExtent now = frameExtent(m_window);
            if (now != m_last) {
                m_last = now;
                m_onFrameChanged();
            }
        }
        return false;
    }

private:
    QWidget& m_window;
    std::function<void()> m_onFrameChanged;
    FrameExtent m_last;
};

}  // namespace

CentredPosition centredPosition(double screenWidth, double screenHeight, double windowWidth, double windowHeight)
{
    // Integer division in C++ already truncates toward zero.
    const std::int32_t dy = toInt32(screenHeight - windowHeight);
    const std::int32_t dx = toInt32(screenWidth - windowWidth);
    return {dx / 2, dy / 2};
}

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

QPoint fittedPosition(const QRect& area, const QRect& wanted, const QMargins& frame)
{
    const QRect outer = wanted.marginsAdded(frame);
    QPoint topLeft = outer.topLeft();
    if (outer.right() > area.right())
        topLeft.rx() = std::max(area.left(), outer.left() - (outer.right() - area.right()));
    if (outer.bottom() > area.bottom())
        topLeft.ry() = std::max(area.top(), outer.top() - (outer.bottom() - area.bottom()));
    return topLeft + QPoint(frame.left(), frame.top());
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
