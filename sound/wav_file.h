#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quillow {

class RegularFile;

// Where the sound of a WAV file lies and how its samples are laid out.
struct WavLayout {
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;           // frames a second
    std::uint16_t bitsPerSample = 0;  // 8 (unsigned), 16, 24 or 32 (signed, little-endian)
    std::uint64_t dataOffset = 0;     // the first byte of the samples
    std::uint32_t dataLength = 0;     // a whole number of frames
};

// The layout of the open file `file` when it is a WAV file that the sound
// player can play (the rules below), nothing otherwise.
std::optional<WavLayout> readWavLayout(const RegularFile& file);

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
// The rules are those of the sound server (PulseAudio takes 1,000 to
// 384,000 frames a second) and of common WAV readers, which lose their way
// after an odd-sized chunk without its pad byte; they were first made for
// a reader that hung on a truncated data chunk or a part frame, and such a
// file is still refused before anything plays.
bool isPlayableWav(const std::filesystem::path& wav);

}  // namespace quillow
