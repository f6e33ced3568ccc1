#pragma once

#include <QPointer>
#include <QWidget>

#include "core/notices.h"

namespace quillow {

// The program's message boxes on QMessageBox, its beep, and the immediate
// end of the program.
//   style 0    OK, no icon
//   style 16   OK, stop icon
//   style 276  Yes and No, stop icon, No the default
//   style 292  Yes and No, question icon, No the default
// Escape and the close box answer No (OK for the OK-only boxes). A box
// without a title is captioned with the application title.
class QtNotices final : public Notices {
public:
    // Boxes are centred over `parent` when it is set and visible.
    void centreBoxesOver(QWidget* window) { m_parent = window; }

    int msgBox(const std::string& text, int style, const std::optional<std::string>& title) override;
    void beep() override;
    // Leaves the process at once with exit status 1.
    [[noreturn]] void endProgram() override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace quillow
