#include "game.h"

#include <algorithm>
#include <cmath>

#include "codepage.h"

namespace quillow {

namespace {

void raise(std::int16_t& counter)
{
    if (counter < Game::kCounterLimit)
        ++counter;
}

}  // namespace

void Game::LoadWord(const std::string& gWord)
{
    for (auto& slot : WordLetters)
        slot.clear();
    const std::size_t length = std::min<std::size_t>(gWord.size(), kPlaceCount);
    for (std::size_t k = 0; k < length; ++k)
        WordLetters[k] = std::string(1, static_cast<char>(upperCase1252(static_cast<unsigned char>(gWord[k]))));
    WrongGuesses = 0;
    PartShown.fill(false);
    LastLetterIndex = static_cast<std::int16_t>(static_cast<int>(length) - 1);
    if (m_board)
        m_board->ClearFigure();
}

void Game::RevealNonLetters()
{
    // Compared by character code: the empty text is less than "A", and
    // bytes above 0x7F are greater than "Z".
    for (int i = 0; i < kPlaceCount; ++i) {
        const std::string& slot = WordLetters[static_cast<std::size_t>(i)];
        const bool capital = slot.size() == 1 && slot[0] >= 'A' && slot[0] <= 'Z';
        LetterShown[static_cast<std::size_t>(i)] = !capital;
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
    for (int i = 0; i <= LastLetterIndex; ++i) {
        if (WordLetters[static_cast<std::size_t>(i)] == AlphaLetter) {
            LetterShown[static_cast<std::size_t>(i)] = true;
            flag = true;
            if (m_board)
                m_board->ShowLetter(i);
        }
    }
}

void Game::WasWordGuessed(bool& tmpflag) const
{
    for (int i = 0; i <= LastLetterIndex; ++i) {
        if (!LetterShown[static_cast<std::size_t>(i)]) {
            tmpflag = false;
            return;
        }
    }
}

void Game::AddFigurePart(bool& done)
{
    const auto next = std::find(PartShown.begin(), PartShown.end(), false);
    if (next != PartShown.end()) {
        *next = true;
        done = false;
        ++WrongGuesses;
        if (m_board)
            m_board->ShowFigurePart(static_cast<int>(next - PartShown.begin()));
    }
    const int limit = AdvancedLevel ? kAdvancedLimit : kBeginnerLimit;
    if (WrongGuesses >= limit)
        done = true;
}

void Game::DrawWordNumber(RandomSource& random)
{
    // Word numbers are 16-bit, so a longer file serves words 1..32,767.
    const std::int32_t count = std::clamp<std::int32_t>(MaxWords, 0, kCounterLimit);
    // An injected value outside [0, 1) is pulled back so the result stays
    // in 1..count; the clock source never gives one.
    const double r = std::clamp(random.Next(), 0.0f, std::nextafter(1.0f, 0.0f));
    WordNumberPicked = static_cast<std::int16_t>(std::floor(r * static_cast<double>(count) + 1.0));
}

LetterOutcome Game::PressLetter(std::int16_t index)
{
    if (GameDecided)
        return LetterOutcome::Ignored;
    GameOver = false;

    std::string letter;
    LetterForIndex(index, letter);
    bool flag = false;
    CheckWordForValidLetter(letter, flag);

    bool tmpflag = true;
    WasWordGuessed(tmpflag);
    if (tmpflag) {
        GameDecided = true;
        GameOver = true;
        raise(GamesPlayed);
        raise(GamesWon);
        return LetterOutcome::Won;
    }
    if (flag)
        return LetterOutcome::Right;

    bool done = false;
    AddFigurePart(done);
    if (done) {
        GameDecided = true;
        GameOver = true;
        raise(GamesPlayed);
        return LetterOutcome::Lost;
    }
    return LetterOutcome::Wrong;
}

}  // namespace quillow
