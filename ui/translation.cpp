#include "translation.h"

#include <QByteArray>
#include <QTranslator>

#include "core/file_io.h"

#include <memory>
#include <vector>

namespace quillow {

namespace {

// The context the catalog's texts stand under in a translation file.
constexpr const char* kContext = "Phrase";

struct LoadedTranslation {
    // The file's bytes: a translator loaded from memory reads them as long
    // as it lives.
    std::string bytes;
    QTranslator translator;
};

std::unique_ptr<LoadedTranslation>& loaded()
{
    static std::unique_ptr<LoadedTranslation> translation;
    return translation;
}

// "de-AT" gives "de_AT", then "de".
std::vector<std::string> candidateNames(const QString& language)
{
    std::vector<std::string> names;
    QString name = language;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    while (!name.isEmpty()) {
        names.push_back(name.toStdString());
        const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
        name.truncate(cut < 0 ? 0 : cut);
    }
    return names;
}

}  // namespace

bool loadTranslation(const std::filesystem::path& folder, const QStringList& languages)
{
    loaded().reset();
    for (const QString& language : languages) {
        for (const std::string& name : candidateNames(language)) {
            auto translation = std::make_unique<LoadedTranslation>();
            // Read as the game reads its other files: a folder or FIFO in
            // the file's place is skipped, never waited on.
            if (readWholeFile(folder / ("quillow_" + name + ".qm"), translation->bytes) || translation->bytes.empty() ||
                !translation->translator.load(reinterpret_cast<const uchar*>(translation->bytes.data()),
                                              static_cast<int>(translation->bytes.size())))
                continue;
            loaded() = std::move(translation);
            return true;
        }
    }
    return false;
}

QString spokenText(const Phrase& phrase)
{
    const QTranslator* translator = loaded() ? &loaded()->translator : nullptr;
    const auto translate = [translator](const PhraseText& entry, int count) -> std::optional<std::string> {
        if (!translator)
            return std::nullopt;
        const QString text = translator->translate(kContext, entry.text, nullptr, entry.one ? count : -1);
        if (text.isEmpty())
            return std::nullopt;
        return text.toStdString();
    };
    return QString::fromStdString(phraseToText(phrase, translate));
}

}  // namespace quillow
