/*
 * Gives sound tests a private PulseAudio server, a recording of what its sink plays and a child
 * process that does the playing. The server and its clients share one temporary folder, where the
 * socket address and the client settings come from. A test usually brings up the server, starts
 * the recorder, runs the driver in the client environment, then stops the recorder and has the
 * samples reduced to stretches of sound. Waiting is done by blocking QProcess calls and polling
 * with time limits, so no event loop is needed.
 */
#include "tests/sound/pulse_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <csignal>
#include <unistd.h>

#include "tests/sound/player_driver.h"

namespace quillow::testing {

namespace {

QString qPath(const std::filesystem::path& path)
{
    return QFile::decodeName(path.c_str());
}

// Ends `process` by its own id: SIGTERM, then SIGKILL when it lingers.
void endProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // A process that ignores both signals holds the caller for up to 10 seconds, 5 for each wait.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

bool pactlAnswers(const QProcessEnvironment& environment)
{
    QProcess pactl;
    pactl.setProcessEnvironment(environment);
    pactl.start("pactl", {"info"});
    // False means either a pactl that never started or one still running after 3 seconds;
    // endProcess returns at once for the first and ends the second.
    if (!pactl.waitForFinished(3000)) {
        endProcess(pactl);
        return false;
    }
    // The exit code has a meaning only after a normal exit, so that is tested first.
    return pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

}  // namespace

QProcessEnvironment pulseClientEnvironment(const std::filesystem::path& home, const QString& server)
{
    {
        // The inner block closes the stream, so the setting is on disk before a client can read
        // it.
        std::ofstream config(home / "client.conf");
        config << "autospawn = no\n";
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inherited values could lead a client to the user's own session, devices or cookie despite
    // the settings inserted below.
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "PULSE_SINK", "PULSE_SOURCE",
                             "PULSE_COOKIE", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
        environment.remove(name);
    environment.insert("HOME", qPath(home));
    environment.insert("XDG_CONFIG_HOME", qPath(home / "config"));
    environment.insert("XDG_RUNTIME_DIR", qPath(home));
    environment.insert("PULSE_CLIENTCONFIG", qPath(home / "client.conf"));
    environment.insert("PULSE_SERVER", server);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

PulseServer::PulseServer()
{
    const auto runtime = m_dir / "pulse";
    std::filesystem::create_directory(runtime);

    QProcessEnvironment environment = pulseClientEnvironment(m_dir.path(), address());
    // The server opens the address itself, so it must not be pointed at it as a client would be.
    environment.remove("PULSE_SERVER");
    environment.remove("PULSE_CLIENTCONFIG");
    // The server puts its "native" socket in this folder, which is why address() names
    // pulse/native; the two must change together.
    environment.insert("PULSE_RUNTIME_PATH", qPath(runtime));
    m_server.setProcessEnvironment(environment);
    m_server.setProcessChannelMode(QProcess::MergedChannels);

    // With -n the default startup script is skipped, so just the two modules named here are
    // loaded, and the idle time of -1 keeps the server up while no client is connected.
    QStringList arguments{"--daemonize=no", "--exit-idle-time=-1", "-n", "--load=module-null-sink",
                          "--load=module-native-protocol-unix"};
    // A server started by root is otherwise taken for a system-wide one.
    if (::geteuid() == 0)
        arguments << "--system=false";
    m_server.start("pulseaudio", arguments);
    if (!m_server.waitForStarted(5000))
        throw std::runtime_error("pulseaudio did not start: " + m_server.errorString().toStdString());

    const QProcessEnvironment client = clientEnvironment();
    QElapsedTimer clock;
    clock.start();
    while (!pactlAnswers(client)) {
        // The clock is read between attempts, and one attempt may take 3 seconds or more, so the
        // 15-second limit can be overrun by that much.
        if (m_server.state() == QProcess::NotRunning || clock.elapsed() > 15000) {
            // The destructor does not run when a constructor throws, so the server is ended here.
            // Its output stays readable afterwards.
            stop();
            throw std::runtime_error("pulseaudio did not come up:\n" + m_server.readAll().toStdString());
        }
        QThread::msleep(50);
    }
}

PulseServer::~PulseServer()
{
    stop();
}

QString PulseServer::address() const
{
    return "unix:" + qPath(m_dir / "pulse" / "native");
}

QProcessEnvironment PulseServer::clientEnvironment() const
{
    return pulseClientEnvironment(m_dir.path(), address());
}

void PulseServer::stop()
{
    // A stopped process does not act on SIGTERM until it is continued, so without this a frozen
    // server would use up the whole 5-second wait and then be killed.
    thaw();
    endProcess(m_server);
}

void PulseServer::freeze()
{
    // processId() is 0 once the server has ended, and kill with 0 would stop the test program's
    // own process group.
    if (m_server.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(m_server.processId()), SIGSTOP);
}

void PulseServer::thaw()
{
    if (m_server.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(m_server.processId()), SIGCONT);
}

void PulseServer::removeSink()
{
    QProcess pactl;
    pactl.setProcessEnvironment(clientEnvironment());
    pactl.start("pactl", {"unload-module", "module-null-sink"});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
        throw std::runtime_error("pactl unload-module failed: " + pactl.readAllStandardError().toStdString());
}

int PulseServer::playingStreams() const
{
    QProcess pactl;
    pactl.setProcessEnvironment(clientEnvironment());
    pactl.start("pactl", {"list", "short", "sink-inputs"});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
        return -1;
    // pactl prints one line for each stream, so empty output gives 0.
    return static_cast<int>(pactl.readAllStandardOutput().count('\n'));
}

MonitorRecorder::MonitorRecorder(const PulseServer& server)
{
    const auto file = m_dir / "monitor.raw";
    m_recorder.setProcessEnvironment(server.clientEnvironment());
    m_recorder.setStandardOutputFile(qPath(file));
    m_recorder.start("parec", {"--device=null.monitor", "--raw", "--format=s16le", "--rate=44100", "--channels=1",
                               "--latency-msec=10"});
    if (!m_recorder.waitForStarted(5000))
        throw std::runtime_error("parec did not start: " + m_recorder.errorString().toStdString());
    // The monitor delivers silence all the time, so the first bytes show
    // that the recording runs.
    QElapsedTimer clock;
    clock.start();
    std::error_code error;
    // On failure file_size returns the largest possible value, not 0, so a file that does not
    // exist yet needs the second condition. The call comes first because it sets or clears the
    // error.
    while (std::filesystem::file_size(file, error) == 0 || error) {
        if (m_recorder.state() == QProcess::NotRunning || clock.elapsed() > 10000) {
            endProcess(m_recorder);
            throw std::runtime_error("parec recorded nothing: " + m_recorder.readAllStandardError().toStdString());
        }
        QThread::msleep(10);
    }
}

MonitorRecorder::~MonitorRecorder()
{
    endProcess(m_recorder);
}

std::vector<std::int16_t> MonitorRecorder::stop()
{
    // The recorder must have ended before the file is read, or the last samples could be missing.
    // The destructor then finds nothing left to end.
    endProcess(m_recorder);
    const std::string bytes = TempDir::read(m_dir / "monitor.raw");
    // An odd last byte, half a sample, is dropped: 5 bytes give 2 samples.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Little-endian bytes to a signed value: 0x18 and 0xFC give 0xFC18, or 64536, which
        // becomes -1000. The unsigned casts keep a low byte above 127 from spreading its sign over
        // the high one.
        samples[i] = static_cast<std::int16_t>(low | (high << 8));
    }
    return samples;
}

std::vector<LoudRun> loudRuns(const std::vector<std::int16_t>& samples, double threshold, int bridge)
{
    constexpr int kWindowMs = 10;
    // 44100 * 10 / 1000 = 441 samples; multiplying first keeps the integer division exact.
    constexpr std::size_t kWindow = kRecordRate * kWindowMs / 1000;
    std::vector<LoudRun> runs;
    // A last window of fewer than 441 samples is ignored.
    for (std::size_t start = 0; start + kWindow <= samples.size(); start += kWindow) {
        double sum = 0;
        for (std::size_t i = start; i < start + kWindow; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        if (std::sqrt(sum / kWindow) <= threshold)
            continue;
        const int at = static_cast<int>(start / kWindow) * kWindowMs;
        // With a bridge of 200, a run ending at 310 takes in a loud window at 500 (gap 190) and
        // then ends at 510. A window at 510 (gap 200) would have opened a new run instead.
        if (!runs.empty() && at - runs.back().end < bridge)
            runs.back().end = at + kWindowMs;
        else
            runs.push_back({at, at + kWindowMs});
    }
    return runs;
}

std::unique_ptr<QProcess> startPlayerDriver(const QProcessEnvironment& environment, const std::filesystem::path& folder,
                                            const QStringList& commands)
{
    auto driver = std::make_unique<QProcess>();
    driver->setProcessEnvironment(environment);
    // The test program starts itself again; applicationFilePath needs a QCoreApplication to exist
    // in the calling process.
    driver->start(QCoreApplication::applicationFilePath(), QStringList{kPlayerDriverFlag, qPath(folder)} + commands);
    return driver;
}

DriverRun runPlayerDriver(const QProcessEnvironment& environment, const std::filesystem::path& folder,
                          const QStringList& commands, const std::function<void(QProcess&, const std::string&)>& onLine,
                          int timeoutMs)
{
    const auto started = startPlayerDriver(environment, folder, commands);
    QProcess& driver = *started;
    DriverRun run;
    if (!driver.waitForStarted(5000)) {
        // A driver that did not start leaves exitCode at -1 with neither flag set, so the error
        // text is what tells this case.
        run.errors = driver.errorString().toStdString();
        return run;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Sampled before the lines are drained, so a driver that ends during the wait gets one
        // more pass for the output it left behind.
        const bool finished = driver.state() == QProcess::NotRunning;
        if (!finished)
            driver.waitForReadyRead(100);
        while (driver.canReadLine()) {
            const std::string line = driver.readLine().trimmed().toStdString();
            run.lines.push_back(line);
            if (onLine)
                onLine(driver, line);
        }
        if (finished)
            break;
    }
    // Must be read before endProcess, after which the driver is no longer running in either case.
    run.timedOut = driver.state() != QProcess::NotRunning;
    endProcess(driver);
    run.errors = driver.readAllStandardError().toStdString();
    // A driver ended by a signal counts as a crash exit in Qt, so exitCode stays -1, and crashed
    // is set only if the signal was not sent for the timeout.
    if (driver.exitStatus() == QProcess::NormalExit)
        run.exitCode = driver.exitCode();
    else
        run.crashed = !run.timedOut;
    return run;
}

}  // namespace quillow::testing
