// Settings files far larger than the settings they hold: the load and the
// save stream them, so memory stays small whatever their size, and memory
// running out is a failed read or write, never an abort.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "settings/ini.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "tests/support/recording_notices.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = std::uint64_t{1024} * 1024;

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS", "VmSize").
std::uint64_t statusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return 0;
}

// Sets the peak resident size (VmHWM) back to the current one.
bool resetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// A file of `head`, then `middleLength` bytes of `filler`, then `tail`. A
// NUL filler is never written: the middle is a hole, zeros that take no
// disk and, read whole, that much memory.
struct LargeFile {
    std::string head;
    std::uint64_t middleLength;
    char filler;
    std::string tail;

    void writeTo(const fs::path& file) const
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        if (filler != '\0') {
            const std::string block(kMiB, filler);
            for (std::uint64_t done = 0; done < middleLength; done += kMiB) {
                const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kMiB, middleLength - done));
                ASSERT_EQ(::pwrite(fd, block.data(), n, static_cast<off_t>(head.size() + done)),
                          static_cast<ssize_t>(n));
            }
        }
        ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(head.size() + middleLength)),
                  static_cast<ssize_t>(tail.size()));
        ::close(fd);
    }

    // Whether `file` holds exactly these bytes, compared a block at a time.
    bool isIn(const fs::path& file) const
    {
        std::ifstream in(file, std::ios::binary);
        std::string block(head.size(), '\0');
        if (!in.read(block.data(), static_cast<std::streamsize>(block.size())) || block != head)
            return false;
        const std::string expected(kMiB, filler);
        for (std::uint64_t left = middleLength; left > 0;) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, kMiB));
            block.assign(n, '\1');
            if (!in.read(block.data(), static_cast<std::streamsize>(n)) || block.compare(0, n, expected, 0, n) != 0)
                return false;
            left -= n;
        }
        block.assign(tail.size() + 1, '\0');
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        return static_cast<std::size_t>(in.gcount()) == tail.size() && block.compare(0, tail.size(), tail) == 0;
    }
};

std::uint64_t diskBytes(const fs::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_blocks) * 512 : 0;
}

// Runs `body` in a child process whose address space is capped at what it
// uses now plus `headroom` bytes, and returns its exit status, or -1 when it
// was ended by a signal (an abort on an uncaught std::bad_alloc).
template <typename Body>
int runUnderMemoryCap(std::uint64_t headroom, Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit cap{statusKiB("VmSize") * 1024 + headroom, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &cap) != 0)
            ::_exit(120);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LargeSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer's shadow memory makes the process's memory figures meaningless here";
#endif
        ini.SetIniFileName();
    }

    TempDir dir;
    fs::path file = dir / "quillow.ini";
    RecordingNotices notices;
    Ini ini{dir.path(), notices};
};

// The reader read the whole file into memory, and so did the writer: a
// 300 MB file peaked at 587 MB. The large middle lies between the section
// header and its keys, so the reader must get past all of it, as one long
// line: written bytes are read through, a hole is skipped.
TEST_F(LargeSettingsTest, loadAndSaveOfAHugeFileUseLittleMemoryAndKeepEveryOtherByte)
{
    const struct {
        const char* name;
        std::uint64_t middleLength;
        char filler;
    } cases[] = {{"written line", 32 * kMiB, 'x'}, {"hole", 256 * kMiB, '\0'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LargeFile before{"; kept\n[Category]\nx=1\n", c.middleLength, c.filler,
                               "\nFile=4\n[Settings]\nPlaySound=1\nafter=2\n"};
        before.writeTo(file);
        if (!resetPeakMemory())
            GTEST_SKIP() << "no /proc/self/clear_refs to measure the peak memory with";
        const std::uint64_t startKiB = statusKiB("VmRSS");

        std::int16_t category = 0;
        std::int16_t sound = 0;
        LoadSettings(ini, category, sound);
        EXPECT_EQ(category, 4);
        EXPECT_EQ(sound, 1);
        SaveSettings(ini, 7, 0);
        const std::uint64_t growthKiB = statusKiB("VmHWM") - startKiB;

        EXPECT_TRUE(notices.calls.empty());
        EXPECT_LT(growthKiB, 4 * 1024) << "peak memory grew by " << growthKiB << " KiB";
        std::cout << c.name << " of " << c.middleLength / kMiB
                  << " MiB: peak memory growth over load and save: " << growthKiB << " KiB\n";

        const LargeFile after{before.head, before.middleLength, before.filler,
                              "\nFile= 7\n[Settings]\nPlaySound= 0\nafter=2\n"};
        EXPECT_TRUE(after.isIn(file)) << "the save changed bytes outside the two values";
        // A hole stays a hole, so the save does not fill the disk with zeros.
        if (c.filler == '\0') {
            EXPECT_LT(diskBytes(file), 16 * kMiB);
        }
    }
}

// Under a memory cap far below the file's size the whole-file read threw
// std::bad_alloc, which nothing caught: every start aborted.
TEST_F(LargeSettingsTest, loadAndSaveWorkUnderAMemoryCapBelowTheFileSize)
{
    LargeFile{"[Settings]\nPlaySound=1\n", 1024 * kMiB, '\0', "\n[Category]\nFile=5\n"}.writeTo(file);
    const int status = runUnderMemoryCap(64 * kMiB, [&] {
        std::int16_t category = 0;
        std::int16_t sound = 0;
        LoadSettings(ini, category, sound);
        SaveSettings(ini, 6, 0);
        std::int16_t savedCategory = 0;
        std::int16_t savedSound = 0;
        LoadSettings(ini, savedCategory, savedSound);
        const bool right = category == 5 && sound == 1 && savedCategory == 6 && savedSound == 0;
        return right && notices.calls.empty() ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "1: wrong values or a notice; -1: ended by a signal";
}

// With no memory left at all, a read gives the default and a write fails,
// leaving the file as it was: the failure paths of a read and a write.
TEST_F(LargeSettingsTest, memoryRunningOutIsAFailedReadAndAFailedWrite)
{
    const std::string text = "[Category]\nFile=5\n";
    dir.write("quillow.ini", text);
    const int status = runUnderMemoryCap(32 * kMiB, [&] {
        std::string value;
        value.reserve(50);
        // Takes every block the heap still gives, keeping them chained
        // through their own first bytes, so nothing else is allocated.
        void* held = nullptr;
        for (const std::size_t size : {std::size_t{65536}, std::size_t{4096}, std::size_t{64}}) {
            while (void* block = ::operator new(size, std::nothrow)) {
                *static_cast<void**>(block) = held;
                held = block;
            }
        }
        const std::size_t copied = GetPrivateProfileString("Category", "File", "0", value, 50, file);
        const bool written = WritePrivateProfileString("Category", "File", " 3", file);
        while (held) {
            void* next = *static_cast<void**>(held);
            ::operator delete(held);
            held = next;
        }
        int result = 0;
        if (copied != 1 || value != "0")
            result |= 2;
        if (written)
            result |= 4;
        if (TempDir::read(file) != text || std::distance(fs::directory_iterator(dir.path()), {}) != 1)
            result |= 8;
        return result;
    });
    EXPECT_EQ(status, 0) << "2: the read did not give the default; 4: the write succeeded; 8: the file changed or a "
                            "temporary file stayed; -1: ended by a signal";
}

}  // namespace
