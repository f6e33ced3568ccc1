#include "appearance.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The pictures live in a static library, whose resource initialiser the
// linker may drop unless something names it.
static void initPictureResources()
{
    Q_INIT_RESOURCE(pictures);
}

namespace quillow {

namespace {

QFont boldFont(const QStringList& families, double points)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Renders an SVG at exactly the pixel size asked for, so pictures stay
// sharp at any device-pixel ratio instead of scaling a bitmap.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(const QString& path) : m_path(path) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QSvgRenderer renderer(m_path);
        const QSizeF size = renderer.defaultSize().scaled(rect.size(), Qt::KeepAspectRatio);
        const QRectF target(rect.x() + (rect.width() - size.width()) / 2.0,
                            rect.y() + (rect.height() - size.height()) / 2.0, size.width(), size.height());
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        renderer.render(painter, target);
        painter->setOpacity(1.0);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            paint(&painter, QRect(QPoint(0, 0), pixmap.size()), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return QSvgRenderer(m_path).defaultSize().scaled(size, Qt::KeepAspectRatio);
    }

    QIconEngine* clone() const override { return new SvgIconEngine(m_path); }

private:
    QString m_path;
};

}  // namespace

QColor colorFromBgr(unsigned int bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

QFont msSansSerifFont(double points)
{
    return boldFont({"MS Sans Serif", "Liberation Sans", "DejaVu Sans", "Arial", "Sans Serif"}, points);
}

QFont timesNewRomanFont(double points)
{
    return boldFont({"Times New Roman", "Liberation Serif", "DejaVu Serif", "Serif"}, points);
}

QFont systemFont(double points)
{
    return boldFont({"System", "Liberation Sans", "DejaVu Sans", "Arial", "Sans Serif"}, points);
}

QPalette systemPalette()
{
    QPalette palette = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            palette.setBrush(g, r, palette.brush(g, r));
        }
    }
    return palette;
}

QIcon programIcon()
{
    return pictureIcon(QStringLiteral("quillow"));
}

QIcon pictureIcon(const QString& name)
{
    static const bool initialised = (initPictureResources(), true);
    (void)initialised;
    return QIcon(new SvgIconEngine(QStringLiteral(":/pictures/%1.svg").arg(name)));
}

}  // namespace quillow
