#include <QApplication>
#include <QFile>

#include "core/program_folder.h"
#include "core/random_source.h"
#include "settings/config_folder.h"
#include "sound/sound_helper_player.h"
#include "ui/frm_main.h"
#include "ui/qt_notices.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillow");
    QApplication::setOrganizationName("Quillow");
    // Lets desktops match the window with its installed desktop entry.
    QGuiApplication::setDesktopFileName("io.github.quillow.Quillow");

    quillow::QtNotices notices;
    quillow::ClockRandomSource random;
    // The program folder is the folder of the executable, links resolved,
    // in the system's own bytes.
    std::filesystem::path programFolder = quillow::programFolder();
    if (programFolder.empty())
        programFolder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    // Sound plays in a helper program beside the game, started once the
    // window is up; without it the game plays silently and switches sound
    // off.
    quillow::SoundHelperPlayer player(programFolder / "quillow-sound");

    quillow::frmMain window({notices, random, player, programFolder, quillow::configFolder()});
    notices.centreBoxesOver(&window);
    window.Form_Initialize();
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
