#include "settings/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/file_io.h"
#include "core/regular_file.h"
#include "settings/config_folder.h"

namespace quillow {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The reader looks at a file in blocks of this size and keeps nothing else
// that grows with the file, so a settings file of any size, with lines of
// any length, costs the same memory.
constexpr std::size_t kBlockLength = 65536;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Tells, one character at a time, whether a text equals `wanted` once its
// surrounding blanks are dropped, with ASCII letters in either case. A
// wanted name with blanks of its own around it can never match, as no
// trimmed text has them.
class NameMatcher {
public:
    explicit NameMatcher(std::string_view wanted) : m_wanted(wanted), m_possible(trimBlanks(wanted) == wanted) {}

    void reset()
    {
        m_state = State::Leading;
        m_matched = 0;
    }

    void feed(char c)
    {
        switch (m_state) {
        case State::Leading:
            if (isBlank(c))
                return;
            m_state = State::Matching;
            [[fallthrough]];
        case State::Matching:
            if (m_matched < m_wanted.size() && asciiLower(c) == asciiLower(m_wanted[m_matched]))
                ++m_matched;
            else if (m_matched == m_wanted.size() && isBlank(c))
                m_state = State::Trailing;
            else
                m_state = State::Failed;
            return;
        case State::Trailing:
            if (!isBlank(c))
                m_state = State::Failed;
            return;
        case State::Failed: return;
        }
    }

    // Whether no further character can make the text match.
    bool failed() const { return !m_possible || m_state == State::Failed; }

    bool matches() const
    {
        if (!m_possible)
            return false;
        switch (m_state) {
        case State::Leading: return m_wanted.empty();
        case State::Matching: return m_matched == m_wanted.size();
        case State::Trailing: return true;
        case State::Failed: return false;
        }
        return false;
    }

private:
    enum class State { Leading, Matching, Trailing, Failed };
    std::string_view m_wanted;
    bool m_possible;
    State m_state = State::Leading;
    std::size_t m_matched = 0;
};

enum class LineKind { Other, Section, Key };

// One line of a profile, as byte offsets into it, and what it means for
// the wanted section and key.
struct Line {
    std::uint64_t start = 0;    // first byte (after the byte-order mark on the first line)
    std::uint64_t bodyEnd = 0;  // end of the text, before any CR LF
    std::uint64_t end = 0;      // past the LF, or the end of the profile
    LineKind kind = LineKind::Other;
    bool matches = false;          // a header of the wanted section, or a line of the wanted key
    bool blank = true;             // nothing but blanks
    std::uint64_t equalsAt = 0;    // key lines: the first '='
    std::uint64_t valueBegin = 0;  // key lines: the value without its blanks, up to its first NUL
    std::uint64_t valueEnd = 0;
};

// Reads a profile from `readAt(offset, buffer, length)` (the bytes read, 0
// at the end, -1 on a failure) and hands each line to `visit` until it
// returns false. `readAt.nextData(offset)` gives where the next bytes that
// are not a hole start (`offset` when it cannot tell). The state kept per
// line does not grow with the line.
template <typename ReadAt>
class ProfileScanner {
public:
    ProfileScanner(ReadAt readAt, std::string_view section, std::string_view key)
        : m_readAt(readAt), m_sectionMatcher(section), m_keyMatcher(key)
    {
    }

