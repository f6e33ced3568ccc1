#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillow {

// The texts of the catalog: everything the program says to a screen reader
// (spoken messages, accessible names and descriptions) that a translation
// may change. Texts the board and the boxes show are never translated; a
// phrase carries them as Text arguments, said as they are.
enum class PhraseId : std::uint8_t {
    None,  // nothing to say
    Text,  // `text` as it is: a letter, the word, a caption of the board
    // Lists of the arguments: as sentences ("A. B"), by commas ("A, B"), by
    // spaces ("A B").
    Sentences,
    CommaList,
    SpaceList,

    NewGame,          // "New game: %1", %1 the list below
    Letters,          // "%n letters"
    Words,            // "%n words"
    WithHyphens,      // "with a hyphen", "with hyphens"
    WithApostrophes,  // "with an apostrophe", "with apostrophes"
    Outcome,          // "%1 The word is %2": "You Win!" or "You Lost!", the word
    NewGameHint,      // "F2 for a new game"
    AlreadyGuessed,   // "%1 already guessed"
    LevelChosen,      // "%1 level, %n wrong guesses"
    SoundOn,
    SoundOff,
    NoGame,            // "No game"
    ChooseCategory,    // "Choose a category in %1, %2": the menu captions
    Used,              // "Used: %1"
    NoLetterUsed,      // "none"
    WrongGuessesLeft,  // "%n wrong guesses left"
    LetterRight,       // "%1 right"
    LetterWrong,       // "%1 wrong"
    LetterWrongLeft,   // "%1 wrong, %n left"
    WordSoFar,         // "Word: %1", %1 the places
    Blank,             // a hidden place
    SpaceSign,
    HyphenSign,
    ApostropheSign,
    FigureState,  // "%1 of %n wrong guesses"
    FigureName,   // "Figure: %1"

    WindowDescription,
    LetterDescription,
    NewGameButton,
    ExitButton,
};

// A message of the catalog with its arguments, as a value: the core builds
// it, and whoever shows it turns it into text in the player's language.
struct Phrase {
    PhraseId id = PhraseId::None;
    // For Text: what is said, in UTF-8.
    std::string text;
    // The number %n stands for; it also picks the plural form.
    int count = 0;
    // The phrases %1, %2, ... stand for; for a list, its items.
    std::vector<Phrase> args;

    bool empty() const { return id == PhraseId::None; }
    bool operator==(const Phrase&) const = default;
};

// A Text phrase: `text` said as it is, never translated.
Phrase said(std::string text);
Phrase phrase(PhraseId id, std::vector<Phrase> args = {});
Phrase counted(PhraseId id, int count, std::vector<Phrase> args = {});

// The English text of a catalog entry: `text`, with %n for the count in an
// entry that has plural forms, and then `one`, its form for a count of 1
// (nullptr for an entry without plural forms). `text` is also the key the
// translation is found by.
struct PhraseText {
    const char* text;
    const char* one;
};

// The catalog entry of `id`; the list and Text ids have an empty text.
PhraseText phraseText(PhraseId id);

// Finds the translation of a catalog entry for a count (the count matters
// only to an entry with plural forms). Empty when there is none: the English
// text is used.
using PhraseTranslator = std::function<std::optional<std::string>(const PhraseText& entry, int count)>;

// The phrase as text: each entry's translation, or its English text without
// one, with %n replaced by the count and %1 .. %9 by the arguments' own
// text. None gives an empty text.
std::string phraseToText(const Phrase& phrase, const PhraseTranslator& translate = {});

}  // namespace quillow
