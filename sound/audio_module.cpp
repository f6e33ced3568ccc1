// The module the game loads for sound once its window is up: the Qt
// Multimedia player and everything it links stay out of the program's start.
#include <QtGlobal>

#include "sound/qt_wav_player.h"

extern "C" Q_DECL_EXPORT quillow::WavPlayer* quillow_create_wav_player()
{
    return new quillow::QtWavPlayer;
}
