/*
 * Builds and recognises the names of temporary files, and reads or replaces a whole file with
 * failures returned as values. temporaryName and temporaryOwner are two halves of one format, so a
 * change to the form of the name must be made in both. The two whole-file functions turn
 * std::bad_alloc into an ordinary failure result.
 */
#include "core/file_io.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "core/regular_file.h"
#include "core/temporary_name.h"

namespace quillow {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

// Takes `literal` (ASCII) from the front of `text` when it is there.
bool takeLiteral(NativeName& text, std::string_view literal)
{
    if (text.size() < literal.size())
        return false;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (text[i] != static_cast<NativeName::value_type>(literal[i]))
            return false;
    }
    text.remove_prefix(literal.size());
    return true;
}

// Reads a run of decimal digits from the front of `text` into `value`.
bool takeNumber(NativeName& text, std::uint64_t& value)
{
    std::size_t length = 0;
    value = 0;
    // Nineteen digits always fit in 64 bits. A twentieth is left in the text, where the caller's
    // next test fails on it.
    while (length < text.size() && length < 19 && text[length] >= '0' && text[length] <= '9')
        value = value * 10 + static_cast<unsigned>(text[length++] - '0');
    text.remove_prefix(length);
    return length > 0;
}

}  // namespace

std::filesystem::path temporaryName(const std::filesystem::path& target, std::uint64_t pid, unsigned n,
                                    std::uint64_t tick)
{
    // Gives a bare name without the folder: "food.dat" with pid 12, n 0 and tick 7 becomes
    // ".food.dat.tmp-12-0-7".
    std::filesystem::path name(".");
    name += target.filename();
    name += std::string(kTemporaryMark) + std::to_string(pid) + "-" + std::to_string(n) + "-" + std::to_string(tick);
    return name;
}

// Returns 0 when the name does not have the exact form. The mark must follow the target's name
// directly, so a temporary of "food.dat2" is not taken for one of "food.dat".
std::uint64_t temporaryOwner(NativeName name, NativeName targetName)
{
    if (!takeLiteral(name, "."))
        return 0;
    if (!name.starts_with(targetName))
        return 0;
    name.remove_prefix(targetName.size());
    if (!takeLiteral(name, kTemporaryMark))
        return 0;
    std::uint64_t pid = 0;
    std::uint64_t ignored = 0;
    if (!takeNumber(name, pid) || !takeLiteral(name, "-"))
        return 0;
    if (!takeNumber(name, ignored) || !takeLiteral(name, "-"))
        return 0;
    if (!takeNumber(name, ignored) || !name.empty())
        return 0;
    if (pid > static_cast<std::uint64_t>(INT32_MAX))
        return 0;
    return pid;
}

std::optional<FileError> readWholeFile(const std::filesystem::path& path, std::string& content)
{
    content.clear();
    RegularFile file(path);
    if (!file.isOpen())
        return FileError{file.errorNumber(), file.error()};
    try {
        if (!file.readRest(content)) {
            // Copied at once, before a later library call can change errno.
            const int number = errno;
            return FileError{number, std::strerror(number)};
        }
    } catch (const std::bad_alloc&) {
        content.clear();
        // clear() alone keeps the capacity; this asks for the partly read content's memory to be
        // given back.
        content.shrink_to_fit();
        return FileError{ENOMEM, std::strerror(ENOMEM)};
    }
    return std::nullopt;
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                               std::optional<unsigned> permissions)
{
    try {
        AtomicFileWriter writer(target, permissions);
        // The result can be ignored: after a failed write, commit does nothing more and returns
        // that failure.
        writer.write(bytes);
        return writer.commit();
    } catch (const std::bad_alloc&) {
        return std::string("cannot replace the file: not enough memory");
    }
}

}  // namespace quillow
