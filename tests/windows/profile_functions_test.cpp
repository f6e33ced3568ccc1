// The project's own profile reader and writer (settings/profile.h, what the
// game's settings use) against the Windows profile functions themselves,
// GetPrivateProfileStringW and WritePrivateProfileStringW, on the same
// settings files. Where the two differ by design, the row says why; every
// other row must agree on the value read, the count, the write's success
// and the file's bytes after the write. The table of results goes to the
// test's output.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "settings/profile.h"
#include "tests/support/platform_files.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

// Names, keys and values here are ASCII, which both sides read alike.
std::wstring widen(const std::string& text)
{
    // Each char becomes one wchar_t with no decoding, which is right only for ASCII.
    return std::wstring(text.begin(), text.end());
}

// Characters from 128 up become '?' instead of being cut to a byte that might match by chance.
std::string narrow(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t c : text)
        bytes += c < 128 ? static_cast<char>(c) : '?';
    return bytes;
}

// The count is kept beside the text so that the comparison covers the return value of the read as
// well as what it delivered.
struct Read {
    std::size_t count = 0;
    std::string text;
    bool operator==(const Read&) const = default;
};

// Both reads are taken before the write, so they describe the file as prepared; only `written` and
// `after` describe the write.
struct Outcome {
    Read game;  // with the game's buffer of 50
    Read wide;  // with a buffer of 1024
    bool written = false;
    std::optional<std::string> after;  // the file after the write; nullopt: no file
    bool operator==(const Outcome&) const = default;
};

// The defaults let a row about file content give just `name` and `before`; it then reads File in
// [Category] and writes 3. Rows are filled by position, so a new field belongs at the end. A
// reason that is not null makes the test expect a difference.
struct Row {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    std::string section = "Category";
    std::string key = "File";
    std::string value = "3";
    bool readOnly = false;
    bool hidden = false;
    const char* readDiffers = nullptr;   // why the reads differ by design
    const char* writeDiffers = nullptr;  // why the writes differ by design
    // The writes differ only where the system opens a read-only file for
    // writing (see readOnlyFilesOpenForWriting).
    bool differsWhereReadOnlyIsWritable = false;
};

// No row's file holds this text, so a missing key (count 9 from Windows) cannot be mistaken for an
// empty value (count 0).
constexpr const char* kDefault = "<default>";

// The reasons for the differences by design.
constexpr const char* kKeepsBytes = "the project's writer keeps every byte outside the value it changes; Wine "
                                    "rewrites every line in its own form (blanks dropped, CRLF, a last line ended)";
constexpr const char* kNewFileLf = "a new file gets LF line ends from the project's writer, as its lines end like "
                                   "the file's first line; Wine writes CRLF";

// A missing file gives nullopt and an empty one gives "", so the two compare as different.
std::optional<std::string> contentOf(const fs::path& file)
{
    if (!fs::exists(file))
        return std::nullopt;
    return TempDir::read(file);
}

void prepare(const Row& row, const fs::path& file)
{
    // Without content no file is created, and the attribute flags of such a row have no effect.
    if (!row.before)
        return;
    {
        // Binary mode keeps the bytes as the row gives them; text mode on Windows would turn \r\n
        // into \r\r\n. The block closes the stream before the attributes are set, since a
        // read-only file could not be opened for this writing.
        std::ofstream out(file, std::ios::binary);
        out.write(row.before->data(), static_cast<std::streamsize>(row.before->size()));
    }
    if (row.readOnly)
        setReadOnly(file, true);
    if (row.hidden)
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

// Call this only after the write under test: clearing the read-only attribute earlier would let
// that write succeed. It is cleared at all because Windows can refuse to delete a read-only file.
void release(const fs::path& file)
{
    if (fs::exists(file))
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

Outcome throughWindows(const Row& row, const fs::path& file)
{
    prepare(row, file);
    Outcome outcome;
    for (auto [size, read] :
         {std::pair<DWORD, Read*>{50, &outcome.game}, std::pair<DWORD, Read*>{1024, &outcome.wide}}) {
        // The size includes the terminating null but the returned count does not, so 50 leaves
        // room for 49 characters: the value of 300 characters comes back as 49 here and as 300
        // with 1024. Resizing to the count drops the unused nulls.
        std::wstring buffer(size, L'\0');
        // `file` has to be a full path, as Windows looks for a bare name in its own directory.
        const DWORD count = ::GetPrivateProfileStringW(widen(row.section).c_str(), widen(row.key).c_str(),
                                                       widen(kDefault).c_str(), buffer.data(), size, file.c_str());
        buffer.resize(count);
        *read = Read{count, narrow(buffer)};
    }
    outcome.written = ::WritePrivateProfileStringW(widen(row.section).c_str(), widen(row.key).c_str(),
                                                   widen(row.value).c_str(), file.c_str()) != 0;
    release(file);
    outcome.after = contentOf(file);
    return outcome;
}

// Takes the same steps in the same order as throughWindows, so that a difference in the outcome
// comes from the profile functions and not from the way they are called.
Outcome throughQuillow(const Row& row, const fs::path& file)
{
    prepare(row, file);
    Outcome outcome;
    for (auto [size, read] :
         {std::pair<std::size_t, Read*>{50, &outcome.game}, std::pair<std::size_t, Read*>{1024, &outcome.wide}}) {
        std::string value;
        // The value is stored as delivered, not cut to the count, so a count that does not fit the
        // text shows up as a mismatch.
        const std::size_t count = GetPrivateProfileString(row.section, row.key, kDefault, value, size, file);
        *read = Read{count, value};
    }
    outcome.written = WritePrivateProfileString(row.section, row.key, row.value, file);
    release(file);
    outcome.after = contentOf(file);
    return outcome;
}

// Line ends, tabs and bars are escaped because the text goes into a cell of a Markdown table,
// where a raw one would break the row. This is for display only; outcomes are compared on the full
// text.
std::string shown(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '|')
            out += "\\|";
        else
            out += c;
    }
    // The length is taken after escaping. The value of 300 characters is shown as 28 + 3 + 28 =
    // 59.
    return out.size() > 60 ? out.substr(0, 28) + "..." + out.substr(out.size() - 28) : out;
}

