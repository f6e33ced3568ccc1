#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "sound/wav_player.h"

namespace quillow::testing {

// A WAV player that plays nothing and records what it was asked: the file
// names started, in order, the number of stops, and, when given a log, each
// call as "stop", "start <path>" or "preload <path>". Starts of the file
// names in `failing` fail.
class FakeWavPlayer final : public WavPlayer {
public:
    FakeWavPlayer() = default;
    explicit FakeWavPlayer(std::vector<std::string>& log) : m_log(&log) {}

    std::vector<std::string> started;
    std::set<std::string> failing;
    int stops = 0;
    PlayId lastPlay = 0;  // the PlayId of the latest start

    void stopCurrent() override
    {
        ++stops;
        record("stop");
    }

    bool start(const std::filesystem::path& wav, PlayId play) override
    {
        started.push_back(wav.filename().string());
        lastPlay = play;
        record("start " + wav.string());
        return !failing.contains(wav.filename().string());
    }

    void preload(const std::filesystem::path& wav) override { record("preload " + wav.string()); }

    // What a real player does when a started file fails to play later: the
    // latest start, or the one played as `play`.
    void failLate() { reportLateError(lastPlay); }
    void failLate(PlayId play) { reportLateError(play); }

private:
    void record(std::string call)
    {
        if (m_log)
            m_log->push_back(std::move(call));
    }

    std::vector<std::string>* m_log = nullptr;
};

}  // namespace quillow::testing
