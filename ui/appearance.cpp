#include "appearance.h"

#include <QApplication>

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

}  // namespace quillow
