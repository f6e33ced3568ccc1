#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "sound/wav_player.h"

namespace quillow::testing {

// Records every call into `log` ("stop", "start <path>", "preload <path>")
// and fails the starts of the file names in `failing`.
class RecordingWavPlayer final : public WavPlayer {
public:
    explicit RecordingWavPlayer(std::vector<std::string>& log) : m_log(log) {}

    std::set<std::string> failing;

    void StopCurrent() override { m_log.push_back("stop"); }

    bool Start(const std::filesystem::path& wav) override
    {
        m_log.push_back("start " + wav.string());
        return !failing.contains(wav.filename().string());
    }

    void Preload(const std::filesystem::path& wav) override { m_log.push_back("preload " + wav.string()); }

    // What the real player does when a started file fails to load.
    void failLate() { reportLateError(); }

private:
    std::vector<std::string>& m_log;
};

}  // namespace quillow::testing
