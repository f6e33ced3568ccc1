#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QString>

namespace quillow {

// Colours stored as &H00BBGGRR&, given here by their red, green and blue.
QColor colorFromBgr(unsigned int bgr);

// The bold faces the windows use, each with its stand-ins when the
// original face is missing: "MS Sans Serif" and "System" fall back to a
// bold sans face, "Times New Roman" to Liberation Serif.
QFont msSansSerifFont(double points);
QFont timesNewRomanFont(double points);
QFont systemFont(double points);

// The application's palette with every colour marked as set, so that a
// widget given it keeps the system's colours under a parent with colours of
// its own (the green board).
QPalette systemPalette();

// The program icon, rendered from its drawing at every size asked for.
QIcon programIcon();

// A picture of the resource folder ("animals", "newgame", ...) as an icon
// that renders sharp at any device-pixel ratio.
QIcon pictureIcon(const QString& name);

}  // namespace quillow
