/*
 * Opens a file for reading through the Win32 API, keeping its size and permission bits as they
 * were at opening. The constructor looks at the name first, opens it, then checks the handle; each
 * refusal goes to fail() with an errno number. readFully moves through the file by m_position,
 * while readSome takes an explicit offset and leaves m_position alone.
 */
#include "core/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "core/windows_error.h"

namespace quillow {

namespace {

HANDLE handleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

constexpr DWORD kNotOrdinary = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path, Accept accept)
{
    const DWORD refused = accept == Accept::Ordinary ? kNotOrdinary : 0;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        fail(errnoFromLastWindowsError());
        return;
    }
    // Tested before the refused attributes, so a hidden folder gives EISDIR, not ENODEV.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        fail(EISDIR);
        return;
    }
    if (attributes & refused) {
        fail(ENODEV);
        return;
    }
    // Others may go on reading, writing, renaming and deleting the file
    // while it is open here, as they could on POSIX.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fail(errnoFromLastWindowsError());
        return;
    }
    // Stored before the checks below, so that close() can release the handle when they refuse the
    // file.
    m_handle = reinterpret_cast<std::intptr_t>(file);
    // What was opened is checked again, as the name may have changed hands
    // since the look at its attributes; a device name opens a device.
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | refused)) != 0) {
        close();
        fail(ENODEV);
        return;
    }
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    m_size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    m_permissions = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

// Answers from the read-only attribute seen at opening: 0444 & 0222 is 0, 0666 & 0222 is not.
bool RegularFile::isWritable(const std::filesystem::path&) const
{
    return (m_permissions & 0222) != 0;
}

// A count below `length` means the file ended. After -1, m_position still stands past the bytes
// read before the failure.
std::ptrdiff_t RegularFile::readFully(char* buffer, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const std::ptrdiff_t n = readSome(m_position, buffer + done, length - done);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
        m_position += static_cast<std::uint64_t>(n);
    }
    return static_cast<std::ptrdiff_t>(done);
}

std::ptrdiff_t RegularFile::readSome(std::uint64_t offset, char* buffer, std::size_t length) const
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    // ReadFile counts in a DWORD, so one call is capped at INT_MAX; readFully's loop fetches the
    // rest.
    const auto want = static_cast<DWORD>(std::min<std::size_t>(length, INT_MAX));
    DWORD got = 0;
    if (!::ReadFile(handleOf(m_handle), buffer, want, &got, &at)) {
        // With an OVERLAPPED offset, a read starting at or past the end fails with this code,
        // which here is a plain end of file.
        if (::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        errnoFromLastWindowsError();
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

std::uint64_t RegularFile::nextData(std::uint64_t offset) const
{
    return offset;
}

void RegularFile::close()
{
    // Resetting the handle afterwards makes a second call do nothing.
    if (m_handle != kNoHandle)
        ::CloseHandle(handleOf(m_handle));
    m_handle = kNoHandle;
}

}  // namespace quillow
