#include "frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QTimer>

#include "ui/geometry.h"
#include "sound/sound_effects.h"
#include "sound/wav_player.h"
#include "ui/appearance.h"
#include "ui/centring.h"
#include "ui/frm_about.h"
#include "ui/frm_rules.h"
#include "ui/translation.h"
#include "ui/twips.h"

namespace quillow {

namespace {

// The client area below the menu bar, in twips.
constexpr double kClientWidth = 8628;
constexpr double kClientHeight = 5736;
constexpr double kToolBarHeight = 732;
constexpr double kStatusBarHeight = 312;

const QColor kGreen = colorFromBgr(0x008000);
const QColor kDarkBlue = colorFromBgr(0xC00000);
const QColor kDarkRed = colorFromBgr(0x0000C0);
const QColor kYellow = colorFromBgr(0x00FFFF);
const QColor kBlack = colorFromBgr(0x000000);

struct FigureLine {
    const char* name;
    QPointF from, to;
};

// Figure parts 1..9 (the head, part 0, is a circle).
const FigureLine kFigureLines[] = {
    {"Body", {2881, 2865}, {2881, 2027}},  {"Larm", {2401, 2267}, {2881, 2625}},  {"Rarm", {3361, 2267}, {2881, 2625}},
    {"Lleg", {2401, 3344}, {2881, 2868}},  {"Rleg", {3361, 3344}, {2881, 2868}},  {"Lhand", {2401, 2267}, {2281, 2267}},
    {"Rhand", {3481, 2267}, {3361, 2267}}, {"Lfoot", {2281, 3349}, {2401, 3349}}, {"Rfoot", {3361, 3349}, {3481, 3349}},
};

// Menus show a check mark on a checked item and nothing on an unchecked one;
// some styles draw an empty check box beside every checkable item instead.
class MenuCheckStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_IndicatorCheckBox && qobject_cast<const QMenu*>(widget)) {
            if (option->state & State_On)
                drawCheckMark(*option, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void drawCheckMark(const QStyleOption& option, QPainter* painter)
    {
        const QRectF box = QRectF(option.rect).adjusted(1, 1, -1, -1);
        QPainterPath mark;
        mark.moveTo(box.left() + box.width() * 0.18, box.top() + box.height() * 0.52);
        mark.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.76);
        mark.lineTo(box.left() + box.width() * 0.84, box.top() + box.height() * 0.26);
        const bool selected = option.state & State_Selected;
        QPen pen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text),
                 std::max(1.5, box.width() / 7.0));
        pen.setJoinStyle(Qt::MiterJoin);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(pen);
        painter->drawPath(mark);
        painter->restore();
    }
};