    // Returns false when a read failed or no buffer could be had.
    template <typename Visit>
    bool scan(Visit&& visit)
    {
        const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBlockLength]);
        if (!buffer)
            return false;
        std::uint64_t pos = 0;
        char mark[kByteOrderMark.size()];
        const std::ptrdiff_t markLength = readFully(0, mark, sizeof mark);
        if (markLength < 0)
            return false;
        if (std::string_view(mark, static_cast<std::size_t>(markLength)) == kByteOrderMark) {
            pos = kByteOrderMark.size();
            m_length = pos;
            m_lastByte = kByteOrderMark.back();
        }
        startLine(pos);
        bool pendingCr = false;
        for (;;) {
            // A hole of a sparse file is a run of NULs, which a settled line
            // ignores: the scan goes straight to the next data.
            if (!pendingCr && isSettled()) {
                const std::uint64_t data = m_readAt.nextData(pos);
                if (data > pos) {
                    pos = data;
                    m_lastByte = '\0';
                }
            }
            const std::ptrdiff_t got = m_readAt(pos, buffer.get(), kBlockLength);
            if (got < 0)
                return false;
            if (got == 0)
                break;
            for (std::ptrdiff_t i = 0; i < got; ++i, ++pos) {
                // Once nothing in the rest of a line can change what it
                // means, the scan jumps to the byte before its LF (which may
                // be a CR), so long lines cost a memchr.
                if (!pendingCr && isSettled()) {
                    const auto* lf = static_cast<const char*>(
                        std::memchr(buffer.get() + i, '\n', static_cast<std::size_t>(got - i)));
                    const std::ptrdiff_t target = lf ? lf - buffer.get() - 1 : got - 1;
                    if (target > i) {
                        pos += static_cast<std::uint64_t>(target - i);
                        i = target;
                    }
                }
                const char c = buffer[static_cast<std::size_t>(i)];
                m_lastByte = c;
                if (pendingCr) {
                    pendingCr = false;
                    if (c == '\n') {
                        if (!m_newline)
                            m_newline = "\r\n";
                        if (!endLine(pos - 1, pos + 1, visit))
                            return true;
                        continue;
                    }
                    feed('\r', pos - 1);
                }
                if (c == '\r') {
                    pendingCr = true;
                } else if (c == '\n') {
                    if (!m_newline)
                        m_newline = "\n";
                    if (!endLine(pos, pos + 1, visit))
                        return true;
                } else {
                    feed(c, pos);
                }
            }
            m_length = pos;
        }
        m_length = pos;
        // A CR at the very end is no line ending.
        if (pendingCr)
            feed('\r', pos - 1);
        if (pos > m_line.start)
            endLine(pos, pos, visit);
        return true;
    }

    // How lines end in this profile: like its first line, LF when it has
    // none yet.
    std::string_view newline() const { return m_newline ? m_newline : "\n"; }
    // Bytes looked at, up to the end of the profile when the scan got there.
    std::uint64_t length() const { return m_length; }
    // The last of them.
    char lastByte() const { return m_lastByte; }

private:
    std::ptrdiff_t readFully(std::uint64_t offset, char* buffer, std::size_t length)
    {
        std::size_t done = 0;
        while (done < length) {
            const std::ptrdiff_t got = m_readAt(offset + done, buffer + done, length - done);
            if (got < 0)
                return -1;
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return static_cast<std::ptrdiff_t>(done);
    }

    void startLine(std::uint64_t start)
    {
        m_line = Line{};
        m_line.start = start;
        m_sectionMatcher.reset();
        m_keyMatcher.reset();
        m_bracketFirst = false;
        m_inSectionName = false;
        m_closed = false;
        m_equalsSeen = false;
        m_nulSeen = false;
        m_valueSeen = false;
    }

    // Whether the rest of the line, short of its ending, cannot change what
    // the scan reports about it: it is not blank, any header name is closed,
    // and it is either a header, or a key line that is not the wanted key or
    // whose value has ended at a NUL. A line that is not the wanted key
    // means the same to the scan whether or not a '=' follows.
    bool isSettled() const
    {
        if (m_line.blank || m_inSectionName)
            return false;
        return (m_bracketFirst && m_closed) || m_keyMatcher.failed() || m_nulSeen;
    }

    // One character of the line's text at `offset`.
    void feed(char c, std::uint64_t offset)
    {
        const bool blank = isBlank(c);
        bool opening = false;
        if (m_line.blank && !blank) {
            m_line.blank = false;
            m_bracketFirst = c == '[';
            m_inSectionName = m_bracketFirst;
            opening = true;
        }
        // A header: the first non-blank character is '[', and the name runs
        // to the first ']' after it.
        if (m_inSectionName && !opening) {
            if (c == ']') {
                m_closed = true;
                m_inSectionName = false;
            } else {
                m_sectionMatcher.feed(c);
            }
        }
        // A key line: the name runs to the first '=', the value from there.
        if (!m_equalsSeen) {
            if (c == '=') {
                m_equalsSeen = true;
                m_line.equalsAt = offset;
            } else {
                m_keyMatcher.feed(c);
            }
        } else if (!m_nulSeen) {
            if (c == '\0') {
                m_nulSeen = true;
            } else if (!blank) {
                if (!m_valueSeen)
                    m_line.valueBegin = offset;
                m_valueSeen = true;
                m_line.valueEnd = offset + 1;
            }
        }
    }

    template <typename Visit>
    bool endLine(std::uint64_t bodyEnd, std::uint64_t end, Visit& visit)
    {
        m_line.bodyEnd = bodyEnd;
        m_line.end = end;
        if (m_bracketFirst && m_closed) {
            m_line.kind = LineKind::Section;
            m_line.matches = m_sectionMatcher.matches();
        } else if (m_equalsSeen) {
            m_line.kind = LineKind::Key;
            m_line.matches = m_keyMatcher.matches();
            if (!m_valueSeen)
                m_line.valueBegin = m_line.valueEnd = m_line.equalsAt + 1;
        }
        const bool more = visit(static_cast<const Line&>(m_line));
        startLine(end);
        return more;
    }

    ReadAt m_readAt;
    NameMatcher m_sectionMatcher;
    NameMatcher m_keyMatcher;
    Line m_line;
    bool m_bracketFirst = false;
    bool m_inSectionName = false;
    bool m_closed = false;
    bool m_equalsSeen = false;
    bool m_nulSeen = false;
    bool m_valueSeen = false;
    const char* m_newline = nullptr;
    std::uint64_t m_length = 0;
    char m_lastByte = '\0';
};

