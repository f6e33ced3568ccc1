#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

class QPainter;

namespace quillow {

// A drawn line or circle of a window that can be shown and hidden on its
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
    // A horizontal or vertical rule from `from` to `to` (twips), as a
    // dialog's line control draws it: its ends at the nearest logical pixel,
    // cut square, and the `widthPx` pixel rows (or columns) that start at
    // its coordinate in solid colour, without antialiasing. The widget
    // covers just those pixels.
    static ShapeWidget* rule(QWidget* parent, const QString& name, QPointF from, QPointF to, int widthPx, QColor color);
    // A circle whose diameter is the shorter side of the box (twips),
    // centred in the box; outline only.
    static ShapeWidget* circle(QWidget* parent, const QString& name, QRectF box, int widthPx, QColor color);

    QPointF from() const { return m_from; }
    QPointF to() const { return m_to; }
    int lineWidth() const { return m_width; }
    QColor color() const { return m_color; }
    // Draws the shape in `color` from now on.
    void setColor(const QColor& color);
    bool isCircle() const { return m_kind == Kind::Circle; }

    // The circle's centre and diameter in twips (circles only).
    QPointF centre() const { return m_centre; }
    double diameter() const { return m_diameter; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Kind { Line, Rule, Circle };

    ShapeWidget(QWidget* parent, const QString& name, Kind kind, int widthPx, QColor color);
    void placeOver(QRectF boundsPx);
    void paintRule(QPainter& painter) const;

    Kind m_kind;
    QPointF m_from, m_to;  // twips
    QPointF m_centre;
    double m_diameter = 0;
    int m_width = 1;
    QColor m_color;
};

}  // namespace quillow