QStyle* menuStyle()
{
    // Lives as long as the application, so that no menu outlives its style.
    static QStyle* const style = [] {
        auto* made = new MenuCheckStyle;
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return style;
}

// The property that holds a board label's own text colour, given again
// after every change of the desktop's look.
constexpr const char* kBoardColour = "boardColour";

template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const QString& name, const QString& text, QRect rect, const QFont& font,
                 const QColor& color, Qt::Alignment alignment)
{
    auto* label = new Label(text, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setProperty(kBoardColour, color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

frmMain::frmMain(MainWindowServices services)
    : m_services(std::move(services)),
      m_session(m_services.programFolder, m_services.notices, m_services.random, m_services.settings),
      m_sounds(std::make_unique<SoundEffects>(m_services.player, m_services.random, m_services.programFolder))
{
    setObjectName("frmMain");
    setWindowTitle(kAppTitle);
    setWindowIcon(programIcon());
    // A screen reader's Where Am I reads this; it is how a player who
    // cannot see the board finds the state key.
    setAccessibleDescription(spokenText(phrase(PhraseId::WindowDescription)));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // A sound's failure comes from the player's own events, after its
    // command is over; the flow decides what follows, and the window shows it.
    m_sounds->setFailureHandler([this](WavPlayer::PlayId play) { showUpdate(m_session.soundFailed(play)); });
    m_session.setShowBeforeNotice([this](const SessionUpdate& update) { showUpdate(update); });

    m_client = new QWidget(this);
    m_client->setObjectName("frmMainClient");
    m_client->setFixedSize(px(kClientWidth), px(kClientHeight));
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);
    m_client->installEventFilter(this);

    buildMenus();
    buildToolBar();
    buildBoard();

    m_statusBar = new StatusBar(m_client);
    m_statusBar->setGeometry(0, m_client->height() - px(kStatusBarHeight), m_client->width(), px(kStatusBarHeight));
    // Panel 1 shows the level; it keeps one width for both, so that the
    // panels right of it stay put when the level changes.
    QStringList levelNames;
    for (const LevelRow& row : kLevelTable)
        levelNames.append(QString::fromLatin1(row.name));
    m_statusBar->reservePanelWidth(static_cast<int>(StatusPanel::Level), levelNames);

    applyAppearance();
    // A desktop's settings tool may switch colours or style while the game
    // runs; nothing must wait for a restart.
    watchAppearance(*this, [this] { applyAppearance(); });

    setFixedSize(sizeHint());
    placeOnScreen();
    // A window manager reports the frame once the window is mapped; the
    // window is placed again with it, so that the frame fits too.
    watchFrameExtent(*this, [this] { placeOnScreen(); });
}

void frmMain::placeOnScreen()
{
    // The client area's top-left corner lies 1788 twips from the screen's
    // left and 2160 from its top; the menu bar lies above it. The window's
    // own area is placed, not its frame, so that a window manager's title
    // bar does not push the client area down.
    const QRect wanted(QPoint(px(1788), std::max(0, px(2160) - menuBar()->sizeHint().height())), size());
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : wanted;
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    setGeometry(QRect(fittedPosition(area, wanted, frameMargins(*this), ratio), size()));
}

void frmMain::applyAppearance()
{
    // A settings tool that applies a new look may give every widget the new
    // palette as its own; the board's controls inherit again, as at start.
    for (QWidget* widget : m_client->findChildren<QWidget*>())
        widget->setPalette(QPalette());
    // The board keeps its own green and its labels their own colours
    // whatever the theme.
    m_client->setPalette(QPalette());
    QPalette board = m_client->palette();
    board.setColor(QPalette::Window, kGreen);
    m_client->setPalette(board);
    for (QLabel* label : m_client->findChildren<QLabel*>()) {
        const QVariant colour = label->property(kBoardColour);
        if (!colour.isValid())
            continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour.value<QColor>());
        label->setPalette(palette);
    }

    // The standard toolbar's look: system colours for its face, separators
    // and hover frames, not the board's green.
    m_toolBar->setPalette(systemPalette());
    // Nine 62-pixel buttons and the two end separators fill the bar's width
    // exactly, so the bar keeps no margins or gaps of its own; a new style
    // puts its own back, which would push the last button into an overflow
    // menu.
    m_toolBar->setContentsMargins(0, 0, 0, 0);
    m_toolBar->layout()->setContentsMargins(0, 0, 0, 0);
    m_toolBar->layout()->setSpacing(0);
    // The lettering lies on the bar's own face, which follows the theme.
    const QPalette& bar = m_toolBar->palette();
    for (QAction* action : m_toolBar->actions()) {
        if (!action->isSeparator())
            action->setIcon(pictureIcon(action->data().toString().toLower(), bar.color(QPalette::Window),
                                        bar.color(QPalette::ButtonText)));
    }
    for (const auto& [button, picture] : {std::pair{cmdNewGame, "newgame"}, std::pair{cmdExit, "exit"}})
        button->setIcon(pictureIcon(picture, button->palette().color(QPalette::Button),
                                    button->palette().color(QPalette::ButtonText)));

    m_statusBar->setPalette(systemPalette());
}

frmMain::~frmMain() = default;

QAction* frmMain::addMenuItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

void frmMain::connectCheckable(QAction* action, std::function<void()> handler)
{
    action->setCheckable(true);
    // Qt flips the check mark of a checkable item when it is clicked; the
    // handlers decide the check marks themselves, so the flip is undone
    // before the handler runs.
    connect(action, &QAction::triggered, this, [action, handler = std::move(handler)](bool checked) {
        action->setChecked(!checked);
        handler();
    });
}

void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("frmMainMenuBar");

    QMenu* file = bar->addMenu("&File");
    file->setObjectName("mnuFile");
    mnuNewGame = addMenuItem(file, "mnuNewGame", "&New Game");
    mnuNewGame->setShortcut(Qt::Key_F2);
    connect(mnuNewGame, &QAction::triggered, this, &frmMain::cmdNewGame_Click);
    file->addSeparator()->setObjectName("mnuFileBar1");
    mnuFileExit = addMenuItem(file, "mnuFileExit", "E&xit");
    connect(mnuFileExit, &QAction::triggered, this, &frmMain::cmdExit_Click);

    QMenu* options = bar->addMenu("&Options");
    options->setObjectName("mnuOptions");
    QMenu* select = options->addMenu("&Select Game");
    select->setObjectName("mnuSelectGame");
    for (const CategoryRow& row : kCategoryTable) {
        QAction* item = addMenuItem(select, row.menuItem, QString::fromLatin1(row.menuCaption));
        const CategoryId id = row.id;
        connectCheckable(item, [this, id] { onCategoryMenuClick(id); });
        mnuCategory[static_cast<std::size_t>(id - 1)] = item;
    }
    options->addSeparator()->setObjectName("mnuEditBar1");
    QMenu* level = options->addMenu("&Level");
    level->setObjectName("mnuLevel");
    for (const LevelRow& row : kLevelTable) {
        QAction* item = addMenuItem(level, row.menuItem, QString::fromLatin1(row.menuCaption));
        const Level id = row.level;
        connectCheckable(item, [this, id] { onLevelMenuClick(id); });
        item->setChecked(id == kStartLevel);
        mnuLevel[static_cast<std::size_t>(id)] = item;
    }
    options->addSeparator()->setObjectName("mnuEditBar2");
    QMenu* sound = options->addMenu("Sound");
    sound->setObjectName("mnuSound");
    mnuSoundOn = addMenuItem(sound, "mnuSoundOn", "On");
    connectCheckable(mnuSoundOn, [this] { mnuSoundOn_Click(); });
    mnuSoundOn->setChecked(true);
    mnuSoundOff = addMenuItem(sound, "mnuSoundOff", "Off");
    connectCheckable(mnuSoundOff, [this] { mnuSoundOff_Click(); });

    QMenu* help = bar->addMenu("&Help");
    help->setObjectName("mnuHelp");
    mnuHelpRules = addMenuItem(help, "mnuHelpRules", "&How To Play");
    connect(mnuHelpRules, &QAction::triggered, this, &frmMain::mnuHelpRules_Click);
    help->addSeparator()->setObjectName("mnuHelpBar1");
    mnuHelpAbout = addMenuItem(help, "mnuHelpAbout", "&About Quillow...");
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);

    for (QMenu* menu : bar->findChildren<QMenu*>())
        menu->setStyle(menuStyle());
}

