#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quillow::testing {

inline std::string le16(std::uint16_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

inline std::string le32(std::uint32_t value)
{
    return le16(static_cast<std::uint16_t>(value & 0xFFFF)) + le16(static_cast<std::uint16_t>(value >> 16));
}

// The body of a "fmt " chunk, 16-bit mono PCM at 44,100 frames a second
// unless changed; the block alignment follows from channels and bits unless
// set.
class WavFormat {
public:
    WavFormat& tag(std::uint16_t value)
    {
        m_tag = value;
        return *this;
    }
    WavFormat& channels(std::uint16_t value)
    {
        m_channels = value;
        return *this;
    }
    WavFormat& rate(std::uint32_t value)
    {
        m_rate = value;
        return *this;
    }
    WavFormat& bits(std::uint16_t value)
    {
        m_bits = value;
        return *this;
    }
    WavFormat& blockAlign(std::uint16_t value)
    {
        m_blockAlign = value;
        return *this;
    }
    WavFormat& extra(std::string value)
    {
        m_extra = std::move(value);
        return *this;
    }

    std::string body() const
    {
        const auto align = m_blockAlign.value_or(static_cast<std::uint16_t>(m_channels * m_bits / 8));
        return le16(m_tag) + le16(m_channels) + le32(m_rate) + le32(m_rate * align) + le16(align) + le16(m_bits) +
               m_extra;
    }

private:
    std::uint16_t m_tag = 1;
    std::uint16_t m_channels = 1;
    std::uint32_t m_rate = 44100;
    std::uint16_t m_bits = 16;
    std::optional<std::uint16_t> m_blockAlign;
    std::string m_extra;
};

// A chunk: id, size, body and, when the body is odd-sized and `pad` holds,
// the pad byte.
inline std::string chunk(std::string_view id, std::string_view body, bool pad = true)
{
    std::string bytes = std::string(id) + le32(static_cast<std::uint32_t>(body.size())) + std::string(body);
    if (pad && body.size() % 2 != 0)
        bytes += '\0';
    return bytes;
}

// A chunk whose size field says `declared` whatever the body holds.
inline std::string chunkClaiming(std::string_view id, std::uint32_t declared, std::string_view body)
{
    return std::string(id) + le32(declared) + std::string(body);
}

// "RIFF", the size of the rest (or `declared`), "WAVE", then `chunks`.
inline std::string riff(std::string_view chunks, std::optional<std::uint32_t> declared = {})
{
    return "RIFF" + le32(declared.value_or(static_cast<std::uint32_t>(chunks.size() + 4))) + "WAVE" +
           std::string(chunks);
}

// 16-bit mono samples of a sine tone at 440 Hz.
inline std::string toneSamples(double seconds, std::uint32_t rate = 44100, double amplitude = 8000)
{
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::string samples;
    samples.reserve(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double value = amplitude * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate);
        samples += le16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value))));
    }
    return samples;
}

// A whole WAV file: 16-bit mono PCM holding a tone.
inline std::string toneWav(double seconds, std::uint32_t rate = 44100, double amplitude = 8000)
{
    return riff(chunk("fmt ", WavFormat().rate(rate).body()) + chunk("data", toneSamples(seconds, rate, amplitude)));
}

}  // namespace quillow::testing
