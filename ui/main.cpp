#include <QApplication>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>

#include "core/program_folder.h"
#include "core/random_source.h"
#include "settings/config_folder.h"
#include "settings/settings.h"
#include "sound/sound_helper_player.h"
#include "ui/frm_main.h"
#include "ui/qt_notices.h"
#include "ui/translation.h"
#include "ui/watchdog.h"

int main(int argc, char** argv)
{
    // Under a tight address-space limit Qt can wait for good while it starts
    // (it never returns from starting a thread it could not create); the
    // watchdog ends the program then. Until the application exists, it must
    // come within 30 s; from then until the event loop runs, the thread
    // must keep answering, which a message box shown at start-up does while
    // it waits for the player.
    if (!quillow::watchdog::start()) {
        std::fputs("quillow: too little memory or too few file descriptors to start\n", stderr);
        return 1;
    }
    quillow::watchdog::expectWithin(std::chrono::seconds(30), "Qt did not start within 30 s");
    QApplication app(argc, argv);
    quillow::watchdog::watchAnswers("the window stopped answering before it opened");
    QApplication::setApplicationName("Quillow");
    QApplication::setOrganizationName("Quillow");
    // Lets desktops match the window with its installed desktop entry.
    QGuiApplication::setDesktopFileName("io.github.quillow.Quillow");

    quillow::QtNotices notices;
    quillow::ClockRandomSource random;
    // The program folder is the folder of the executable, links resolved,
    // in the system's own bytes.
    const std::filesystem::path executableFolder = quillow::programFolder();
    std::filesystem::path programFolder = executableFolder;
    if (programFolder.empty())
        programFolder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    // Sound plays in a helper program beside the game, started once the
    // window is up; without it the game plays silently and switches sound
    // off. It is run only from the folder the system names for the running
    // executable: without /proc, Qt's guess at the folder follows PATH,
    // which could name another folder's program, so sound stays off.
    // The spoken phrases and accessible texts in the player's language, from
    // the translations beside the program; English without one.
    quillow::loadTranslation(programFolder);
    quillow::SoundHelperPlayer player(executableFolder.empty() ? std::filesystem::path()
                                                               : executableFolder / "quillow-sound");

    // The saved settings: quillow.ini in the configuration folder, started
    // from the default in the program folder.
    quillow::IniSettingsStore settings(quillow::configFolder(), programFolder, notices);
    quillow::frmMain window({notices, random, player, settings, programFolder});
    notices.centreBoxesOver(&window);
    window.Form_Initialize();
    window.Form_Load();
    window.show();
    // The event loop runs: start-up is over.
    QTimer::singleShot(0, [] { quillow::watchdog::stopWatching(); });
    return QApplication::exec();
}
