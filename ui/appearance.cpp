#include "appearance.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quillow {

namespace {

// The colour the pictures are lettered in, in their drawings.
constexpr QRgb kLettering = qRgb(0x1e, 0x1e, 0x28);

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

// An icon drawn from SVG text held in memory, at whatever size and pixel
// ratio it is asked for, as Qt's own SVG icon engine draws a file.
class SvgTextIconEngine final : public QIconEngine {
public:
    explicit SvgTextIconEngine(QByteArray svg) : m_svg(std::move(svg)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        QSvgRenderer renderer(m_svg);
        renderer.render(painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            paint(&painter, image.rect(), mode, state);
        }
        QPixmap pixmap = QPixmap::fromImage(image);
        if (mode == QIcon::Disabled) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    QIconEngine* clone() const override { return new SvgTextIconEngine(m_svg); }
    QString key() const override { return QStringLiteral("quillow-svg-text"); }

private:
    QByteArray m_svg;
};

class AppearanceWatch : public QObject {
public:
    AppearanceWatch(QWidget& window, std::function<void()> onChanged)
        : QObject(&window), m_window(window), m_onChanged(std::move(onChanged))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::StyleChange:
        case QEvent::ThemeChange:
            if (watched == &m_window && !m_applying && !m_pending) {
                // Redone once the change is complete: a settings tool sets
                // the palette and the style one after the other, and a
                // widget's own handler of a style change, which runs after
                // this filter, puts the style's margins back.
                m_pending = true;
                QMetaObject::invokeMethod(
                    this, [this] { apply(); }, Qt::QueuedConnection);
            }
            break;
        default: break;
        }
        return false;
    }

private:
    void apply()
    {
        m_pending = false;
        m_applying = true;
        m_onChanged();
        m_applying = false;
    }

    QWidget& m_window;
    std::function<void()> m_onChanged;
    bool m_applying = false;
    bool m_pending = false;
};

QFont boldFont(const QStringList& families, double points)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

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
    // Qt's SVG icon engine (chosen by the file's suffix) renders the drawing
    // at the device pixels asked for and caches the result.
    return QIcon(QStringLiteral(":/pictures/%1.svg").arg(name));
}

QIcon pictureIcon(const QString& name, const QColor& background, const QColor& text)
{
    const QColor lettering = readableColor(QColor(kLettering), background, text);
    if (lettering == QColor(kLettering))
        return pictureIcon(name);
    // The lettering's colour stands in the drawing as a fill; the picture
    // itself (the objects, their outlines) stays as drawn.
    QFile file(QStringLiteral(":/pictures/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return pictureIcon(name);
    QByteArray svg = file.readAll();
    svg.replace(QColor(kLettering).name().toLatin1(), lettering.name().toLatin1());
    return QIcon(new SvgTextIconEngine(std::move(svg)));
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableColor(const QColor& given, const QColor& background, const QColor& fallback, double ratio)
{
    if (contrastRatio(given, background) >= ratio)
        return given;
    if (contrastRatio(fallback, background) >= ratio)
        return fallback;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

void watchAppearance(QWidget& window, std::function<void()> onChanged)
{
    new AppearanceWatch(window, std::move(onChanged));
}

}  // namespace quillow
