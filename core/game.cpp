/*
 * Holds the rules of the guessing game: drawing a word number, laying a word into fixed slots,
 * judging a letter press and deciding a win or a loss. The steps share m_state and report through
 * GameChange what the board must show. takeWordCount has to run before drawWordNumber, which reads
 * MaxWords, and layWord before the first pressLetter, which reads the slots. PartShown and
 * WrongGuesses are cleared and advanced together, so the count is also the index of the next
 * figure part.
 */
#include "game.h"

#include <algorithm>
#include <cmath>

#include "codepage.h"

namespace quillow {

namespace {

// The table's rows stand in the order of the enum, and no level asks for
// more figure parts than the figure has.
constexpr bool levelTableFits()
{
    // A limit above kPartCount could not be reached, because WrongGuesses grows only while a part
    // is still hidden.
    for (std::size_t i = 0; i < kLevelTable.size(); ++i) {
        const LevelRow& row = kLevelTable[i];
        if (static_cast<std::size_t>(row.level) != i || row.figureParts > Game::kPartCount ||
            row.wrongGuessLimit > Game::kPartCount || row.wrongGuessLimit < 1)
            return false;
    }
    return true;
}
static_assert(levelTableFits());

void countUp(std::int16_t& counter)
{
    if (counter < Game::kCounterLimit)
        ++counter;
}

}  // namespace

void Game::resetAtLoad()
{
    m_state.GamesPlayed = 0;
    m_state.GamesWon = 0;
    m_state.GameOver = true;
    m_state.level = kStartLevel;
}

void Game::markNoGame()
{
    m_state.GameOver = true;
}

void Game::setLevel(Level level)
{
    m_state.level = level;
}

GameChange Game::beginGame()
{
    // GameOver and the word slots keep their old values here; startPlay and layWord replace them
    // later in the start.
    m_state.GameDecided = false;
    // The figure goes with the board's places at the very start, so the
    // board never shows the last game's figure over the next game's state.
    m_state.PartShown.fill(false);
    m_state.WrongGuesses = 0;
    GameChange change;
    change.figureCleared = true;
    return change;
}

void Game::startPlay()
{
    m_state.GameOver = false;
}

void Game::takeWordCount(std::int32_t maxWords)
{
    m_state.MaxWords = maxWords;
}

void Game::drawWordNumber(RandomSource& random)
{
    const std::int32_t count = std::clamp<std::int32_t>(m_state.MaxWords, 0, kLargestWordNumber);
    // An injected value outside [0, 1) is pulled back so the result stays
    // in 1..count; the clock source never gives one.
    const double r = std::clamp(random.next(), 0.0f, std::nextafter(1.0f, 0.0f));
    // With r = 0.5 and 9 words this is floor(5.5) = 5; a count of 0 gives 1. The largest float
    // below 1 with 32767 words gives about 32767.998, so the result still fits 16 bits.
    m_state.WordNumberPicked = static_cast<std::int16_t>(std::floor(r * static_cast<double>(count) + 1.0));
}

GameChange Game::layWord(const std::string& word)
{
    GameChange change;
    // The parts have to be looked at before LoadWord hides them. After beginGame none is shown, so
    // figureCleared stays false here.
    change.wordLaid = true;
    change.figureCleared =
        std::find(m_state.PartShown.begin(), m_state.PartShown.end(), true) != m_state.PartShown.end();
    m_state.CurrentWord = word;
    LoadWord(m_state.CurrentWord);
    RevealNonLetters();
    for (int i = 0; i <= m_state.LastLetterIndex; ++i)
        change.wordPlaces.push_back(utf8From1252(m_state.WordLetters[static_cast<std::size_t>(i)]));
    // This runs over the whole board, not just the word: for "CAT", places 3 to 14 are listed too,
    // as empty slots count as shown.
    for (int i = 0; i < kPlaceCount; ++i)
        if (m_state.LetterShown[static_cast<std::size_t>(i)])
            change.placesShown.push_back(i);
    return change;
}

GameChange Game::pressLetter(std::int16_t index)
{
    GameChange change;
    if (m_state.GameDecided) {
        change.outcome = LetterOutcome::Ignored;
        return change;
    }
    change.letterPressed = index;
    m_state.GameOver = false;

    std::string letter;
    LetterForIndex(index, letter);
    // The copy tells fresh places from those already visible. No record of pressed letters is kept
    // here: a second press of a right letter is Right again with no new places, and a repeated
    // wrong one costs another part, so the caller has to block repeats.
    const auto shownBefore = m_state.LetterShown;
    bool flag = false;
    CheckWordForValidLetter(letter, flag);
    for (int i = 0; i < kPlaceCount; ++i)
        if (m_state.LetterShown[static_cast<std::size_t>(i)] && !shownBefore[static_cast<std::size_t>(i)])
            change.placesShown.push_back(i);

    // WasWordGuessed only writes false, so the flag must start as true.
    bool tmpflag = true;
    WasWordGuessed(tmpflag);
    if (tmpflag) {
        m_state.GameDecided = true;
        m_state.GameOver = true;
        countUp(m_state.GamesPlayed);
        countUp(m_state.GamesWon);
        change.outcome = LetterOutcome::Won;
        return change;
    }
    if (flag) {
        change.outcome = LetterOutcome::Right;
        return change;
    }

    // The old count is the index of the part about to be added: after two wrong guesses, part 2
    // appears and the count becomes 3.
    const std::int16_t wrongBefore = m_state.WrongGuesses;
    bool done = false;
    AddFigurePart(done);
    if (m_state.WrongGuesses != wrongBefore)
        change.figurePartAdded = wrongBefore;
    if (done) {
        m_state.GameDecided = true;
        m_state.GameOver = true;
        countUp(m_state.GamesPlayed);
        change.outcome = LetterOutcome::Lost;
        return change;
    }
    change.outcome = LetterOutcome::Wrong;
    return change;
}

void Game::LoadWord(const std::string& gWord)
{
    for (auto& slot : m_state.WordLetters)
        slot.clear();
    const std::size_t length = std::min<std::size_t>(gWord.size(), kPlaceCount);
    for (std::size_t k = 0; k < length; ++k)
        m_state.WordLetters[k] = std::string(1, static_cast<char>(upperCase1252(static_cast<unsigned char>(gWord[k]))));
    m_state.WrongGuesses = 0;
    m_state.PartShown.fill(false);
    // The cast comes before the subtraction, so an empty word gives -1 and loops up to
    // LastLetterIndex do not run. A text of 20 characters gives 14.
    m_state.LastLetterIndex = static_cast<std::int16_t>(static_cast<int>(length) - 1);
}

void Game::RevealNonLetters()
{
    // Compared by character code: the empty text is less than "A", and
    // bytes above 0x7F are greater than "Z".
    for (int i = 0; i < kPlaceCount; ++i) {
        const std::string& slot = m_state.WordLetters[static_cast<std::size_t>(i)];
        const bool capital = slot.size() == 1 && slot[0] >= 'A' && slot[0] <= 'Z';
        // Assigned either way, so marks left by the previous word vanish.
        m_state.LetterShown[static_cast<std::size_t>(i)] = !capital;
    }
}

void Game::LetterForIndex(std::int16_t index, std::string& letter)
{
    if (index >= 0 && index <= 25)
        letter = std::string(1, static_cast<char>('A' + index));
}

void Game::CheckWordForValidLetter(const std::string& AlphaLetter, bool& flag)
{
    flag = false;
    for (int i = 0; i <= m_state.LastLetterIndex; ++i) {
        if (m_state.WordLetters[static_cast<std::size_t>(i)] == AlphaLetter) {
            m_state.LetterShown[static_cast<std::size_t>(i)] = true;
            flag = true;
        }
    }
}

void Game::WasWordGuessed(bool& tmpflag) const
{
    for (int i = 0; i <= m_state.LastLetterIndex; ++i) {
        if (!m_state.LetterShown[static_cast<std::size_t>(i)]) {
            tmpflag = false;
            return;
        }
    }
}

void Game::AddFigurePart(bool& done)
{
    auto* const next = std::find(m_state.PartShown.begin(), m_state.PartShown.end(), false);
    if (next != m_state.PartShown.end()) {
        *next = true;
        done = false;
        ++m_state.WrongGuesses;
    }
    // With a limit of 6, the sixth wrong guess sets `done`.
    if (m_state.WrongGuesses >= levelRow(m_state.level).wrongGuessLimit)
        done = true;
}

}  // namespace quillow
