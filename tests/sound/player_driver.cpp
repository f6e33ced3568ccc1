/*
 * Runs a script of sound commands against a real SoundHelperPlayer and the SoundEffects on top of
 * it, and reports the outcomes as lines on standard output for a parent process to read. Commands
 * run strictly in order on one thread, and the driver turns the Qt event loop only during "wait".
 * Direct starts and effects draw their play ids from one shared counter.
 */
#include "tests/sound/player_driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/random_source.h"
#include "sound/sound_effects.h"
#include "sound/sound_helper_player.h"
#include "tests/support/build_paths.h"

namespace quillow::testing {

namespace {

void say(const std::string& line)
{
    // std::endl flushes, so a parent reading through a pipe gets the line at once and can react to
    // it.
    std::cout << line << std::endl;
}

void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int playerDriverMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    // Relative names are made absolute from the working folder, by its bytes:
    // that is how a test hands over a folder whose name is no valid text.
    const std::filesystem::path folder = std::filesystem::absolute(argv[2]).lexically_normal();

    // The helper is the one the build made, or the one named in QUILLOW_SOUND_HELPER.
    const char* helper = std::getenv("QUILLOW_SOUND_HELPER");
    // An empty variable counts as unset and falls back to the built helper.
    SoundHelperPlayer player(std::filesystem::absolute(helper && *helper ? helper : build_paths::kSoundHelper));
    ClockRandomSource random;
    // Declared after the player and the random source, so it is destroyed before them.
    SoundEffects effects(player, random, folder);
    effects.setEnabled(true);
    effects.setFailureHandler([](WavPlayer::PlayId) { say("failure"); });
    WavPlayer::PlayId plays = 0;

    for (int i = 3; i < argc; ++i) {
        const std::string command = argv[i];
        const bool hasArgument = i + 1 < argc;
        QElapsedTimer clock;
        clock.start();
        // Nanoseconds to whole microseconds: 2,500,999 ns prints " 2500".
        const auto took = [&clock] { return " " + std::to_string(clock.nsecsElapsed() / 1000); };
        if (command == "start" && hasArgument) {
            const bool started = player.start(folder / argv[++i], ++plays);
            say("start " + std::to_string(started) + took());
        } else if (command == "stop") {
            player.stopCurrent();
            say("stop" + took());
        } else if (command == "lost") {
            effects.play(SoundCue::Lost, ++plays);
            say(command + took());
        } else if (command == "win") {
            effects.play(SoundCue::Win, ++plays);
            say(command + took());
        } else if (command == "end") {
            effects.play(SoundCue::End, ++plays);
            say(command + took());
        } else if (command == "killhelper") {
            // The check matters: kill with 0 would signal the driver's own process group, and with
            // -1 every process it may signal.
            if (player.helperProcess() > 0) {
                ::kill(player.helperProcess(), SIGKILL);
                say("killhelper");
            }
        } else if (command == "zombie") {
            // Looks for an ended helper not yet collected, without collecting it.
            siginfo_t ended{};
            // waitid also returns 0 when children exist but none has ended; si_pid, zeroed above,
            // tells the two apart.
            const bool found = ::waitid(P_ALL, 0, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid != 0;
            say(found ? "zombie" : "no zombie");
        } else if (command == "warmup") {
            effects.warmUp();
            say("warmup" + took());
        } else if (command == "wait" && hasArgument) {
            runEventsFor(std::stoi(argv[++i]));
        } else if (command == "sync") {
            // The read blocks the whole thread, so no Qt events are handled until the parent
            // answers.
            say("sync");
            std::string answer;
            std::getline(std::cin, answer);
        } else {
            // "start" or "wait" as the last word lacks its argument and ends up here too; the
            // commands before it have already run.
            std::cerr << "unknown command " << command << std::endl;
            return 2;
        }
    }
    return 0;
}

}  // namespace quillow::testing
