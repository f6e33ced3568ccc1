#pragma once

namespace quillow {

// The sound a moment of the game calls for. Whether it is heard is the
// sound effects' business: they play only while sound is on.
enum class SoundCue {
    None,
    Lost,  // a wrong letter that does not end the game
    Win,   // a won game
    End,   // a lost game
};

}  // namespace quillow
