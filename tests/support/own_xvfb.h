#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace quillow::testing {

// An Xvfb of this test's own, on a display it picks among the free ones.
class OwnXvfb {
public:
    OwnXvfb()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            return;
        // -displayfd makes the server take the first free display and
        // report its number once it accepts connections.
        m_server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(10000))
            return;
        QElapsedTimer waited;
        waited.start();
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running && waited.elapsed() < 20000)
            m_server.waitForReadyRead(200);
        if (m_server.canReadLine())
            m_display = ":" + QString::fromLatin1(m_server.readLine()).trimmed();
    }

    ~OwnXvfb()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// Runs this test executable again on `display` at QT_SCALE_FACTOR `scale`
// with `variable` set to `dir`, which makes the named test take its
// pictures there instead of starting a server. Returns the child's exit
// code, or -1 when it did not finish in time; `output` gets what it printed.
inline int rerunOnDisplay(const QString& display, int scale, const char* variable, const QString& dir,
                          const QString& testName, QString& output)
{
    QProcess shooter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_SCALE_FACTOR", QString::number(scale));
    env.insert(variable, dir);
    shooter.setProcessEnvironment(env);
    shooter.setProcessChannelMode(QProcess::MergedChannels);
    shooter.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + testName});
    const bool finished = shooter.waitForFinished(60000);
    output = QString::fromLocal8Bit(shooter.readAll());
    return finished ? shooter.exitCode() : -1;
}

}  // namespace quillow::testing
