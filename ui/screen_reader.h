#pragma once

#include <array>
#include <cstddef>

#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace quillow {

// A place of the word rows. While hidden it gives accessibility no name or
// description, so that no screen reader or inspector can read a letter the
// player has not been shown; showing or hiding it tells accessibility that
// its name changed.
class PlaceLabel : public QLabel {
public:
    PlaceLabel(const QString& text, QWidget* parent);
    void setVisible(bool visible) override;
    // Sets the text (QLabel::setText, hidden on purpose). Only a place that
    // shows tells accessibility of it: a hidden one reads as nothing either
    // way. A new word sets the text of every place, hidden, and a screen
    // reader takes each event before the game's message that follows.
    void setText(const QString& text);
};

// The area of the figure under the gallows; it reads to accessibility as a
// picture named by the wrong guesses so far, "Figure: 2 of 6 wrong
// guesses" (a screen reader's review reads a picture by its name alone).
class FigureArea : public QWidget {
public:
    using QWidget::QWidget;
};

// A row of places that accessibility reads as one object, by its name
// alone, without the places inside it. The places are hidden and shown as
// the game goes, and Qt 6.4 reports that only as "showing", never as
// "visible": a screen reader (Orca 43 through libatspi's cache, which sets
// only the state an event names) that once met a place hidden kept it "not
// visible" when it showed again, and its review of the window then left the
// letters out. The row itself is never hidden, so its state stays right,
// and its name says what the player sees.
class ReadAsOne : public QWidget {
public:
    using QWidget::QWidget;
};

// One message as accessibility sees it: an object of role Notification named
// by its text (see Announcer).
class AnnouncedMessage : public QWidget {
public:
    using QWidget::QWidget;
};

// Tells a screen reader short messages whatever has the keyboard focus. It
// takes no room, paints nothing and takes no focus. Orca 43.1 speaks a
// notification when it is reported shown, at once and for any object
// ("notification" and then its name), and does so again for the same text.
// It speaks no name or description change from a Qt 6.4 program, not even
// for the focused object: Qt sends the object instead of the new text with
// the change, and Orca's handler fails on it; and Qt passes no alert event
// on at all. Orca reads the name only when it comes to the event, which on
// a busy machine may be after the next message: each message is therefore
// told through an object of its own, taken in turn from kMessageObjects, so
// that two quick messages are both heard, each as it was said. The
// announcer itself reads as the last message said, with no event of its
// own to hold the message back.
// Before the window has been painted a message is kept and told once the
// window is up, as no screen reader hears a window not yet shown. While the
// window is not active (at startup, or as a box above it closes) a message
// waits until it is, for at most kActivationWait: a screen reader presents
// a window that becomes active and would cut off a message told just before.
class Announcer : public QWidget {
    Q_OBJECT

public:
    static constexpr int kActivationWait = 1500;  // milliseconds
    static constexpr std::size_t kMessageObjects = 8;

    explicit Announcer(QWidget* parent);
    void say(const QString& text);
    // The window is up: a message kept back is told now.
    void windowShown();
    // The last message said, told or kept back.
    [[nodiscard]] const QString& lastSaid() const { return m_said; }
    // The object the last message was told through, or null before the first.
    [[nodiscard]] QWidget* lastTold() const { return m_lastTold; }

signals:
    // A message was told to accessibility.
    void told(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tell();

    bool m_windowShown = false;
    bool m_waiting = false;
    QString m_said;
    QTimer* m_activationWait = nullptr;
    std::array<AnnouncedMessage*, kMessageObjects> m_messages{};
    std::size_t m_next = 0;
    QWidget* m_lastTold = nullptr;
};

// Makes places, the rows, the figure area and the announcer read as
// described above; once per run, before the first window is built.
void installBoardAccessibility();

// Sets a widget's accessible name or description when it differs; Qt tells
// accessibility of the change itself, so an unchanged text sends nothing.
void updateAccessibleName(QWidget* widget, const QString& text);
void updateAccessibleDescription(QWidget* widget, const QString& text);

}  // namespace quillow
