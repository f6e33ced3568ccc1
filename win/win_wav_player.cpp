#include "win_wav_player.h"

#include "sound/wav_file.h"
#include "win/win_api.h"

#include <mmsystem.h>

namespace quillow::win {

void WinWavPlayer::stopCurrent()
{
    // The empty name ends the sound still playing and plays nothing.
    sndPlaySoundW(nullptr, SND_NODEFAULT);
}

bool WinWavPlayer::start(const std::filesystem::path& wav, PlayId)
{
    if (!isPlayableWav(wav))
        return false;
    return sndPlaySoundW(wav.c_str(), SND_ASYNC | SND_NODEFAULT | SND_FILENAME) != FALSE;
}

}  // namespace quillow::win
