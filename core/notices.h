#pragma once

#include <optional>
#include <string>

namespace quillow {

// Message-box styles the program uses, as Windows style values.
inline constexpr int MB_OK = 0;
inline constexpr int MB_ICONSTOP = 16;
inline constexpr int MB_YESNO = 4;
inline constexpr int MB_ICONQUESTION = 32;
inline constexpr int MB_DEFBUTTON2 = 256;

// Answers a message box can give.
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The application title: the caption of every box that names no title.
inline constexpr const char* kAppTitle = "Quillow";

// How the program speaks to the player: modal message boxes, the beep, and
// the immediate end of the program after a fatal message. The window side
// supplies the real one; tests supply a recorder.
class Notices {
public:
    virtual ~Notices() = default;

    // Shows a modal box with `text`, the buttons and icon of `style`, and
    // `title` as caption (the application title when there is none).
    // Returns the button pressed: IDYES only when Yes was pressed.
    virtual int msgBox(const std::string& text, int style, const std::optional<std::string>& title = std::nullopt) = 0;

    // Sounds the system's default beep and returns at once.
    virtual void beep() = 0;

    // Ends the program at once with exit status 1: no unload handler runs
    // and nothing is written. The real service never returns; a test
    // double may return by throwing, so callers must not rely on locals
    // after the call and must release what they hold through RAII.
    virtual void endProgram() = 0;
};

// Tells the player that a word file cannot be used: the beep, then the box
// "File is missing or corrupted!" with OK and the stop icon (style 16),
// titled `fileName` as given (with or without its leading backslash).
void reportBadFile(Notices& notices, const std::string& fileName);

}  // namespace quillow
