/*
 * Checks the message boxes QtNotices::msgBox opens: title, text, icon, buttons and default button
 * for each style number, and the value returned for each way of answering. The call returns only
 * once its box is answered, so the tests go through showAndAnswer, which arranges the recording
 * and the answer beforehand. They then compare the Seen record, the returned value, or both.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ui/qt_notices.h"

using namespace quillow;

namespace {

// What the open box looked like, and how it was answered.
struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

// Shows a box through the service and, once it is up, records it and then
// runs `answer` on it.
int showAndAnswer(int style, const std::optional<std::string>& title, Seen& seen,
                  const std::function<void(QMessageBox*)>& answer)
{
    // Queued before msgBox is called, since nothing after that call runs until the box is
    // answered. The zero timer fires in the event loop of the open box, when that box is the
    // active modal widget.
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text().remove('&');
        // The order of buttons in a box varies with the platform's layout, so the texts are
        // compared sorted: "No" before "Yes".
        seen.buttons.sort();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text().remove('&');
        answer(box);
    });
    QtNotices notices;
    return notices.msgBox("Text", style, title);
}

TEST(QtNotices, EachStyleHasItsButtonsIconAndDefault)
{
    struct Case {
        int style;
        QMessageBox::Icon icon;
        QStringList buttons;
        QString defaultButton;
    };
    const Case cases[] = {
        {0, QMessageBox::NoIcon, {"OK"}, "OK"},
        {16, QMessageBox::Critical, {"OK"}, "OK"},
        {276, QMessageBox::Critical, {"No", "Yes"}, "No"},
        {292, QMessageBox::Question, {"No", "Yes"}, "No"},
    };
    for (const auto& c : cases) {
        // A new record for each style, because button texts are appended and a reused one would
        // still hold those of earlier boxes.
        Seen seen;
        // Enter presses the default button.
        const int answer =
            showAndAnswer(c.style, "Quillow!", seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        EXPECT_EQ(seen.icon, c.icon) << c.style;
        EXPECT_EQ(seen.buttons, c.buttons) << c.style;
        EXPECT_EQ(seen.defaultButton, c.defaultButton) << c.style;
        EXPECT_EQ(seen.title, "Quillow!");
        EXPECT_EQ(seen.text, "Text");
        EXPECT_EQ(answer, c.buttons.size() == 2 ? IDNO : IDOK) << c.style;
    }
}

TEST(QtNotices, OnlyYesAnswersYesAndEscapeAnswersNo)
{
    Seen seen;
    EXPECT_EQ(showAndAnswer(292, "Quillow!", seen, [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }),
              IDYES);
    EXPECT_EQ(showAndAnswer(276, "Quillow!", seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }),
              IDNO);
    // Closing the window without choosing a button must count as No, just as Escape does.
    EXPECT_EQ(showAndAnswer(292, "Quillow!", seen, [](QMessageBox* box) { box->close(); }), IDNO);
}

TEST(QtNotices, ABoxWithoutATitleIsCaptionedWithTheApplicationTitle)
{
    Seen seen;
    // Escape works here because Qt takes the only button of a box as its escape button.
    showAndAnswer(0, std::nullopt, seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(seen.title, "Quillow");
    showAndAnswer(16, "\\food.dat", seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(seen.title, "\\food.dat");
}

}  // namespace
