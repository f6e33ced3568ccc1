#include "ui/geometry.h"

#include <cerrno>

#include <QByteArray>
#include <QFile>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/geometry_text.h"
#include "settings/config_folder.h"

namespace quillow {

namespace {

// Whether the store may be written at `file`: a regular file (links
// followed) or nothing at all. Anything else, a FIFO above all, would make
// the store's read before its write wait for ever.
bool isRegularOrAbsent(const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0)
        return S_ISREG(st.st_mode);
    return errno == ENOENT;
}

// Whether the store can take its lock, `lock`, without waiting for ever:
// when there is no such file, or it is a regular file (links followed). The
// store waits until it can make that file anew: it reads a file already
// there to see whether its owner has gone, and retries while it cannot
// remove it. A FIFO holds that read for ever; a folder or a link to nothing
// is never removed, and the store retries for ever.
bool lockCanBeTaken(const std::filesystem::path& lock)
{
    struct stat st {};
    if (::lstat(lock.c_str(), &st) != 0)
        return errno == ENOENT;
    if (S_ISLNK(st.st_mode) && ::stat(lock.c_str(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode);
}

}  // namespace

QString geometryText(double twips)
{
    return QString::fromStdString(geometryValueText(twips));
}

void writeWindowGeometry(QSettings& store, bool minimised, double left, double top, double width, double height)
{
    if (minimised)
        return;
    store.beginGroup(QStringLiteral("Settings"));
    store.setValue(QStringLiteral("MainLeft"), geometryText(left));
    store.setValue(QStringLiteral("MainTop"), geometryText(top));
    store.setValue(QStringLiteral("MainWidth"), geometryText(width));
    store.setValue(QStringLiteral("MainHeight"), geometryText(height));
    store.endGroup();
    store.sync();
}

std::filesystem::path geometryFile()
{
    const std::filesystem::path folder = configFolder();
    if (folder.empty())
        return {};
    return folder / "Quillow" / "Quillow.conf";
}

void writeWindowGeometry(bool minimised, double left, double top, double width, double height)
{
    const std::filesystem::path file = geometryFile();
    if (minimised || file.empty() || !isRegularOrAbsent(file))
        return;
    std::filesystem::path lock = file;
    lock += ".lock";
    if (!lockCanBeTaken(lock))
        return;
    if (!makeConfigFolders(file.parent_path()))
        return;

    // The store takes its file name as text. A folder name that is not
    // valid UTF-8 would not survive that, so the store is then given the
    // folder through a descriptor of it, a name made of plain ASCII.
    QString name = QFile::decodeName(file.c_str());
    int folderFd = -1;
    if (QFile::encodeName(name) != QByteArray(file.c_str())) {
        folderFd = ::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            return;
        name = QStringLiteral("/proc/self/fd/%1/").arg(folderFd) + QFile::decodeName(file.filename().c_str());
    }
    {
        QSettings store(name, QSettings::IniFormat);
        writeWindowGeometry(store, minimised, left, top, width, height);
    }
    if (folderFd >= 0)
        ::close(folderFd);
}

}  // namespace quillow
