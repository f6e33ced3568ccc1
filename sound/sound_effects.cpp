#include "sound_effects.h"

#include <array>
#include <utility>

namespace quillow {

namespace {

constexpr std::string_view kLostSound = "Nwin2.WAV";
constexpr std::string_view kEndSound = "End.WAV";
constexpr std::string_view kWinSound1 = "Ywin1.WAV";
constexpr std::string_view kWinSound2 = "Ywin2.WAV";

}  // namespace

SoundEffects::SoundEffects(WavPlayer& player, RandomSource& random, std::filesystem::path programFolder)
    : m_player(player), m_random(random), m_programFolder(std::move(programFolder))
{
    m_player.setLateErrorHandler([this](WavPlayer::PlayId play) { onFailure(play); });
}

SoundEffects::~SoundEffects()
{
    m_player.setLateErrorHandler({});
}

void SoundEffects::setFailureHandler(std::function<void(WavPlayer::PlayId)> handler)
{
    m_failureHandler = std::move(handler);
}

void SoundEffects::PlayLostSound(WavPlayer::PlayId play)
{
    Play(kLostSound, play);
}

void SoundEffects::PlayEndSound(WavPlayer::PlayId play)
{
    Play(kEndSound, play);
}

void SoundEffects::PlayWinSound(WavPlayer::PlayId play)
{
    if (!m_enabled)
        return;
    const float r = m_random.next();
    // n = int(2r + 1) is 1 exactly when r < 0.5. Computing 2r + 1 in single
    // precision would round the largest float below 0.5 up to n = 2.
    Play(r < 0.5f ? kWinSound1 : kWinSound2, play);
}

void SoundEffects::warmUp()
{
    if (!m_enabled)
        return;
    for (const auto file : std::array{kLostSound, kWinSound1, kWinSound2, kEndSound})
        m_player.preload(m_programFolder / file);
}

void SoundEffects::Play(std::string_view file, WavPlayer::PlayId play)
{
    if (!m_enabled)
        return;
    m_player.stopCurrent();
    if (!m_player.start(m_programFolder / file, play))
        onFailure(play);
}

void SoundEffects::onFailure(WavPlayer::PlayId play)
{
    if (m_failureHandler)
        m_failureHandler(play);
}

}  // namespace quillow
