#pragma once

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace quillow {

class ShapeWidget;

// A borderless picture box: its background colour (transparent lets its
// parent show through) with an icon drawn over its whole area, rendered at
// the screen's density on every paint.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    PictureBox(QIcon picture, QColor background, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_picture;
    QColor m_background;
};

// The About box: the program icon, the title "Quillow", the version and an OK
// button, on a fixed dialog frame. OK, Enter and Esc all press OK, which
// closes the box; the close box closes it too.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    // Creates the controls and loads the box: centres it on the screen, then
    // writes the version and the title labels.
    explicit frmAbout(QWidget* owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onLoad();
    void onCmdOKClicked();
    // Colours the face, the labels and the rules for the desktop's palette
    // as it is now; runs again on every palette, style or theme change.
    void applyColours();

    PictureBox* Picture1;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QPushButton* cmdOK;
    std::array<ShapeWidget*, 6> Line1{};
};

// Opens a fresh About box, modal over owner (or over the whole application
// when owner is null), and returns once the player has closed it; the box is
// then destroyed.
void showAbout(QWidget* owner);

}  // namespace quillow
