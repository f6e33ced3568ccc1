// The word-file operations of a game start on the largest file the game can
// use (32,767 records), beside a floor: the same file read whole with one
// read() call. The probe, the count and the fetch each open and close the
// file, so the floor does too.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/word_file.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace quillow;

class NullNotices : public Notices {
public:
    int msgBox(const std::string&, int, const std::optional<std::string>&) override { return IDOK; }
    void beep() override {}
    void endProgram() override { throw std::runtime_error("the word file was refused"); }
};

constexpr std::int16_t kRecords = kMaxWordNumber;
const std::string kAnimalsFile = "\\animals.dat";

// A program folder holding animals.dat with 32,767 records, removed at exit.
class BenchFolder {
public:
    BenchFolder()
    {
        std::string bytes;
        for (int k = 1; k <= kRecords; ++k) {
            const auto record = encodeRecord(static_cast<std::int16_t>(k), "WORD" + std::to_string(k));
            bytes.append(record.begin(), record.end());
        }
        m_folder.write("animals.dat", bytes);
        m_size = bytes.size();
    }
    const std::filesystem::path& path() const { return m_folder.path(); }
    std::size_t size() const { return m_size; }

private:
    quillow::testing::TempDir m_folder;
    std::size_t m_size = 0;
};

// The folder and the word-file operations on it, set up once for all runs.
struct Setup {
    BenchFolder folder;
    NullNotices notices;
    WordFiles files{folder.path(), notices};
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

void BM_ReadWholeFileFloor(benchmark::State& state)
{
    const auto path = setup().folder.path() / "animals.dat";
    std::vector<char> buffer(setup().folder.size());
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's idiom
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        if (got != static_cast<ssize_t>(buffer.size()))
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_ReadWholeFileFloor);

void BM_Probe(benchmark::State& state)
{
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's idiom
        bool valid = true;
        setup().files.CheckCategoryFile(kAnimalsFile, valid);
        benchmark::DoNotOptimize(valid);
    }
}
BENCHMARK(BM_Probe);

void BM_Count(benchmark::State& state)
{
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's idiom
        std::int32_t words = 0;
        setup().files.FindMaxWords(kAnimalsFile, words);
        if (words != kRecords)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(words);
    }
}
BENCHMARK(BM_Count);

void BM_Fetch(benchmark::State& state)
{
    const auto number = static_cast<std::int16_t>(state.range(0));
    const std::string expected = "WORD" + std::to_string(number);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's idiom
        std::string word;
        setup().files.GetWordsFromFile(kAnimalsFile, number, word);
        if (word != expected)
            state.SkipWithError("wrong word");
        benchmark::DoNotOptimize(word);
    }
}
BENCHMARK(BM_Fetch)->Arg(1)->Arg((kRecords + 1) / 2)->Arg(kRecords)->ArgName("word");

}  // namespace

BENCHMARK_MAIN();
