#pragma once

#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>

namespace quillow::testing {

// Asks `window` to repaint and waits until it has: its paint event has run
// and the backing store has been handed to the window system, on the same
// connection that any later screen grab uses. False when no paint came
// within `timeoutMs`.
inline bool repaintAndWait(QWidget* window, int timeoutMs = 5000)
{
    class PaintWatcher : public QObject {
    public:
        bool painted = false;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    };

    PaintWatcher watcher;
    window->installEventFilter(&watcher);
    window->update();
    const bool painted = QTest::qWaitFor([&watcher] { return watcher.painted; }, timeoutMs);
    window->removeEventFilter(&watcher);
    return painted;
}

}  // namespace quillow::testing
