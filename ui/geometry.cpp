#include "ui/geometry.h"

#include <QSettings>

namespace quillow {

QString geometryText(double twips)
{
    const float value = static_cast<float>(twips);
    if (value == 0.0f)
        return QStringLiteral("0");
    // QString::number formats without the locale, so the point stays a point.
    return QString::number(static_cast<double>(value), 'G', 7);
}

void writeWindowGeometry(QSettings& store, bool minimised, double left, double top, double width, double height)
{
    if (minimised)
        return;
    store.beginGroup(QStringLiteral("Settings"));
    store.setValue(QStringLiteral("MainLeft"), geometryText(left));
    store.setValue(QStringLiteral("MainTop"), geometryText(top));
    store.setValue(QStringLiteral("MainWidth"), geometryText(width));
    store.setValue(QStringLiteral("MainHeight"), geometryText(height));
    store.endGroup();
    store.sync();
}

void writeWindowGeometry(bool minimised, double left, double top, double width, double height)
{
    QSettings store(QStringLiteral("Quillow"), QStringLiteral("Quillow"));
    writeWindowGeometry(store, minimised, left, top, width, height);
}

}  // namespace quillow