void frmMain::buildToolBar()
{
    m_toolBar = new QToolBar(m_client);
    m_toolBar->setObjectName("tbToolBar");
    m_toolBar->setGeometry(0, 0, px(kClientWidth), px(kToolBarHeight));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(55, 38));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Its colours, margins and lettering: applyAppearance().
    m_toolBar->setAutoFillBackground(true);
    m_toolBar->addSeparator()->setObjectName("tbToolBar_separator_1");
    for (const CategoryRow& row : kCategoryTable) {
        const QString key = QString::fromLatin1(row.name);
        QAction* action = m_toolBar->addAction(QString());
        action->setObjectName(QStringLiteral("tbToolBar_%1").arg(key));
        action->setToolTip(key);
        action->setData(key);
        QWidget* button = m_toolBar->widgetForAction(action);
        button->setObjectName(QStringLiteral("tbToolBarButton_%1").arg(key));
        button->setFixedSize(62, 44);
        button->setAccessibleName(key);
        connect(action, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
    }
    m_toolBar->addSeparator()->setObjectName("tbToolBar_separator_11");
}

void frmMain::buildBoard()
{
    installBoardAccessibility();
    // In this order, which is the order the controls stack in and that
    // accessibility lists them in.
    buildGallowsAndFigure();
    buildLetterButtons();
    buildPictureButtons();
    buildWordRows();
    announcer = new Announcer(m_client);
}

void frmMain::buildGallowsAndFigure()
{
    QWidget* c = m_client;

    ShapeWidget::line(c, "Line1", {1441, 1081}, {1441, 3709}, 10, kDarkBlue);
    ShapeWidget::line(c, "Line2", {3241, 1081}, {1441, 1081}, 10, kDarkBlue);
    ShapeWidget::line(c, "Line3", {1080, 3709}, {1801, 3709}, 10, kDarkBlue);
    const QColor windowText = kBlack;
    ShapeWidget::line(c, "Line4", {2881, 1411}, {2881, 1141}, 3, windowText);

    // Below the figure's parts, over the area they take.
    figureArea = new FigureArea(c);
    figureArea->setObjectName("figureArea");
    figureArea->setGeometry(twipsRect(2281, 1141, 1200, 2208));
    figureArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    figureArea->setAccessibleName(spokenText(phrase(PhraseId::FigureName, {said("")})).trimmed());

    m_figure[0] = ShapeWidget::circle(c, "Head", QRectF(2400, 1440, 975, 615), 2, windowText);
    for (std::size_t i = 0; i < std::size(kFigureLines); ++i)
        m_figure[i + 1] =
            ShapeWidget::line(c, kFigureLines[i].name, kFigureLines[i].from, kFigureLines[i].to, 2, windowText);
}

