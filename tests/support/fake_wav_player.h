#pragma once

#include <set>
#include <string>
#include <vector>

#include "sound/wav_player.h"

namespace quillow::testing {

// Records what was played; starts of the files named in `failing` fail.
class FakeWavPlayer : public WavPlayer {
public:
    std::vector<std::string> started;  // file names, in order
    std::set<std::string> failing;
    int stops = 0;

    void StopCurrent() override { ++stops; }
    bool Start(const std::filesystem::path& wav) override
    {
        started.push_back(wav.filename().string());
        return !failing.count(wav.filename().string());
    }
};

}  // namespace quillow::testing
