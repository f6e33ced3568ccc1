/*
 * Builds a file's new contents in a temporary file beside the target and gives it the target's
 * name only in commit, so a write that stops early leaves the old file as it was. m_length is both
 * the length so far and the offset of the next byte; write and copy append there. The first
 * failure is kept in m_failure, deletes the temporary file and makes later writes and copies
 * return false, so a caller may check commit alone. An m_handle of -1 means that no temporary file
 * is open.
 */
#include "core/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "core/regular_file.h"
#include "core/temporary_name.h"
#include "core/windows_error.h"

namespace quillow {

namespace {

constexpr std::size_t kCopyBlock = 65536;

HANDLE handleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// The path as text for a failure message. Windows allows names that are
// not valid UTF-16 (a lone surrogate), which the conversion refuses.
std::string textOf(const std::filesystem::path& path)
{
    try {
        return path.string();
    } catch (const std::bad_alloc&) {
        // Rethrown so that running out of memory is not mistaken for a name that cannot be
        // converted.
        throw;
    } catch (...) {
        return "(a name that cannot be shown)";
    }
}

// Writes all of `bytes` at `offset`, in as many calls as it takes. After false, the callers read
// the reason from errno.
bool writeAllAt(HANDLE file, std::string_view bytes, std::uint64_t offset)
{
    while (!bytes.empty()) {
        OVERLAPPED at{};
        // The 64-bit offset goes in as two halves: 5368709120 (0x140000000) gives OffsetHigh 1 and
        // Offset 0x40000000.
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        // WriteFile takes a 32-bit count, so a larger block is split; 5 GiB needs at least three
        // rounds.
        const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), INT_MAX));
        DWORD done = 0;
        if (!::WriteFile(file, bytes.data(), want, &done, &at)) {
            errnoFromLastWindowsError();
            return false;
        }
        // A success that wrote nothing would repeat this loop forever, so it counts as an I/O
        // error.
        if (done == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(done);
        offset += done;
    }
    return true;
}

// Whether the process `pid` still runs. One that cannot be opened at all
// is gone (or was never there); one that refuses to be opened runs.
bool isRunning(std::uint64_t pid)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process can still be opened after it has ended while someone holds a handle to it, so the
    // exit code decides.
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

// Removes the temporary files of killed writes of `target` from `folder`:
// ordinary files (no folder, no link) named for the target whose process is
// gone.
void removeStaleTemporaries(const std::filesystem::path& folder, const std::filesystem::path& target)
{
    std::filesystem::path pattern = folder / ".";
    // += joins without a separator, so the target notes.txt gives the pattern .notes.txt.tmp-*
    // inside the folder.
    pattern += target.filename();
    pattern += ".tmp-*";
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    const std::filesystem::path targetName = target.filename();
    do {
        // The pattern only narrows the listing; temporaryOwner decides from the full name, and 0
        // leaves the file alone.
        const std::uint64_t owner = temporaryOwner(entry.cFileName, targetName.native());
        if (owner == 0 || (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
            continue;
        // This process counts as running too, so a second writer for the same target does not lose
        // its file here.
        if (!isRunning(owner))
            ::DeleteFileW((folder / entry.cFileName).c_str());
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
}

// Creates a new file in `folder` under a fresh name made from `target`'s;
// returns its handle (INVALID_HANDLE_VALUE on failure, errno telling why)
// and path.
HANDLE createTemporary(const std::filesystem::path& folder, const std::filesystem::path& target,
                       std::filesystem::path& temporary)
{
    // Shared by all writers of the process and atomic, so writers on different threads get
    // different numbers.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
        temporary = folder / temporaryName(target, ::GetCurrentProcessId(), counter++,
                                           static_cast<std::uint64_t>(tick % 1000000));
        // CREATE_NEW fails on a name in use instead of emptying that file, and share mode 0 keeps
        // others from opening it until the handle is closed.
        const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        const DWORD error = ::GetLastError();
        // Only a name already taken is worth another try; other errors would most likely repeat.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            errno = errnoFromWindowsError(error);
            return INVALID_HANDLE_VALUE;
        }
    }
    errno = EEXIST;
    return INVALID_HANDLE_VALUE;
}

// A missing file reports INVALID_FILE_ATTRIBUTES, which has every bit set, so it is ruled out
// before the read-only bit is tested.
bool isReadOnly(const std::filesystem::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

// The permissions argument has no effect here. Failures, including a lack of memory, are recorded
// through fail.
AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, std::optional<unsigned>)
{
    try {
        m_target = std::move(target);
        // A bare file name has no parent path, so "." is used. The temporary file must lie in the
        // target's folder, as the final move does not copy across volumes.
        const std::filesystem::path folder = m_target.has_parent_path() ? m_target.parent_path() : ".";
        removeStaleTemporaries(folder, m_target);
        const HANDLE file = createTemporary(folder, m_target, m_temporary);
        if (file == INVALID_HANDLE_VALUE) {
            fail("cannot create a temporary file in ", textOf(folder), errno);
            return;
        }
        m_handle = reinterpret_cast<std::intptr_t>(file);
    } catch (const std::bad_alloc&) {
        fail("cannot create a temporary file for ", {}, ENOMEM);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

// Puts the writer into its failed state: a non-empty m_failure is what write, copy and commit
// test. The error number arrives by value, so the cleanup in discard cannot change it.
void AtomicFileWriter::fail(std::string_view what, const std::string& path, int errorNumber)
{
    m_failureNumber = errorNumber;
    try {
        m_failure = std::string(what) + path + ": " + std::strerror(errorNumber);
    } catch (const std::bad_alloc&) {
        m_failure.clear();
    }
    // A failure is never empty, even when its text could not be made.
    if (m_failure.empty())
        m_failure.assign(1, '!');
    discard();
}

// Can be called repeatedly, as fail and the destructor both do. The file is closed before it is
// deleted, because share mode 0 blocks deletion while it is open.
void AtomicFileWriter::discard()
{
    if (m_handle == -1)
        return;
    ::CloseHandle(handleOf(m_handle));
    m_handle = -1;
    ::DeleteFileW(m_temporary.c_str());
}

// Appends `bytes`: after writes of 10 and 5 bytes, m_length is 15 and the next write starts at
// offset 15.
bool AtomicFileWriter::write(std::string_view bytes)
{
    if (!m_failure.empty())
        return false;
    if (!writeAllAt(handleOf(m_handle), bytes, m_length)) {
        fail("cannot write ", textOf(m_temporary), errno);
        return false;
    }
    m_length += bytes.size();
    return true;
}

// Appends the source's bytes from `begin` up to but not including `end`, or to the end of the
// source when `end` is absent. A range with `begin` at or past `end` copies nothing and succeeds.
bool AtomicFileWriter::copy(const RegularFile& from, std::uint64_t begin, std::optional<std::uint64_t> end)
{
    if (!m_failure.empty())
        return false;
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyBlock]);
    if (!buffer) {
        fail("cannot write ", textOf(m_temporary), ENOMEM);
        return false;
    }
    const std::uint64_t limit = end.value_or(UINT64_MAX);
    std::uint64_t pos = begin;
    while (pos < limit) {
        // With begin 0 and end 150000, full reads ask for 65536, 65536 and then 18928 bytes.
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBlock, limit - pos));
        const std::ptrdiff_t got = from.readSome(pos, buffer.get(), want);
        if (got < 0) {
            fail("cannot write ", textOf(m_temporary), errno);
            return false;
        }
        // The source has ended: that is the normal finish without `end`, but a failure when the
        // caller named an end that was not reached.
        if (got == 0) {
            if (end) {
                fail("cannot write ", textOf(m_temporary), ENODATA);
                return false;
            }
            return true;
        }
        if (!writeAllAt(handleOf(m_handle), std::string_view(buffer.get(), static_cast<std::size_t>(got)), m_length)) {
            fail("cannot write ", textOf(m_temporary), errno);
            return false;
        }
        // Both advance by what was really read, yet they are separate positions: with begin 100
        // and m_length 20, source byte 100 lands at offset 20.
        m_length += static_cast<std::uint64_t>(got);
        pos += static_cast<std::uint64_t>(got);
    }
    return true;
}

