#include "phrase.h"

#include <utility>

// The markers Qt's translation tools find the catalog's texts by (lupdate
// reads this file); in the program each is the English text itself.
#define QT_TRANSLATE_NOOP(context, text) text
#define QT_TRANSLATE_N_NOOP(context, text) text

namespace quillow {

Phrase said(std::string text)
{
    Phrase result;
    result.id = PhraseId::Text;
    result.text = std::move(text);
    return result;
}

Phrase phrase(PhraseId id, std::vector<Phrase> args)
{
    Phrase result;
    result.id = id;
    result.args = std::move(args);
    return result;
}

Phrase counted(PhraseId id, int count, std::vector<Phrase> args)
{
    Phrase result = phrase(id, std::move(args));
    result.count = count;
    return result;
}

PhraseText phraseText(PhraseId id)
{
    switch (id) {
    case PhraseId::None:
    case PhraseId::Text:
    case PhraseId::Sentences:
    case PhraseId::CommaList:
    case PhraseId::SpaceList: return {"", nullptr};
    //: A new game starts; %1: its category (as on the toolbar, not
    //: translated), its letters and words.
    case PhraseId::NewGame: return {QT_TRANSLATE_NOOP("Phrase", "New game: %1"), nullptr};
    case PhraseId::Letters: return {QT_TRANSLATE_N_NOOP("Phrase", "%n letters"), "%n letter"};
    case PhraseId::Words: return {QT_TRANSLATE_N_NOOP("Phrase", "%n words"), "%n word"};
    case PhraseId::WithHyphens: return {QT_TRANSLATE_N_NOOP("Phrase", "with hyphens"), "with a hyphen"};
    case PhraseId::WithApostrophes: return {QT_TRANSLATE_N_NOOP("Phrase", "with apostrophes"), "with an apostrophe"};
    //: The end of a game; %1: "You Win!" or "You Lost!" as the board shows
    //: it (not translated), %2: the word.
    case PhraseId::Outcome: return {QT_TRANSLATE_NOOP("Phrase", "%1 The word is %2"), nullptr};
    case PhraseId::NewGameHint: return {QT_TRANSLATE_NOOP("Phrase", "F2 for a new game"), nullptr};
    //: %1: a letter typed again.
    case PhraseId::AlreadyGuessed: return {QT_TRANSLATE_NOOP("Phrase", "%1 already guessed"), nullptr};
    //: %1: the level's name as the Level menu shows it (not translated);
    //: %n: the wrong guesses that lose a game.
    case PhraseId::LevelChosen:
        return {QT_TRANSLATE_N_NOOP("Phrase", "%1 level, %n wrong guesses"), "%1 level, %n wrong guess"};
    case PhraseId::SoundOn: return {QT_TRANSLATE_NOOP("Phrase", "Sound on"), nullptr};
    case PhraseId::SoundOff: return {QT_TRANSLATE_NOOP("Phrase", "Sound off"), nullptr};
    case PhraseId::NoGame: return {QT_TRANSLATE_NOOP("Phrase", "No game"), nullptr};
    //: %1 and %2: the menu and item as the menu bar shows them (not
    //: translated): Options, Select Game.
    case PhraseId::ChooseCategory: return {QT_TRANSLATE_NOOP("Phrase", "Choose a category in %1, %2"), nullptr};
    //: %1: the letters guessed so far.
    case PhraseId::Used: return {QT_TRANSLATE_NOOP("Phrase", "Used: %1"), nullptr};
    //: No letter guessed yet.
    case PhraseId::NoLetterUsed: return {QT_TRANSLATE_NOOP("Phrase", "none"), nullptr};
    case PhraseId::WrongGuessesLeft:
        return {QT_TRANSLATE_N_NOOP("Phrase", "%n wrong guesses left"), "%n wrong guess left"};
    //: %1: the letter just guessed.
    case PhraseId::LetterRight: return {QT_TRANSLATE_NOOP("Phrase", "%1 right"), nullptr};
    case PhraseId::LetterWrong: return {QT_TRANSLATE_NOOP("Phrase", "%1 wrong"), nullptr};
    //: %1: the letter just guessed; %n: the wrong guesses left.
    case PhraseId::LetterWrongLeft: return {QT_TRANSLATE_N_NOOP("Phrase", "%1 wrong, %n left"), "%1 wrong, %n left"};
    //: %1: the word's places as the player sees them.
    case PhraseId::WordSoFar: return {QT_TRANSLATE_NOOP("Phrase", "Word: %1"), nullptr};
    //: A place of the word whose letter is still hidden.
    case PhraseId::Blank: return {QT_TRANSLATE_NOOP("Phrase", "blank"), nullptr};
    //: A place of the word that holds a space.
    case PhraseId::SpaceSign: return {QT_TRANSLATE_NOOP("Phrase", "space"), nullptr};
    case PhraseId::HyphenSign: return {QT_TRANSLATE_NOOP("Phrase", "hyphen"), nullptr};
    case PhraseId::ApostropheSign: return {QT_TRANSLATE_NOOP("Phrase", "apostrophe"), nullptr};
    //: %1: the wrong guesses so far; %n: the wrong guesses that lose the game.
    case PhraseId::FigureState:
        return {QT_TRANSLATE_N_NOOP("Phrase", "%1 of %n wrong guesses"), "%1 of %n wrong guess"};
    //: The figure under the gallows, read as a picture; %1: its state.
    case PhraseId::FigureName: return {QT_TRANSLATE_NOOP("Phrase", "Figure: %1"), nullptr};
    //: Where Am I on the main window.
    case PhraseId::WindowDescription:
        return {QT_TRANSLATE_NOOP("Phrase", "Type a letter to guess it. F3 tells the word so far, the wrong guesses "
                                            "left and the letters used; F3 twice repeats the last message. F2 "
                                            "starts a new game."),
                nullptr};
    //: Where Am I on a letter button.
    case PhraseId::LetterDescription: return {QT_TRANSLATE_NOOP("Phrase", "F3 tells the state"), nullptr};
    //: The New Game picture button.
    case PhraseId::NewGameButton: return {QT_TRANSLATE_NOOP("Phrase", "New Game"), nullptr};
    //: The Exit picture button.
    case PhraseId::ExitButton: return {QT_TRANSLATE_NOOP("Phrase", "Exit"), nullptr};
    }
    return {"", nullptr};
}

namespace {

std::string joined(const std::vector<Phrase>& items, const char* separator, const PhraseTranslator& translate)
{
    std::string text;
    for (const Phrase& item : items) {
        if (!text.empty())
            text += separator;
        text += phraseToText(item, translate);
    }
    return text;
}

// Replaces %n and %1 .. %9 in one pass, so that an argument's own text is
// never searched for markers.
std::string filledIn(const std::string& pattern, const Phrase& phrase, const PhraseTranslator& translate)
{
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next == 'n') {
            text += std::to_string(phrase.count);
            ++i;
        } else if (pattern[i] == '%' && next >= '1' && next <= '9') {
            const auto index = static_cast<std::size_t>(next - '1');
            if (index < phrase.args.size())
                text += phraseToText(phrase.args[index], translate);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace

std::string phraseToText(const Phrase& phrase, const PhraseTranslator& translate)
{
    switch (phrase.id) {
    case PhraseId::None: return {};
    case PhraseId::Text: return phrase.text;
    case PhraseId::Sentences: return joined(phrase.args, ". ", translate);
    case PhraseId::CommaList: return joined(phrase.args, ", ", translate);
    case PhraseId::SpaceList: return joined(phrase.args, " ", translate);
    default: break;
    }
    const PhraseText entry = phraseText(phrase.id);
    std::optional<std::string> pattern;
    if (translate)
        pattern = translate(entry, phrase.count);
    if (!pattern)
        pattern = entry.one && phrase.count == 1 ? entry.one : entry.text;
    return filledIn(*pattern, phrase, translate);
}

}  // namespace quillow
