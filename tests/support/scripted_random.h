#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/random_source.h"

namespace quillow::testing {

// Hands out the scripted values in turn, then 0 once they are used up (the
// first word of a file, the first win sound). With a log, each draw also
// appends "draw" to it, so a test sees where draws fall among other calls.
class ScriptedRandomSource final : public RandomSource {
public:
    ScriptedRandomSource() = default;
    explicit ScriptedRandomSource(std::vector<std::string>& log) : m_log(&log) {}

    std::deque<float> values;

    float next() override
    {
        if (m_log)
            m_log->push_back("draw");
        if (values.empty())
            return 0.0f;
        const float value = values.front();
        values.pop_front();
        return value;
    }

private:
    std::vector<std::string>* m_log = nullptr;
};

}  // namespace quillow::testing