void frmMain::buildLetterButtons()
{
    QWidget* c = m_client;
    Label2 = makeLabel(c, "Label2", "Quillow!", twipsRect(4440, 840, 2790, 735), timesNewRomanFont(28.8), kDarkRed,
                       Qt::AlignLeft | Qt::AlignTop);
    Label2->adjustSize();
    Label3 = makeLabel(c, "Label3", "Select a letter:", twipsRect(4440, 1800, 1215, 195), msSansSerifFont(7.8), kBlack,
                       Qt::AlignLeft | Qt::AlignTop);
    Label3->adjustSize();

    const QString description = spokenText(phrase(PhraseId::LetterDescription));

    for (int i = 0; i < kLetterCount; ++i) {
        const bool upper = i < kLetterCount / 2;
        const double x = 4440 + 240 * (upper ? i : i - kLetterCount / 2);
        const double y = upper ? 2040 : 2400;
        const QString letter(QChar('A' + i));
        auto* button = new QPushButton(letter, c);
        button->setObjectName(QStringLiteral("cmdletter_%1").arg(i));
        button->setGeometry(twipsRect(x, y, 252, 252));
        button->setFont(msSansSerifFont(7.8));
        button->setAccessibleName(letter);
        // Where Am I reads the focused button's description: it names the
        // state key where the player is.
        button->setAccessibleDescription(description);
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdletter_Click(i); });
        cmdletter[static_cast<std::size_t>(i)] = button;
    }
}

void frmMain::buildPictureButtons()
{
    QWidget* c = m_client;
    cmdNewGame = new QPushButton(c);
    cmdNewGame->setObjectName("cmdNewGame");
    cmdExit = new QPushButton(c);
    cmdExit->setObjectName("cmdExit");
    // Their pictures: applyAppearance().
    const std::pair<QPushButton*, std::tuple<double, const char*, PhraseId>> pictureButtons[] = {
        {cmdNewGame, {4920, "Start New game", PhraseId::NewGameButton}},
        {cmdExit, {6000, "Exit Game", PhraseId::ExitButton}},
    };
    for (const auto& [button, look] : pictureButtons) {
        const auto& [x, tip, name] = look;
        button->setGeometry(twipsRect(x, 3000, 972, 492));
        button->setFont(msSansSerifFont(7.8));
        // The 75 x 30 picture, scaled to fit inside the button's face.
        button->setIconSize(QSize(60, 24));
        button->setToolTip(tip);
        button->setAccessibleName(spokenText(phrase(name)));
    }
    connect(cmdNewGame, &QPushButton::clicked, this, &frmMain::cmdNewGame_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
    // Tab goes through the letters A to Z, then New Game and Exit.
    QWidget* previous = cmdletter[0];
    for (std::size_t i = 1; i < cmdletter.size(); ++i) {
        setTabOrder(previous, cmdletter[i]);
        previous = cmdletter[i];
    }
    setTabOrder(previous, cmdNewGame);
    setTabOrder(cmdNewGame, cmdExit);
}

void frmMain::buildWordRows()
{
    QWidget* c = m_client;
    const QColor windowText = kBlack;
    lblStatus = makeLabel(c, "lblStatus", QString(), twipsRect(2040, 3480, 1815, 375), timesNewRomanFont(16.8), kYellow,
                          Qt::AlignHCenter | Qt::AlignTop);
    // The lower row, "The word is:" and the places that spell the word out
    // after a loss, sits in one container too, read as one; it paints
    // nothing itself, so its labels show where they would without it.
    const QRect lower = twipsRect(1560, 4800, 3240 + 240 * (kPlaceCount - 1) + 255 - 1560, 255);
    lblAlphaRow = new ReadAsOne(c);
    lblAlphaRow->setObjectName("lblAlphaRow");
    lblAlphaRow->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblAlphaRow->setGeometry(lower);
    lblWordIs = makeLabel(lblAlphaRow, "lblWordIs",
                          "The word is:", twipsRect(1560, 4800, 1455, 255).translated(-lower.topLeft()),
                          timesNewRomanFont(12), kBlack, Qt::AlignRight | Qt::AlignTop);

    for (int i = 0; i < kPlaceCount; ++i) {
        double from = 1681 + 360 * i;
        double to = 1921 + 360 * i;
        if (i == 7)
            from = 4201, to = 4442;
        else if (i > 7)
            from = 1682 + 360 * i, to = 1922 + 360 * i;
        WLine[static_cast<std::size_t>(i)] =
            ShapeWidget::line(c, QStringLiteral("WLine_%1").arg(i), {from, 4430}, {to, 4430}, 3, windowText);
    }

    // The upper row sits in one container, which a screen reader reads as
    // the player sees the row.
    lblLetterRow = new ReadAsOne(c);
    lblLetterRow->setObjectName("lblLetterRow");
    lblLetterRow->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect row = twipsRect(1680, 4080, 360 * (kPlaceCount - 1) + 255, 375);
    lblLetterRow->setGeometry(row);
    lblLetterRow->setAccessibleName(spokenText(phrase(PhraseId::WordSoFar, {said("")})).trimmed());
    for (int i = 0; i < kPlaceCount; ++i) {
        const QRect place = twipsRect(1680 + 360 * i, 4080, 255, 375).translated(-row.topLeft());
        lblLetter[static_cast<std::size_t>(i)] =
            makeLabel<PlaceLabel>(lblLetterRow, QStringLiteral("lblLetter_%1").arg(i), QString(), place,
                                  msSansSerifFont(12), kBlack, Qt::AlignHCenter | Qt::AlignBottom);
        // Letters stand just above their underline: the line box ends two
        // pixels above it, so that a Q's tail, a J or a comma, which can
        // reach past the font's descent, stays clear of it at any scale.
        lblLetter[static_cast<std::size_t>(i)]->setContentsMargins(0, 0, 0, 6);
        lblAlpha[static_cast<std::size_t>(i)] =
            makeLabel<PlaceLabel>(lblAlphaRow, QStringLiteral("lblAlpha_%1").arg(i), QString(),
                                  twipsRect(3240 + 240 * i, 4800, 255, 255).translated(-lower.topLeft()),
                                  msSansSerifFont(12), kBlack, Qt::AlignHCenter | Qt::AlignTop);
    }
}

void frmMain::Form_Initialize()
{
    m_session.Form_Initialize();
}

void frmMain::Form_Load()
{
    showUpdate(m_session.Form_Load());
}

void frmMain::Form_Unload()
{
    // Every other open window goes first, the most recent first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        QWidget* window = windows[i];
        if (window != this && window->isVisible())
            window->close();
    }
    const QRect frame = frameGeometry();
    writeWindowGeometry(isMinimized(), twips(frame.left()), twips(frame.top()), twips(frame.width()),
                        twips(frame.height()));
}

