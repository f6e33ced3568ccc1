// quillow-words: builds, lists and checks the game's word files.

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.h"
#include "core/file_io.h"
#include "word_file_scan.h"
#include "word_list.h"

namespace {

using namespace quillow;

constexpr int kExitFault = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kToolHelp =
    "Usage: quillow-words COMMAND ARGUMENTS\n"
    "Builds, lists and checks the word files of Quillow.\n"
    "\n"
    "Commands:\n"
    "  build LIST.txt OUT.dat  build a word file from a word list\n"
    "  list FILE.dat           print the words of a word file as the board shows them\n"
    "  check FILE.dat          check a word file the way the game reads it\n"
    "\n"
    "'quillow-words COMMAND --help' describes a command.\n"
    "Exit status: 0 done, 1 a bad or unreadable file (or one too large for\n"
    "memory), 2 a usage error.\n";

// One row of the command table. run() compares the number of arguments with `arguments` before it
// calls the function, so a handler indexes `args` up to that count without a check of its own.
struct Command {
    std::string_view name;
    std::size_t arguments;
    std::string_view help;
    int (*run)(const std::vector<std::string>&);
};

// Prints the message under the tool's name and hands back the exit status, so a handler can report
// and leave in one return statement.
int fail(const std::string& message)
{
    std::cerr << "quillow-words: " << message << '\n';
    return kExitFault;
}

// Reads, parses, then writes: the output path is not touched until the whole list has parsed
// without a fault.
int build(const std::vector<std::string>& args)
{
    const std::string& listPath = args[0];
    const std::string& outPath = args[1];
    std::string text;
    if (auto error = readWholeFile(listPath, text)) {
        if (error->number == ENOMEM)
            return fail(listPath + ": the list is too large to hold in memory");
        return fail(listPath + ": " + error->text);
    }
    const WordList list = parseWordList(text);
    if (list.fault) {
        const std::string where = list.fault->line ? listPath + ":" + std::to_string(list.fault->line) : listPath;
        std::cerr << where << ": " << list.fault->reason << '\n';
        return kExitFault;
    }
    if (auto error = writeFileAtomically(outPath, wordFileBytes(list.words)))
        return fail(*error);
    return 0;
}

// Prints while it scans, so when a read fails midway the words before it have already gone to the
// output. Records are shown as they stand, without the tests of recordFault.
int list(const std::vector<std::string>& args)
{
    const std::string& path = args[0];
    RecordWalk scan;
    const auto print = [](std::uint64_t, const WordRecord& record) {
        std::cout << utf8From1252(upperCase1252(extractWord(record))) << '\n';
        // True keeps the scan going to the end of the file.
        return true;
    };
    if (auto error = scanWordFile(path, print, scan))
        return fail(path + ": " + *error);
    // Output is buffered, so a full disk may show only at the flush; the stream's state is
    // therefore tested after it.
    std::cout.flush();
    if (!std::cout)
        return fail("cannot write the words to the standard output");
    return 0;
}

int check(const std::vector<std::string>& args)
{
    const std::string& path = args[0];
    const WordFileCheck result = checkWordFile(path);
    // The order matters: a file that could not be read has no meaningful word count, and `words`
    // stays 0 when there is a fault.
    if (result.error)
        return fail(path + ": " + *result.error);
    if (result.fault) {
        std::cerr << path << ": record " << result.fault->record << " at byte " << result.fault->offset << ": "
                  << result.fault->reason << '\n';
        return kExitFault;
    }
    std::cout << result.words << " words\n";
    return 0;
}

// The number in each row must cover every index its handler uses in `args`: build reads two paths,
// list and check one.
const Command kCommands[] = {
    {"build", 2,
     "Usage: quillow-words build LIST.txt OUT.dat\n"
     "Builds the word file OUT.dat from LIST.txt, one word a line in UTF-8.\n"
     "Blank lines and lines starting with '#' are skipped; spaces, tabs and\n"
     "carriage returns around a word are dropped. A word has 1 to 15 characters\n"
     "of the Windows-1252 code page and no control character; no word may\n"
     "repeat another (compared in upper case); a list holds 1 to 32,767 words.\n"
     "Words are numbered 1, 2, 3, ... in list order. A list with a fault is\n"
     "refused as FILE:LINE: reason, and OUT.dat is left as it was.\n",
     build},
    {"list", 1,
     "Usage: quillow-words list FILE.dat\n"
     "Prints the words of FILE.dat in record order, one a line, in UTF-8 and\n"
     "upper-cased as the game shows them on the board.\n",
     list},
    {"check", 1,
     "Usage: quillow-words check FILE.dat\n"
     "Checks what the game relies on: a regular file of whole 17-byte records,\n"
     "at least one, record k numbered k (at most 32,767), each word 1 to 15\n"
     "characters with no control character. Prints 'N words', or the first\n"
     "fault as FILE: record K at byte OFFSET: reason, and exits with status 1.\n",
     check},
};

// With a command the hint names that command's own help, as in 'quillow-words build --help';
// without one the extra space is left out and it reads 'quillow-words --help'.
int usageError(const std::string& message, std::string_view command = {})
{
    std::cerr << "quillow-words: " << message << "\nTry 'quillow-words" << (command.empty() ? "" : " ") << command
              << " --help'.\n";
    return kExitUsage;
}

int run(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return usageError("no command given");
    const std::string& name = argv[0];
    if (name == "--help" || name == "-h") {
        std::cout << kToolHelp;
        return 0;
    }
    for (const Command& command : kCommands) {
        if (name != command.name)
            continue;
        const std::vector<std::string> args(argv.begin() + 1, argv.end());
        // Help is looked for among all arguments before any is judged, so it works without the
        // files a command needs and even beside an unknown option.
        for (const std::string& arg : args) {
            if (arg == "--help" || arg == "-h") {
                std::cout << command.help;
                return 0;
            }
        }
        for (const std::string& arg : args) {
            // A lone "-" passes as a file name, while "-x" is refused as an option; a file of that
            // name can be given as "./-x".
            if (arg.size() > 1 && arg.front() == '-')
                return usageError("unknown option '" + arg + "'", command.name);
        }
        if (args.size() != command.arguments)
            return usageError(std::string(command.name) + " takes " + std::to_string(command.arguments) +
                                  (command.arguments == 1 ? " file" : " files") + ", got " +
                                  std::to_string(args.size()),
                              command.name);
        return command.run(args);
    }
    return usageError("unknown command '" + name + "'");
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to come before the first output to take effect as intended. The C++ streams may then
    // buffer on their own, which is why list() flushes before it tests std::cout.
    std::ios::sync_with_stdio(false);
    // Memory running out anywhere is a file the tool cannot handle, not a
    // crash: the output file is only ever replaced whole, so it is intact.
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        // A fixed text needs no string built while memory is short.
        std::fputs("quillow-words: not enough memory\n", stderr);
        return kExitFault;
    }
}
