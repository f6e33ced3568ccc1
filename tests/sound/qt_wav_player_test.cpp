/*
 * Plays sounds through a real PulseAudio server and judges them by two kinds of evidence: the
 * lines the player driver prints and, in some tests, the stretches of sound recorded from the null
 * sink. Each fixture test gets its own server and a folder with a three-second tone, and runs the
 * driver as a child process with a list of commands. Where sound is recorded, the recorder starts
 * before the driver and is stopped after it, so the whole run is captured. The last test has no
 * server at all.
 */
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/sound/pulse_server.h"
#include "tests/sound/wav_bytes.h"
#include "tests/support/temp_dir.h"

namespace quillow::testing {
namespace {

const std::filesystem::path kShippedSounds = QUILLOW_SOUNDS_DIR;

// The driver's lines without the timings, which tests print but never judge.
std::vector<std::string> Results(const DriverRun& run)
{
    std::vector<std::string> results;
    for (const auto& line : run.lines) {
        // "start 1 2345" is cut to its first seven characters, "start 1": the answer stays and the
        // time goes.
        if (line.starts_with("start "))
            results.push_back(line.substr(0, 7));
        else if (!line.starts_with("warmup"))
            results.push_back(line);
    }
    return results;
}

std::string Describe(const DriverRun& run)
{
    std::string text = "exit " + std::to_string(run.exitCode) + "\n";
    for (const auto& line : run.lines)
        text += "  " + line + "\n";
    return text + run.errors;
}

std::string Describe(const std::vector<LoudRun>& runs)
{
    std::string text = "sound heard (ms):";
    for (const auto& run : runs)
        text += " [" + std::to_string(run.begin) + ", " + std::to_string(run.end) + ")";
    return text;
}

class QtWavPlayerOnServer : public ::testing::Test {
protected:
    // Written anew for each test, so a test may fill the folder with broken files without touching
    // another.
    QtWavPlayerOnServer() { tone = folder.write("tone.wav", ToneWav(3.0)); }

