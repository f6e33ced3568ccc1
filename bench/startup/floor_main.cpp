// The start-up floor: a window with the same kinds and numbers of controls as
// the game's main window, and nothing behind them. No word files, no
// settings, no sound, no game. What the game takes beyond this program to
// come up is what its own start-up costs.
//
// The controls: a menu bar of three menus and twenty items, a toolbar of
// nine picture buttons, 28 push buttons (26 letters, two with pictures), 34
// labels on the board and 8 sunken status panels with a clock that wakes
// when the minute changes,
// and one painted widget standing for the board's strokes.
//
// The pictures and fonts come from the game's help library (pictureIcon and
// the bold faces), so both programs load the same SVG module, render the same
// pictures through the same icon engine and look up the same font families:
// the floor holds what any window with this look has to pay.
#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <array>
#include <utility>

#include "ui/appearance.h"

namespace {

// The game's client area below the menu bar, in pixels.
constexpr int kClientWidth = 575;
constexpr int kClientHeight = 382;
constexpr int kToolBarHeight = 49;
constexpr int kStatusBarHeight = 21;

constexpr std::array kPictures = {"animals", "food",   "holidays", "home", "leisure",
                                  "seasons", "sports", "weather",  "misc"};

// All the strokes of the board in one widget over the whole client area:
// the gallows, the figure and the fifteen underlines, antialiased as the
// game draws them.
class Drawing : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 192), 10, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(96, 72, 96, 247);
        painter.drawLine(96, 72, 216, 72);
        painter.drawLine(72, 247, 120, 247);
        painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(QPointF(192, 116), 20, 20);
        painter.drawLine(192, 191, 192, 135);
        painter.drawLine(160, 151, 192, 175);
        painter.drawLine(224, 151, 192, 175);
        painter.drawLine(160, 223, 192, 191);
        painter.drawLine(224, 223, 192, 191);
        painter.setPen(QPen(Qt::black, 3));
        for (int i = 0; i < 15; ++i)
            painter.drawLine(112 + 24 * i, 295, 128 + 24 * i, 295);
    }
};

QLabel* label(QWidget* parent, const QString& text, QRect rect, const QFont& font)
{
    auto* widget = new QLabel(text, parent);
    widget->setGeometry(rect);
    widget->setFont(font);
    return widget;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("StartupFloor");

    QMainWindow window;
    window.setWindowTitle("Start-up floor");
    window.setWindowIcon(quillow::programIcon());

    // Three menus with the game's twenty items: seventeen commands, three submenus.
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("&New Game")->setShortcut(Qt::Key_F2);
    file->addSeparator();
    file->addAction("E&xit", &app, &QApplication::quit);
    QMenu* options = window.menuBar()->addMenu("&Options");
    QMenu* select = options->addMenu("&Select Game");
    for (const char* picture : kPictures)
        select->addAction(QString::fromLatin1(picture))->setCheckable(true);
    QMenu* level = options->addMenu("&Level");
    level->addAction("&Beginner")->setCheckable(true);
    level->addAction("&Advanced")->setCheckable(true);
    QMenu* sound = options->addMenu("Sound");
    sound->addAction("On")->setCheckable(true);
    sound->addAction("Off")->setCheckable(true);
    QMenu* help = window.menuBar()->addMenu("&Help");
    help->addAction("&How To Play");
    help->addAction("&About...");

    auto* client = new QWidget(&window);
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    client->setPalette(palette);
    window.setCentralWidget(client);

    // Created first, so the controls lie over it.
    auto* drawing = new Drawing(client);
    drawing->setGeometry(0, 0, kClientWidth, kClientHeight);

    auto* toolBar = new QToolBar(client);
    toolBar->setGeometry(0, 0, kClientWidth, kToolBarHeight);
    toolBar->setIconSize(QSize(55, 38));
    for (const char* picture : kPictures)
        toolBar->widgetForAction(toolBar->addAction(quillow::pictureIcon(picture), QString()))->setFixedSize(62, 44);

    const QFont small = quillow::msSansSerifFont(7.8);
    const QFont medium = quillow::msSansSerifFont(12);
    label(client, "Quillow!", QRect(296, 56, 186, 49), quillow::timesNewRomanFont(28.8));
    label(client, "Select a letter:", QRect(296, 120, 81, 13), small);
    label(client, QString(), QRect(136, 232, 121, 25), quillow::timesNewRomanFont(16.8));
    label(client, "The word is:", QRect(104, 320, 97, 17), quillow::timesNewRomanFont(12));
    for (int i = 0; i < 15; ++i) {
        label(client, QString(), QRect(112 + 24 * i, 272, 17, 25), medium);
        label(client, QString(), QRect(216 + 16 * i, 320, 17, 17), medium);
    }

    for (int i = 0; i < 26; ++i) {
        auto* button = new QPushButton(QString(QChar('A' + i)), client);
        button->setGeometry(296 + 16 * (i % 13), i < 13 ? 136 : 160, 17, 17);
        button->setFont(small);
    }
    for (auto [x, picture] : {std::pair{328, "newgame"}, std::pair{400, "exit"}}) {
        auto* button = new QPushButton(client);
        button->setGeometry(x, 200, 65, 33);
        button->setIcon(quillow::pictureIcon(picture));
        button->setIconSize(QSize(60, 24));
    }

    // Eight sunken panels along the bottom, the last two showing the date
    // and the time, refreshed when the minute changes, as the game does.
    auto* statusBar = new QWidget(client);
    statusBar->setGeometry(0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight);
    QFont statusFont = quillow::msSansSerifFont(8.25);
    statusFont.setBold(false);
    statusBar->setFont(statusFont);
    auto* panels = new QHBoxLayout(statusBar);
    panels->setContentsMargins(1, 2, 22, 1);
    panels->setSpacing(2);
    std::array<QLabel*, 8> panel{};
    for (QLabel*& p : panel) {
        p = new QLabel(statusBar);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        panels->addWidget(p);
    }
    panel[1]->setText("Advanced");
    panel[2]->setText("Games");
    panel[4]->setText("Wins");
    const auto refreshClock = [&panel] {
        const QDateTime now = QDateTime::currentDateTime();
        const QLocale locale;
        panel[6]->setText(locale.toString(now.date(), QLocale::ShortFormat));
        panel[7]->setText(locale.toString(now.time(), QLocale::ShortFormat));
    };
    QTimer clock;
    clock.setSingleShot(true);
    clock.setTimerType(Qt::PreciseTimer);
    const auto tick = [&clock, refreshClock] {
        refreshClock();
        const QTime now = QTime::currentTime();
        clock.start(60 * 1000 - (now.second() * 1000 + now.msec()) + 20);
    };
    QObject::connect(&clock, &QTimer::timeout, tick);
    tick();

    window.setFixedSize(window.sizeHint());
    window.show();
    return QApplication::exec();
}
