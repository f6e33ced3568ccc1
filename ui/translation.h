#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <filesystem>

#include "core/phrase.h"

namespace quillow {

// Loads the translation of the phrase catalog for `languages`, by default
// the system's (from LANGUAGE, LC_ALL, LC_MESSAGES and LANG), in order of
// preference: the first of quillow_<language>.qm in `folder` that exists
// and loads, trying "de_AT" and then "de" for de-AT. Without one everything
// stays English. Returns whether a translation was loaded; each call
// replaces what an earlier one loaded.
bool loadTranslation(const std::filesystem::path& folder,
                     const QStringList& languages = QLocale::system().uiLanguages());

// The phrase in the player's language: each catalog entry translated when
// the loaded translation has it, in English otherwise. Texts the board and
// the boxes show, carried as Text, stay exactly as they are.
QString spokenText(const Phrase& phrase);

}  // namespace quillow
