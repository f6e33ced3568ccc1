#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillow {

class RegularFile;

// Why a file could not be read or written: the system's error number (0 when
// there is none to give) and a text for people.
struct FileError {
    int number = 0;
    std::string text;
};

// Sets `content` to the whole content of the regular file `path` (symbolic
// links followed; see RegularFile). Returns why it could not: the texts of
// RegularFile::error(), the system's message of a failed read, or ENOMEM
// ("Cannot allocate memory") when the content does not fit in memory; never
// throws for that. `content` is cleared first and holds nothing useful after
// a failure.
std::optional<FileError> readWholeFile(const std::filesystem::path& path, std::string& content);

// A replacement of `target` built piece by piece in a temporary file in the
// target's folder, then flushed to the disk and renamed over the target, so
// the target is always either its old self or the complete new file.
//
// Temporary files are named ".NAME.tmp-PID-N-T" after the target's NAME.
// Before making its own, the writer removes those of earlier writers of the
// same target that no longer run (a write killed before its rename), and
// nothing else: only regular files of exactly that form whose process is gone.
//
// The new file gets `permissions` when given, else the usual permissions of a
// new file (0666 less the umask); the process's umask is never changed.
//
// On Windows `permissions` is ignored: the new file gets the access rights
// it inherits from its folder, and keeps a hidden or system attribute of the
// file it replaces. A target with the read-only attribute is never replaced
// (the commit fails, EACCES). A writer's process counts as gone when it has
// ended or no process of its id can be opened (one that refuses to be
// opened still runs).
//
// Once a step fails, later ones do nothing, the temporary file is removed,
// the target is left as it was, and failure() says what failed ("cannot
// create a temporary file in FOLDER: ...", "cannot write TEMP: ...", "cannot
// flush TEMP to the disk: ...", "cannot replace TARGET: ..."). Never throws
// for a lack of memory: that is a failed step too.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path target, std::optional<unsigned> permissions = std::nullopt);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends `bytes`. False once anything has failed.
    bool write(std::string_view bytes);

    // Appends the bytes of `from` between offsets `begin` and `end` (to the
    // end of the file when `end` is not given), read in blocks of bounded
    // size. Holes of a sparse file stay holes. False when the file ends
    // before `end`, or on any failure.
    bool copy(const RegularFile& from, std::uint64_t begin, std::optional<std::uint64_t> end = std::nullopt);

    // Whether commit() may replace a file that lies under the target's name.
    enum class Existing { Replace, Keep };

    // Flushes the temporary file and renames it over the target. With
    // Existing::Keep the target's name is taken only while nothing lies
    // under it; otherwise the commit fails ("TARGET: File exists",
    // failureNumber() EEXIST) and whatever is there stays. Returns nothing on success, else
    // what failed.
    std::optional<std::string> commit(Existing existing = Existing::Replace);

    // What failed so far; empty while all is well.
    const std::string& failure() const { return m_failure; }
    // The system's error number of that failure; 0 while all is well.
    int failureNumber() const { return m_failureNumber; }

private:
    void fail(std::string_view what, const std::string& path, int errorNumber);
    void discard();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    // The temporary file's descriptor (POSIX) or HANDLE (Windows); -1 for none.
    std::intptr_t m_handle = -1;
    std::uint64_t m_length = 0;  // bytes of the new file so far, holes included
    std::string m_failure;
    int m_failureNumber = 0;
};

// Replaces `target` with a file holding `bytes` through an AtomicFileWriter
// and returns its failure, if any.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                               std::optional<unsigned> permissions = std::nullopt);

}  // namespace quillow
