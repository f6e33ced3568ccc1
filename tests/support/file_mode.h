#pragma once

#include <filesystem>

#include <sys/stat.h>

namespace quillow::testing {

// Sets the process's umask while it lives and puts the old one back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_saved(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_saved); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_saved;
};

// The permission bits of `path` itself (a symbolic link is not followed), or
// ~0u when it cannot be looked at.
inline unsigned modeOf(const std::filesystem::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return ~0u;
    return info.st_mode & 07777;
}

}  // namespace quillow::testing
