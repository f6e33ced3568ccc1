#pragma once

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace quillow {

// A straight line drawn on a window, given like the window's other controls:
// its two end points in twips from the client area's top-left corner, its
// colour and its width in pixels. A line of width w covers the w pixel rows
// (or columns) starting at its coordinate. It draws as solid colour at any
// device-pixel ratio.
class LineControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double x1 READ x1 CONSTANT)
    Q_PROPERTY(double y1 READ y1 CONSTANT)
    Q_PROPERTY(double x2 READ x2 CONSTANT)
    Q_PROPERTY(double y2 READ y2 CONSTANT)
    Q_PROPERTY(QColor borderColor READ borderColor)
    Q_PROPERTY(int borderWidth READ borderWidth CONSTANT)

public:
    LineControl(double x1, double y1, double x2, double y2, QColor borderColor, int borderWidth, QWidget* parent);

    double x1() const { return m_x1; }
    double y1() const { return m_y1; }
    double x2() const { return m_x2; }
    double y2() const { return m_y2; }
    QColor borderColor() const { return m_borderColor; }
    // Draws the line in `colour` from now on.
    void setBorderColor(const QColor& colour);
    int borderWidth() const { return m_borderWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_x1;
    double m_y1;
    double m_x2;
    double m_y2;
    QColor m_borderColor;
    int m_borderWidth;
};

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
    std::array<LineControl*, 6> Line1{};
};

// Opens a fresh About box, modal over owner (or over the whole application
// when owner is null), and returns once the player has closed it; the box is
// then destroyed.
void showAbout(QWidget* owner);

}  // namespace quillow
