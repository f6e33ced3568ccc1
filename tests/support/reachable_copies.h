#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <cstdlib>

namespace quillow::testing {

// A fresh folder under /tmp that every user may enter and read, for copies
// of the programs and files that a test runs as another user (see
// unprivileged.h). The build tree and the sources need not be open to that
// user: a clone in a private folder (mode 0700, as `mktemp -d` gives) is
// closed to everyone but its owner. /tmp itself is open to all (mode 1777);
// TMPDIR is not used, since it may name a private folder too. The folder and
// its copies are removed when the object goes.
class ReachableCopies {
public:
    ReachableCopies()
    {
        std::string pattern = "/tmp/quillow-reachable-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed for " + pattern);
        m_path = pattern;
        std::filesystem::permissions(m_path, kFolderMode);
    }
    ~ReachableCopies()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ReachableCopies(const ReachableCopies&) = delete;
    ReachableCopies& operator=(const ReachableCopies&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Copies the program `from` as `name` into the folder, executable and
    // readable by all, and returns the copy's path.
    std::filesystem::path program(const std::filesystem::path& from, std::string_view name) const
    {
        return copyFile(from, m_path / name, kProgramMode);
    }

    // Copies the folder `from` with the files in it (not its subfolders) as
    // `name` into the folder, every file readable by all, and returns the
    // copy's path.
    std::filesystem::path files(const std::filesystem::path& from, std::string_view name) const
    {
        std::filesystem::path to = m_path / name;
        std::filesystem::create_directory(to);
        std::filesystem::permissions(to, kFolderMode);
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            if (entry.is_regular_file())
                copyFile(entry.path(), to / entry.path().filename(), kFileMode);
        }
        return to;
    }

private:
    static constexpr auto kFolderMode = std::filesystem::perms(0755);
    static constexpr auto kProgramMode = std::filesystem::perms(0755);
    static constexpr auto kFileMode = std::filesystem::perms(0644);

    // The copy's mode is set afterwards, since the copy takes the source's
    // mode, which a private tree may have closed to other users too.
    static std::filesystem::path copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                                          std::filesystem::perms mode)
    {
        std::filesystem::copy_file(from, to);
        std::filesystem::permissions(to, mode);
        return to;
    }

    std::filesystem::path m_path;
};

}  // namespace quillow::testing
