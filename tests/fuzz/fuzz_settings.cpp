// Feeds arbitrary bytes to the settings load and save as the settings file.
// The load is checked against a reading of the file by the profile format's
// rules; the save must keep every other line byte for byte and in order, add
// nothing but the two settings and their sections, and be read back as the
// values saved.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "settings/ini.h"
#include "settings/number_text.h"
#include "settings/settings.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/recording_notices.h"

namespace quillow::fuzzing {
namespace {

using testing::ProgramEnded;
using testing::RecordingNotices;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kValueLimit = 49;
constexpr std::int16_t kUnset = -12345;  // a value LoadSettings never gives here

struct Line {
    std::string_view content;  // without its line ending
    std::string_view ending;   // "\n", "\r\n" or "" for a last line without one
    std::string raw() const { return std::string(content) + std::string(ending); }
};

// Lines end with LF, and a CR right before the LF belongs to the ending.
std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) {
            lines.push_back({text.substr(pos), {}});
            break;
        }
        const bool crlf = lf > pos && text[lf - 1] == '\r';
        const std::size_t contentEnd = crlf ? lf - 1 : lf;
        lines.push_back({text.substr(pos, contentEnd - pos), text.substr(contentEnd, lf + 1 - contentEnd)});
        pos = lf + 1;
    }
    return lines;
}

std::string_view trimBlanks(std::string_view s)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// A line's meaning in the profile format. The byte-order mark is not part
// of the first line's content.
struct Parsed {
    bool header = false;
    bool keyLine = false;
    std::string_view name;   // section or key name
    std::string_view value;  // key lines: up to the first NUL, without blanks
};

