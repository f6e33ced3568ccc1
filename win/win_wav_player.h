#pragma once

#include "sound/wav_player.h"
#include "win/win_api.h"

namespace quillow::win {

// Plays the effects with sndPlaySoundW. The asynchronous call says yes to a
// missing or damaged file too, so a file is handed over only after it has
// passed the WAV check (isPlayableWav); one that fails it is refused at once.
// No failure comes later. The system's sound library (winmm.dll) is loaded
// with the first sound, not at start: the window shows without it, and
// without it no sound plays.
class WinWavPlayer final : public WavPlayer {
public:
    WinWavPlayer() = default;
    ~WinWavPlayer() override;
    WinWavPlayer(const WinWavPlayer&) = delete;
    WinWavPlayer& operator=(const WinWavPlayer&) = delete;

    void stopCurrent() override;
    bool start(const std::filesystem::path& wav, PlayId play) override;

private:
    using PlaySoundFunction = BOOL(WINAPI*)(LPCWSTR, UINT);
    PlaySoundFunction playSound();

    HMODULE m_library = nullptr;
    PlaySoundFunction m_playSound = nullptr;
};

}  // namespace quillow::win
