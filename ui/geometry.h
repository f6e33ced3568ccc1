#pragma once

#include <filesystem>

#include <QString>

class QSettings;

namespace quillow {

// The stored text of a geometry value in twips: the value as the window
// holds it (single precision), in its shortest decimal form with at most 7
// significant digits, '-' when negative, no leading space: 1788 gives
// "1788", 1788.5 gives "1788.5", -0 gives "0". The value must be finite.
QString geometryText(double twips);

// Unless `minimised`, writes "MainLeft", "MainTop", "MainWidth" and
// "MainHeight", in that order, as geometryText under group "Settings" of
// `store`, and flushes the store. Writes nothing when minimised. Values are
// in twips; nothing in the program reads them back.
void writeWindowGeometry(QSettings& store, bool minimised, double left, double top, double width, double height);

// The per-user settings store of organisation and application "Quillow":
// Quillow/Quillow.conf in the configuration folder (see configFolder(), so
// a relative XDG_CONFIG_HOME is ignored here as for the settings file).
// Empty when there is no configuration folder.
std::filesystem::path geometryFile();

// The same on the per-user settings store at geometryFile(), written only
// when that is a regular file or does not exist yet: anything else (a FIFO,
// a folder, a device) is left alone and the geometry is skipped, as it is
// when the store's folder cannot be made. The same goes for the store's lock
// file beside it (Quillow.conf.lock): when it is there but is no regular
// file, the store could never take its lock, and the geometry is skipped. Missing folders on the way are
// made with mode 0700 (see makeConfigFolders). Folder names of any bytes
// work.
void writeWindowGeometry(bool minimised, double left, double top, double width, double height);

}  // namespace quillow