Parsed parseLine(std::string_view content, bool first)
{
    if (first && content.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        content.remove_prefix(kByteOrderMark.size());
    Parsed parsed;
    const std::string_view trimmed = trimBlanks(content);
    if (!trimmed.empty() && trimmed.front() == '[') {
        const std::size_t close = trimmed.find(']');
        if (close != std::string_view::npos) {
            parsed.header = true;
            parsed.name = trimBlanks(trimmed.substr(1, close - 1));
            return parsed;
        }
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return parsed;
    parsed.keyLine = true;
    parsed.name = trimBlanks(content.substr(0, equals));
    std::string_view value = content.substr(equals + 1);
    value = value.substr(0, value.find('\0'));
    parsed.value = trimBlanks(value);
    return parsed;
}

// The index of the line holding the first `key` of the first `section`.
std::optional<std::size_t> findKeyLine(const std::vector<Line>& lines, std::string_view section, std::string_view key)
{
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        const Parsed p = parseLine(lines[i].content, i == 0);
        if (p.header && sameName(p.name, section))
            break;
    }
    for (++i; i < lines.size(); ++i) {
        const Parsed p = parseLine(lines[i].content, i == 0);
        if (p.header)
            break;
        if (p.keyLine && sameName(p.name, key))
            return i;
    }
    return std::nullopt;
}

// What reading one setting must give: nothing for an empty value (the end of
// the program), else the number of its first 49 characters, 0 when missing.
std::optional<std::int16_t> expectedSetting(const std::vector<Line>& lines, std::string_view section,
                                            std::string_view key)
{
    const auto at = findKeyLine(lines, section, key);
    if (!at)
        return 0;
    const std::string_view value = parseLine(lines[*at].content, *at == 0).value;
    if (value.empty())
        return std::nullopt;
    return parseNumberText(value.substr(0, kValueLimit));
}

std::string readWholeFile(const std::filesystem::path& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    check(fd >= 0, "the saved settings file can be opened");
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

struct Harness {
    ScratchFolder folder;
    RecordingNotices notices;
    Ini ini{folder.path(), notices};
    std::filesystem::path file;
    std::string filePath;

    Harness()
    {
        ini.SetIniFileName();
        file = ini.filePath();
        check(file == folder.path() / "quillow.ini", "the settings file lies in the configuration folder");
        filePath = file.string();
    }
};

struct Loaded {
    std::int16_t category = kUnset;
    std::int16_t sound = kUnset;
    bool ended = false;
};

Loaded load(Harness& h)
{
    Loaded loaded;
    h.notices.clear();
    try {
        LoadSettings(h.ini, loaded.category, loaded.sound);
    } catch (const ProgramEnded&) {
        loaded.ended = true;
    }
    return loaded;
}

void checkLoad(const Harness& h, const std::vector<Line>& lines, const Loaded& loaded)
{
    const auto category = expectedSetting(lines, "Category", "File");
    const auto sound = category ? expectedSetting(lines, "Settings", "PlaySound") : std::nullopt;
    const bool mustEnd = !category || !sound;
    check(loaded.ended == mustEnd, "the load ends the program exactly on an empty value");
    if (mustEnd) {
        check(h.notices.calls == std::vector<std::string>{"beep", "box", "end"},
              "an empty value beeps, shows one box, then ends the program");
        const auto& box = h.notices.boxes.front();
        check(box.text == "A file is missing or corrupted!" && box.style == 16 &&
                  box.title == std::optional<std::string>("Error - 15"),
              R"(an empty value shows "A file is missing or corrupted!" titled "Error - 15", style 16)");
    } else {
        check(h.notices.calls.empty(), "a load without an empty value shows nothing");
    }
    check(loaded.category == category.value_or(kUnset), "the category read is the first File of [Category]");
    check(loaded.sound == sound.value_or(kUnset), "the sound setting read is the first PlaySound of [Settings]");
}

// The original lines other than the two settings' lines must appear in the
// saved text in their order, byte for byte; a last line without an ending
// may have gained one. The saved text may hold nothing else but the two
// settings' lines and their section headers.
void checkSave(std::string_view original, std::string_view saved, std::int16_t category, std::int16_t sound)
{
    const std::vector<Line> before = splitLines(original);
    const std::vector<Line> after = splitLines(saved);
    const auto fileLine = findKeyLine(before, "Category", "File");
    const auto soundLine = findKeyLine(before, "Settings", "PlaySound");

    std::vector<bool> matched(after.size(), false);
    std::size_t next = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i == fileLine || i == soundLine)
            continue;
        const std::string line = before[i].raw();
        const bool unterminated = before[i].ending.empty();
        for (; next < after.size(); ++next) {
            const std::string candidate = after[next].raw();
            if (candidate == line || (unterminated && (candidate == line + "\n" || candidate == line + "\r\n")))
                break;
        }
        check(next < after.size(), "the save keeps every other line byte for byte and in order");
        matched[next++] = true;
    }

    const std::string categoryText = numberText(category);
    const std::string soundText = numberText(sound);
    int added = 0;
    for (std::size_t k = 0; k < after.size(); ++k) {
        if (matched[k])
            continue;
        ++added;
        const std::string_view content = after[k].content;
        const std::size_t equals = content.find('=');
        const bool header = content == "[Category]" || content == "[Settings]";
        const bool setting = equals != std::string_view::npos &&
                             (content.substr(equals + 1) == categoryText || content.substr(equals + 1) == soundText);
        check(header || setting, "the save adds nothing but the two settings and their sections");
    }
    check(added <= 4, "the save adds at most two settings lines and two section headers");

    // The first File of [Category] and PlaySound of [Settings] now hold the
    // values as written numbers, right after the '='.
    const auto newFile = findKeyLine(after, "Category", "File");
    const auto newSound = findKeyLine(after, "Settings", "PlaySound");
    check(newFile && newSound, "the saved file holds both settings");
    const auto rawValue = [&](std::size_t i) {
        const std::string_view content = after[i].content;
        return content.substr(content.find('=') + 1);
    };
    check(rawValue(*newFile) == categoryText, "File holds the category as written number text");
    check(rawValue(*newSound) == soundText, "PlaySound holds the sound setting as written number text");
}

}  // namespace
}  // namespace quillow::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillow;
    using namespace quillow::fuzzing;
    static Harness h;
    const std::string_view original(reinterpret_cast<const char*>(data), size);
    writeWholeFile(h.filePath.c_str(), original);

    const Loaded loaded = load(h);
    checkLoad(h, splitLines(original), loaded);

    const std::int16_t category = loaded.ended ? std::int16_t{3} : loaded.category;
    const std::int16_t sound = loaded.ended ? std::int16_t{1} : loaded.sound;
    h.notices.clear();
    SaveSettings(h.ini, category, sound);
    check(h.notices.calls.empty(), "the save succeeds without a beep");
    std::error_code ec;
    check(std::distance(std::filesystem::directory_iterator(h.folder.path(), ec), {}) == 1,
          "the save leaves no temporary file behind");

    const std::string saved = readWholeFile(h.file);
    checkSave(original, saved, category, sound);

    const Loaded reread = load(h);
    check(!reread.ended && reread.category == category && reread.sound == sound, "the saved values read back as saved");
    return 0;
}
