#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "core/random_source.h"
#include "core/sound_cue.h"
#include "sound/wav_player.h"

namespace quillow {

// The sounds of the game's moments (SoundCue), each played from a WAV file
// in the program folder through a WavPlayer. The one table in
// sound_effects.cpp names the files of each cue; a cue with several files
// (the win has two) plays one of them, drawn at random. Every effect first
// ends the sound still playing, so a new effect cuts the previous one short.
// The effects play only while they are switched on (setEnabled); switched
// off, an effect does nothing at all.
//
// While it lives, the object handles the player's late errors; the player
// must outlive it.
class SoundEffects {
public:
    SoundEffects(WavPlayer& player, RandomSource& random, std::filesystem::path programFolder);
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // Sets the function called, without a message, each time an effect's
    // file could not be started, and each time the player reports later that
    // a started file cannot be played or did not begin in time. It is handed
    // the PlayId the effect was played with, so the caller can tell a late
    // failure of an earlier effect from one of the latest. An empty function
    // ignores failures.
    void setFailureHandler(std::function<void(WavPlayer::PlayId)> handler);

    // Switches the effects on or off; they start off. Switching off does
    // not end a sound that plays.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Plays the file of `cue` as `play`, the number a failure of it is
    // reported with; SoundCue::None plays nothing and stops nothing. A cue
    // with several files first draws one fresh value r from the random
    // source and plays file number floor(r * count) of its list, counted
    // from 0: for the win, Ywin1.WAV when r < 0.5, otherwise Ywin2.WAV.
    // Switched off, it draws nothing.
    void play(SoundCue cue, WavPlayer::PlayId play);

    // While switched on, asks the player to prepare every file of the
    // table, so the first effect of a game starts without delay. Plays
    // nothing, reports nothing and returns at once. With the game's player
    // this starts the sound helper, which connects to the sound service: so
    // switched off, it does nothing, and the game calls it only once its
    // window has been painted, and again each time sound is switched on.
    // While sound stays off the game never contacts the sound service.
    void warmUp();

private:
    void start(std::string_view file, WavPlayer::PlayId play);
    void onFailure(WavPlayer::PlayId play);

    WavPlayer& m_player;
    RandomSource& m_random;
    std::filesystem::path m_programFolder;
    std::function<void(WavPlayer::PlayId)> m_failureHandler;
    bool m_enabled = false;
};

}  // namespace quillow
