#pragma once

namespace quillow::testing {

// The flag that makes the test program run as the player driver.
inline constexpr const char* kPlayerDriverFlag = "--player-driver";

// Plays sounds in its own process, as the game would: a SoundHelperPlayer
// and SoundEffects on the program folder argv[2] with the clock random
// source, then the commands argv[3...], each printing one line (a relative
// folder, and a relative helper in QUILLOW_SOUND_HELPER, are taken from the
// working folder):
//   start <file>   start(file) directly   "start <1|0> <microseconds>"
//   stop           stopCurrent()          "stop <microseconds>"
//   lost|win|end   the effect             "lost <microseconds>" ...
//   warmup         SoundEffects::warmUp   "warmup <microseconds>"
//   killhelper     SIGKILL to the helper  "killhelper" (nothing when none runs)
//   zombie         whether an ended helper is left uncollected: "zombie" or "no zombie"
//   wait <ms>      runs the event loop    (nothing)
//   sync           prints "sync", then waits for a line on its input
// The microseconds are how long the call took to return. Every call of the
// failure handler prints "failure". Returns the exit status: 0, or 2 for an
// unknown command.
//
// Each run has a player of its own, and so a helper of its own.
int playerDriverMain(int argc, char** argv);

}  // namespace quillow::testing
