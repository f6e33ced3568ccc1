#include "wav_file.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillow {

namespace {

constexpr int kMaxChunksBeforeData = 256;
constexpr std::uint32_t kMinFrameRate = 1000;
constexpr std::uint32_t kMaxFrameRate = 384000;

// A read-only descriptor of a regular file, closed when the object goes.
class RegularFile {
public:
    // Opens `path` unless it is anything but a regular file. O_NONBLOCK keeps
    // the open from waiting on a FIFO that replaced the file after the stat.
    explicit RegularFile(const std::filesystem::path& path)
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return;
        m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0)
            return;
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        m_size = static_cast<std::uint64_t>(st.st_size);
    }
    ~RegularFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    std::uint64_t size() const { return m_size; }

    // Fills `buffer` from `offset`; false when the file ends first or a read
    // fails. Callers ask only for bytes within size().
    bool readAt(std::uint64_t offset, unsigned char* buffer, std::size_t length) const
    {
        std::size_t done = 0;
        while (done < length) {
            const ssize_t n = ::pread(m_fd, buffer + done, length - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

std::uint16_t le16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool hasId(const unsigned char* p, const char (&id)[5])
{
    return std::memcmp(p, id, 4) == 0;
}

// The bytes of one frame described by a "fmt " chunk's first 16 bytes, or 0
// when the format is not one the player takes.
std::uint32_t frameBytes(const unsigned char* format)
{
    const std::uint16_t tag = le16(format);
    const std::uint16_t channels = le16(format + 2);
    const std::uint32_t rate = le32(format + 4);
    const std::uint16_t blockAlign = le16(format + 12);
    const std::uint16_t bits = le16(format + 14);
    if (tag != 1 || channels < 1 || channels > 2)
        return 0;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return 0;
    if (rate < kMinFrameRate || rate > kMaxFrameRate)
        return 0;
    if (blockAlign != channels * bits / 8)
        return 0;
    return blockAlign;
}

}  // namespace

bool IsPlayableWav(const std::filesystem::path& wav)
{
    const RegularFile file(wav);
    if (!file.isOpen())
        return false;
    const std::uint64_t size = file.size();

    std::array<unsigned char, 12> riff {};
    if (size < riff.size() || !file.readAt(0, riff.data(), riff.size()))
        return false;
    if (!hasId(riff.data(), "RIFF") || !hasId(riff.data() + 8, "WAVE"))
        return false;

    // The size in the RIFF header is not checked: writers often get it
    // wrong, and the chunks themselves say where everything lies.
    std::uint64_t offset = riff.size();
    std::uint32_t frame = 0;
    for (int chunk = 0; chunk <= kMaxChunksBeforeData && size - offset >= 8; ++chunk) {
        std::array<unsigned char, 8> header {};
        if (!file.readAt(offset, header.data(), header.size()))
            return false;
        const std::uint64_t body = offset + header.size();
        const std::uint32_t length = le32(header.data() + 4);
        if (length > size - body)
            return false;

        if (hasId(header.data(), "data"))
            return frame != 0 && length >= frame && length % frame == 0;

        // Qt's reader does not skip the pad byte after an odd-sized chunk
        // and then loses its way in the file.
        if (length % 2 != 0)
            return false;
        if (hasId(header.data(), "fmt ")) {
            std::array<unsigned char, 16> format {};
            if (length < format.size() || !file.readAt(body, format.data(), format.size()))
                return false;
            frame = frameBytes(format.data());
            if (frame == 0)
                return false;
        }
        offset = body + length;
    }
    return false;
}

}  // namespace quillow