void frmMain::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The sound side starts once the board has been painted for the first
    // time, right after that paint, so that it never delays the window's
    // first appearance.
    if (watched == m_client && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        m_client->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            announcer->windowShown();
            warmUpSound();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::blockedByModalBox() const
{
    // How To Play is modal too, but it asks nothing: leaving the game closes
    // it with every other window, so the commands still act while it is up.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != this && !qobject_cast<const frmRules*>(modal);
}

bool frmMain::boardTakesKeys() const
{
    // A key that an open menu or the active menu bar does not use is passed
    // on to the menu bar's parent, this window; it must not become a guess.
    return !QApplication::activePopupWidget() && !menuBar()->hasFocus() && !QApplication::activeModalWidget();
}

void frmMain::keyPressEvent(QKeyEvent* event)
{
    const auto blocking = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const int key = event->key();
    const bool plain = !(event->modifiers() & blocking);
    if (plain && ((key >= Qt::Key_A && key <= Qt::Key_Z) || key == kStateKey)) {
        event->accept();
        if (!boardTakesKeys())
            return;
        // Typing a letter presses its button, as a click would.
        if (key == kStateKey)
            stateKeyPressed(*event);
        else
            showUpdate(m_session.typeLetter(key - Qt::Key_A));
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMain::stateKeyPressed(const QKeyEvent& event)
{
    if (event.isAutoRepeat())
        return;
    // Timed on arrival: a key that a screen reader has seen first comes
    // back from the accessibility bus without its time stamp.
    const bool second =
        m_stateKeyPressedAt.isValid() && m_stateKeyPressedAt.elapsed() <= QApplication::doubleClickInterval();
    // A third press starts over with the state.
    if (second)
        m_stateKeyPressedAt.invalidate();
    else
        m_stateKeyPressedAt.start();
    showUpdate(second ? m_session.repeatLastAnnouncement() : m_session.tellState());
}

void frmMain::mnuHelpRules_Click()
{
    if (!blockedByModalBox())
        showRules(this);
}

void frmMain::mnuHelpAbout_Click()
{
    if (!blockedByModalBox())
        showAbout(this);
}

}  // namespace quillow
