#include "qt_wav_player.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "sound/wav_file.h"

namespace quillow {

struct QtWavPlayer::Effect {
    QSoundEffect sound;
    // Set by the first Start: only a load that someone waits to hear is
    // worth reporting when it fails.
    bool started = false;
};

QtWavPlayer::QtWavPlayer() = default;

QtWavPlayer::~QtWavPlayer() = default;

bool QtWavPlayer::hasAudioOutput()
{
    // Qt asks the sound service for its devices once, on the first call, and
    // keeps the list; that first call waits for the service to answer (ms
    // when it runs or is absent, libpulse's 30 s timeout when it hangs). A
    // service that goes away later leaves the list as it was: Start finds
    // that out when the output stream fails.
    return !QMediaDevices::defaultAudioOutput().isNull();
}

QtWavPlayer::Effect& QtWavPlayer::effectFor(const std::filesystem::path& wav)
{
    auto& slot = m_effects[wav];
    if (slot)
        return *slot;
    slot = std::make_unique<Effect>();
    Effect* effect = slot.get();
    QObject::connect(&effect->sound, &QSoundEffect::statusChanged, &effect->sound, [this, effect] {
        // An error inside Start is Start's own result, not a late one.
        if (effect->sound.status() == QSoundEffect::Error && effect->started && !m_starting)
            reportLateError();
    });
    // The sound is loaded on Qt's loader thread; setSource returns at once.
    effect->sound.setSource(QUrl::fromLocalFile(QFile::decodeName(wav.c_str())));
    return *effect;
}

void QtWavPlayer::StopCurrent()
{
    for (auto& [path, effect] : m_effects)
        effect->sound.stop();
}

bool QtWavPlayer::Start(const std::filesystem::path& wav)
{
    // Without an output Qt would load the sound and call it playing.
    if (!hasAudioOutput())
        return false;
    // Qt reports a broken file only after loading it, and a truncated one
    // never: it waits for the missing bytes. So the file is checked here.
    if (!IsPlayableWav(wav))
        return false;

    Effect& effect = effectFor(wav);
    effect.started = true;
    m_starting = true;
    effect.sound.play();
    m_starting = false;

    switch (effect.sound.status()) {
    case QSoundEffect::Error: return false;
    case QSoundEffect::Ready:
        // A loaded sound starts its output stream inside play(); when the
        // sound service has gone away the stream fails there and then.
        return effect.sound.isPlaying();
    default: return true;
    }
}

void QtWavPlayer::Preload(const std::filesystem::path& wav)
{
    if (m_effects.contains(wav) || !hasAudioOutput() || !IsPlayableWav(wav))
        return;
    effectFor(wav);
}

}  // namespace quillow