// Finishes the file and returns nothing on success or the failure text. Call it once, as the last
// step, since the handle is gone afterwards.
std::optional<std::string> AtomicFileWriter::commit(Existing existing)
{
    if (m_failure.empty()) {
        const HANDLE file = handleOf(m_handle);
        LARGE_INTEGER length{};
        length.QuadPart = static_cast<LONGLONG>(m_length);
        // SetEndOfFile cuts or extends at the file pointer, so the pointer is moved first. The
        // flush comes before the move, so that the target's name is not given to data still
        // waiting in the cache.
        if (!::SetFilePointerEx(file, length, nullptr, FILE_BEGIN) || !::SetEndOfFile(file))
            fail("cannot write ", textOf(m_temporary), errnoFromLastWindowsError());
        else if (!::FlushFileBuffers(file))
            fail("cannot flush ", textOf(m_temporary) + " to the disk", errnoFromLastWindowsError());
    }
    if (m_failure.empty()) {
        const HANDLE file = handleOf(m_handle);
        // Cleared before closing, so that discard cannot close the handle twice or delete a
        // finished file. The failure branches below must therefore delete the temporary file
        // themselves.
        m_handle = -1;
        if (!::CloseHandle(file)) {
            // Taken before DeleteFileW, which can overwrite the last error.
            const int error = errnoFromLastWindowsError();
            ::DeleteFileW(m_temporary.c_str());
            fail("cannot write ", textOf(m_temporary), error);
        } else if (existing == Existing::Replace && isReadOnly(m_target)) {
            // A read-only file stays as it is, as its owner asked.
            ::DeleteFileW(m_temporary.c_str());
            fail("cannot replace ", textOf(m_target), EACCES);
        } else {
            // The replacement stays hidden or a system file when the old one
            // was, as a write in place would have left it.
            const DWORD old = ::GetFileAttributesW(m_target.c_str());
            // Only the hidden and system bits carry over: hidden plus archive (0x22) becomes
            // hidden plus normal (0x82), where normal has no effect beside another bit.
            if (existing == Existing::Replace && old != INVALID_FILE_ATTRIBUTES)
                ::SetFileAttributesW(m_temporary.c_str(),
                                     (old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) | FILE_ATTRIBUTE_NORMAL);
            // Write-through makes the call wait until the move is on disk. Without the replace
            // flag, an existing target makes the move fail, which is how Keep protects it.
            const DWORD flags =
                MOVEFILE_WRITE_THROUGH | (existing == Existing::Replace ? MOVEFILE_REPLACE_EXISTING : 0);
            if (!::MoveFileExW(m_temporary.c_str(), m_target.c_str(), flags)) {
                const int error = errnoFromLastWindowsError();
                ::DeleteFileW(m_temporary.c_str());
                // With Keep, a target that already exists is reported by its path and the system's
                // text alone, since no replacement was attempted.
                if (error == EEXIST && existing == Existing::Keep)
                    fail("", textOf(m_target), error);
                else
                    fail("cannot replace ", textOf(m_target), error);
            }
        }
    }
    if (!m_failure.empty())
        return m_failure;
    return std::nullopt;
}

}  // namespace quillow
