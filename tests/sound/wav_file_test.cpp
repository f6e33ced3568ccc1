/*
 * Checks which files isPlayableWav accepts and what readWavLayout reports about a good one. Nearly
 * every test builds its bytes with the chunk helpers, writes them into a temporary folder of its
 * own and passes on the path, so the tests share nothing but two constant chunks. The two
 * parameterised suites take their cases from tables, one of layouts and one of file sizes, where
 * each case carries the verdict it expects. The size suite also measures memory, since a right
 * answer reached by loading the whole file would still be wrong.
 */
#include "sound/wav_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "core/regular_file.h"
#include "tests/sound/wav_bytes.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_dir.h"

namespace quillow {
namespace {

using testing::chunk;
using testing::chunkClaiming;
using testing::riff;
using testing::TempDir;
using testing::toneSamples;
using testing::WavFormat;

// A good format chunk of 24 bytes: 8 of header and 16 of body. Most refused cases keep this chunk
// or kData intact, so that the part they change is what gets them refused.
const std::string kFmt = chunk("fmt ", WavFormat().body());
// 4,410 frames of two bytes make 8,820 bytes. That is also a whole number of 1-byte and 4-byte
// frames, so cases with another frame size can reuse it without failing for a part frame.
const std::string kData = chunk("data", toneSamples(0.1));

struct WavCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    // May hold NUL bytes. A literal with a NUL inside needs an explicit length, as in the fact
    // chunk's four bytes, or it ends at the first NUL.
    std::string bytes;
    bool playable;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of WavCase.
// Without it a failure would dump the raw bytes of the struct.
void PrintTo(const WavCase& c, std::ostream* os)
{
    *os << c.name;
}

// The table's tests run as Layouts/WavFileCheck, so the plain TESTs named WavFileCheck do not
// clash with this fixture.
class WavFileCheck : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavFileCheck, acceptsExactlyWhatThePlayerCanPlay)
{
    const TempDir dir;
    const auto file = dir.write("sound.wav", GetParam().bytes);
    EXPECT_EQ(isPlayableWav(file), GetParam().playable);
}

// Sizes are chosen so that one rule decides. partFrame has 6 bytes for 4-byte frames, one and a
// half frames. blockAlignWrong claims 4 where mono 16-bit gives 2, yet 8,820 divides by 4, so only
// the alignment is at fault. twelveBits sets its alignment because 12 / 8 would round down to 1.
// An odd-sized chunk is refused before the data but accepted after it.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WavFileCheck,
    ::testing::Values(
        WavCase{"plainMono16", riff(kFmt + kData), true},
        WavCase{"stereo8", riff(chunk("fmt ", WavFormat().channels(2).bits(8).body()) + kData), true},
        WavCase{"mono24", riff(chunk("fmt ", WavFormat().bits(24).body()) + chunk("data", std::string(300, '\1'))),
                true},
        WavCase{"stereo32",
                riff(chunk("fmt ", WavFormat().channels(2).bits(32).body()) + chunk("data", std::string(64, '\1'))),
                true},
        WavCase{"oddLength8BitData", riff(chunk("fmt ", WavFormat().bits(8).body()) + chunk("data", "abc")), true},
        WavCase{"format18Bytes", riff(chunk("fmt ", WavFormat().extra(std::string(2, '\0')).body()) + kData), true},
        WavCase{"listChunkBeforeFormat", riff(chunk("LIST", "INFOISFT") + kFmt + kData), true},
        WavCase{"factChunkBetween", riff(kFmt + chunk("fact", std::string("\1\0\0\0", 4)) + kData), true},
        WavCase{"chunkAfterData", riff(kFmt + kData + chunk("LIST", "x")), true},
        WavCase{"trailingBytesAfterData", riff(kFmt + kData) + "JUNK", true},
        WavCase{"riffSizeTooSmall", riff(kFmt + kData, 4), true},
        WavCase{"riffSizeTooLarge", riff(kFmt + kData, 0xFFFFFFFF), true},
        WavCase{"rate8000", riff(chunk("fmt ", WavFormat().rate(8000).body()) + kData), true},

        WavCase{"emptyFile", "", false}, WavCase{"garbage", "\x13\x37garbage that is no sound at all\xff\xfe", false},
        WavCase{"riffOnly", "RIFF", false}, WavCase{"headerCutAfterWave", riff(""), false},
        WavCase{"cutInsideChunkHeader", riff("fmt \x10\0"), false},
        WavCase{"cutInsideFormat", riff(kFmt.substr(0, 14)), false}, WavCase{"noDataChunk", riff(kFmt), false},
        WavCase{"noFormatChunk", riff(kData), false},
        // Qt would wait for ever for a format that never comes.
        WavCase{"dataBeforeFormat", riff(kData + kFmt), false},
        // Qt would wait for ever for the missing sound bytes.
        WavCase{"dataRunsPastEndOfFile", riff(kFmt + chunkClaiming("data", 88200, toneSamples(0.01))), false},
        WavCase{"dataSizeUnset", riff(kFmt + chunkClaiming("data", 0xFFFFFFFF, toneSamples(0.01))), false},
        WavCase{"emptyData", riff(kFmt + chunk("data", "")), false},
        WavCase{"partFrame", riff(chunk("fmt ", WavFormat().channels(2).body()) + chunk("data", std::string(6, '\1'))),
                false},
        WavCase{"formatTooShort", riff(chunk("fmt ", WavFormat().body().substr(0, 14)) + kData), false},
        WavCase{"oddSizedChunkBeforeData", riff(chunk("LIST", "INFOabc") + kFmt + kData), false},
        WavCase{"rifx", "RIFX" + riff(kFmt + kData).substr(4), false},
        WavCase{"notWave", "RIFF" + riff(kFmt + kData).substr(4, 4) + "AVI " + (kFmt + kData), false},
        WavCase{"floatFormat",
                riff(chunk("fmt ", WavFormat().tag(3).bits(32).body()) + chunk("data", std::string(64, '\0'))), false},
        WavCase{"aLawFormat", riff(chunk("fmt ", WavFormat().tag(6).bits(8).body()) + kData), false},
        WavCase{"extensibleFormat",
                riff(chunk("fmt ", WavFormat().tag(0xFFFE).extra(std::string(24, '\0')).body()) + kData), false},
        WavCase{"noChannels", riff(chunk("fmt ", WavFormat().channels(0).blockAlign(2).body()) + kData), false},
        WavCase{"sixChannels",
                riff(chunk("fmt ", WavFormat().channels(6).body()) + chunk("data", std::string(120, '\1'))), false},
        WavCase{"twelveBits", riff(chunk("fmt ", WavFormat().bits(12).blockAlign(2).body()) + kData), false},
        WavCase{"blockAlignWrong", riff(chunk("fmt ", WavFormat().blockAlign(4).body()) + kData), false},
        // A rate of 1 makes Qt 6.4 divide by zero and end the program.
        WavCase{"rate1", riff(chunk("fmt ", WavFormat().rate(1).body()) + kData), false},
        WavCase{"rate0", riff(chunk("fmt ", WavFormat().rate(0).body()) + kData), false},
        WavCase{"rateAbovePulseAudio", riff(chunk("fmt ", WavFormat().rate(400000).body()) + kData), false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The 300 empty chunks are well formed and put the data chunk at byte 2,436, inside the file. Only
// their number can get it refused.
TEST(WavFileCheck, manyChunksBeforeDataAreRefused)
{
    std::string filler;
    for (int i = 0; i < 300; ++i)
        filler += chunk("JUNK", "");
    const TempDir dir;
    EXPECT_FALSE(isPlayableWav(dir.write("many.wav", riff(kFmt + filler + kData))));
}

TEST(WavFileCheck, onlyRegularFilesCount)
{
    const TempDir dir;
    const auto good = dir.write("good.wav", riff(kFmt + kData));
    std::filesystem::create_directory(dir / "folder.wav");
    // A link counts as what it points to: this one is accepted, the dangling one below is not.
    std::filesystem::create_symlink(good, dir / "link.wav");
    std::filesystem::create_symlink(dir / "gone.wav", dir / "dangling.wav");
    // Opening a FIFO for reading would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0600), 0);

    EXPECT_TRUE(isPlayableWav(dir / "link.wav"));
    EXPECT_FALSE(isPlayableWav(dir / "missing.wav"));
    EXPECT_FALSE(isPlayableWav(dir / "folder.wav"));
    EXPECT_FALSE(isPlayableWav(dir / "dangling.wav"));
    EXPECT_FALSE(isPlayableWav(dir / "fifo.wav"));
}

// The process's peak resident memory in KiB (VmHWM), or -1 when unknown.
long peakMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The number follows the six characters of the label; stol skips the blanks before it and
    // stops at the unit.
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return -1;
}

struct SizeCase {
    const char* name;
    std::uint64_t fileSize;
    bool playable;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class WavFileSize : public ::testing::TestWithParam<SizeCase> {};

// The player reads a file whole; without the bound a large file in the
// program folder took its size in memory, or ended the program when the
// memory ran out. The files are sparse, so they cost no disk space.
TEST_P(WavFileSize, filesAboveSixteenMebibytesAreRefusedWithoutBeingRead)
{
    const TempDir dir;
    const std::uint64_t size = GetParam().fileSize;
    // The data size is all that follows the 44 header bytes, 16,777,172 for the case at the bound.
    // The field has 32 bits, so a case of 4 GiB or more would wrap round.
    const std::string header = riff(kFmt + chunkClaiming("data", static_cast<std::uint32_t>(size - 44), ""));
    ASSERT_EQ(header.size(), 44u);
    const auto wav = dir.write("big.wav", header);
    // Growing the file fills it with zeros up to the claimed data size, so no case is refused for
    // missing samples.
    std::filesystem::resize_file(wav, size);

    // The peak never falls, so a buffer that raised it shows even when it is freed before the call
    // returns.
    const long before = peakMemoryKiB();
    EXPECT_EQ(isPlayableWav(wav), GetParam().playable);
    const long after = peakMemoryKiB();
    ASSERT_GT(before, 0);
    EXPECT_LT(after - before, 4 * 1024) << "peak memory grew by " << after - before << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WavFileSize,
                         ::testing::Values(SizeCase{"AtTheBound", std::uint64_t{16} * 1024 * 1024, true},
                                           SizeCase{"OneFrameAbove", 16 * 1024 * 1024 + 2, false},
                                           SizeCase{"OneGibibyte", 1024ull * 1024 * 1024, false},
                                           SizeCase{"FourThousandMebibytes", 4000ull * 1024 * 1024, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(WavFileCheck, shippedSoundsArePlayable)
{
    for (const char* name : {"Nwin2.WAV", "Ywin1.WAV", "Ywin2.WAV", "End.WAV"})
        EXPECT_TRUE(isPlayableWav(std::filesystem::path(quillow::testing::build_paths::kSoundsDir) / name)) << name;
}

// The helper plays the samples where the layout says they lie, in the
// format it names; a wrong offset plays the chunk headers as noise.
TEST(WavLayout, namesTheSampleFormatAndWhereTheSamplesLie)
{
    const TempDir dir;
    const std::string list = chunk("LIST", "INFOISFT");
    const std::string samples(600, '\1');
    // Channels, bits and rate all differ from the defaults of WavFormat, so a reader that assumed
    // them would fail. A frame is 6 bytes, and the 600 sample bytes make 100 of them.
    const auto path =
        dir.write("sound.wav", riff(list + chunk("fmt ", WavFormat().channels(2).bits(24).rate(8000).body()) +
                                    chunk("data", samples)));
    const RegularFile file(path);
    const auto layout = readWavLayout(file);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->channels, 2);
    EXPECT_EQ(layout->rate, 8000u);
    EXPECT_EQ(layout->bitsPerSample, 24);
    // RIFF header, LIST chunk, format header, format body and data header: 12 + 16 + 8 + 16 + 8 =
    // 60, not the 44 of a file without the LIST chunk.
    EXPECT_EQ(layout->dataOffset, 12 + list.size() + 8 + 16 + 8);
    EXPECT_EQ(layout->dataLength, samples.size());
}

}  // namespace
}  // namespace quillow
