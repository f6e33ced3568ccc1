#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/categories.h"
#include "core/game.h"
#include "core/level.h"
#include "core/notices.h"
#include "core/phrase.h"
#include "core/random_source.h"
#include "core/settings_store.h"
#include "core/sound_cue.h"
#include "core/word_file.h"

namespace quillow {

// The status bar's panels that the flow writes, by their numbers from 1.
enum class StatusPanel { Level = 1, Category = 2, Games = 4, Wins = 6 };

// What a screen reader reads of the board as it stands after a command.
struct BoardReading {
    // The figure's name, "Figure: 2 of 6 wrong guesses", and its
    // description, "2 of 6 wrong guesses".
    Phrase figureName;
    Phrase figureState;
    // The upper row's name, "Word: blank C blank", and its description, the
    // row as the player sees it, "_ C _".
    Phrase wordName;
    std::string wordShown;
    // The lower row's name: "The word is: LLAMA" once a game is lost with
    // letters still hidden, empty otherwise.
    std::string lowerRow;

    bool operator==(const BoardReading&) const = default;
};

// Everything the window must show after a command, each part only when it
// changed, in the order the window shows them: what moves the keyboard
// focus (a pressed letter's button, the letters disabled, New Game focused)
// and the screen reader's message first, then the places, the game's
// changes, the letters enabled, the texts under the gallows, the status
// panels, the menus' check marks, the sound and the end.
struct SessionUpdate {
    // Every place was emptied and hidden, with its underline, and the lower
    // row too (a new game's first step; the board without a usable
    // category).
    bool placesCleared = false;
    // The game's own changes, in the order they happened.
    std::vector<GameChange> changes;
    // Every letter button enabled (a new game) or disabled (no usable
    // category); a pressed button is named in its GameChange.
    std::optional<bool> lettersEnabled;
    // The text under the gallows: "You Win!", "You Lost!" or empty.
    std::optional<std::string> statusText;
    // Whether "The word is:" shows.
    std::optional<bool> wordIsShown;
    // The lower row spells the word out (a lost game): its first this many
    // places show, one for each of the word's places.
    int placesSpelledOut = 0;
    // Status panel texts, in the order written; a later one wins. The
    // games played and won come as panels 4 and 6 when they changed.
    std::vector<std::pair<StatusPanel, std::string>> panels;
    // The Select Game item carrying the check mark, 0 for none.
    std::optional<CategoryId> categoryChecked;
    // The level whose Level item carries the check mark.
    std::optional<Level> levelChecked;
    // Sound on or off: the Sound menu's check marks and the effects' switch.
    std::optional<bool> soundOn;
    SoundCue sound = SoundCue::None;
    // The number the sound is played as, counted from 1 in the session;
    // a failure to play it comes back to soundFailed with it.
    std::uint64_t soundPlay = 0;
    // A press after the end moves the keyboard focus to New Game.
    bool focusNewGame = false;
    // Exit was confirmed: the settings are saved and the window unloads.
    bool quit = false;
    // What a screen reader should say for the command, empty for nothing.
    // Each message leads with what matters, as a screen reader cuts it off
    // at the next key: after a guess the letter and right or wrong, after a
    // wrong one the wrong guesses left, then the word so far with "blank"
    // for a hidden place; at the end the result with the word; a letter
    // typed again or after the end; each new game with its category, its
    // letters and words; a level or sound change; a category file not found
    // at startup. It never holds a hidden letter.
    Phrase announcement;
    // The board for a screen reader, after any command that changed
    // something; absent when nothing changed.
    std::optional<BoardReading> reading;

    bool operator==(const SessionUpdate&) const = default;
    // Nothing to show: equal to an update without any part, so no part can
    // be left out of the test.
    bool empty() const { return *this == SessionUpdate{}; }
};

// The flow state of the commands, under its documented names.
struct FlowState {
    // The category of the game in play, or of the next game; as read from
    // the settings file, so it can lie outside 1..9.
    CategoryId CurrentCategory = 0;
    // The category named by the latest Category command; equal to
    // CurrentCategory whenever no command runs.
    std::int16_t PendingCategory = 0;
    // CurrentCategory as it was at the latest Category command.
    std::int16_t PreviousCategory = 0;
    // The result of the latest probe of a word file, set back to true after
    // a refused choice; New Game starts nothing while it is false.
    bool CategoryFileValid = false;
    // 1 sound on, 0 off; any other value, from the settings file, acts as off.
    std::int16_t SoundSetting = 0;
};

// The flow of the game, without any window: startup, the letter presses,
// New Game, the categories, the levels, the sound switch and Exit. Each
// command returns what the window must show; the message boxes, questions
// and the beep go through the notices, and a damaged word file ends the
// program there. The saved settings come from the store at startup and go
// back to it at a confirmed Exit.
class GameSession {
public:
    static constexpr int kLetterCount = 26;
    static constexpr int kPlaceCount = GameState::kPlaceCount;

    GameSession(std::filesystem::path programFolder, Notices& notices, RandomSource& random, SettingsStore& settings);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Sets the function that is handed what a command has changed so far
    // right before the command shows a message box or beeps, so that the
    // board behind the box is the one the player should see; what follows
    // the box comes back in the command's value. Without one, everything
    // comes back in the value.
    void setShowBeforeNotice(std::function<void(const SessionUpdate&)> show);

