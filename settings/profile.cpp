#include "settings/profile.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "core/regular_file.h"

namespace quillow {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// One line of a profile text, as offsets into it.
struct Line {
    std::size_t start = 0;    // first byte (after the byte-order mark on the first line)
    std::size_t bodyEnd = 0;  // end of the text, before any CR LF
    std::size_t end = 0;      // past the LF, or the end of the text
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::size_t equalsAt = 0;  // offset of the '=' of a key line
};

std::vector<Line> splitLines(std::string_view content)
{
    std::vector<Line> lines;
    std::size_t pos = content.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (pos < content.size()) {
        const std::size_t lf = content.find('\n', pos);
        Line line;
        line.start = pos;
        line.end = lf == std::string_view::npos ? content.size() : lf + 1;
        line.bodyEnd = lf == std::string_view::npos ? content.size() : lf;
        if (lf != std::string_view::npos && line.bodyEnd > line.start && content[line.bodyEnd - 1] == '\r')
            --line.bodyEnd;
        lines.push_back(line);
        pos = line.end;
    }
    return lines;
}

ParsedLine parseLine(std::string_view content, const Line& line)
{
    const std::string_view body = content.substr(line.start, line.bodyEnd - line.start);
    const std::string_view text = trimBlanks(body);
    ParsedLine parsed;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::Section;
            parsed.name = trimBlanks(text.substr(1, close - 1));
            return parsed;
        }
    }
    const std::size_t equals = body.find('=');
    if (equals != std::string_view::npos) {
        parsed.kind = LineKind::Key;
        parsed.name = trimBlanks(body.substr(0, equals));
        parsed.equalsAt = line.start + equals;
    }
    return parsed;
}

// Where a key lives in a profile text: the lines of the first matching
// section and the first matching key line in it.
struct Location {
    std::optional<std::size_t> sectionLine;
    std::optional<std::size_t> keyLine;
    std::size_t lastFilledLine = 0;  // last non-blank line of the section
};

Location locate(std::string_view content, const std::vector<Line>& lines, std::string_view section,
                std::string_view key)
{
    Location where;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = parseLine(content, lines[i]);
        if (!where.sectionLine) {
            if (parsed.kind == LineKind::Section && sameName(parsed.name, section)) {
                where.sectionLine = i;
                where.lastFilledLine = i;
            }
            continue;
        }
        if (parsed.kind == LineKind::Section)
            break;
        if (!trimBlanks(content.substr(lines[i].start, lines[i].bodyEnd - lines[i].start)).empty())
            where.lastFilledLine = i;
        if (parsed.kind == LineKind::Key && sameName(parsed.name, key)) {
            where.keyLine = i;
            break;
        }
    }
    return where;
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
    const std::vector<Line> lines = splitLines(content);
    const Location where = locate(content, lines, section, key);
    if (!where.keyLine)
        return std::nullopt;
    const Line& line = lines[*where.keyLine];
    const std::size_t valueStart = parseLine(content, line).equalsAt + 1;
    std::string_view value = content.substr(valueStart, line.bodyEnd - valueStart);
    value = value.substr(0, value.find('\0'));
    return trimBlanks(value);
}

std::string setProfileValue(std::string_view content, std::string_view section, std::string_view key,
                            std::string_view value)
{
    const std::vector<Line> lines = splitLines(content);
    const Location where = locate(content, lines, section, key);
    const std::size_t firstLf = content.find('\n');
    const std::string_view newline = firstLf != std::string_view::npos && firstLf > 0 && content[firstLf - 1] == '\r'
                                         ? std::string_view("\r\n")
                                         : std::string_view("\n");
    const std::string keyLine = std::string(key) + "=" + std::string(value) + std::string(newline);

    std::string result;
    if (where.keyLine) {
        const Line& line = lines[*where.keyLine];
        const std::size_t valueStart = parseLine(content, line).equalsAt + 1;
        result.append(content.substr(0, valueStart));
        result.append(value);
        result.append(content.substr(line.bodyEnd));
    } else if (where.sectionLine) {
        const Line& last = lines[where.lastFilledLine];
        result.append(content.substr(0, last.end));
        if (last.end == last.bodyEnd)
            result.append(newline);
        result.append(keyLine);
        result.append(content.substr(last.end));
    } else {
        result.append(content);
        if (!content.empty() && !content.ends_with('\n'))
            result.append(newline);
        result.append("[").append(section).append("]").append(newline);
        result.append(keyLine);
    }
    return result;
}

std::size_t GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultText,
                                    std::string& returned, std::size_t size, const std::filesystem::path& file)
{
    std::string_view text = defaultText;
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    std::string content;
    if (!readWholeFile(file, content)) {
        if (const auto value = findProfileValue(content, section, key))
            text = *value;
    }

    returned.assign(text.substr(0, size == 0 ? 0 : size - 1));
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

    std::error_code error;
    std::filesystem::path target = file;
    if (std::filesystem::is_symlink(target, error)) {
        target = std::filesystem::canonical(target, error);
        if (error)
            return false;
    }
    const std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error)
            return false;
    }

    // A missing file is made; any other failure to read it keeps it as it is.
    std::string content;
    std::optional<unsigned> permissions;
    RegularFile in(target);
    if (in.isOpen()) {
        if (!in.readRest(content))
            return false;
        permissions = in.permissions();
        in.close();
    } else if (in.errorNumber() != ENOENT) {
        return false;
    }

    const std::string updated = setProfileValue(content, section, key, value);
    return !writeFileAtomically(target, updated, permissions);
}

}  // namespace quillow