// The value 7 is shown as 1 "7" and an empty one as 0 "".
std::string shown(const Read& read)
{
    return std::to_string(read.count) + " \"" + shown(read.text) + "\"";
}

// The quotation marks keep an empty file apart from a missing one.
std::string shown(const std::optional<std::string>& file)
{
    return file ? "\"" + shown(*file) + "\"" : "(no file)";
}

// Longer than the buffer of 50 and shorter than that of 1024, so one read is cut and the other is
// whole.
const std::string kLong(300, 'x');

// A reason for a write difference is the ninth value, so a row with one spells out the values
// before it even where they equal the defaults. No row states a read difference, so the reads must
// agree throughout.
std::vector<Row> rows()
{
    return {
        {"no file", std::nullopt, "Category", "File", "3", false, false, nullptr, kNewFileLf},
        {"plain file", "[Category]\r\nFile=7\r\n[Settings]\r\nPlaySound=1\r\n"},
        {"LF line ends", "[Category]\nFile=7\n[Settings]\nPlaySound=1\n", "Category", "File", "3", false, false,
         nullptr, kKeepsBytes},
        {"blanks around section, key and value", "[ Category ]\r\n  File  =  7  \r\n", "Category", "File", "3", false,
         false, nullptr, kKeepsBytes},
        {"tabs around the value", "[Category]\r\nFile=\t7\t\r\n"},
        {"letter case of section and key", "[CATEGORY]\r\nfile=7\r\n"},
        {"repeated key: the first wins", "[Category]\r\nFile=1\r\nFile=2\r\n"},
        {"repeated section", "[Category]\r\nx=1\r\n[Other]\r\ny=2\r\n[category]\r\nFile=8\r\n"},
        {"comments", "; mine\r\n[Category]\r\n;File=9\r\nFile=4 ; note\r\n"},
        {"missing key", "[Category]\r\nx=1\r\n[Settings]\r\nPlaySound=1\r\n"},
        {"missing section", "[Settings]\r\nPlaySound=1\r\n"},
        {"key before any section", "File=6\r\n[Category]\r\nx=1\r\n"},
        {"empty value", "[Category]\r\nFile=\r\n"},
        {"value of blanks only", "[Category]\r\nFile=   \r\n"},
        {"value in double quotes", "[Category]\r\nFile=\"7\"\r\n"},
        {"value in single quotes, blanks inside kept", "[Category]\r\nFile=' 7 '\r\n"},
        {"quotation marks that do not pair", "[Category]\r\nFile=\"7'\r\n"},
        {"a lone quotation mark", "[Category]\r\nFile=\"\r\n"},
        {"empty quotes", "[Category]\r\nFile=\"\"\r\n"},
        {"value of 300 characters", "[Category]\r\nFile=" + kLong + "\r\n"},
        {"writing a value of 300 characters", "[Category]\r\nFile=1\r\n", "Category", "File", kLong},
        {"last line without line end", "[Category]\r\nFile=5", "Category", "File", "3", false, false, nullptr,
         kKeepsBytes},
        {"read-only file", "[Category]\r\nFile=2\r\n", "Category", "File", "3", true, false, nullptr,
         "Wine, run as root here, writes through the read-only attribute; Windows does not open a read-only file "
         "for writing, and the project's writer refuses it on every platform",
         true},
        {"hidden file", "[Category]\r\nFile=2\r\n", "Category", "File", "3", false, true},
        {"the game's value with its sign position", "[Category]\r\nFile=2\r\n", "Category", "File", " 3", false, false,
         nullptr,
         "Wine drops the blanks at the start of a written value; the settings file keeps the space of the sign "
         "position (File= 3), as Windows writes it"},
    };
}

