#pragma once

// What the tests' fixtures make differently per platform, in one place:
// entries that are no ordinary file, read-only files, links, process ids,
// running a program. The tests around them are the same on every platform.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The project's own profile functions (settings/profile.h) carry the names
// that these macros of windows.h take for the system's.
#undef GetPrivateProfileString
#undef WritePrivateProfileString
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quillow::testing {

// A folder name beyond ASCII and beyond any one ANSI code page: a program,
// word or settings folder of this name must work (UTF-8 bytes on POSIX,
// UTF-16 on Windows).
inline std::filesystem::path nonLatinFolderName()
{
    return std::filesystem::path(u8"Spiele \u00DC \u65E5\u672C");
}

// An entry that exists but that the ordinary-file probe refuses, besides a
// folder.
struct NotOrdinary {
    std::string what;
    std::filesystem::path path;
};

// Makes, under `name` in `folder`, each kind of entry the probe must refuse
// other than a folder, one after the other: `make(path)` is called with the
// entry in place and it is removed after. On POSIX a FIFO (which would block
// an open); on Windows a hidden file and a system file, each holding
// `bytes`, so that only the attribute refuses it.
template <typename Check>
void forEachNotOrdinary(const std::filesystem::path& folder, std::string_view name, std::string_view bytes,
                        Check&& check)
{
    const std::filesystem::path path = folder / name;
#ifdef _WIN32
    for (const auto& [what, attribute] : {std::pair<const char*, DWORD>{"a hidden file", FILE_ATTRIBUTE_HIDDEN},
                                          std::pair<const char*, DWORD>{"a system file", FILE_ATTRIBUTE_SYSTEM}}) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        ::SetFileAttributesW(path.c_str(), attribute);
        check(NotOrdinary{what, path});
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove(path);
    }
#else
    (void)bytes;
    if (::mkfifo(path.c_str(), 0600) == 0) {
        check(NotOrdinary{"a FIFO", path});
        std::filesystem::remove(path);
    }
#endif
}

// Makes `file` read-only the platform's way (mode 0444, or the read-only
// attribute), or writable again.
inline void setReadOnly(const std::filesystem::path& file, bool readOnly)
{
#ifdef _WIN32
    ::SetFileAttributesW(file.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
#else
    std::filesystem::permissions(file, readOnly ? std::filesystem::perms(0444) : std::filesystem::perms(0644));
#endif
}

// Makes a symbolic link `link` to `target` where the platform lets any user
// do so (POSIX); false, and nothing made, where it does not (Windows asks
// for a privilege).
inline bool makeSymlink(const std::filesystem::path& target, const std::filesystem::path& link)
{
#ifdef _WIN32
    (void)target;
    (void)link;
    return false;
#else
    std::filesystem::create_symlink(target, link);
    return true;
#endif
}

// The bytes the file system holds for `file`, where it tells (POSIX);
// nothing where it does not.
inline std::optional<std::uint64_t> allocatedBytes(const std::filesystem::path& file)
{
#ifdef _WIN32
    (void)file;
    return std::nullopt;
#else
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_blocks) * 512;
#endif
}

inline std::uint64_t ownProcessId()
{
#ifdef _WIN32
    return ::GetCurrentProcessId();
#else
    return static_cast<std::uint64_t>(::getpid());
#endif
}

// Runs `program` with no arguments and waits for it; its exit status, or -1
// when it could not be started.
inline int runProgram(const std::filesystem::path& program)
{
#ifdef _WIN32
    std::wstring commandLine = L"\"" + program.native() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return -1;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(code);
#else
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
#endif
}

// A process id that no process has now: that of a child that has ended
// (on Windows its last handle closed, so the system may forget it).
inline std::uint64_t goneProcessId()
{
#ifdef _WIN32
    wchar_t system[MAX_PATH];
    ::GetSystemDirectoryW(system, MAX_PATH);
    const std::filesystem::path cmd = std::filesystem::path(system) / L"cmd.exe";
    std::wstring commandLine = L"cmd.exe /c exit 0";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &process))
        return 0;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return process.dwProcessId;
#else
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return static_cast<std::uint64_t>(pid);
#endif
}

// Which file a name leads to, and how many names it has: a replaced file
// shows as another identity, a broken hard link as one name fewer.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::uint64_t links = 0;
    bool readOnly = false;  // mode 0444, or the read-only attribute
    bool operator==(const FileIdentity&) const = default;
};

inline std::optional<FileIdentity> identityOf(const std::filesystem::path& file)
{
#ifdef _WIN32
    const HANDLE handle = ::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                        info.nNumberOfLinks, (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0};
#else
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::uint64_t>(st.st_nlink), (st.st_mode & 07777) == 0444};
#endif
}

}  // namespace quillow::testing
