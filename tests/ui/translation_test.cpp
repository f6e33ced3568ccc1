// The German translation the build ships: complete, with its plural forms,
// and the board's own texts left as they are.
#include <gtest/gtest.h>

#include <QTranslator>

#include <sys/stat.h>

#include <filesystem>

#include "core/phrase.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_dir.h"
#include "ui/translation.h"

using namespace quillow;

namespace {

class German : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadTranslation(quillow::testing::build_paths::kProgramDir, {QStringLiteral("de-AT")}));
    }
    void TearDown() override { loadTranslation(quillow::testing::build_paths::kProgramDir, {}); }
};

// A catalog entry added without its translation would be read out in
// English to a German player.
TEST_F(German, EveryCatalogEntryIsTranslated)
{
    for (int id = static_cast<int>(PhraseId::NewGame); id <= static_cast<int>(PhraseId::ExitButton); ++id) {
        const Phrase entry = counted(static_cast<PhraseId>(id), 2);
        EXPECT_NE(spokenText(entry).toStdString(), phraseToText(entry)) << phraseText(entry.id).text;
    }
}

TEST_F(German, PhrasesTakeGermanPluralsAndKeepTheBoardsTexts)
{
    const Phrase newGame =
        phrase(PhraseId::NewGame,
               {phrase(PhraseId::CommaList, {said("Food"), counted(PhraseId::Letters, 1), counted(PhraseId::Words, 2),
                                             counted(PhraseId::WithHyphens, 1)})});
    EXPECT_EQ(spokenText(newGame), QStringLiteral("Neues Spiel: Food, 1 Buchstabe, 2 Wörter, mit Bindestrich"));
    const Phrase lost = phrase(PhraseId::Sentences, {phrase(PhraseId::LetterWrong, {said("F")}),
                                                     phrase(PhraseId::Outcome, {said("You Lost!"), said("LLAMA")})});
    EXPECT_EQ(spokenText(lost), QStringLiteral("F falsch. You Lost! Das Wort ist LLAMA"));
    EXPECT_EQ(spokenText(counted(PhraseId::WrongGuessesLeft, 1)), QStringLiteral("noch 1 Fehlversuch"));
    EXPECT_EQ(spokenText(counted(PhraseId::FigureState, 6, {said("2")})), QStringLiteral("2 von 6 Fehlversuchen"));
}

TEST(Translation, NoFileForTheLanguagesLeavesEnglish)
{
    quillow::testing::TempDir empty;
    EXPECT_FALSE(loadTranslation(empty.path(), {QStringLiteral("de-DE")}));
    EXPECT_FALSE(
        loadTranslation(quillow::testing::build_paths::kProgramDir, {QStringLiteral("fr-FR"), QStringLiteral("C")}));
    EXPECT_EQ(spokenText(counted(PhraseId::WrongGuessesLeft, 1)), QStringLiteral("1 wrong guess left"));
}

// A FIFO or a folder where a translation file should be leaves English; the
// game never waits on it at start.
TEST(Translation, AFifoOrFolderInTheFilesPlaceLeavesEnglish)
{
    quillow::testing::TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "quillow_de.qm").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() / "quillow_fr.qm");
    EXPECT_FALSE(loadTranslation(dir.path(), {QStringLiteral("de-DE"), QStringLiteral("fr-FR")}));
    EXPECT_EQ(spokenText(counted(PhraseId::WrongGuessesLeft, 1)), QStringLiteral("1 wrong guess left"));
}

}  // namespace
