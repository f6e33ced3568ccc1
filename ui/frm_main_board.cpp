// The board: how the game state is shown on the main window.
#include <QAccessible>
#include <QAccessibleWidget>

#include "core/codepage.h"
#include "frm_main.h"

namespace quillow {

namespace {

QString displayText(const std::string& slot)
{
    return QString::fromStdString(utf8From1252(slot));
}

// A place reads as its text only while it is not hidden.
class PlaceAccessible : public QAccessibleWidget {
public:
    explicit PlaceAccessible(PlaceLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const PlaceLabel*>(widget());
        if (label->isHidden())
            return {};
        if (t == QAccessible::Name)
            return label->text();
        return QAccessibleWidget::text(t);
    }
};

// A row read by its name, without children (see ReadAsOne).
class ReadAsOneAccessible : public QAccessibleWidget {
public:
    explicit ReadAsOneAccessible(ReadAsOne* row) : QAccessibleWidget(row, QAccessible::Client) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* boardAccessible(const QString&, QObject* object)
{
    if (auto* place = dynamic_cast<PlaceLabel*>(object))
        return new PlaceAccessible(place);
    if (auto* figure = dynamic_cast<FigureArea*>(object))
        return new QAccessibleWidget(figure, QAccessible::Graphic);
    if (auto* row = dynamic_cast<ReadAsOne*>(object))
        return new ReadAsOneAccessible(row);
    if (auto* announcer = dynamic_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

// Qt tells accessibility of the change itself.
void setDescription(QWidget* widget, const QString& text)
{
    if (widget->accessibleDescription() != text)
        widget->setAccessibleDescription(text);
}

void setName(QWidget* widget, const QString& text)
{
    if (widget->accessibleName() != text)
        widget->setAccessibleName(text);
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent), m_activationWait(new QTimer(this))
{
    setObjectName("announcer");
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_activationWait->setSingleShot(true);
    m_activationWait->setInterval(kActivationWait);
    // A window that does not become active (no window manager gives it the
    // focus) still has its message told.
    connect(m_activationWait, &QTimer::timeout, this, &Announcer::tell);
    window()->installEventFilter(this);
}

void Announcer::say(const QString& text)
{
    setAccessibleName(text);
    if (!m_windowShown)
        return;
    if (!window()->isActiveWindow()) {
        m_waiting = true;
        m_activationWait->start();
        return;
    }
    tell();
}

bool Announcer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::WindowActivate && m_waiting)
        QTimer::singleShot(0, this, &Announcer::tell);
    return QWidget::eventFilter(watched, event);
}

void Announcer::tell()
{
    m_waiting = false;
    m_activationWait->stop();
    // Reported shown again without being hidden: Qt passes this on as a
    // "showing" change, which Orca presents for a notification.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit told(accessibleName());
}

void Announcer::windowShown()
{
    m_windowShown = true;
    if (!accessibleName().isEmpty())
        say(accessibleName());
}

void installBoardAccessibility()
{
    static const bool installed = (QAccessible::installFactory(boardAccessible), true);
    (void)installed;
}

void PlaceLabel::setVisible(bool visible)
{
    const bool wasHidden = isHidden();
    QLabel::setVisible(visible);
    if (isHidden() != wasHidden) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void frmMain::LoadlblLetter(const std::vector<int>& placesShown)
{
    const GameState& game = m_session.game();
    std::array<bool, kPlaceCount> shown{};
    for (const int place : placesShown)
        shown.at(static_cast<std::size_t>(place)) = true;
    for (std::size_t i = 0; i < WLine.size(); ++i)
        WLine[i]->setVisible(static_cast<int>(i) <= game.LastLetterIndex);
    for (std::size_t i = 0; i < lblLetter.size(); ++i) {
        const QString text = displayText(game.WordLetters[i]);
        lblLetter[i]->setText(text);
        lblAlpha[i]->setText(text);
        lblLetter[i]->hide();
        lblAlpha[i]->hide();
        if (shown[i]) {
            lblLetter[i]->show();
            WLine[i]->hide();
        }
    }
}

void frmMain::ClearlblArray()
{
    for (std::size_t i = 0; i < lblLetter.size(); ++i) {
        lblLetter[i]->setText(" ");
        lblAlpha[i]->setText(" ");
        lblLetter[i]->hide();
        lblAlpha[i]->hide();
        WLine[i]->hide();
    }
}

void frmMain::ClearFigure()
{
    for (ShapeWidget* part : m_figure)
        part->hide();
}

void frmMain::ShowWord()
{
    for (int i = 0; i <= m_session.game().LastLetterIndex && i < kPlaceCount; ++i)
        lblAlpha.at(static_cast<std::size_t>(i))->show();
}

void frmMain::EnableCmdLetters()
{
    for (QPushButton* button : cmdletter)
        button->setEnabled(true);
}

void frmMain::DisableCmdLetters()
{
    for (QPushButton* button : cmdletter)
        button->setEnabled(false);
}

void frmMain::checkCategoryMenuItem(CategoryId id)
{
    for (std::size_t i = 0; i < mnuCategory.size(); ++i)
        mnuCategory[i]->setChecked(static_cast<int>(i) + 1 == id);
}

void frmMain::checkLevelMenuItems(bool advanced)
{
    mnuBeginner->setChecked(!advanced);
    mnuAdvanced->setChecked(advanced);
}

void frmMain::tellScreenReader(const SessionUpdate& update)
{
    const QString figure = QString::fromStdString(m_session.figureDescription());
    setName(figureArea, QStringLiteral("Figure: ") + figure);
    setDescription(figureArea, figure);
    if (!update.changes.empty() || update.placesCleared) {
        setName(lblLetterRow, QStringLiteral("Word: ") + QString::fromStdString(m_session.placesSpoken()));
        setDescription(lblLetterRow, QString::fromStdString(m_session.placesText()));
        setName(lblAlphaRow, QString::fromStdString(m_session.lowerRowText()));
    }
    if (!update.announcement.empty())
        announcer->say(QString::fromStdString(update.announcement));
}

}  // namespace quillow