    // The constructor waits until the server answers and throws if it does not, so a test body
    // never begins without a server.
    PulseServer server;
    TempDir folder;
    std::filesystem::path tone;
};

TEST_F(QtWavPlayerOnServer, startedSoundIsHeardOnTheSink)
{
    MonitorRecorder recorder(server);
    // The wait keeps the driver alive while the tone plays. Of its 1200 ms, at least 800 must be
    // heard, which leaves up to 400 for the sound to begin.
    const auto run = RunPlayerDriver(server.clientEnvironment(), folder.path(), {"start", "tone.wav", "wait", "1200"});
    const auto runs = LoudRuns(recorder.stop());
    std::cout << Describe(runs) << "\n";

    ASSERT_EQ(Results(run), (std::vector<std::string>{"start 1"})) << Describe(run);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    ASSERT_EQ(runs.size(), 1u) << Describe(runs);
    EXPECT_GE(runs[0].end - runs[0].begin, 800) << Describe(runs);
}

TEST_F(QtWavPlayerOnServer, stopCurrentCutsTheSoundShortAndItStartsAgain)
{
    MonitorRecorder recorder(server);
    // The 700 ms of silence after each stop are well above the 200 ms gap that loud stretches are
    // joined across, so the two plays stay apart in the recording.
    const auto run = RunPlayerDriver(server.clientEnvironment(), folder.path(),
                                     {"start", "tone.wav", "wait", "300", "stop", "wait", "700", "start", "tone.wav",
                                      "wait", "300", "stop", "wait", "700"});
    const auto runs = LoudRuns(recorder.stop());
    std::cout << Describe(runs) << "\n";

    ASSERT_EQ(Results(run), (std::vector<std::string>{"start 1", "stop", "start 1", "stop"})) << Describe(run);
    // A stop that did not stop gives one long stretch; a start that did not
    // restart the stopped sound gives one short one.
    ASSERT_EQ(runs.size(), 2u) << Describe(runs);
    // Each play is given 300 ms before its stop; the limit of 600 allows for delay yet lies far
    // below the tone's 3 seconds.
    for (const auto& heard : runs)
        EXPECT_LE(heard.end - heard.begin, 600) << Describe(runs);
}

TEST_F(QtWavPlayerOnServer, theGamesModulePlaysTheEffectsOnTheSink)
{
    // The game plays through the module it loads after its window is up.
    QProcessEnvironment environment = server.clientEnvironment();
    // Added to this test's copy of the environment only, so the other drivers run without it.
    environment.insert("QUILLOW_AUDIO_MODULE", QUILLOW_AUDIO_MODULE);
    MonitorRecorder recorder(server);
    const auto run = RunPlayerDriver(environment, kShippedSounds, {"warmup", "wait", "300", "end", "wait", "1600"});
    const auto runs = LoudRuns(recorder.stop());
    EXPECT_EQ(Results(run), (std::vector<std::string>{"end"})) << Describe(run);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_FALSE(runs.empty()) << Describe(runs);
}

TEST_F(QtWavPlayerOnServer, shippedSoundsStartColdAndAfterWarmUp)
{
    // Nwin2.WAV starts before the warm-up and the other files after it. The 200 ms waits are there
    // to let each sound begin before the next command replaces it.
    const auto run = RunPlayerDriver(server.clientEnvironment(), kShippedSounds,
                                     {"start", "Nwin2.WAV", "wait",    "300",  "warmup", "wait",      "500",
                                      "start", "Ywin1.WAV", "wait",    "200",  "start",  "Ywin2.WAV", "wait",
                                      "200",   "start",     "End.WAV", "wait", "200",    "lost",      "wait",
                                      "200",   "win",       "wait",    "200",  "end",    "wait",      "500"});
    std::cout << Describe(run);

    // The whole list is compared, so a "failure" line anywhere in the run would break the match.
    const std::vector<std::string> expected{"start 1", "start 1", "start 1", "start 1", "lost", "win", "end"};
    EXPECT_EQ(Results(run), expected) << Describe(run);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
}

TEST_F(QtWavPlayerOnServer, brokenFilesAreRefusedAtOnceAndSwitchTheEffectsOff)
{
    // Four kinds of damage follow: text without a header, a file cut in half, one of 30 bytes,
    // shorter than the 44-byte header of a plain PCM file, and a folder in place of a file. Both
    // win files are broken, so the outcome does not depend on which one is drawn.
    folder.write("Nwin2.WAV", "this is no sound file");
    const std::string whole = ToneWav(1.0);
    // Qt alone would wait for ever for the rest of this one.
    folder.write("End.WAV", whole.substr(0, whole.size() / 2));
    folder.write("Ywin1.WAV", whole.substr(0, 30));
    std::filesystem::create_directory(folder / "Ywin2.WAV");

    const auto run =
        RunPlayerDriver(server.clientEnvironment(), folder.path(),
                        {"start", "tone.wav", "start", "Nwin2.WAV", "start", "End.WAV", "start", "Ywin1.WAV", "start",
                         "Ywin2.WAV", "start", "missing.wav", "lost", "end", "win", "wait", "500"});

    // The first start shows that the server would play a good file.
    const std::vector<std::string> expected{"start 1", "start 0", "start 0", "start 0", "start 0", "start 0",
                                            "failure", "lost",    "failure", "end",     "failure", "win"};
    EXPECT_EQ(Results(run), expected) << Describe(run);
}

TEST_F(QtWavPlayerOnServer, startFailsOnceTheServerHasGone)
{
    // "sync" holds the driver until the server has ended; the 500 ms wait after it lets the
    // player's events run before the next start is tried.
    const auto run = RunPlayerDriver(
        server.clientEnvironment(), folder.path(),
        {"start", "tone.wav", "wait", "300", "sync", "wait", "500", "start", "tone.wav", "lost", "wait", "300"},
        [this](QProcess& driver, const std::string& line) {
            if (line != "sync")
                return;
            // Returns only after the server process was ended or the waits ran out, so the driver
            // is released afterwards, not while the server shuts down.
            server.stop();
            driver.write("go\n");
        });

    const std::vector<std::string> expected{"start 1", "sync", "start 0", "failure", "lost"};
    EXPECT_EQ(Results(run), expected) << Describe(run);
}

TEST(QtWavPlayerWithoutServer, startFailsAndTheEffectsReportIt)
{
    const TempDir home;
    // Nothing ever listens at this address, so a connection has to fail at once rather than hang.
    const auto environment =
        PulseClientEnvironment(home.path(), "unix:" + QString::fromStdString((home / "none").string()));
    const auto run = RunPlayerDriver(environment, kShippedSounds,
                                     {"warmup", "start", "Nwin2.WAV", "lost", "win", "end", "wait", "300"});
    std::cout << Describe(run);

    // The first entry has no "failure" before it: a warm-up without a server reports nothing, and
    // a direct start tells of its refusal by its return value alone.
    const std::vector<std::string> expected{"start 0", "failure", "lost", "failure", "win", "failure", "end"};
    EXPECT_EQ(Results(run), expected) << Describe(run);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
}

}  // namespace
}  // namespace quillow::testing
