#pragma once

#include "sound/wav_player.h"

namespace quillow::win {

// Plays the effects with sndPlaySoundW. The asynchronous call says yes to a
// missing or damaged file too, so a file is handed over only after it has
// passed the WAV check (isPlayableWav); one that fails it is refused at once.
// No failure comes later.
class WinWavPlayer final : public WavPlayer {
public:
    void stopCurrent() override;
    bool start(const std::filesystem::path& wav, PlayId play) override;
};

}  // namespace quillow::win
