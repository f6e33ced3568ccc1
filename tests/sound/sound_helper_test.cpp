#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QThread>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tests/sound/player_driver.h"
#include "tests/sound/pulse_server.h"
#include "tests/sound/wav_bytes.h"
#include "tests/support/build_paths.h"
#include "tests/support/reachable_copies.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace quillow::testing {
namespace {

const std::filesystem::path kShippedSounds = build_paths::kSoundsDir;

bool isTimedCall(const std::string& line)
{
    for (const char* call : {"start ", "stop ", "lost ", "win ", "end ", "warmup "})
        if (line.starts_with(call))
            return true;
    return false;
}

// The driver's lines without the timings and the warm-ups.
std::vector<std::string> resultsOf(const DriverRun& run)
{
    std::vector<std::string> results;
    for (const auto& line : run.lines) {
        if (line.starts_with("warmup"))
            continue;
        results.push_back(isTimedCall(line) ? line.substr(0, line.rfind(' ')) : line);
    }
    return results;
}

// The longest time, in milliseconds, that one of the driver's calls took
// to return.
double longestCallMs(const DriverRun& run)
{
    double longest = 0;
    for (const auto& line : run.lines)
        if (isTimedCall(line))
            longest = std::max(longest, std::stod(line.substr(line.rfind(' ') + 1)) / 1000);
    return longest;
}

std::string describe(const DriverRun& run)
{
    std::string text = "exit " + std::to_string(run.exitCode) + "\n";
    for (const auto& line : run.lines)
        text += "  " + line + "\n";
    return text + run.errors;
}

std::string describe(const std::vector<LoudRun>& runs)
{
    std::string text = "sound heard (ms):";
    for (const auto& run : runs)
        text += " [" + std::to_string(run.begin) + ", " + std::to_string(run.end) + ")";
    return text;
}

class SoundHelperOnServer : public ::testing::Test {
protected:
    SoundHelperOnServer() { tone = folder.write("tone.wav", toneWav(3.0)); }

