// Painting a window changes nothing of it: no control is created, shown or
// hidden by a paint. A window that did would grow by a child at every paint
// (How To Play once made its closing hint anew on each one).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <utility>
#include <vector>

#include "main_window_harness.h"
#include "ui/frm_about.h"
#include "ui/frm_rules.h"

namespace quillow {
namespace {

// Every object below `window`, each with whether it is hidden.
std::vector<std::pair<QObject*, bool>> descendants(const QWidget& window)
{
    std::vector<std::pair<QObject*, bool>> all;
    for (QObject* object : window.findChildren<QObject*>()) {
        const auto* widget = qobject_cast<QWidget*>(object);
        all.emplace_back(object, widget && widget->isHidden());
    }
    return all;
}

TEST(Painting, createsShowsAndHidesNoControlInAnyWindow)
{
    testing::MainWindowHarness h;
    h.settings("[Category]\nFile= 1\n[Settings]\nPlaySound= 0\n");
    h.words("animals", {{1, "LLAMA"}});
    ASSERT_TRUE(h.start());
    frmRules rules;
    frmAbout about;
    const std::pair<const char*, QWidget*> windows[] = {
        {"How To Play", &rules}, {"About", &about}, {"main window", h.window.get()}};
    for (const auto& [name, window] : windows) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << name;
        // What the first paint starts from the event loop has run.
        QCoreApplication::processEvents();
        const auto before = descendants(*window);
        for (int i = 0; i < 20; ++i)
            window->repaint();
        const auto after = descendants(*window);
        EXPECT_EQ(after, before) << name << ": " << before.size() << " objects before, " << after.size() << " after";
        window->hide();
    }
}

}  // namespace
}  // namespace quillow