    // Startup. The saved settings are read from the store first; the load
    // then shows the level, the menus and either the first game or, when
    // the current category's word file is unusable, the board without a
    // usable category, with no message.
    void Form_Initialize();
    SessionUpdate Form_Load();

    // A letter button, 0..25 for A..Z. After a win or a loss it only moves
    // the focus to New Game.
    SessionUpdate cmdletter_Click(int index);
    // A letter typed on the keyboard: presses its button when the button is
    // enabled, and does nothing otherwise.
    SessionUpdate typeLetter(int index);
    SessionUpdate cmdNewGame_Click();
    // A Select Game item or a toolbar button; the toolbar names its
    // category by its key, compared exactly with the nine keys in table
    // order, and a key that matches none does nothing.
    SessionUpdate onCategoryMenuClick(CategoryId id);
    SessionUpdate tbToolBar_ButtonClick(std::string_view key);
    // A Level item: `level` becomes the level in force, and a new game
    // starts (after "Start New Game?" during a game); the level in force
    // already does nothing.
    SessionUpdate onLevelMenuClick(Level level);
    SessionUpdate mnuBeginner_Click() { return onLevelMenuClick(Level::Beginner); }
    SessionUpdate mnuAdvanced_Click() { return onLevelMenuClick(Level::Advanced); }
    SessionUpdate mnuSoundOn_Click();
    SessionUpdate mnuSoundOff_Click();
    // The sound played as `play` could not be played: sound goes off,
    // without a message. Only a sound that was asked for can fail, and its
    // failure belongs to it: when the player switched sound on after it was
    // asked for, the failure, however late it comes, changes nothing.
    SessionUpdate soundFailed(std::uint64_t play);
    // Asks "Quit Game?"; Yes saves the current category and the sound
    // setting to the store and comes back as `quit`.
    SessionUpdate cmdExit_Click();
    // The state on demand, as an announcement only: the word so far, the
    // wrong guesses left and the letters used; after the end the result and
    // how to start again; without a usable category, how to choose one.
    SessionUpdate tellState() const;
    // The latest announcement of any command again (not a state report);
    // the state when there was none yet.
    SessionUpdate repeatLastAnnouncement() const;

    const FlowState& flow() const { return m_flow; }
    const GameState& game() const { return m_game.state(); }
    const Categories& categories() const { return m_categories; }
    bool isLetterEnabled(int index) const { return m_letterEnabled.at(static_cast<std::size_t>(index)); }
    // Whether the board shows no usable category: the current category
    // failed its probe at startup, and no game has started since.
    bool showsNoUsableCategory() const { return m_noUsableCategory; }

    // The upper row as the player sees it, a place a character, separated
    // by spaces: found letters and the characters shown from the start (in
    // UTF-8), "_" for a letter still hidden; places past the word are left
    // out.
    std::string placesText() const;
    // The same as a screen reader says it: "blank" for a letter still
    // hidden, "space", "hyphen" and "apostrophe" for those characters.
    Phrase placesSpoken() const;
    // The figure for a screen reader: "2 of 6 wrong guesses".
    Phrase figureDescription() const;
    // The lower row for a screen reader: "The word is: LLAMA" once the game
    // is lost, empty otherwise.
    std::string lowerRowText() const;
    // All of the above, as a command hands them to the window.
    BoardReading reading() const;

private:
    class NoticesBeforeBoxes;

    SessionUpdate take();
    void showPending();
    bool askStartNewGame();

    void newGameCommand();
    void InitNewGame();
    void categoryCommand(CategoryId id);
    void SelectNewCategory(std::int16_t& mtmp);
    void setLevel(Level level);
    void setSound(std::int16_t setting);

    void SetCategoryMenuItems(CategoryId NFile);
    void SetSoundMenuItems(std::int16_t gSound);
    void DisplayCategoryFile();
    void ClearAllItems();
    void setPanel(StatusPanel panel, std::string text);
    // Writes the games played and won into their panels.
    void UpDateStatusBar(std::int16_t Games, std::int16_t Hangs);
    void setAllLetters(bool enabled);
    void announcePress(const GameChange& change);
    // "Food, 6 letters", "Holidays, 12 letters, 3 words, with hyphens".
    Phrase newGameDescription() const;
    // "You Win! The word is TURNIP", after the end only.
    Phrase outcome() const;
    int wrongGuessesLeft() const;
    std::string word() const;

    std::unique_ptr<Notices> m_notices;
    RandomSource& m_random;
    SettingsStore& m_settings;
    Categories m_categories;
    WordFiles m_wordFiles;
    Game m_game;
    FlowState m_flow;
    // The board shows no usable category: the current category failed its
    // probe at startup and no game has started since.
    bool m_noUsableCategory = false;
    std::array<bool, kLetterCount> m_letterEnabled{};
    // The number of the latest sound asked for, and the first number whose
    // failure switches sound off: the one after the sounds asked for before
    // the player last switched sound on.
    std::uint64_t m_lastSoundPlay = 0;
    std::uint64_t m_firstFailingSoundPlay = 1;
    SessionUpdate m_pending;
    std::function<void(const SessionUpdate&)> m_showBeforeNotice;
    // The latest non-empty announcement a command handed out.
    Phrase m_lastAnnouncement;
};

}  // namespace quillow
