#pragma once

#include <QDialog>
#include <QString>

#include <array>

namespace quillow {

// The How To Play window: a fixed-size navy window that prints the rules in
// white, eighteen lines from its top-left corner. It has no controls and
// handles no keys: only its close box and its system menu close it.
class frmRules : public QDialog {
    Q_OBJECT

public:
    // The window's outer size, frame included, in twips.
    static constexpr double kOuterWidth = 7000;
    static constexpr double kOuterHeight = 5000;

    // The printed lines in order; an empty one is a blank line. Each text
    // line starts with one space.
    static const std::array<QString, 18>& lines();
    // What a screen reader says first as the window opens: how to close it.
    static QString closeHint();

    // Loads the window: sets its size and centres it on the screen.
    explicit frmRules(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Takes every key and does nothing with it: a dialog would close on
    // Esc, and a key let through would reach the game's window behind.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Sizes the client area so that, with the frame the window system reports
    // (none until the window is shown), the window is kOuterWidth x
    // kOuterHeight twips, then centres it.
    void fitOuterSizeAndCentre();
};

// Opens a fresh How To Play window over `owner` (the game's window, which it
// is transient for), modal for the whole application, and returns once the
// player has closed it; the window is then destroyed. It is centred on the
// screen, not over its owner.
void showRules(QWidget* owner);

}  // namespace quillow
