#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/notices.h"

namespace quillow::testing {

// Thrown by RecordingNotices::endProgram so a test sees the end of the
// program without ending the test runner.
struct ProgramEnded {};

// Records every box, beep and end, in order, and answers boxes from a
// script (IDNO once the script is used up).
class RecordingNotices : public Notices {
public:
    struct Box {
        std::string text;
        int style;
        std::optional<std::string> title;
        bool operator==(const Box&) const = default;
    };

    // One entry per call: "box", "beep" or "end".
    std::vector<std::string> calls;
    std::vector<Box> boxes;
    std::deque<int> answers;
    int beeps = 0;
    bool ended = false;
    // Whether the end of the program throws ProgramEnded, or is only
    // recorded and returns, so that the command runs out.
    bool throwOnEnd = true;

    int msgBox(const std::string& text, int style, const std::optional<std::string>& title) override
    {
        calls.emplace_back("box");
        boxes.push_back({text, style, title});
        if (answers.empty())
            return style & MB_YESNO ? IDNO : IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void beep() override
    {
        calls.emplace_back("beep");
        ++beeps;
    }

    void endProgram() override
    {
        calls.emplace_back("end");
        ended = true;
        if (throwOnEnd)
            throw ProgramEnded{};
    }

    void clear()
    {
        calls.clear();
        boxes.clear();
        beeps = 0;
        ended = false;
    }
};

}  // namespace quillow::testing
