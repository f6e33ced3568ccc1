#include "win_wav_player.h"

#include "sound/wav_file.h"

#include <mmsystem.h>

namespace quillow::win {

WinWavPlayer::~WinWavPlayer()
{
    if (m_library) {
        // A sound still playing would play from a library no longer there.
        m_playSound(nullptr, SND_NODEFAULT);
        FreeLibrary(m_library);
    }
}

WinWavPlayer::PlaySoundFunction WinWavPlayer::playSound()
{
    if (!m_library) {
        m_library = LoadLibraryW(L"winmm.dll");
        if (!m_library)
            return nullptr;
        m_playSound =
            reinterpret_cast<PlaySoundFunction>(reinterpret_cast<void*>(GetProcAddress(m_library, "sndPlaySoundW")));
        if (!m_playSound) {
            FreeLibrary(m_library);
            m_library = nullptr;
        }
    }
    return m_playSound;
}

void WinWavPlayer::stopCurrent()
{
    // Nothing plays before the library is loaded. The empty name ends the
    // sound still playing and plays nothing.
    if (m_library)
        m_playSound(nullptr, SND_NODEFAULT);
}

bool WinWavPlayer::start(const std::filesystem::path& wav, PlayId)
{
    if (!isPlayableWav(wav))
        return false;
    const PlaySoundFunction play = playSound();
    return play && play(wav.c_str(), SND_ASYNC | SND_NODEFAULT | SND_FILENAME) != FALSE;
}

}  // namespace quillow::win
