#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/sound/pulse_server.h"
#include "tests/support/build_paths.h"

namespace quillow::testing {
namespace {

const std::filesystem::path kShippedSounds = build_paths::kSoundsDir;

// Keeps every core busy with spinning threads while it lives, so that the
// player's threads and the sound library's are scheduled late and in odd
// orders, as on a loaded machine.
class CpuLoad {
public:
    CpuLoad()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~CpuLoad()
    {
        m_stop = true;
        for (auto& thread : m_threads)
            thread.join();
    }
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

int environmentNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// One cycle of the sound path in a fresh player process: it prepares or
// not, plays one or two effects, some cut short by a stop or by the next
// effect, and ends at a random point: before a sound begins, in the middle
// of one, or after it has ended.
QStringList randomCycle(std::mt19937& random)
{
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    static const char* const kEffects[] = {"lost", "win", "end"};
    QStringList commands;
    if (pick(0, 1) == 1)
        commands << "warmup"
                 << "wait" << QString::number(pick(0, 200));
    const int effects = pick(1, 2);
    for (int i = 0; i < effects; ++i) {
        commands << kEffects[pick(0, 2)];
        if (pick(0, 3) == 0)
            commands << "stop";
        if (pick(0, 3) > 0)
            commands << "wait" << QString::number(pick(1, 1000));
    }
    return commands;
}

// How one player process ended.
struct Ending {
    QStringList commands;
    bool normal = false;  // ended by itself, not by a signal or the timeout
    int status = -1;
    int failures = 0;
    std::string errors;
};

// Runs the cycles `batch` at a time, each in a player process of its own,
// so that several players and their helpers meet on the server at once.
std::vector<Ending> runCycles(const PulseServer& server, std::mt19937& random, int cycles, int batch)
{
    std::vector<Ending> endings;
    while (static_cast<int>(endings.size()) < cycles) {
        std::vector<std::pair<QStringList, std::unique_ptr<QProcess>>> running;
        for (int i = 0; i < batch && static_cast<int>(endings.size() + running.size()) < cycles; ++i) {
            QStringList commands = randomCycle(random);
            auto driver = startPlayerDriver(server.clientEnvironment(), kShippedSounds, commands);
            running.emplace_back(std::move(commands), std::move(driver));
        }
        for (auto& [commands, driver] : running) {
            Ending ending;
            ending.commands = commands;
            if (!driver->waitForFinished(20000)) {
                driver->kill();
                driver->waitForFinished(5000);
            } else {
                ending.normal = driver->exitStatus() == QProcess::NormalExit;
                ending.status = driver->exitCode();
            }
            ending.failures = static_cast<int>(driver->readAllStandardOutput().count("failure\n"));
            ending.errors = driver->readAllStandardError().toStdString();
            endings.push_back(std::move(ending));
        }
    }
    return endings;
}

// The whole sound path, again and again under load, must never end the
// process other than with status 0, nor abort in the helper, and a helper
// must never outlive its game. The seed and the number of cycles can be set
// with QUILLOW_SOUND_STRESS_SEED and QUILLOW_SOUND_STRESS_CYCLES.
TEST(SoundStress, soundPathNeverEndsTheProcessUnderLoad)
{
    const int cycles = environmentNumber("QUILLOW_SOUND_STRESS_CYCLES", 300);
    const auto seed = static_cast<unsigned>(environmentNumber(
        "QUILLOW_SOUND_STRESS_SEED", static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count())));
    std::cout << "seed " << seed << ", " << cycles << " cycles" << std::endl;
    std::mt19937 random(seed);

    PulseServer server;
    std::vector<Ending> endings;
    {
        const CpuLoad load;
        endings = runCycles(server, random, cycles, 3);
    }
    int crashed = 0;
    int otherStatus = 0;
    int helperAborts = 0;
    int failures = 0;
    for (const Ending& ending : endings) {
        failures += ending.failures;
        // libpulse says "Assertion ... Aborting." on the standard error,
        // which the helper shares with the game.
        const bool helperAborted = ending.errors.find("Abort") != std::string::npos;
        const bool ok = ending.normal && ending.status == 0;
        if (ok && !helperAborted)
            continue;
        crashed += !ending.normal;
        otherStatus += ending.normal && ending.status != 0;
        helperAborts += helperAborted;
        std::cout << ending.commands.join(' ').toStdString() << "\n  "
                  << (ending.normal ? "exit " + std::to_string(ending.status) : std::string("crashed or hung")) << "\n"
                  << ending.errors << std::endl;
    }
    std::cout << cycles << " cycles: " << crashed << " crashed or hung, " << otherStatus << " other exit, "
              << helperAborts << " aborts in the helper, " << failures << " effects reported as failed" << std::endl;
    EXPECT_EQ(crashed, 0);
    EXPECT_EQ(otherStatus, 0);
    EXPECT_EQ(helperAborts, 0);
    // Every player has ended, and so must every sound of theirs.
    QThread::msleep(500);
    EXPECT_EQ(server.playingStreams(), 0);
}

}  // namespace
}  // namespace quillow::testing
