#pragma once

#include "core/notices.h"
#include "win/win_api.h"

namespace quillow::win {

// The notices through the system: MessageBoxW with the style values as
// given (0, 16, 276, 292), titled "Quillow" when no title is given;
// MessageBeep; and the end of the program with exit status 1.
class WinNotices final : public Notices {
public:
    // The window the boxes belong to once it shows; before that they are
    // modal to the program without an owner.
    void setOwner(HWND owner) { m_owner = owner; }

    int msgBox(const std::string& text, int style, const std::optional<std::string>& title) override;
    void beep() override;
    [[noreturn]] void endProgram() override;

private:
    HWND m_owner = nullptr;
};

}  // namespace quillow::win
