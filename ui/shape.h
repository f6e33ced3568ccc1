#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

namespace quillow {

// A drawn line or circle of the window that can be shown and hidden on its
// own. It is painted as a vector shape at every paint, so it stays sharp at
// any device-pixel ratio. Coordinates are given in twips of the parent's
// client area; the widget covers the shape's bounds and lets clicks through.
class ShapeWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPointF from READ from)
    Q_PROPERTY(QPointF to READ to)
    Q_PROPERTY(int lineWidth READ lineWidth)
    Q_PROPERTY(QColor color READ color)
    Q_PROPERTY(bool circle READ isCircle)

public:
    // A line from `from` to `to` (twips), `widthPx` pixels wide.
    static ShapeWidget* line(QWidget* parent, const QString& name, QPointF from, QPointF to, int widthPx, QColor color);
    // A circle whose diameter is the shorter side of the box (twips),
    // centred in the box; outline only.
    static ShapeWidget* circle(QWidget* parent, const QString& name, QRectF box, int widthPx, QColor color);

    QPointF from() const { return m_from; }
    QPointF to() const { return m_to; }
    int lineWidth() const { return m_width; }
    QColor color() const { return m_color; }
    bool isCircle() const { return m_circle; }

    // The circle's centre and diameter in twips (circles only).
    QPointF centre() const { return m_centre; }
    double diameter() const { return m_diameter; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShapeWidget(QWidget* parent, const QString& name);
    void placeOver(QRectF boundsPx);

    QPointF m_from, m_to;  // twips
    QPointF m_centre;
    double m_diameter = 0;
    int m_width = 1;
    QColor m_color;
    bool m_circle = false;
};

}  // namespace quillow
