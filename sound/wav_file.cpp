#include "wav_file.h"

#include "core/regular_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>

namespace quillow {

namespace {

constexpr int kMaxChunksBeforeData = 256;
constexpr std::uint32_t kMinFrameRate = 1000;
constexpr std::uint32_t kMaxFrameRate = 384000;
// The sound helper reads a sound file whole into memory before it plays
// it, so the size of the file is the memory it takes. The game's effects are a few
// seconds long (the longest ships at 120 KB); 16 MiB still holds over a
// minute and a half of 16-bit stereo at 44,100 frames a second, and keeps a
// stray large file from costing the program its memory.
constexpr std::uint64_t kMaxFileSize = std::uint64_t{16} * 1024 * 1024;

std::uint16_t le16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool hasId(const unsigned char* p, const char (&id)[5])
{
    return std::memcmp(p, id, 4) == 0;
}

std::uint32_t frameBytes(const WavLayout& layout)
{
    return layout.channels * layout.bitsPerSample / 8u;
}

// The sample layout described by a "fmt " chunk's first 16 bytes, or
// nothing when the format is not one the player takes.
std::optional<WavLayout> parseFormat(const unsigned char* format)
{
    WavLayout layout;
    const std::uint16_t tag = le16(format);
    layout.channels = le16(format + 2);
    layout.rate = le32(format + 4);
    const std::uint16_t blockAlign = le16(format + 12);
    layout.bitsPerSample = le16(format + 14);
    if (tag != 1 || layout.channels < 1 || layout.channels > 2)
        return std::nullopt;
    const std::uint16_t bits = layout.bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    if (layout.rate < kMinFrameRate || layout.rate > kMaxFrameRate)
        return std::nullopt;
    if (blockAlign != frameBytes(layout))
        return std::nullopt;
    return layout;
}

}  // namespace

std::optional<WavLayout> readWavLayout(const RegularFile& file)
try {
    if (!file.isOpen())
        return std::nullopt;
    const std::uint64_t size = file.size();
    if (size > kMaxFileSize)
        return std::nullopt;

    std::array<unsigned char, 12> riff{};
    if (size < riff.size() || !file.readAt(0, riff.data(), riff.size()))
        return std::nullopt;
    if (!hasId(riff.data(), "RIFF") || !hasId(riff.data() + 8, "WAVE"))
        return std::nullopt;

    // The size in the RIFF header is not checked: writers often get it
    // wrong, and the chunks themselves say where everything lies.
    std::uint64_t offset = riff.size();
    std::optional<WavLayout> layout;
    for (int chunk = 0; chunk <= kMaxChunksBeforeData && size - offset >= 8; ++chunk) {
        std::array<unsigned char, 8> header{};
        if (!file.readAt(offset, header.data(), header.size()))
            return std::nullopt;
        const std::uint64_t body = offset + header.size();
        const std::uint32_t length = le32(header.data() + 4);
        if (length > size - body)
            return std::nullopt;

        if (hasId(header.data(), "data")) {
            const std::uint32_t frame = layout ? frameBytes(*layout) : 0;
            if (frame == 0 || length < frame || length % frame != 0)
                return std::nullopt;
            layout->dataOffset = body;
            layout->dataLength = length;
            return layout;
        }

        // A common reader does not skip the pad byte after an odd-sized
        // chunk and then loses its way in the file.
        if (length % 2 != 0)
            return std::nullopt;
        if (hasId(header.data(), "fmt ")) {
            std::array<unsigned char, 16> format{};
            if (length < format.size() || !file.readAt(body, format.data(), format.size()))
                return std::nullopt;
            layout = parseFormat(format.data());
            if (!layout)
                return std::nullopt;
        }
        offset = body + length;
    }
    return std::nullopt;
} catch (const std::bad_alloc&) {
    return std::nullopt;
}

bool isPlayableWav(const std::filesystem::path& wav)
try {
    const RegularFile file(wav);
    return readWavLayout(file).has_value();
} catch (const std::bad_alloc&) {
    // Copying a long path can fail for want of memory; the file then counts
    // as unreadable rather than ending the program.
    return false;
}

}  // namespace quillow
