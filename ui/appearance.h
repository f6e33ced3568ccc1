#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QString>

#include <functional>

class QWidget;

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

// The same picture, its lettering readable on `background`, the colour the
// picture lies on: lettered as drawn where that colour reaches
// kTextContrast there, as in the default light theme; otherwise in `text`,
// the palette's colour for text on that background, or in black or white
// should even that not reach it.
QIcon pictureIcon(const QString& name, const QColor& background, const QColor& text);

// The contrast that any text the game draws itself reaches against what
// lies behind it, in every theme: the WCAG's 4.5:1.
inline constexpr double kTextContrast = 4.5;

// The WCAG contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) of their
// relative luminances, the lighter one's first: from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The colour to draw `given` in on `background`: `given` itself when it
// reaches `ratio` there, otherwise `fallback` when that does, otherwise
// black or white, whichever stands out more.
QColor readableColor(const QColor& given, const QColor& background, const QColor& fallback,
                     double ratio = kTextContrast);

// Calls onChanged, from the event loop once the change has been delivered,
// each time the desktop's look changes while `window` lives: a new
// application palette, style or platform theme, as a desktop's settings tool
// applies them to running programs. Several changes in a row call it once.
// Colours the program picks itself from the palette (lettering, faces) are
// redone there, since a widget given a palette of its own keeps it through
// such a change. A change that onChanged itself makes to the window does not
// call it again.
void watchAppearance(QWidget& window, std::function<void()> onChanged);

}  // namespace quillow