// Where a key lives in a profile: the first matching section and the first
// matching key line in it.
struct Location {
    std::optional<Line> section;
    std::optional<Line> key;
    Line lastFilled;  // last non-blank line of the section
};

// How to change a profile: keep bytes [0, cut), put `insert`, keep bytes
// from `resume` to the end.
struct Edit {
    std::uint64_t cut = 0;
    std::string insert;
    std::uint64_t resume = 0;
};

template <typename ReadAt>
bool locate(ProfileScanner<ReadAt>& scanner, Location& where)
{
    return scanner.scan([&](const Line& line) {
        if (!where.section) {
            if (line.kind == LineKind::Section && line.matches) {
                where.section = line;
                where.lastFilled = line;
            }
            return true;
        }
        if (line.kind == LineKind::Section)
            return false;
        if (!line.blank)
            where.lastFilled = line;
        if (line.kind == LineKind::Key && line.matches) {
            where.key = line;
            return false;
        }
        return true;
    });
}

// The change that sets `key` in `section` to `value` (see setProfileValue);
// nothing when the profile cannot be read.
template <typename ReadAt>
std::optional<Edit> planEdit(ReadAt readAt, std::string_view section, std::string_view key, std::string_view value)
{
    ProfileScanner<ReadAt> scanner(readAt, section, key);
    Location where;
    if (!locate(scanner, where))
        return std::nullopt;
    const std::string_view newline = scanner.newline();
    Edit edit;
    if (where.key) {
        edit.cut = where.key->equalsAt + 1;
        edit.insert.assign(value);
        edit.resume = where.key->bodyEnd;
    } else if (where.section) {
        const Line& last = where.lastFilled;
        edit.cut = edit.resume = last.end;
        if (last.end == last.bodyEnd)
            edit.insert.append(newline);
        edit.insert.append(key).append("=").append(value).append(newline);
    } else {
        edit.cut = edit.resume = scanner.length();
        if (scanner.length() > 0 && scanner.lastByte() != '\n')
            edit.insert.append(newline);
        edit.insert.append("[").append(section).append("]").append(newline);
        edit.insert.append(key).append("=").append(value).append(newline);
    }
    return edit;
}

// Reads from a text in memory.
struct TextReader {
    std::string_view text;
    std::ptrdiff_t operator()(std::uint64_t offset, char* buffer, std::size_t length) const
    {
        if (offset >= text.size())
            return 0;
        const std::size_t n = std::min<std::size_t>(length, text.size() - static_cast<std::size_t>(offset));
        std::copy_n(text.data() + offset, n, buffer);
        return static_cast<std::ptrdiff_t>(n);
    }
    std::uint64_t nextData(std::uint64_t offset) const { return offset; }
};

// Reads from an open file.
struct FileReader {
    const RegularFile& file;
    std::ptrdiff_t operator()(std::uint64_t offset, char* buffer, std::size_t length) const
    {
        return file.readSome(offset, buffer, length);
    }
    std::uint64_t nextData(std::uint64_t offset) const { return file.nextData(offset); }
};

