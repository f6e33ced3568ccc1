/*
 * Turns the player's commands into steps of Game, the category list and the word files, and
 * gathers what the window must show and say. A command writes into m_pending and ends with take(),
 * which hands the gathered update over and leaves an empty one. When a box or beep interrupts a
 * command, what was gathered so far goes out first through showPending(). Form_Initialize must run
 * before Form_Load, which reads the saved category and sound from m_flow. tellState and
 * repeatLastAnnouncement stand apart: they build their own update and leave m_pending alone.
 */
#include "game_session.h"

#include <algorithm>

#include "core/codepage.h"
#include "core/number_text.h"

namespace quillow {

namespace {

int wrongGuessLimit(Level level)
{
    return levelRow(level).wrongGuessLimit;
}

std::string letterText(int index)
{
    return std::string(1, static_cast<char>('A' + index));
}

// "Choose a category in Options, Select Game": the menu bar's captions are
// said as the player sees them.
Phrase chooseCategory()
{
    return phrase(PhraseId::ChooseCategory, {said("Options"), said("Select Game")});
}

// A Windows-1252 byte that stands for a letter: A-Z and the accented
// capitals (the word is upper-cased when it is laid).
bool isLetter1252(unsigned char c)
{
    // 0xD7 is left out because it is the multiplication sign. This set is wider than the A-Z that
    // Game hides: an accented capital counts as a letter but is visible from the start.
    return (c >= 'A' && c <= 'Z') || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F || (c >= 0xC0 && c != 0xD7);
}

}  // namespace

// The notices the session's own parts speak through: before a box or the
// beep, the window is shown what the command has changed so far.
class GameSession::NoticesBeforeBoxes final : public Notices {
public:
    // Only references are kept, so this can be built while the session itself is still under
    // construction.
    NoticesBeforeBoxes(GameSession& session, Notices& notices) : m_session(session), m_notices(notices) {}