    PulseServer server;
    TempDir folder;
    std::filesystem::path tone;
};

TEST_F(SoundHelperOnServer, startedSoundIsHeardOnTheSink)
{
    MonitorRecorder recorder(server);
    const auto run = runPlayerDriver(server.clientEnvironment(), folder.path(), {"start", "tone.wav", "wait", "1200"});
    const auto runs = loudRuns(recorder.stop());
    std::cout << describe(runs) << "\n";

    ASSERT_EQ(resultsOf(run), (std::vector<std::string>{"start 1"})) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    ASSERT_EQ(runs.size(), 1u) << describe(runs);
    EXPECT_GE(runs[0].end - runs[0].begin, 800) << describe(runs);
}

TEST_F(SoundHelperOnServer, stopCurrentCutsTheSoundShortAndItStartsAgain)
{
    MonitorRecorder recorder(server);
    const auto run = runPlayerDriver(server.clientEnvironment(), folder.path(),
                                     {"start", "tone.wav", "wait", "300", "stop", "wait", "700", "start", "tone.wav",
                                      "wait", "300", "stop", "wait", "700"});
    const auto runs = loudRuns(recorder.stop());
    std::cout << describe(runs) << "\n";

    ASSERT_EQ(resultsOf(run), (std::vector<std::string>{"start 1", "stop", "start 1", "stop"})) << describe(run);
    // A stop that did not stop gives one long stretch, or one of most of the
    // 3 s tone; a start that did not restart the stopped sound gives one short
    // one. The bound stays far from the 300 ms before the stop, which a loaded
    // machine stretches.
    ASSERT_EQ(runs.size(), 2u) << describe(runs);
    for (const auto& heard : runs)
        EXPECT_LE(heard.end - heard.begin, 2000) << describe(runs);
}

// The helper dies as a sound plays (killed here; an abort inside the audio
// library ends it the same way): that is one failure, the player's process
// lives on, and the next effect, in a fresh helper, is heard. The kill comes
// halfway through the 3 s tone: on a machine with far more to run than it
// has cores, a new helper took more than half a second to be heard.
TEST_F(SoundHelperOnServer, helperThatDiesIsOneFailureAndAFreshOnePlaysOn)
{
    MonitorRecorder recorder(server);
    const auto run = runPlayerDriver(
        server.clientEnvironment(), folder.path(),
        {"start", "tone.wav", "wait", "1500", "killhelper", "wait", "500", "start", "tone.wav", "wait", "1200"});
    const auto runs = loudRuns(recorder.stop());
    std::cout << describe(runs) << "\n";

    EXPECT_EQ(resultsOf(run), (std::vector<std::string>{"start 1", "killhelper", "failure", "start 1"}))
        << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    // Cut short by the kill (well before the 3 s tone's end), then heard again
    // from the second start.
    ASSERT_EQ(runs.size(), 2u) << describe(runs);
    EXPECT_LE(runs[0].end - runs[0].begin, 2000) << describe(runs);
}

// Only a sound can fail. A helper that ends while no sound was asked for
// (here after the warm-up) has failed nothing, and the next effect plays in a
// fresh helper.
TEST_F(SoundHelperOnServer, helperEndingWithNoSoundAskedForFailsNothing)
{
    const auto run = runPlayerDriver(server.clientEnvironment(), kShippedSounds,
                                     {"warmup", "wait", "800", "killhelper", "wait", "500", "lost", "wait", "1500"});

    EXPECT_EQ(resultsOf(run), (std::vector<std::string>{"killhelper", "lost"})) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
}

// A helper ended because its start did not begin in time is collected as
// soon as it has gone: none is left a zombie until the next start. (It was
// looked for once, right after SIGKILL, which often came too early.)
TEST_F(SoundHelperOnServer, helperEndedForAStuckStartIsCollected)
{
    server.freeze();
    QStringList commands;
    std::vector<std::string> expected;
    for (int round = 0; round < 3; ++round) {
        commands << "lost"
                 << "wait"
                 << "2600"
                 << "zombie";
        expected.insert(expected.end(), {"lost", "failure", "no zombie"});
    }
    const auto run = runPlayerDriver(server.clientEnvironment(), kShippedSounds, commands);

    EXPECT_EQ(resultsOf(run), expected) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
}

// A relative XDG_CONFIG_HOME made libpulse write its cookie into the
// working folder (./relconf/pulse/cookie). The helper gets no relative path
// from the game's environment, and still plays.
TEST_F(SoundHelperOnServer, relativeConfigFolderLeavesTheWorkingFolderAlone)
{
    const TempDir working;
    QProcessEnvironment environment = server.clientEnvironment();
    environment.insert("XDG_CONFIG_HOME", "relconf");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(working.path());
    const auto run = runPlayerDriver(environment, kShippedSounds, {"lost", "wait", "1500"});
    std::filesystem::current_path(before);

    EXPECT_EQ(resultsOf(run), std::vector<std::string>{"lost"}) << describe(run);
    EXPECT_TRUE(std::filesystem::is_empty(working.path())) << "the helper wrote into the working folder";
}

// The output device goes away while a sound plays: the sound fails, once,
// and nothing else happens to the player's process.
TEST_F(SoundHelperOnServer, deviceThatGoesAwayFailsTheSoundOnce)
{
    const auto run = runPlayerDriver(server.clientEnvironment(), folder.path(),
                                     {"start", "tone.wav", "wait", "500", "sync", "wait", "1500"},
                                     [this](QProcess& driver, const std::string& line) {
                                         if (line != "sync")
                                             return;
                                         server.removeSink();
                                         driver.write("go\n");
                                     });

    EXPECT_EQ(resultsOf(run), (std::vector<std::string>{"start 1", "sync", "failure"})) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
}

// Makes `folder` this process's working folder, and so the one of the
// players it starts, until the object goes. A folder whose name is no valid
// text cannot be handed to a child process through Qt's text types.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

TEST_F(SoundHelperOnServer, soundInAFolderWhoseNameIsNotUtf8IsHeard)
{
    // Any bytes but '/' and NUL make a folder name; this one is no UTF-8.
    const auto odd = folder / "prog-\xff\xfe-caf\xe9";
    std::filesystem::create_directory(odd);
    std::filesystem::copy_file(tone, odd / "tone.wav");
    std::filesystem::copy_file(build_paths::kSoundHelper, odd / "quillow-sound");
    const WorkingFolder inOdd(odd);

    // Both the sound file and the helper program were once reached through
    // a text path that came back as another name: the start failed, nothing
    // was heard.
    for (const bool helperInFolder : {false, true}) {
        QProcessEnvironment environment = server.clientEnvironment();
        if (helperInFolder)
            environment.insert("QUILLOW_SOUND_HELPER", "quillow-sound");
        MonitorRecorder recorder(server);
        const auto run = runPlayerDriver(environment, ".", {"start", "tone.wav", "wait", "1200"});
        const auto runs = loudRuns(recorder.stop());

        ASSERT_EQ(resultsOf(run), (std::vector<std::string>{"start 1"}))
            << "helper in folder " << helperInFolder << "\n"
            << describe(run);
        EXPECT_EQ(run.exitCode, 0) << describe(run);
        EXPECT_FALSE(runs.empty()) << "helper in folder " << helperInFolder << ": " << describe(runs);
    }
}

TEST_F(SoundHelperOnServer, shippedSoundsStartColdAndAfterWarmUp)
{
    const auto run = runPlayerDriver(server.clientEnvironment(), kShippedSounds,
                                     {"start", "Nwin2.WAV", "wait",    "300",  "warmup", "wait",      "500",
                                      "start", "Ywin1.WAV", "wait",    "200",  "start",  "Ywin2.WAV", "wait",
                                      "200",   "start",     "End.WAV", "wait", "200",    "lost",      "wait",
                                      "200",   "win",       "wait",    "200",  "end",    "wait",      "500"});
    std::cout << describe(run);

    const std::vector<std::string> expected{"start 1", "start 1", "start 1", "start 1", "lost", "win", "end"};
    EXPECT_EQ(resultsOf(run), expected) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
}

TEST_F(SoundHelperOnServer, brokenFilesAreRefusedAtOnceAndSwitchTheEffectsOff)
{
    folder.write("Nwin2.WAV", "this is no sound file");
    const std::string whole = toneWav(1.0);
    // A reader that trusted the header would wait for ever for the rest.
    folder.write("End.WAV", whole.substr(0, whole.size() / 2));
    folder.write("Ywin1.WAV", whole.substr(0, 30));
    std::filesystem::create_directory(folder / "Ywin2.WAV");

    const auto run =
        runPlayerDriver(server.clientEnvironment(), folder.path(),
                        {"start", "tone.wav", "start", "Nwin2.WAV", "start", "End.WAV", "start", "Ywin1.WAV", "start",
                         "Ywin2.WAV", "start", "missing.wav", "lost", "end", "win", "wait", "500"});

    // The first start shows that the server would play a good file.
    const std::vector<std::string> expected{"start 1", "start 0", "start 0", "start 0", "start 0", "start 0",
                                            "failure", "lost",    "failure", "end",     "failure", "win"};
    EXPECT_EQ(resultsOf(run), expected) << describe(run);
}

TEST_F(SoundHelperOnServer, playingSoundAndNextStartFailOnceEachWhenTheServerGoes)
{
    const auto run = runPlayerDriver(
        server.clientEnvironment(), folder.path(),
        {"start", "tone.wav", "wait", "300", "sync", "wait", "500", "start", "tone.wav", "wait", "1500"},
        [this](QProcess& driver, const std::string& line) {
            if (line != "sync")
                return;
            server.stop();
            driver.write("go\n");
        });

    // The sound that played fails with the server, and so does the next
    // start: one failure each.
    const std::vector<std::string> expected{"start 1", "sync", "failure", "start 1", "failure"};
    EXPECT_EQ(resultsOf(run), expected) << describe(run);
}

TEST(SoundHelperWithoutServer, startFailsAndTheEffectsReportIt)
{
    const TempDir home;
    const auto environment =
        pulseClientEnvironment(home.path(), "unix:" + QString::fromStdString((home / "none").string()));
    const auto run =
        runPlayerDriver(environment, kShippedSounds,
                        {"warmup", "start", "Nwin2.WAV", "wait", "1000", "lost", "win", "end", "wait", "1000"});
    std::cout << describe(run);

    const std::vector<std::string> expected{"start 1", "failure", "lost",    "win",
                                            "end",     "failure", "failure", "failure"};
    EXPECT_EQ(resultsOf(run), expected) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
}

// With no server to reach, libpulse starts one of its own, the program a
// client.conf names (here through PULSE_CLIENTCONFIG), unless the client
// says not to. The helper starts nothing: the start fails. libpulse never
// does it for root, so the player runs as an ordinary user, from copies of
// this program, the helper and the sounds that the user can reach wherever
// the build tree lies.
TEST(SoundHelperWithoutServer, startsNoProgramAClientConfigNames)
{
    const TempDir home;
    auto environment = pulseClientEnvironment(home.path(), "");
    environment.remove("PULSE_SERVER");
    const std::filesystem::path marker = home / "spawned";
    const std::filesystem::path program = home.write("spawn", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms(0755));
    home.write("client.conf", "autospawn = yes\ndaemon-binary = " + program.string() + "\n");
    const UnprivilegedUser user = unprivilegedUser();
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(home.path().c_str(), user.uid, user.gid), 0);
    }
    const ReachableCopies copies;
    const std::filesystem::path player = copies.program(std::filesystem::read_symlink("/proc/self/exe"), "player");
    const std::filesystem::path sounds = copies.files(kShippedSounds, "sounds");
    environment.insert("QUILLOW_SOUND_HELPER",
                       QString::fromStdString(copies.program(build_paths::kSoundHelper, "quillow-sound").string()));

    QProcess driver;
    driver.setProcessEnvironment(environment);
    driver.setProcessChannelMode(QProcess::MergedChannels);
    if (::geteuid() == 0) {
        driver.setChildProcessModifier([user] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
                ::_exit(3);
        });
    }
    driver.start(QString::fromStdString(player.string()),
                 {kPlayerDriverFlag, QString::fromStdString(sounds.string()), "start", "Nwin2.WAV", "wait", "2500"});
    ASSERT_TRUE(driver.waitForFinished(20000));
    const QString output = QString::fromUtf8(driver.readAll());

    EXPECT_EQ(driver.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("failure")) << output.toStdString();
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the helper ran the program the client.conf names";
}

