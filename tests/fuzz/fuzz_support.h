#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace quillow::fuzzing {

// Stops the fuzzer with a message when an invariant fails, so libFuzzer
// records the input as a crash.
inline void check(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz invariant violated: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

// A fresh folder for the whole fuzzing run, removed at a normal exit. It
// lies in $QUILLOW_FUZZ_SCRATCH when set (scripts/fuzz points it at a folder
// that it removes itself, since a crash skips the removal), else in /dev/shm
// when that is usable: the targets rewrite their files on every input, and
// on a disk file system truncating and rewriting a file (or the settings
// writer's flush to disk) costs a wait for the disk each time.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::error_code ec;
        const char* chosen = std::getenv("QUILLOW_FUZZ_SCRATCH");
        std::filesystem::path base = chosen && *chosen ? chosen : "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "quillow-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "the fuzzer cannot make its scratch folder");
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Replaces the content of `path` with `bytes`: plain system calls, because
// this runs once per input and must stay cheap.
inline void writeWholeFile(const char* path, std::string_view bytes)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0, "the fuzzer cannot write its input file");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        check(n > 0, "the fuzzer cannot write its input file");
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace quillow::fuzzing
