#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace quillow::testing {

// The environment of a PulseAudio client that talks only to `server` (a
// "unix:<socket>" address) and keeps its files under `home`: no session bus,
// no display, no autospawned server.
QProcessEnvironment pulseClientEnvironment(const std::filesystem::path& home, const QString& server);

// A private PulseAudio server with one null sink ("null", monitored by
// "null.monitor"), started in a fresh runtime folder and ended by its own
// process id when the object goes, whatever the test did. The constructor
// returns once `pactl info` gets an answer, and throws std::runtime_error
// (with the server's output) when the server does not come up.
class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    QString address() const;
    QProcessEnvironment clientEnvironment() const;

    // Ends the server now (SIGTERM to its process id, SIGKILL after 5 s);
    // a frozen server is thawed first.
    void stop();

    // Freezes the server (SIGSTOP to its process id), as a hung server
    // behaves: its socket still takes connections, and nothing answers.
    void freeze();
    // Lets a frozen server go on (SIGCONT).
    void thaw();

    // Takes the null sink away, as an output device that is unplugged;
    // the server then has no output. Throws when pactl fails.
    void removeSink();

    // The number of streams playing into the server now (pactl list short
    // sink-inputs); -1 when pactl fails.
    int playingStreams() const;

private:
    TempDir m_dir;
    QProcess m_server;
};

// Records what the null sink plays, from its monitor, as 16-bit mono samples
// at 44,100 frames a second. Recording runs from the constructor's return
// until stop().
class MonitorRecorder {
public:
    explicit MonitorRecorder(const PulseServer& server);
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    std::vector<std::int16_t> stop();

private:
    TempDir m_dir;
    QProcess m_recorder;
};

inline constexpr int kRecordRate = 44100;

// The stretches of sound in `samples`: [first, last) in milliseconds of
// 10 ms windows whose RMS passes `threshold`, with gaps shorter than
// `bridge` milliseconds closed.
struct LoudRun {
    int begin;
    int end;
};
std::vector<LoudRun> loudRuns(const std::vector<std::int16_t>& samples, double threshold = 1000, int bridge = 200);

// Starts this test program as the player driver (see player_driver.h) with
// `folder` and `commands` in `environment`, and returns it running, or not
// started (see its error()).
std::unique_ptr<QProcess> startPlayerDriver(const QProcessEnvironment& environment, const std::filesystem::path& folder,
                                            const QStringList& commands);

// Runs this test program as the player driver (see player_driver.h) with
// `folder` and `commands` in `environment`, and returns its output lines.
// `onLine` sees each line as it comes and may write to the driver's input.
// A driver still running after `timeoutMs` is ended (exitCode stays -1 and
// timedOut is set); one that ended by a signal of its own (an abort, a
// crash) has `crashed` set and exitCode -1.
struct DriverRun {
    int exitCode = -1;
    bool crashed = false;
    bool timedOut = false;
    std::vector<std::string> lines;
    std::string errors;
};
DriverRun runPlayerDriver(const QProcessEnvironment& environment, const std::filesystem::path& folder,
                          const QStringList& commands,
                          const std::function<void(QProcess&, const std::string&)>& onLine = {}, int timeoutMs = 30000);

}  // namespace quillow::testing
