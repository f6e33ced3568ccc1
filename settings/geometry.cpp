/*
 * Turns window measurements into locale-independent text and stores them in the Settings group;
 * the overload without a store opens the program's own and passes it on.
 */
#include "settings/geometry.h"

#include <QSettings>

namespace quillow {

QString GeometryText(double twips)
{
    const float value = static_cast<float>(twips);
    // Negative zero compares equal here too, so it gives "0" and not "-0".
    if (value == 0.0f)
        return QStringLiteral("0");
    // QString::number formats without the locale, so the point stays a point.
    return QString::number(static_cast<double>(value), 'G', 7);
}

void WriteWindowGeometry(QSettings& store, bool minimised, double left, double top, double width, double height)
{
    // Returning before any write keeps the geometry stored earlier.
    if (minimised)
        return;
    store.beginGroup(QStringLiteral("Settings"));
    store.setValue(QStringLiteral("MainLeft"), GeometryText(left));
    store.setValue(QStringLiteral("MainTop"), GeometryText(top));
    store.setValue(QStringLiteral("MainWidth"), GeometryText(width));
    store.setValue(QStringLiteral("MainHeight"), GeometryText(height));
    store.endGroup();
    // Writes pending changes out now instead of leaving them to a later flush.
    store.sync();
}

void WriteWindowGeometry(bool minimised, double left, double top, double width, double height)
{
    QSettings store(QStringLiteral("Quillow"), QStringLiteral("Quillow"));
    WriteWindowGeometry(store, minimised, left, top, width, height);
}

}  // namespace quillow
