/*
 * Turns message requests into application-modal Qt boxes: the style bits choose icon and buttons,
 * and the call blocks until the player answers, then returns the matching ID code.
 */
#include "qt_notices.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace quillow {

int QtNotices::msgBox(const std::string& text, int style, const std::optional<std::string>& title)
{
    // The QPointer turns null once the window is destroyed, and the box then opens without a
    // parent.
    QWidget* parent = m_parent && m_parent->isVisible() ? m_parent.data() : nullptr;
    QMessageBox box(parent);
    box.setObjectName("MsgBox");
    box.setWindowTitle(QString::fromStdString(title.value_or(kAppTitle)));
    box.setText(QString::fromStdString(text));
    box.setWindowModality(Qt::ApplicationModal);

    if (style & MB_ICONQUESTION)
        box.setIcon(QMessageBox::Question);
    else if (style & MB_ICONSTOP)
        box.setIcon(QMessageBox::Critical);

    if (style & MB_YESNO) {
        QPushButton* yes = box.addButton(QMessageBox::Yes);
        QPushButton* no = box.addButton(QMessageBox::No);
        box.setDefaultButton((style & MB_DEFBUTTON2) ? no : yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? IDYES : IDNO;
    }
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return IDOK;
}

void QtNotices::beep()
{
    QApplication::beep();
}

void QtNotices::endProgram()
{
    // _Exit runs no destructors or atexit handlers and need not flush stdio, so buffered output is
    // written out first.
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace quillow