// Whether this system opens a file with the read-only attribute for writing:
// Windows never does, nor does Wine for an ordinary user; Wine run as root
// does, since root may write any file on Linux.
bool readOnlyFilesOpenForWriting(const fs::path& folder)
{
    const fs::path probe = folder / "read-only-probe";
    {
        // The unnamed stream is closed at the end of this statement, before the attribute is set.
        std::ofstream(probe) << "x";
    }
    setReadOnly(probe, true);
    // OPEN_EXISTING never creates a file, so the result depends on the probe just written.
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null.
    const HANDLE handle = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool opened = handle != INVALID_HANDLE_VALUE;
    if (opened)
        ::CloseHandle(handle);
    release(probe);
    fs::remove(probe);
    return opened;
}

TEST(ProfileFunctions, projectReaderAndWriterAgreeWithWindowsOrSayWhy)
{
    TempDir dir;
    const fs::path folder = dir.path() / nonLatinFolderName();
    // The folder must exist first, because an output stream does not create missing folders.
    fs::create_directory(folder);
    std::ostringstream table;
    table << "| case | reads (50) Windows | reads (50) Quillow | reads (1024) Windows | reads (1024) Quillow | "
             "written W/Q | file after, Windows | file after, Quillow | differs because |\n";
    table << "|---|---|---|---|---|---|---|---|---|\n";
    // Asked once before the loop, since the answer belongs to the system and not to a row.
    const bool readOnlyWritable = readOnlyFilesOpenForWriting(folder);
    int index = 0;
    for (const Row& row : rows()) {
        // Adds the row's name to a failure message, as the expectations below are shared by all
        // rows.
        SCOPED_TRACE(row.name);
        ++index;
        // Each side gets its own file, or the second would read what the first had written. The
        // names use the index because a row name can hold a colon, which Windows does not allow in
        // a file name.
        const Outcome windows = throughWindows(row, folder / ("windows-" + std::to_string(index) + ".ini"));
        const Outcome quillow = throughQuillow(row, folder / ("quillow-" + std::to_string(index) + ".ini"));
        const bool readsAgree = windows.game == quillow.game && windows.wide == quillow.wide;
        const bool writesAgree = windows.written == quillow.written && windows.after == quillow.after;
        std::string because;
        if (row.readDiffers)
            because += std::string("read: ") + row.readDiffers;
        // For the read-only row the stated reason counts only if the probe could be opened.
        // Otherwise both writers are expected to refuse, and their outcomes must be equal. Other
        // rows with a reason must differ on every system.
        const bool writeDiffers =
            row.writeDiffers != nullptr && (!row.differsWhereReadOnlyIsWritable || readOnlyWritable);
        if (writeDiffers)
            because += std::string(because.empty() ? "" : "; ") + "write: " + row.writeDiffers;
        // The table row is added before the expectations and whatever their result. The write
        // results print as 1 or 0, so 1/0 means that Windows wrote and the project's writer
        // refused.
        table << "| " << row.name << " | " << shown(windows.game) << " | " << shown(quillow.game) << " | "
              << shown(windows.wide) << " | " << shown(quillow.wide) << " | " << windows.written << "/"
              << quillow.written << " | " << shown(windows.after) << " | " << shown(quillow.after) << " | " << because
              << " |\n";
        // A difference is either stated or a fault; a stated one that is
        // gone makes its note wrong.
        EXPECT_EQ(readsAgree, row.readDiffers == nullptr)
            << "reads (50/1024): Windows " << shown(windows.game) << " / " << shown(windows.wide) << ", Quillow "
            << shown(quillow.game) << " / " << shown(quillow.wide);
        // EXPECT rather than ASSERT lets the remaining rows run and the table be printed after a
        // failure.
        EXPECT_EQ(writesAgree, !writeDiffers) << "write: Windows " << windows.written << " " << shown(windows.after)
                                              << ", Quillow " << quillow.written << " " << shown(quillow.after);
    }
    // Printed in one piece after the loop, so failure messages do not fall between its lines.
    std::cout << table.str();
}

}  // namespace