    int msgBox(const std::string& text, int style, const std::optional<std::string>& title) override
    {
        // showPending empties m_pending, so whatever the command records after the box travels in
        // a second update.
        m_session.showPending();
        return m_notices.msgBox(text, style, title);
    }
    void beep() override
    {
        m_session.showPending();
        m_notices.beep();
    }
    void endProgram() override { m_notices.endProgram(); }

private:
    GameSession& m_session;
    Notices& m_notices;
};

// m_categories and m_wordFiles receive *m_notices, so m_notices must be declared ahead of them in
// the class. The wrapper refers back to this very session object.
GameSession::GameSession(std::filesystem::path programFolder, Notices& notices, RandomSource& random,
                         SettingsStore& settings)
    : m_notices(std::make_unique<NoticesBeforeBoxes>(*this, notices)),
      m_random(random),
      m_settings(settings),
      m_categories(*m_notices),
      m_wordFiles(std::move(programFolder), *m_notices)
{
}

void GameSession::setShowBeforeNotice(std::function<void(const SessionUpdate&)> show)
{
    m_showBeforeNotice = std::move(show);
}

SessionUpdate GameSession::take()
{
    // An empty announcement does not overwrite the last one, so a silent command leaves something
    // to repeat. This also covers updates sent ahead of a box.
    if (!m_pending.announcement.empty())
        m_lastAnnouncement = m_pending.announcement;
    // The reading is made from the game as it stands at this moment, and must be set before the
    // exchange moves the update out.
    if (!m_pending.empty())
        m_pending.reading = reading();
    return std::exchange(m_pending, SessionUpdate{});
}

void GameSession::showPending()
{
    // Without a callback the changes stay in m_pending and go out with the command's own take().
    if (m_showBeforeNotice && !m_pending.empty())
        m_showBeforeNotice(take());
}

bool GameSession::askStartNewGame()
{
    // MB_DEFBUTTON2 makes No the default button, so a stray Enter keeps the running game.
    return m_notices->msgBox("Start New Game?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "Quillow!") == IDYES;
}

void GameSession::Form_Initialize()
{
    const SavedSettings saved = m_settings.load();
    m_flow.CurrentCategory = saved.category;
    m_flow.SoundSetting = saved.sound;
    // Pending and current category start out equal, which means that no choice is waiting to be
    // adopted.
    m_flow.PendingCategory = m_flow.CurrentCategory;
}

SessionUpdate GameSession::Form_Load()
{
    // This sets GameOver, so the newGameCommand below starts the first game without asking whether
    // to give up a running one.
    m_game.resetAtLoad();
    setPanel(StatusPanel::Level, levelRow(m_game.state().level).name);
    SetCategoryMenuItems(m_flow.CurrentCategory);
    SetSoundMenuItems(m_flow.SoundSetting);
    m_categories.SetCategoryFlagsFalse();
    m_categories.FindCategoryFile(m_flow.CurrentCategory);
    // The flag is set before the check receives it, and the result is read from it afterwards.
    // SelectNewCategory uses the same pattern.
    m_flow.CategoryFileValid = true;
    m_wordFiles.CheckCategoryFile(m_categories.CategoryFileName, m_flow.CategoryFileValid);
    if (m_flow.CategoryFileValid) {
        newGameCommand();
    } else {
        m_categories.SetCategoryFlagTrue(m_flow.CurrentCategory);
        ClearAllItems();
        // Holds until InitNewGame has laid a word. Meanwhile a level change starts no game, and
        // tellState reports that there is none.
        m_noUsableCategory = true;
        m_pending.announcement = phrase(PhraseId::SpaceList, {said("File not found!"), chooseCategory()});
    }
    return take();
}

SessionUpdate GameSession::cmdNewGame_Click()
{
    newGameCommand();
    return take();
}

void GameSession::newGameCommand()
{
    // A game starts only on a category that passed its probe. Without a
    // usable category that is one just chosen (PendingCategory): the
    // current one failed at startup, and CategoryFileValid alone does not
    // tell, since a refused choice sets it back to true.
    const bool usable =
        m_flow.CategoryFileValid && !(m_noUsableCategory && m_flow.PendingCategory == m_flow.CurrentCategory);
    if (!usable) {
        m_notices->msgBox("Please select new category!", MB_OK);
        return;
    }
    // Declining puts the pending category and the menu mark back to the category being played.
    // Without that, the next new game would silently switch to the declined one.
    if (!m_game.state().GameOver && !askStartNewGame()) {
        m_flow.PendingCategory = m_flow.CurrentCategory;
        SetCategoryMenuItems(m_flow.PendingCategory);
        return;
    }
    // The pending choice becomes the current category only here, after the player has agreed;
    // InitNewGame reads only the current one.
    m_flow.CurrentCategory = m_flow.PendingCategory;
    SetCategoryMenuItems(m_flow.PendingCategory);
    InitNewGame();
}

void GameSession::InitNewGame()
{
    // The cleared figure is recorded ahead of the laid word, because the changes list keeps the
    // order in which things happened.
    const GameChange cleared = m_game.beginGame();
    m_pending.placesCleared = true;
    m_pending.changes.push_back(cleared);
    // The file name may still be that of a category that was chosen and then declined, so it is
    // looked up again for the current one.
    m_categories.FindCategoryFile(m_flow.CurrentCategory);
    DisplayCategoryFile();
    m_game.startPlay();
    setAllLetters(true);
    m_pending.statusText = "";
    m_pending.wordIsShown = false;
    const std::string& fileName = m_categories.CategoryFileName;
    std::int32_t maxWords = m_game.state().MaxWords;
    m_wordFiles.FindMaxWords(fileName, maxWords);
    // The count must be stored before the draw, which picks a number between 1 and it.
    m_game.takeWordCount(maxWords);
    m_game.drawWordNumber(m_random);
    // A word number past the end of the file keeps the word as it was.
    std::string word = m_game.state().CurrentWord;
    m_wordFiles.GetWordsFromFile(fileName, m_game.state().WordNumberPicked, word);
    m_pending.changes.push_back(m_game.layWord(word));
    m_noUsableCategory = false;
    // Set last, because the description is counted from the word just laid.
    m_pending.announcement = phrase(PhraseId::NewGame, {newGameDescription()});
}

// Describes the new word without giving hidden letters away. "MERRY-GO-ROUND" gives the category
// name, 12 letters, 3 words and 2 hyphens; the parts for words, hyphens and apostrophes appear
// only when there is something to tell.
Phrase GameSession::newGameDescription() const
{
    const GameState& game = m_game.state();
    int letters = 0;
    // The count starts at one word, and separators add to it. One in the first or last place adds
    // nothing, as it has no part on both sides.
    int words = 1;
    int hyphens = 0;
    int apostrophes = 0;
    for (int i = 0; i <= game.LastLetterIndex && i < kPlaceCount; ++i) {
        const std::string& slot = game.WordLetters[static_cast<std::size_t>(i)];
        const unsigned char c = slot.empty() ? 0 : static_cast<unsigned char>(slot[0]);
        letters += isLetter1252(c) ? 1 : 0;
        hyphens += c == '-' ? 1 : 0;
        apostrophes += c == '\'' ? 1 : 0;
        // A space or hyphen between two parts starts a new word.
        if ((c == ' ' || c == '-') && i > 0 && i < game.LastLetterIndex)
            ++words;
    }
    const CategoryRow* row = findCategoryRow(m_flow.CurrentCategory);
    Phrase text = phrase(PhraseId::CommaList, {said(row ? row->name : ""), counted(PhraseId::Letters, letters)});
    if (words > 1)
        text.args.push_back(counted(PhraseId::Words, words));
    if (hyphens > 0)
        text.args.push_back(counted(PhraseId::WithHyphens, hyphens));
    if (apostrophes > 0)
        text.args.push_back(counted(PhraseId::WithApostrophes, apostrophes));
    return text;
}

// `index` must be that of a letter button, 0 to 25; typeLetter checks this before calling. The
// game judges the press first, and the outcome then decides the status text, the sound and the
// announcement.
SessionUpdate GameSession::cmdletter_Click(int index)
{
    const GameChange change = m_game.pressLetter(static_cast<std::int16_t>(index));
    // The letter is not disabled and no change is recorded, since the game was already decided and
    // its state did not move.
    if (change.outcome == LetterOutcome::Ignored) {
        m_pending.focusNewGame = true;
        // Only the first press moves the focus, which a screen reader tells;
        // each press tells the outcome again and how to go on.
        m_pending.announcement = phrase(PhraseId::Sentences, {outcome(), phrase(PhraseId::NewGameHint)});
        return take();
    }
    // Disabling the letter is what prevents a second press from costing another guess, because
    // Game itself does not remember pressed letters.
    m_letterEnabled.at(static_cast<std::size_t>(index)) = false;
    m_pending.changes.push_back(change);
    const GameState& game = m_game.state();
    switch (change.outcome) {
    case LetterOutcome::Won:
        m_pending.statusText = "You Win!";
        // The counters have already been raised by pressLetter, so the panels show totals that
        // include this game.
        UpDateStatusBar(game.GamesPlayed, game.GamesWon);
        m_pending.sound = SoundCue::Win;
        break;
    case LetterOutcome::Lost:
        m_pending.wordIsShown = true;
        m_pending.statusText = "You Lost!";
        // The word is spelled out for its own length only: a LastLetterIndex of 4 gives 5 places.
        m_pending.placesSpelledOut = std::min<int>(game.LastLetterIndex + 1, kPlaceCount);
        UpDateStatusBar(game.GamesPlayed, game.GamesWon);
        m_pending.sound = SoundCue::End;
        break;
    // Mind the cue names: Lost goes with a single wrong letter, while a lost game gets End.
    case LetterOutcome::Wrong: m_pending.sound = SoundCue::Lost; break;
    case LetterOutcome::NoPress:
    case LetterOutcome::Right:
    case LetterOutcome::Ignored: break;
    }
    // Each cue gets its own rising number, by which soundFailed can tell an old play from a recent
    // one. A right letter that does not finish the word has no cue and uses no number.
    if (m_pending.sound != SoundCue::None)
        m_pending.soundPlay = ++m_lastSoundPlay;
    announcePress(change);
    return take();
}

SessionUpdate GameSession::typeLetter(int index)
{
    if (index < 0 || index >= kLetterCount)
        return take();
    // Letters not yet pressed stay enabled after the game ends, so typing one then takes the
    // Ignored path and moves the focus to the new game button.
    if (isLetterEnabled(index))
        return cmdletter_Click(index);
    // The button of a letter guessed before is disabled, so the key does
    // nothing on the board; a screen reader tells why.
    if (m_game.state().GameDecided)
        m_pending.announcement = phrase(PhraseId::Sentences, {outcome(), phrase(PhraseId::NewGameHint)});
    else if (!m_game.state().GameOver)
        m_pending.announcement = phrase(PhraseId::AlreadyGuessed, {said(letterText(index))});
    return take();
}

SessionUpdate GameSession::onCategoryMenuClick(CategoryId id)
{
    categoryCommand(id);
    return take();
}

SessionUpdate GameSession::tbToolBar_ButtonClick(std::string_view key)
{
    // A key that matches no category name falls through, and the command changes nothing.
    for (const CategoryRow& row : kCategoryTable) {
        if (key == row.name) {
            categoryCommand(row.id);
            break;
        }
    }
    return take();
}

void GameSession::categoryCommand(CategoryId id)
{
    // Remembered before anything can fail, so that SelectNewCategory can put it back when the file
    // turns out to be bad.
    m_flow.PreviousCategory = m_flow.CurrentCategory;
    if (m_categories.refuseIfBad(id))
        return;
    // The choice is only pending here. By the end of the command it equals the current category
    // again: a new game adopts it, while declining or a bad file puts the old one back.
    m_flow.PendingCategory = id;
    SelectNewCategory(m_flow.PendingCategory);
}

// `mtmp` is a reference to m_flow.PendingCategory, so writing to it changes the pending choice
// itself.
void GameSession::SelectNewCategory(std::int16_t& mtmp)
{
    m_categories.FindCategoryFile(mtmp);
    m_flow.CategoryFileValid = true;
    m_wordFiles.CheckCategoryFile(m_categories.CategoryFileName, m_flow.CategoryFileValid);
    if (m_flow.CategoryFileValid) {
        // Choosing the category already in play starts no game and asks nothing.
        if (mtmp != m_flow.CurrentCategory)
            newGameCommand();
        return;
    }
    // Back to true, because the failed check concerns the refused category and must not block new
    // games on the one in play.
    m_flow.CategoryFileValid = true;
    // The flag must be set before the next line overwrites `mtmp`, or it would mark the old
    // category and not the bad one.
    m_categories.SetCategoryFlagTrue(mtmp);
    mtmp = m_flow.PreviousCategory;
    reportBadFile(*m_notices, m_categories.CategoryFileName);
}

SessionUpdate GameSession::onLevelMenuClick(Level level)
{
    setLevel(level);
    return take();
}

void GameSession::setLevel(Level level)
{
    // Choosing the level in force does not restart the game.
    if (m_game.state().level == level)
        return;
    // The question comes before any change, so declining leaves the level, its panel and its menu
    // mark as they were.
    if (!m_game.state().GameOver && !askStartNewGame())
        return;
    const LevelRow& row = levelRow(level);
    setPanel(StatusPanel::Level, row.name);
    // The limit is looked up from the level at every wrong guess, so the level must be in place
    // before the new game begins.
    m_game.setLevel(level);
    m_pending.levelChecked = level;
    const Phrase chosen = counted(PhraseId::LevelChosen, row.wrongGuessLimit, {said(row.name)});
    // Without a usable category the new level waits for the next game; the
    // board stays empty.
    if (!m_noUsableCategory)
        InitNewGame();
    // InitNewGame leaves its own announcement, and the level is said in front of it. When no game
    // was started there is nothing to join, and the level is said alone.
    m_pending.announcement = m_pending.announcement.empty()
                                 ? chosen
                                 : phrase(PhraseId::Sentences, {chosen, std::move(m_pending.announcement)});
}

SessionUpdate GameSession::mnuSoundOn_Click()
{
    // Reports of plays from before this moment no longer count. With 4 plays made so far this
    // becomes 5, so a late failure of play 4 leaves the sound on, while a failure of play 5 turns
    // it off.
    m_firstFailingSoundPlay = m_lastSoundPlay + 1;
    setSound(1);
    m_pending.announcement = phrase(PhraseId::SoundOn);
    return take();
}

SessionUpdate GameSession::mnuSoundOff_Click()
{
    setSound(0);
    m_pending.announcement = phrase(PhraseId::SoundOff);
    return take();
}

SessionUpdate GameSession::soundFailed(std::uint64_t play)
{
    // The switch back to off shows in the menu mark but sets no announcement.
    if (play >= m_firstFailingSoundPlay)
        setSound(0);
    return take();
}

void GameSession::setSound(std::int16_t setting)
{
    m_flow.SoundSetting = setting;
    SetSoundMenuItems(m_flow.SoundSetting);
}

SessionUpdate GameSession::cmdExit_Click()
{
    // Settings are saved only after a Yes, with the current category and the sound setting but not
    // the level. Quitting is a flag in the update, for the receiver to act on.
    if (m_notices->msgBox("Quit Game?", MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2, "Quillow!") == IDYES) {
        m_settings.save({m_flow.CurrentCategory, m_flow.SoundSetting});
        m_pending.quit = true;
    }
    return take();
}

void GameSession::SetCategoryMenuItems(CategoryId NFile)
{
    // The marks go first, so a value outside 1..9 leaves none.
    m_pending.categoryChecked = findCategoryRow(NFile) ? NFile : CategoryId{0};
    if (!findCategoryRow(NFile))
        reportValueNotFound(*m_notices);
}

void GameSession::SetSoundMenuItems(std::int16_t gSound)
{
    // Any setting other than 1 shows as off.
    m_pending.soundOn = gSound == 1;
}

void GameSession::DisplayCategoryFile()
{
    const CategoryRow* row = findCategoryRow(m_flow.CurrentCategory);
    if (!row) {
        // An unknown category leaves the panel's text alone, and the game start goes on after the
        // report.
        reportValueNotFound(*m_notices);
        return;
    }
    setPanel(StatusPanel::Category, row->statusText);
}

void GameSession::ClearAllItems()
{
    m_game.markNoGame();
    m_pending.wordIsShown = false;
    m_pending.placesCleared = true;
    // The change is made by hand because markNoGame reports none, yet the board still has to clear
    // the figure.
    GameChange figure;
    figure.figureCleared = true;
    m_pending.changes.push_back(figure);
    m_pending.statusText = "";
    setAllLetters(false);
    setPanel(StatusPanel::Category, "File not found!");
}

void GameSession::setPanel(StatusPanel panel, std::string text)
{
    // Texts are appended in order, so a panel set twice in one command ends with the later text.
    m_pending.panels.emplace_back(panel, std::move(text));
}

// `Hangs` goes to the Wins panel, so callers pass the number of games won.
void GameSession::UpDateStatusBar(std::int16_t Games, std::int16_t Hangs)
{
    // A count is written with its sign position: " 7".
    setPanel(StatusPanel::Games, numberText(Games));
    setPanel(StatusPanel::Wins, numberText(Hangs));
}

void GameSession::setAllLetters(bool enabled)
{
    // The session keeps its own record of the buttons for typeLetter and tellState; the pending
    // value tells the window.
    m_letterEnabled.fill(enabled);
    m_pending.lettersEnabled = enabled;
}

// One mark a place, parted by spaces: "CAT" with only the A found reads "_ A _".
std::string GameSession::placesText() const
{
    const GameState& game = m_game.state();
    std::string text;
    for (int i = 0; i <= game.LastLetterIndex && i < kPlaceCount; ++i) {
        const auto place = static_cast<std::size_t>(i);
        if (!text.empty())
            text += ' ';
        text += game.LetterShown[place] ? utf8From1252(game.WordLetters[place]) : "_";
    }
    return text;
}

// The spoken counterpart of placesText: a hidden place, a space, a hyphen and an apostrophe are
// said as phrases of their own, and other characters as they are.
Phrase GameSession::placesSpoken() const
{
    const GameState& game = m_game.state();
    Phrase places = phrase(PhraseId::SpaceList);
    for (int i = 0; i <= game.LastLetterIndex && i < kPlaceCount; ++i) {
        const auto place = static_cast<std::size_t>(i);
        const std::string& slot = game.WordLetters[place];
        if (!game.LetterShown[place])
            places.args.push_back(phrase(PhraseId::Blank));
        else if (slot == " ")
            places.args.push_back(phrase(PhraseId::SpaceSign));
        else if (slot == "-")
            places.args.push_back(phrase(PhraseId::HyphenSign));
        else if (slot == "'")
            places.args.push_back(phrase(PhraseId::ApostropheSign));
        else
            places.args.push_back(said(utf8From1252(slot)));
    }
    return places;
}

Phrase GameSession::figureDescription() const
{
    const GameState& game = m_game.state();
    return counted(PhraseId::FigureState, wrongGuessLimit(game.level), {said(std::to_string(game.WrongGuesses))});
}

BoardReading GameSession::reading() const
{
    BoardReading board;
    board.figureState = figureDescription();
    board.figureName = phrase(PhraseId::FigureName, {board.figureState});
    board.wordName = phrase(PhraseId::WordSoFar, {placesSpoken()});
    board.wordShown = placesText();
    board.lowerRow = lowerRowText();
    return board;
}

// With a limit of 6 and 4 wrong guesses this gives 2. It reaches 0 at a loss, after which presses
// are ignored.
int GameSession::wrongGuessesLeft() const
{
    const GameState& game = m_game.state();
    return wrongGuessLimit(game.level) - game.WrongGuesses;
}

// Only meaningful once the game is decided: a loss happens exactly when the wrong guesses reach
// the limit, so a smaller count then means a win. During a game it would report a win too early.
Phrase GameSession::outcome() const
{
    const GameState& game = m_game.state();
    const bool won = game.WrongGuesses < wrongGuessLimit(game.level);
    return phrase(PhraseId::Outcome, {said(won ? "You Win!" : "You Lost!"), said(word())});
}

SessionUpdate GameSession::tellState() const
{
    SessionUpdate update;
    const GameState& game = m_game.state();
    // Tested first, because without a usable category all letter buttons are disabled and the
    // whole alphabet would be read out as used.
    if (m_noUsableCategory || game.LastLetterIndex < 0) {
        update.announcement = phrase(PhraseId::Sentences, {phrase(PhraseId::NoGame), chooseCategory()});
        return update;
    }
    Phrase letters = phrase(PhraseId::CommaList);
    for (int i = 0; i < kLetterCount; ++i) {
        // A disabled button stands for a letter already pressed in this game.
        if (!isLetterEnabled(i))
            letters.args.push_back(said(letterText(i)));
    }
    const Phrase used =
        phrase(PhraseId::Used, {letters.args.empty() ? phrase(PhraseId::NoLetterUsed) : std::move(letters)});
    if (game.GameDecided) {
        update.announcement = phrase(PhraseId::Sentences, {outcome(), used, phrase(PhraseId::NewGameHint)});
        return update;
    }
    update.announcement = phrase(PhraseId::Sentences, {phrase(PhraseId::WordSoFar, {placesSpoken()}),
                                                       counted(PhraseId::WrongGuessesLeft, wrongGuessesLeft()), used});
    return update;
}

SessionUpdate GameSession::repeatLastAnnouncement() const
{
    // Neither path goes through take(), so repeating does not replace the remembered announcement.
    if (m_lastAnnouncement.empty())
        return tellState();
    SessionUpdate update;
    update.announcement = m_lastAnnouncement;
    return update;
}

// Built from the slots and not from CurrentWord, so it is upper-cased and cut to the board's
// places.
std::string GameSession::word() const
{
    const GameState& game = m_game.state();
    std::string text;
    for (int i = 0; i <= game.LastLetterIndex && i < kPlaceCount; ++i)
        text += utf8From1252(game.WordLetters[static_cast<std::size_t>(i)]);
    return text;
}

std::string GameSession::lowerRowText() const
{
    const GameState& game = m_game.state();
    bool complete = true;
    for (int i = 0; i <= game.LastLetterIndex && i < kPlaceCount; ++i)
        complete = complete && game.LetterShown[static_cast<std::size_t>(i)];
    // A decided game with a place still hidden is a lost one, since a win leaves none hidden.
    // After a win the row stays empty, as the word can be read on the board.
    return game.GameDecided && !complete ? "The word is: " + word() : std::string();
}

void GameSession::announcePress(const GameChange& change)
{
    const Phrase letter = said(letterText(change.letterPressed));
    // Read after the press has been applied, so letters just found are already included.
    const Phrase wordSoFar = phrase(PhraseId::WordSoFar, {placesSpoken()});
    switch (change.outcome) {
    case LetterOutcome::Right:
        m_pending.announcement = phrase(PhraseId::Sentences, {phrase(PhraseId::LetterRight, {letter}), wordSoFar});
        break;
    case LetterOutcome::Wrong:
        // The number said is what remains after this wrong guess has been counted.
        m_pending.announcement =
            phrase(PhraseId::Sentences, {counted(PhraseId::LetterWrongLeft, wrongGuessesLeft(), {letter}), wordSoFar});
        break;
    case LetterOutcome::Won:
        m_pending.announcement = phrase(PhraseId::Sentences, {phrase(PhraseId::LetterRight, {letter}), outcome()});
        break;
    case LetterOutcome::Lost:
        m_pending.announcement = phrase(PhraseId::Sentences, {phrase(PhraseId::LetterWrong, {letter}), outcome()});
        break;
    case LetterOutcome::NoPress:
    case LetterOutcome::Ignored: break;
    }
}

}  // namespace quillow
