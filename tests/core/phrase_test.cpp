// Phrases as text: the English forms, and the way a translation's pattern is
// filled in.
#include <gtest/gtest.h>

#include <string>

#include "core/phrase.h"

using namespace quillow;

namespace {

struct EnglishCase {
    Phrase phrase;
    std::string text;
};

TEST(Phrase, EnglishTakesTheFormOfItsCount)
{
    const EnglishCase cases[] = {
        {counted(PhraseId::Letters, 1), "1 letter"},
        {counted(PhraseId::Letters, 0), "0 letters"},
        {counted(PhraseId::WithHyphens, 1), "with a hyphen"},
        {counted(PhraseId::WithHyphens, 2), "with hyphens"},
        {counted(PhraseId::WrongGuessesLeft, 1), "1 wrong guess left"},
        {counted(PhraseId::LevelChosen, 6, {said("Advanced")}), "Advanced level, 6 wrong guesses"},
        {phrase(PhraseId::Sentences, {phrase(PhraseId::NoGame), phrase(PhraseId::SoundOn)}), "No game. Sound on"},
        {phrase(PhraseId::SpaceList, {phrase(PhraseId::Blank), said("C"), phrase(PhraseId::HyphenSign)}),
         "blank C hyphen"},
        {Phrase{}, ""},
    };
    for (const EnglishCase& c : cases)
        EXPECT_EQ(phraseToText(c.phrase), c.text);
}

// A translation's pattern is filled in once: an argument that holds "%1" or
// "%n" (a word, a caption) is said as it is, never filled in again.
TEST(Phrase, TranslationPatternsAreFilledInOnceAndTextIsNeverTranslated)
{
    std::vector<std::string> asked;
    const PhraseTranslator german = [&](const PhraseText& entry, int count) -> std::optional<std::string> {
        asked.emplace_back(entry.text);
        if (std::string(entry.text) == "%1 The word is %2")
            return "%1 Das Wort ist %2";
        if (std::string(entry.text) == "%n letters")
            return count == 1 ? "%n Buchstabe" : "%n Buchstaben";
        return std::nullopt;
    };
    const Phrase outcome = phrase(PhraseId::Outcome, {said("You Win!"), said("100%1%n")});
    EXPECT_EQ(phraseToText(outcome, german), "You Win! Das Wort ist 100%1%n");
    EXPECT_EQ(asked, std::vector<std::string>{"%1 The word is %2"});
    EXPECT_EQ(phraseToText(counted(PhraseId::Letters, 1), german), "1 Buchstabe");
    // Without a translation for it an entry stays English.
    EXPECT_EQ(phraseToText(counted(PhraseId::Words, 1), german), "1 word");
}

}  // namespace
