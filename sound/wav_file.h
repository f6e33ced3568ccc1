#pragma once

#include <filesystem>

namespace quillow {

// True when `wav` is a WAV file that the sound player can play: a regular
// file (after following symbolic links) of at most 16 MiB holding "RIFF", a
// size, "WAVE" and then chunks, among them
//   - a "fmt " chunk of at least 16 bytes describing integer PCM (format
//     tag 1) with 1 or 2 channels, 8, 16, 24 or 32 bits per sample, a block
//     alignment of channels * bits / 8 and 1,000 to 384,000 frames a second;
//   - after it a "data" chunk of at least one whole frame, a whole number of
//     frames long, that lies entirely within the file.
// Chunks before the data must have even sizes, and at most 256 may come
// before it. Anything else, a missing file, a folder, a FIFO, a truncated,
// garbage or larger file, gives false, and so does running out of memory.
// Only chunk headers are read, never past the end of the file, and the call
// never blocks on a special file.
//
// The rules are those of Qt Multimedia's WAV reader and PulseAudio: a file
// they cannot take either fails to load, hangs in loading for ever (a
// truncated data chunk, a data chunk before the format, a part frame), or
// brings the program down (a frame rate of 1).
bool isPlayableWav(const std::filesystem::path& wav);

}  // namespace quillow