// Whether a value that begins with `first` and ends with `last` (two
// characters at least) is quoted: the profile functions return a value
// between two single or two double quotation marks without them.
bool isQuotedValue(char first, char last)
{
    return (first == '"' || first == '\'') && last == first;
}

bool isValidName(std::string_view name)
{
    return !name.empty() && trimBlanks(name) == name &&
           name.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

}  // namespace

std::optional<std::string_view> findProfileValue(std::string_view content, std::string_view section,
                                                 std::string_view key)
{
    ProfileScanner scanner(TextReader{content}, section, key);
    Location where;
    if (!locate(scanner, where) || !where.key)
        return std::nullopt;
    std::string_view value = content.substr(where.key->valueBegin, where.key->valueEnd - where.key->valueBegin);
    if (value.size() >= 2 && isQuotedValue(value.front(), value.back()))
        value = value.substr(1, value.size() - 2);
    return value;
}

std::string setProfileValue(std::string_view content, std::string_view section, std::string_view key,
                            std::string_view value)
{
    const std::optional<Edit> edit = planEdit(TextReader{content}, section, key, value);
    if (!edit)
        throw std::bad_alloc();
    std::string result;
    result.append(content.substr(0, edit->cut));
    result.append(edit->insert);
    result.append(content.substr(edit->resume));
    return result;
}

std::size_t GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultText,
                                    std::string& returned, std::size_t size, const std::filesystem::path& file)
{
    std::string_view text = defaultText;
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    const std::size_t limit = size == 0 ? 0 : size - 1;

    // Any failure here, a lack of memory included, is a file that cannot be
    // read: the default is returned.
    try {
        RegularFile in(file, RegularFile::Accept::AnyFile);
        if (in.isOpen()) {
            ProfileScanner scanner(FileReader{in}, section, key);
            Location where;
            char first = '\0';
            char last = '\0';
            if (locate(scanner, where) && where.key) {
                std::uint64_t begin = where.key->valueBegin;
                std::uint64_t end = where.key->valueEnd;
                if (end - begin >= 2 && in.readAt(begin, &first, 1) && in.readAt(end - 1, &last, 1) &&
                    isQuotedValue(first, last)) {
                    ++begin;
                    --end;
                }
                const std::uint64_t length = std::min<std::uint64_t>(end - begin, limit);
                std::string value(static_cast<std::size_t>(length), '\0');
                if (in.readAt(begin, value.data(), value.size())) {
                    returned.swap(value);
                    return returned.size();
                }
            }
        }
    } catch (const std::bad_alloc&) {
    }
    returned.assign(text.substr(0, limit));
    return returned.size();
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& file)
{
    if (!isValidName(section) || section.find(']') != std::string_view::npos)
        return false;
    if (!isValidName(key) || key.find('=') != std::string_view::npos || key.starts_with('['))
        return false;
    if (value.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos)
        return false;

    try {
        std::error_code error;
        std::filesystem::path target = file;
        if (std::filesystem::is_symlink(target, error)) {
            target = std::filesystem::canonical(target, error);
            if (error)
                return false;
        }
        const std::filesystem::path folder = target.parent_path();
        if (!folder.empty() && !makeConfigFolders(folder))
            return false;

        // A missing file is made; any other failure to read it keeps it as it
        // is, and so does a read-only file.
        RegularFile in(target, RegularFile::Accept::AnyFile);
        std::optional<Edit> edit;
        std::optional<unsigned> permissions;
        if (in.isOpen()) {
            if (!in.isWritable(target))
                return false;
            permissions = in.permissions();
            edit = planEdit(FileReader{in}, section, key, value);
            if (!edit)
                return false;
        } else if (in.errorNumber() == ENOENT) {
            edit = planEdit(TextReader{}, section, key, value);
        } else {
            return false;
        }

        AtomicFileWriter out(target, permissions);
        if (in.isOpen()) {
            out.copy(in, 0, edit->cut);
            out.write(edit->insert);
            out.copy(in, edit->resume);
        } else {
            out.write(edit->insert);
        }
        // Windows does not rename over a file that is still open, even one
        // opened to share deletion; everything needed from it is copied.
        in.close();
        return !out.commit();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace quillow
