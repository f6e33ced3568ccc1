/*
 * Holds the parts of RegularFile that make no system call themselves: they loop over readSome and
 * readFully and turn the stored error number into words.
 */
#include "core/regular_file.h"

#include <cerrno>
#include <cstring>

namespace quillow {

RegularFile::~RegularFile()
{
    close();
}

void RegularFile::fail(int errorNumber)
{
    m_errorNumber = errorNumber;
}

std::string RegularFile::error() const
{
    // Opening never gives EISDIR or ENODEV for an ordinary file, so these two
    // numbers only come from the checks of the constructor.
    switch (m_errorNumber) {
    case 0: return {};
    case EISDIR: return "is a folder";
    case ENODEV: return "is not a regular file";
    default: return std::strerror(m_errorNumber);
    }
}

bool RegularFile::readAt(std::uint64_t offset, void* buffer, std::size_t length) const
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        const std::ptrdiff_t n = readSome(offset + done, bytes + done, length - done);
        // A 0 means the file ended before the buffer was full, so it fails just like a read error.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool RegularFile::readRest(std::string& content)
{
    char buffer[65536];
    for (;;) {
        const std::ptrdiff_t got = readFully(buffer, sizeof buffer);
        if (got < 0)
            return false;
        content.append(buffer, static_cast<std::size_t>(got));
        // readFully stops short only at the end of the file; a file of exactly 65536 bytes takes a
        // second round that appends nothing.
        if (static_cast<std::size_t>(got) < sizeof buffer)
            return true;
    }
}

}  // namespace quillow
