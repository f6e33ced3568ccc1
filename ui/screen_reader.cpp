// How the board's own widgets read to accessibility and screen readers.
#include "screen_reader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

namespace quillow {

namespace {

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

// The announcer reads as its last message.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleWidget(announcer, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const Announcer*>(widget())->lastSaid();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* boardAccessible(const QString&, QObject* object)
{
    if (auto* place = dynamic_cast<PlaceLabel*>(object))
        return new PlaceAccessible(place);
    if (auto* figure = dynamic_cast<FigureArea*>(object))
        return new QAccessibleWidget(figure, QAccessible::Graphic);
    if (auto* row = dynamic_cast<ReadAsOne*>(object))
        return new ReadAsOneAccessible(row);
    if (auto* message = dynamic_cast<AnnouncedMessage*>(object))
        return new QAccessibleWidget(message, QAccessible::Notification);
    if (auto* announcer = dynamic_cast<Announcer*>(object))
        return new AnnouncerAccessible(announcer);
    return nullptr;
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
    for (auto& message : m_messages) {
        message = new AnnouncedMessage(this);
        message->setGeometry(0, 0, 0, 0);
        message->setFocusPolicy(Qt::NoFocus);
    }
}

void Announcer::say(const QString& text)
{
    m_said = text;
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
    // Told once the activation is through; a message said in between is
    // told at once and leaves nothing waiting, so it is not told twice.
    if (watched == window() && event->type() == QEvent::WindowActivate && m_waiting) {
        QTimer::singleShot(0, this, [this] {
            if (m_waiting)
                tell();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void Announcer::tell()
{
    m_waiting = false;
    m_activationWait->stop();
    AnnouncedMessage* message = m_messages.at(m_next);
    m_next = (m_next + 1) % m_messages.size();
    message->setAccessibleName(m_said);
    m_lastTold = message;
    // Reported shown again without being hidden: Qt passes this on as a
    // "showing" change, which Orca presents for a notification.
    QAccessibleEvent shown(message, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit told(m_said);
}

void Announcer::windowShown()
{
    m_windowShown = true;
    if (!m_said.isEmpty())
        say(m_said);
}

void installBoardAccessibility()
{
    static const bool installed = (QAccessible::installFactory(boardAccessible), true);
    (void)installed;
}

PlaceLabel::PlaceLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // QLabel tells accessibility of each new text unless the widget has an
    // accessible name of its own. A place reads as its text all the same
    // (PlaceAccessible), so this name is never read: it only leaves the
    // telling to setText below.
    setAccessibleName(QStringLiteral("place"));
}

void PlaceLabel::setText(const QString& text)
{
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    if (!isHidden()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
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

void updateAccessibleDescription(QWidget* widget, const QString& text)
{
    if (widget->accessibleDescription() != text)
        widget->setAccessibleDescription(text);
}

void updateAccessibleName(QWidget* widget, const QString& text)
{
    if (widget->accessibleName() != text)
        widget->setAccessibleName(text);
}

}  // namespace quillow
