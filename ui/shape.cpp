/*
 * Builds lines, rules and circles as child widgets and paints them. Each factory stores the shape
 * in twips of the parent and sets the widget's pixel geometry once to cover it. Painting converts
 * the stored values again and subtracts the widget's position, so moving the widget alone does not
 * move the shape but cuts it off.
 */
#include "shape.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "twips.h"

namespace quillow {

ShapeWidget::ShapeWidget(QWidget* parent, const QString& name, Kind kind, int widthPx, QColor color)
    : QWidget(parent), m_kind(kind), m_width(widthPx), m_color(color)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

ShapeWidget* ShapeWidget::line(QWidget* parent, const QString& name, QPointF from, QPointF to, int widthPx,
                               QColor color)
{
    auto* shape = new ShapeWidget(parent, name, Kind::Line, widthPx, color);
    shape->m_from = from;
    shape->m_to = to;
    // The ends may come in either order; normalized() swaps them where width or height would be
    // negative, which placeOver's margins rely on.
    shape->placeOver(QRectF(from / kTwipsPerPixel, to / kTwipsPerPixel).normalized());
    return shape;
}

ShapeWidget* ShapeWidget::rule(QWidget* parent, const QString& name, QPointF from, QPointF to, int widthPx,
                               QColor color)
{
    auto* shape = new ShapeWidget(parent, name, Kind::Rule, widthPx, color);
    shape->m_from = from;
    shape->m_to = to;
    const int left = px(std::min(from.x(), to.x()));
    const int top = px(std::min(from.y(), to.y()));
    const int right = px(std::max(from.x(), to.x()));
    const int bottom = px(std::max(from.y(), to.y()));
    // A horizontal rule has bottom equal to top, so its height of 0 is raised to the pen width; an
    // empty widget would paint nothing.
    shape->setGeometry(left, top, std::max(right - left, widthPx), std::max(bottom - top, widthPx));
    return shape;
}

ShapeWidget* ShapeWidget::circle(QWidget* parent, const QString& name, QRectF box, int widthPx, QColor color)
{
    auto* shape = new ShapeWidget(parent, name, Kind::Circle, widthPx, color);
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
    // Rounds outwards to whole pixels. QRect counts its bottom-right point as inside, so an area
    // from 7.5 to 22.5 gives columns 7 to 23, 17 in all.
    const QRect rect(QPoint(static_cast<int>(std::floor(area.left())), static_cast<int>(std::floor(area.top()))),
                     QPoint(static_cast<int>(std::ceil(area.right())), static_cast<int>(std::ceil(area.bottom()))));
    setGeometry(rect);
}

void ShapeWidget::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_kind == Kind::Rule) {
        paintRule(painter);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF origin = pos();
    if (m_kind == Kind::Circle) {
        // The pen is centred on its path, so the radius shrinks by half the pen to keep the outer
        // edge on the diameter: 40 pixels across with a pen of 4 gives 18, and the stroke reaches
        // 20.
        const double r = m_diameter / 2.0 / kTwipsPerPixel - m_width / 2.0;
        painter.drawEllipse(m_centre / kTwipsPerPixel - origin, r, r);
    } else {
        painter.drawLine(m_from / kTwipsPerPixel - origin, m_to / kTwipsPerPixel - origin);
    }
}

void ShapeWidget::paintRule(QPainter& painter) const
{
    // Drawn in logical pixels without antialiasing, so a rule keeps its
    // full colour and whole-pixel width at any device-pixel ratio. The pen
    // is centred on its path, so the path runs half the width inside the
    // covered rows (or columns).
    QPen pen(m_color, m_width);
    // QPen's default square cap would run half the width past each end.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const double half = m_width / 2.0;
    // Shifts only across the rule: a horizontal one of width 3 runs at y 1.5 in the widget and
    // fills rows 0 to 2.
    const QPointF inside(m_from.x() == m_to.x() ? half : 0.0, m_from.y() == m_to.y() ? half : 0.0);
    const auto logical = [this, &inside](QPointF point) {
        // Each end goes through px before the position is taken off, the same rounding rule() used
        // for the geometry, so the two agree.
        return QPointF(px(point.x()) - x(), px(point.y()) - y()) + inside;
    };
    painter.drawLine(logical(m_from), logical(m_to));
}

}  // namespace quillow