// A sound server that hangs (SIGSTOP) holds whatever talks to it, for good
// once its client gives up on it. None of the player's calls may wait for
// it: they return at once, the start that cannot begin fails within the
// start timeout, and the process still ends promptly.
TEST_F(SoundHelperOnServer, serverHungFromTheStartNeverHoldsTheCallerAndFailsTheStart)
{
    server.freeze();
    QElapsedTimer clock;
    clock.start();
    const auto run = runPlayerDriver(server.clientEnvironment(), kShippedSounds,
                                     {"warmup", "lost", "wait", "3000", "stop", "win", "end", "wait", "3000"});
    const auto elapsed = clock.elapsed();
    std::cout << describe(run) << "longest call " << longestCallMs(run) << " ms, run " << elapsed << " ms\n";

    // The later effects go to a fresh helper, which meets the same server.
    const std::vector<std::string> expected{"lost", "failure", "stop", "win", "end", "failure"};
    EXPECT_EQ(resultsOf(run), expected) << describe(run);
    // A call that waited for the server would wait as long as it stays frozen.
    EXPECT_LT(longestCallMs(run), 2000) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    // 6 s of waiting; a player that waited for its stuck helper would not end
    // before the driver's 30 s limit.
    EXPECT_LT(elapsed, 25000) << describe(run);
}

