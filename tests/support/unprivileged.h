#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quillow::testing {

// The ordinary user that checks needing an ordinary user's limits run as
// when the tests run as root: nobody, or user and group 65534 where the
// system has no such user.
struct UnprivilegedUser {
    uid_t uid;
    gid_t gid;
};

inline UnprivilegedUser unprivilegedUser()
{
    if (const passwd* entry = ::getpwnam("nobody"))
        return {entry->pw_uid, entry->pw_gid};
    return {65534, 65534};
}

namespace detail {

// Gives `path` and everything under it (symbolic links themselves, not
// their targets) to `user`. Returns 0, or the errno of the first failure.
inline int handOver(const std::filesystem::path& path, UnprivilegedUser user)
{
    const auto hand = [&](const std::filesystem::path& one) { return ::lchown(one.c_str(), user.uid, user.gid) == 0; };
    if (!hand(path))
        return errno;
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
        return 0;
    for (std::filesystem::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        if (!hand(it->path()))
            return errno;
    }
    return error.value();
}

// The number of threads of this process, from /proc; 0 when it cannot be
// read.
inline int threadCount()
{
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return error ? 0 : count;
}

// The failed assertions the running test has recorded so far.
inline int failedAssertions()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return 0;
    int failed = 0;
    for (int i = 0; i < test->result()->total_part_count(); ++i)
        failed += test->result()->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

// How the child of runAsUnprivilegedUser ends when the check did not pass.
enum ChildStatus { kChecksFailed = 1, kCannotSwitch = 2, kThrew = 3 };

inline void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace detail

// Runs `check`, a piece of a test with its own gtest assertions, as an
// ordinary user: root reads and writes through any file mode, and CI runs
// as root, so a check of an unreadable file or of a folder that cannot be
// written runs as unprivilegedUser() when this process runs as root, and as
// this process's own user otherwise. Either way it runs in a child process
// (fork, then setgroups, setgid and setuid to that user), whose assertions
// print as usual; a failed assertion there, an exception or a crash fails
// the test here.
//
// As root, the test's `folders` and everything in them are first given to
// that user (symbolic links themselves, not their targets), so that it owns
// the test's files as a player owns theirs and their modes bind it as they
// bind a player; run by any other user, the files are its own already.
// Anything else `check` needs must be reachable by that user. When root
// here cannot hand the files over or become that user (in a user namespace
// that maps no other user, say), the check does not run and the test is
// marked skipped with the reason; what follows the call still runs.
//
// A fork copies only the calling thread, so it is safe only while the
// process has a single thread, as a test executable of plain GoogleTest
// has; with more threads the test fails without running `check`.
inline void runAsUnprivilegedUser(const std::vector<std::filesystem::path>& folders, const std::function<void()>& check)
{
    const bool switching = ::geteuid() == 0;
    const UnprivilegedUser user = unprivilegedUser();
    const std::string who =
        switching ? "user " + std::to_string(user.uid) + " (group " + std::to_string(user.gid) + ")" : "this user";
    if (const int threads = detail::threadCount(); threads != 1) {
        ADD_FAILURE() << "the check cannot run in a child process: this process has " << threads
                      << " threads (0: unknown), and a fork is safe only with one";
        return;
    }
    for (const std::filesystem::path& folder : folders) {
        const int failure = switching ? detail::handOver(folder, user) : 0;
        // EINVAL: no such user here; EPERM: root here may not give files away.
        if (failure == EINVAL || failure == EPERM)
            GTEST_SKIP() << "root here cannot give " << folder << " to " << who << ": " << std::strerror(failure);
        if (failure != 0) {
            ADD_FAILURE() << "cannot give " << folder << " to " << who << ": " << std::strerror(failure);
            return;
        }
    }

    // The child tells why it could not run the check through a pipe.
    int reason[2];
    if (::pipe2(reason, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        ::close(reason[0]);
        ::close(reason[1]);
        return;
    }
    if (child == 0) {
        ::close(reason[0]);
        if (switching && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
            detail::writeAll(reason[1], std::strerror(errno));
            ::_exit(detail::kCannotSwitch);
        }
        int status = 0;
        try {
            const int before = detail::failedAssertions();
            check();
            status = detail::failedAssertions() > before ? detail::kChecksFailed : 0;
        } catch (const std::exception& e) {
            detail::writeAll(reason[1], e.what());
            status = detail::kThrew;
        } catch (...) {
            detail::writeAll(reason[1], "an exception of unknown type");
            status = detail::kThrew;
        }
        std::fflush(nullptr);
        ::_exit(status);
    }

    ::close(reason[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(reason[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(reason[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    if (WIFSIGNALED(status))
        ADD_FAILURE() << "the check run as " << who << " ended by signal " << WTERMSIG(status);
    else if (WEXITSTATUS(status) == detail::kChecksFailed)
        ADD_FAILURE() << "the check run as " << who << " failed (its failures are above)";
    else if (WEXITSTATUS(status) == detail::kCannotSwitch)
        GTEST_SKIP() << "root here cannot become " << who << ": " << text;
    else if (WEXITSTATUS(status) == detail::kThrew)
        ADD_FAILURE() << "the check run as " << who << " threw " << text;
    else if (WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the check run as " << who << " ended with status " << WEXITSTATUS(status);
}

}  // namespace quillow::testing
