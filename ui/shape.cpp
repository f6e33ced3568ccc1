#include "shape.h"

#include <QPainter>
#include <QPainterPath>

#include "twips.h"

namespace quillow {

ShapeWidget::ShapeWidget(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

ShapeWidget* ShapeWidget::line(QWidget* parent, const QString& name, QPointF from, QPointF to, int widthPx,
                               QColor color)
{
    auto* shape = new ShapeWidget(parent, name);
    shape->m_from = from;
    shape->m_to = to;
    shape->m_width = widthPx;
    shape->m_color = color;
    const QRectF bounds = QRectF(from / kTwipsPerPixel, to / kTwipsPerPixel).normalized();
    shape->placeOver(bounds);
    return shape;
}

ShapeWidget* ShapeWidget::circle(QWidget* parent, const QString& name, QRectF box, int widthPx, QColor color)
{
    auto* shape = new ShapeWidget(parent, name);
    shape->m_circle = true;
    shape->m_width = widthPx;
    shape->m_color = color;
    shape->m_diameter = std::min(box.width(), box.height());
    shape->m_centre = box.center();
    const double r = shape->m_diameter / 2.0 / kTwipsPerPixel;
    const QPointF c = shape->m_centre / kTwipsPerPixel;
    shape->placeOver(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    return shape;
}

void ShapeWidget::placeOver(QRectF boundsPx)
{
    // Room for half the pen and its round caps on every side.
    const double margin = m_width / 2.0 + 1.0;
    const QRectF area = boundsPx.adjusted(-margin, -margin, margin, margin);
    const QRect rect(QPoint(static_cast<int>(std::floor(area.left())), static_cast<int>(std::floor(area.top()))),
                     QPoint(static_cast<int>(std::ceil(area.right())), static_cast<int>(std::ceil(area.bottom()))));
    setGeometry(rect);
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF origin = pos();
    if (m_circle) {
        const double r = m_diameter / 2.0 / kTwipsPerPixel - m_width / 2.0;
        painter.drawEllipse(m_centre / kTwipsPerPixel - origin, r, r);
    } else {
        painter.drawLine(m_from / kTwipsPerPixel - origin, m_to / kTwipsPerPixel - origin);
    }
}

}  // namespace quillow