struct StallCase {
    const char* name;
    int stallMs;  // how long the server stays frozen
};

void PrintTo(const StallCase& c, std::ostream* os)
{
    *os << c.name;
}

class ServerStallsMidGame : public SoundHelperOnServer, public ::testing::WithParamInterface<StallCase> {};

TEST_P(ServerStallsMidGame, effectFailsInTimeAndPlaysAgainOnceTheServerGoesOn)
{
    std::optional<MonitorRecorder> recorder;
    int syncs = 0;
    const auto run = runPlayerDriver(
        server.clientEnvironment(), kShippedSounds,
        {"warmup", "wait", "500",  "lost", "wait",   "800",  "sync", "lost", "wait", "3000",
         "stop",   "sync", "wait", "500",  "warmup", "wait", "500",  "end",  "wait", "2500"},
        [&](QProcess& driver, const std::string& line) {
            if (line != "sync")
                return;
            if (++syncs == 1) {
                server.freeze();
            } else {
                QThread::msleep(static_cast<unsigned long>(std::max(0, GetParam().stallMs - 3000)));
                server.thaw();
                recorder.emplace(server);
            }
            driver.write("go\n");
        },
        GetParam().stallMs + 30000);
    const auto runs = recorder ? loudRuns(recorder->stop()) : std::vector<LoudRun>{};
    std::cout << describe(run) << "longest call " << longestCallMs(run) << " ms\n" << describe(runs) << "\n";

    // Played, failed while frozen, then played without a failure.
    const std::vector<std::string> expected{"lost", "sync", "lost", "failure", "stop", "sync", "end"};
    EXPECT_EQ(resultsOf(run), expected) << describe(run);
    EXPECT_LT(longestCallMs(run), 2000) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    EXPECT_FALSE(runs.empty()) << "the effect after the stall was not heard; " << describe(runs);
}

// Libpulse gives up on a server after about 30 s; a longer stall is the one
// that used to leave the program hung for good.
INSTANTIATE_TEST_SUITE_P(Stalls, ServerStallsMidGame,
                         ::testing::Values(StallCase{"Short", 3000}, StallCase{"LongerThanThirtySeconds", 35000}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace quillow::testing
