/*
 * Checks which calls SoundEffects makes for each cue, and in which order, without playing
 * anything. A fake player and a scripted random source write into one shared log, so a single
 * comparison covers stops, starts, preloads and draws together. Failures are collected separately
 * by the play id handed to play. The final test swaps the scripted source for the clock one to see
 * that both win sounds really occur.
 */
#include "sound/sound_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fake_wav_player.h"
#include "tests/support/scripted_random.h"

namespace quillow {
namespace {

using testing::FakeWavPlayer;
using testing::ScriptedRandomSource;
using Log = std::vector<std::string>;

const std::filesystem::path kFolder = "/opt/quillow";

std::string started(const char* file)
{
    // Must match the line the fake player logs for a start, since tests compare the two as text.
    return "start " + (kFolder / file).string();
}

class SoundEffectsTest : public ::testing::Test {
protected:
    SoundEffectsTest()
    {
        // The handler captures the fixture and fills a member declared further down; that is sound
        // because members are constructed before this body runs.
        effects.setFailureHandler([this](WavPlayer::PlayId play) { failures.push_back(play); });
        effects.setEnabled(true);
    }

    // Declared first because the player and the random source are built on it, and effects in turn
    // on both of them.
    Log log;
    FakeWavPlayer player{log};
    ScriptedRandomSource random{log};
    SoundEffects effects{player, random, kFolder};
    std::vector<WavPlayer::PlayId> failures;  // the PlayId of each failure
};

struct EffectCase {
    const char* name;
    SoundCue cue;
    float draw;  // used by the win only
    // The last entry must be the start line: the failure test takes its file name from there.
    Log calls;
};

void PrintTo(const EffectCase& c, std::ostream* os)
{
    *os << c.name;
}

class EachEffect : public SoundEffectsTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EachEffect, stopsTheCurrentSoundThenStartsItsFile)
{
    // Set for every cue, though only the win uses it. A draw by another cue would show up as an
    // extra "draw" in the log.
    random.values = {GetParam().draw};
    effects.play(GetParam().cue, 7);
    EXPECT_EQ(log, GetParam().calls);
    EXPECT_EQ(player.lastPlay, 7u);
    EXPECT_TRUE(failures.empty());
}

TEST_P(EachEffect, failedStartCallsTheFailureHandlerOnce)
{
    random.values = {GetParam().draw};
    const std::string& start = GetParam().calls.back();
    // Taken as a path, "start /opt/quillow/End.WAV" has the file name "End.WAV", since only the
    // part after the last slash counts.
    player.failing = {std::filesystem::path(start).filename().string()};
    effects.play(GetParam().cue, 7);
    // The same calls as for a good start: a failed one is neither retried nor followed by another
    // stop.
    EXPECT_EQ(log, GetParam().calls);
    EXPECT_EQ(failures, std::vector<WavPlayer::PlayId>{7});
}

INSTANTIATE_TEST_SUITE_P(Effects, EachEffect,
                         ::testing::Values(EffectCase{"lost", SoundCue::Lost, 0, {"stop", started("Nwin2.WAV")}},
                                           EffectCase{"end", SoundCue::End, 0, {"stop", started("End.WAV")}},
                                           // The draw comes first, and only one value is drawn.
                                           EffectCase{
                                               "win", SoundCue::Win, 0.25f, {"draw", "stop", started("Ywin1.WAV")}}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct DrawCase {
    float r;
    const char* file;
};

class WinDraw : public SoundEffectsTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(WinDraw, picksTheFirstWinSoundBelowOneHalf)
{
    random.values = {GetParam().r};
    effects.play(SoundCue::Win, 1);
    // Only the last call matters here, as the draw and the stop come before it.
    EXPECT_EQ(log.back(), started(GetParam().file));
}

// The values close in on the limit from both sides: the largest float below 0.5 still gives the
// first file and 0.5 itself the second. The largest float below 1 is the top of the range.
INSTANTIATE_TEST_SUITE_P(Draws, WinDraw,
                         ::testing::Values(DrawCase{0.0f, "Ywin1.WAV"}, DrawCase{0.4999f, "Ywin1.WAV"},
                                           // 2r + 1 computed in single precision rounds this one up to 2.
                                           DrawCase{std::nextafter(0.5f, 0.0f), "Ywin1.WAV"},
                                           DrawCase{0.5f, "Ywin2.WAV"}, DrawCase{0.9999f, "Ywin2.WAV"},
                                           DrawCase{std::nextafter(1.0f, 0.0f), "Ywin2.WAV"}));

TEST_F(SoundEffectsTest, eachFailedStartIsReportedAgain)
{
    player.failing = {"Nwin2.WAV"};
    effects.play(SoundCue::Lost, 1);
    effects.play(SoundCue::End, 2);
    effects.play(SoundCue::Lost, 3);
    // Play 2 is missing because End.WAV starts normally, and that success does not silence the
    // next failure of the same file.
    EXPECT_EQ(failures, (std::vector<WavPlayer::PlayId>{1, 3}));
}

TEST_F(SoundEffectsTest, failureWithoutHandlerIsIgnored)
{
    effects.setFailureHandler({});
    // The empty handler has to hold on both paths: a start refused at once and an error that comes
    // later.
    player.failing = {"End.WAV"};
    effects.play(SoundCue::End, 1);
    player.failLate();
    EXPECT_EQ(log, (Log{"stop", started("End.WAV")}));
}

// A late error names the start it belongs to, which need not be the latest.
TEST_F(SoundEffectsTest, lateErrorOfThePlayerCallsTheFailureHandlerWithItsPlay)
{
    effects.play(SoundCue::End, 4);
    effects.play(SoundCue::Lost, 5);
    // Play 5 has already replaced play 4, so a handler given the latest id would report 5 here.
    player.failLate(4);
    EXPECT_EQ(failures, std::vector<WavPlayer::PlayId>{4});
}

TEST(SoundEffects, lateErrorAfterTheEffectsAreGoneReachesNoOne)
{
    Log log;
    FakeWavPlayer player{log};
    ScriptedRandomSource random{log};
    int failures = 0;
    {
        // The inner block destroys the effects while the player lives on, the order in which a
        // leftover hook would be called.
        SoundEffects effects{player, random, kFolder};
        effects.setFailureHandler([&failures](WavPlayer::PlayId) { ++failures; });
    }
    // Without unhooking, the player would call into a destroyed object.
    player.failLate();
    EXPECT_EQ(failures, 0);
}

TEST_F(SoundEffectsTest, warmUpPreparesTheFourFilesAndPlaysNothing)
{
    effects.warmUp();
    // The order counts as well as the files, and a stop, start or draw in the log would fail the
    // comparison.
    const Log expected{
        "preload " + (kFolder / "Nwin2.WAV").string(),
        "preload " + (kFolder / "Ywin1.WAV").string(),
        "preload " + (kFolder / "Ywin2.WAV").string(),
        "preload " + (kFolder / "End.WAV").string(),
    };
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(failures.empty());
}

// Switched off, nothing reaches the player, and the win draws no value: a
// draw would change the next word a scripted game deals.
TEST_F(SoundEffectsTest, switchedOffTheyTouchNeitherThePlayerNorTheRandomSource)
{
    effects.setEnabled(false);
    // The single value must still be there after the switched-off win: once the effects are on
    // again, 0.25 is drawn and picks Ywin1.WAV.
    random.values = {0.25f};
    effects.warmUp();
    effects.play(SoundCue::Lost, 1);
    effects.play(SoundCue::Win, 2);
    effects.play(SoundCue::End, 3);
    EXPECT_EQ(log, Log{});
    effects.setEnabled(true);
    effects.play(SoundCue::Win, 4);
    EXPECT_EQ(log, (Log{"draw", "stop", started("Ywin1.WAV")}));
}

// Most presses call for no sound: they must not cut off the one playing.
TEST_F(SoundEffectsTest, noCueStopsNothingAndDrawsNothing)
{
    // A value is on offer, so a mistaken draw would appear in the log.
    random.values = {0.25f};
    effects.play(SoundCue::None, 1);
    EXPECT_EQ(log, Log{});
    EXPECT_TRUE(failures.empty());
}

TEST(SoundEffects, bothWinSoundsComeUpWithTheClockRandomSource)
{
    Log log;
    FakeWavPlayer player{log};
    ClockRandomSource random;
    SoundEffects effects{player, random, kFolder};
    effects.setEnabled(true);
    int first = 0;
    int second = 0;
    // Two hundred plays make a chance miss negligible: with independent, even draws one of the two
    // sounds would be absent once in 2^199 runs.
    for (int i = 0; i < 200; ++i) {
        effects.play(SoundCue::Win, static_cast<WavPlayer::PlayId>(i) + 1);
        // Each comparison adds 0 or 1, so a sum of 200 below shows that every play ended with the
        // start of one of these two files.
        first += log.back() == started("Ywin1.WAV");
        second += log.back() == started("Ywin2.WAV");
    }
    EXPECT_EQ(first + second, 200);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
}

}  // namespace
}  // namespace quillow
