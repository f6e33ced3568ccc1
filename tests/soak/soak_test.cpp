// A random-play soak of the main window. Thousands of games are played
// through the window's own handlers, controls and keys, with message boxes
// answered at random, word files that are missing, damaged or swapped while
// the program runs, and sound files that stop playing. After every event the
// window is checked, by what the player sees and the files hold:
//  - against its own invariants (a figure drawn from the head on, the places
//    and the figure agree with the status text, one check mark per menu
//    group, the pending category settled);
//  - against the game's own flow state (the window's GameSession), which it
//    must show exactly: the places and their underlines, the lower row, the
//    figure, the letter buttons, the texts under the gallows, the status
//    panels and the check marks;
//  - by its boxes, beeps and sounds: only the program's own boxes, the end
//    of the program only after a damaged word file's box, and one sound for
//    each wrong letter, win and loss while sound is on;
//  - by the settings file after Exit, which holds the flow's category and
//    sound setting.
// A failure names the seed, the event and the last events, so the run can be
// replayed:
//   QUILLOW_SOAK_SEED=<seed> QUILLOW_SOAK_EVENTS=<count> soak_test
// QUILLOW_SOAK_PRINT=1 prints every event as it is checked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "settings/number_text.h"
#include "tests/ui/main_window_harness.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

constexpr std::uint32_t kDefaultSeed = 20240611;
constexpr long kDefaultEvents = 60000;
constexpr std::size_t kTraceLength = 20;

const char* const kFigureNames[Game::kPartCount] = {"Head", "Body",  "Larm",  "Rarm",  "Lleg",
                                                    "Rleg", "Lhand", "Rhand", "Lfoot", "Rfoot"};

long envNumber(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    return std::strtol(text, nullptr, 10);
}

// What lies in the program folder under one category's file name.
struct WordFile {
    enum class Kind { Records, Missing, Folder };
    const char* label;
    Kind kind = Kind::Records;
    std::vector<Record> records;
    std::string trailing;  // a fragment after the records, under 17 bytes
};

const std::vector<WordFile>& wordFilePalette()
{
    using K = WordFile::Kind;
    static const std::vector<WordFile> palette = {
        {"multi",
         K::Records,
         {{1, "llama"},
          {2, "Zebra"},
          {3, "sea lion"},
          {4, "jack-in-the-box"},
          {5, "R2-D2"},
          {6, "abcdefghijklmno"},
          {7, "2024"},
          {8, ""},
          {9, "caf\xE9"},
          {10, "O'Neill"},
          {11, "Q"}},
         {}},
        {"one-with-space", K::Records, {{1, "apple pie"}}, {}},
        {"one-15-letters", K::Records, {{1, "WINTERSOLSTICES"}}, {}},
        {"one-empty-word", K::Records, {{1, ""}}, {}},
        {"one-digits", K::Records, {{1, "1999"}}, {}},
        {"with-fragment", K::Records, {{1, "PEAR"}, {2, "x-ray"}, {3, "7 UP"}}, "xyz"},
        {"missing", K::Missing, {}, {}},
        {"folder", K::Folder, {}, {}},
        {"first-zero", K::Records, {{0, "NOPE"}, {1, "X"}}, {}},
        {"first-negative", K::Records, {{-1, "NOPE"}}, {}},
        {"short", K::Records, {}, "abcde"},
        {"empty", K::Records, {}, {}},
        // The probe passes, a later record is out of order: drawing 2 ends
        // the program, 1 and 3 play.
        {"damaged-later", K::Records, {{1, "KITE"}, {3, "CHESS"}, {2, "DARTS"}}, {}},
        {"stray-zero", K::Records, {{1, "ROBIN"}, {2, "WREN"}, {0, "BAD"}, {4, "OWL"}}, {}},
        // Drawing 2 or 3 runs off the end: the previous word is kept.
        {"repeated-numbers", K::Records, {{1, "RAIN"}, {1, "SNOW"}, {1, "HAIL"}}, {}},
        {"starts-at-two", K::Records, {{2, "FROST"}, {1, "DEW"}}, {}},
        {"always-damaged", K::Records, {{5, "LONE"}}, {}},
    };
    return palette;
}

const WordFile& paletteEntry(const std::string& label)
{
    for (const WordFile& file : wordFilePalette())
        if (file.label == label)
            return file;
    throw std::logic_error("no word file " + label);
}

// The file layout a run starts from, by category 1..9.
const std::array<const char*, kCategoryCount> kStartLayout = {
    "multi",          "one-with-space", "missing",          "first-zero",    "damaged-later",
    "one-15-letters", "one-empty-word", "repeated-numbers", "with-fragment",
};

bool inRange(int id)
{
    return id >= 1 && id <= kCategoryCount;
}

std::string countText(int n)
{
    return numberText(static_cast<std::int16_t>(n));
}

// Every box the program can show, as "text|style|title" ("-" for none).
bool isKnownBox(const RecordingNotices::Box& box)
{
    const std::string title = box.title.value_or("-");
    if (box.text == "Value not found")
        return box.style == MB_OK && title == "-";
    if (box.text == "Please select new category!")
        return box.style == MB_OK && title == "-";
    if (box.text == "Start New Game?")
        return box.style == (MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) && title == "Quillow!";
    if (box.text == "Quit Game?")
        return box.style == (MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) && title == "Quillow!";
    if (box.text == "File is missing or corrupted!") {
        for (const CategoryRow& row : kCategoryTable)
            if (title == row.fileName || title == row.refusalTitle)
                return box.style == (MB_OK | MB_ICONSTOP);
        return false;
    }
    return false;
}

// What the game looked like before an event, to tell what the event did.
struct Before {
    std::int16_t wrong = 0;
    bool inPlay = false;  // a game neither won nor lost
    std::int16_t won = 0;
    std::int16_t sound = 0;
    std::string word;
    bool letterPressed = false;  // the event pressed or typed a letter
};

class Soak {
public:
    Soak(std::uint32_t seed, long events) : m_seed(seed), m_events(events), m_rng(seed) {}

    // Runs the soak; returns the failure message, empty when all held.
    std::string run();

    long games() const { return m_games; }
    long restarts() const { return m_restarts; }
    long ends() const { return m_ends; }
    long eventsRun() const { return m_eventNumber; }

private:
    frmMain& w() { return *m_h->window; }
    const GameSession& session() const { return m_h->window->session(); }

    float nextFloat() { return static_cast<float>(m_rng() >> 8) * (1.0f / 16777216.0f); }
    int below(int n) { return static_cast<int>(m_rng() % static_cast<std::uint32_t>(n)); }
    bool chance(double p) { return nextFloat() < p; }

    void writeWordFile(int id, const WordFile& file);
    void writeSettings();
    bool startWindow();
    void restart(const std::string& why);
    void event();
    void check(const std::string& what, const Before& before);
    void note(const std::string& line);
    void checkInvariants(std::vector<std::string>& v);
    void checkShowsSession(std::vector<std::string>& v);
    void checkNoticesAndSounds(std::vector<std::string>& v, const Before& before);
    Before snapshot() const;
    void fail(const std::vector<std::string>& violations);

    std::uint32_t m_seed;
    long m_events;
    std::mt19937 m_rng;
    std::unique_ptr<MainWindowHarness> m_h;
    std::array<WordFile, kCategoryCount> m_files;
    std::set<std::string> m_failingSounds;
    std::int16_t m_savedCategory = 1;
    std::int16_t m_savedSound = 1;
    bool m_settingsPresent = true;
    std::deque<std::string> m_trace;
    long m_eventNumber = 0;
    long m_games = 0;
    long m_restarts = 0;
    long m_ends = 0;
    std::string m_failure;
    std::size_t m_soundsBefore = 0;
    int m_stopsBefore = 0;
    std::vector<QWidget*> m_figure;  // Head .. Rfoot of the current window
    bool m_printEvents = envNumber("QUILLOW_SOAK_PRINT", 0) != 0;
};

void Soak::writeWordFile(int id, const WordFile& file)
{
    const std::string name = kCategoryTable[static_cast<std::size_t>(id - 1)].refusalTitle;
    const auto path = m_h->program / name;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (file.kind == WordFile::Kind::Folder)
        std::filesystem::create_directory(path);
    else if (file.kind == WordFile::Kind::Records)
        m_h->program.write(name, wordFileBytes(file.records, file.trailing));
    m_files[static_cast<std::size_t>(id - 1)] = file;
}

void Soak::writeSettings()
{
    const auto path = m_h->config / "quillow.ini";
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (m_settingsPresent)
        m_h->settings("[Category]\nFile=" + countText(m_savedCategory) +
                      "\n[Settings]\nPlaySound=" + countText(m_savedSound) + "\n");
}

Before Soak::snapshot() const
{
    if (!m_h->window)
        return {};
    const GameState& game = session().game();
    return {game.WrongGuesses, !game.GameOver && !game.GameDecided, game.GamesWon, session().flow().SoundSetting,
            game.CurrentWord};
}

// Creates a fresh window over the same folders and checks its startup.
bool Soak::startWindow()
{
    m_h->window.reset();
    m_h->notices.clear();
    m_h->notices.answers.clear();
    m_h->player.started.clear();
    m_soundsBefore = 0;
    m_stopsBefore = m_h->player.stops;
    m_h->random.values = {nextFloat()};
    m_figure.clear();
    const bool started = m_h->start() && !m_h->notices.ended;
    ++m_restarts;
    for (const char* name : kFigureNames)
        m_figure.push_back(w().clientArea()->findChild<QWidget*>(name));
    std::string what = "startup, File=" + countText(m_savedCategory) + " PlaySound=" + countText(m_savedSound);
    if (!m_settingsPresent)
        what = "startup without a settings file";
    if (!started) {
        ++m_ends;
        what += " - the program ended";
    } else if (!session().game().GameOver) {
        what +=
            " - word " + std::to_string(session().game().WordNumberPicked) + " '" + session().game().CurrentWord + "'";
    }
    check(what, Before{});
    return started;
}

// After the program ended or was left: a new window over the same folders.
// A word file that ends every startup is put right, as a player would.
void Soak::restart(const std::string& why)
{
    note("  restart after " + why);
    for (int attempt = 0; m_failure.empty(); ++attempt) {
        if (attempt == 5) {
            const int id = m_savedCategory;
            if (inRange(id)) {
                writeWordFile(id, paletteEntry("multi"));
                note("  repaired " + std::string(kCategoryTable[static_cast<std::size_t>(id - 1)].refusalTitle));
            }
        }
        if (startWindow())
            return;
    }
}

void Soak::fail(const std::vector<std::string>& violations)
{
    if (!m_failure.empty())
        return;
    std::ostringstream out;
    out << "soak failed: seed " << m_seed << ", event " << m_eventNumber << " (replay with QUILLOW_SOAK_SEED=" << m_seed
        << " QUILLOW_SOAK_EVENTS=" << m_eventNumber << ")\n";
    for (const std::string& v : violations)
        out << "  violation: " << v << "\n";
    out << "last events:\n";
    for (const std::string& t : m_trace)
        out << t << "\n";
    m_failure = out.str();
}

void Soak::note(const std::string& line)
{
    m_trace.push_back(line);
    if (m_printEvents)
        std::cout << line << "\n";
    while (m_trace.size() > kTraceLength)
        m_trace.pop_front();
}

void Soak::check(const std::string& what, const Before& before)
{
    note("#" + std::to_string(m_eventNumber) + " " + what);
    std::vector<std::string> violations;
    checkNoticesAndSounds(violations, before);
    if (m_h->window && !m_h->notices.ended) {
        checkInvariants(violations);
        checkShowsSession(violations);
    }
    if (!violations.empty())
        fail(violations);
}

// What must hold of any window between two commands, whatever led there,
// read from the controls alone.
void Soak::checkInvariants(std::vector<std::string>& v)
{
    QWidget* client = w().clientArea();
    auto visible = [client](const QWidget* widget) { return widget->isVisibleTo(client); };
    MainWindowHarness& h = *m_h;

    int parts = 0;
    bool prefix = true;
    for (int i = 0; i < Game::kPartCount; ++i) {
        const bool on = visible(m_figure.at(static_cast<std::size_t>(i)));
        if (on && parts != i)
            prefix = false;
        parts += on;
    }
    if (!prefix)
        v.emplace_back("the figure parts shown are not a prefix Head..");

    // A place still to be guessed shows its underline and no letter; a
    // place that shows a letter has no underline unless the letter was
    // guessed, and every guessed letter sits on its underline.
    bool complete = true;
    for (std::size_t i = 0; i < frmMain::kPlaceCount; ++i) {
        const bool letter = visible(h.place(i));
        const QString text = h.place(i)->text();
        if (text.size() > 1)
            v.push_back("lblLetter(" + std::to_string(i) + ") holds more than one character");
        if (visible(h.underline(i)) && !letter)
            complete = false;
        if (visible(h.underline(i)) && letter && (text.size() != 1 || text[0] < 'A' || text[0] > 'Z'))
            v.push_back("lblLetter(" + std::to_string(i) + ") reads '" + text.toStdString() + "' over an underline");
    }

    const FlowState& flow = session().flow();
    if (flow.PendingCategory != flow.CurrentCategory)
        v.push_back("PendingCategory " + std::to_string(flow.PendingCategory) + " but CurrentCategory " +
                    std::to_string(flow.CurrentCategory));

    int marks = 0;
    for (QAction* item : h.categoryItems())
        marks += item->isChecked();
    if (marks > 1)
        v.push_back(std::to_string(marks) + " category check marks");
    if (h.action("mnuSoundOn")->isChecked() == h.action("mnuSoundOff")->isChecked())
        v.emplace_back("both sound items carry the same check mark");
    const bool advanced = h.action("mnuAdvanced")->isChecked();
    if (h.action("mnuBeginner")->isChecked() == advanced)
        v.emplace_back("both level items carry the same check mark");
    if (h.panel(1) != (advanced ? "Advanced" : "Beginner"))
        v.push_back("panel 1 reads '" + h.panel(1).toStdString() + "' with the Advanced check mark " +
                    std::to_string(advanced));

    const int limit = levelRow(advanced ? Level::Advanced : Level::Beginner).wrongGuessLimit;
    const QString status = h.label("lblStatus")->text();
    const bool lost = status == "You Lost!";
    bool statusFits = false;
    if (status.isEmpty())
        statusFits = parts < limit;
    else if (status == "You Win!")
        statusFits = complete && parts < limit;
    else if (lost)
        statusFits = !complete && parts == limit;
    if (!statusFits)
        v.push_back("lblStatus '" + status.toStdString() + "' with " + std::to_string(parts) +
                    " figure parts shown and the word complete " + std::to_string(complete));
    if (visible(h.label("lblWordIs")) != lost)
        v.push_back("lblWordIs visible " + std::to_string(visible(h.label("lblWordIs"))) + " with lblStatus '" +
                    status.toStdString() + "'");
    for (std::size_t i = 0; i < frmMain::kPlaceCount; ++i)
        if (visible(h.lower(i)) && !lost)
            v.push_back("lblAlpha(" + std::to_string(i) + ") visible without a loss");
}

// The window against the game's own state, which it must show exactly.
void Soak::checkShowsSession(std::vector<std::string>& v)
{
    MainWindowHarness& h = *m_h;
    QWidget* client = w().clientArea();
    auto visible = [client](const QWidget* widget) { return widget->isVisibleTo(client); };
    auto expect = [&v](const char* name, auto actual, auto expected) {
        if (actual != expected) {
            std::ostringstream out;
            out << name << " is " << actual << ", expected " << expected;
            v.push_back(out.str());
        }
    };
    const GameState& game = session().game();
    const FlowState& flow = session().flow();
    const bool noGame = session().showsNoUsableCategory();

    std::string upper;
    std::string expectedUpper;
    std::string lower;
    std::string expectedLower;
    std::string underlines;
    std::string expectedUnderlines;
    std::string figure;
    std::string expectedFigure;
    bool complete = true;
    for (int i = 0; i <= game.LastLetterIndex && i < frmMain::kPlaceCount; ++i)
        complete = complete && game.LetterShown[static_cast<std::size_t>(i)];
    const bool lost = game.GameDecided && !complete;
    for (std::size_t i = 0; i < frmMain::kPlaceCount; ++i) {
        const bool inWord = !noGame && static_cast<int>(i) <= game.LastLetterIndex;
        const std::string slot = noGame ? std::string() : utf8From1252(game.WordLetters[i]);
        upper += visible(h.place(i)) ? "[" + h.place(i)->text().toStdString() + "]" : "_";
        expectedUpper += !noGame && game.LetterShown[i] ? "[" + slot + "]" : "_";
        lower += visible(h.lower(i)) ? "[" + h.lower(i)->text().toStdString() + "]" : "_";
        expectedLower += lost && inWord ? "[" + slot + "]" : "_";
        const std::string& letter = game.WordLetters[i];
        underlines += visible(h.underline(i)) ? '-' : ' ';
        expectedUnderlines += inWord && letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z' ? '-' : ' ';
    }
    for (std::size_t i = 0; i < m_figure.size(); ++i) {
        figure += visible(m_figure[i]) ? kFigureNames[i] + std::string(" ") : "";
        expectedFigure += game.PartShown[i] ? kFigureNames[i] + std::string(" ") : "";
    }
    expect("upper row", upper, expectedUpper);
    expect("lower row", lower, expectedLower);
    expect("underlines", "'" + underlines + "'", "'" + expectedUnderlines + "'");
    expect("figure", "'" + figure + "'", "'" + expectedFigure + "'");
    std::string enabled;
    std::string expectedEnabled;
    for (std::size_t i = 0; i < frmMain::kLetterCount; ++i) {
        enabled += h.letter(i)->isEnabled() ? char('A' + i) : '.';
        expectedEnabled += session().isLetterEnabled(static_cast<int>(i)) ? char('A' + i) : '.';
    }
    expect("enabled letters", enabled, expectedEnabled);
    const std::string status = !game.GameDecided ? "" : complete ? "You Win!" : "You Lost!";
    expect("lblStatus", h.label("lblStatus")->text().toStdString(), status);
    expect("lblWordIs visible", visible(h.label("lblWordIs")), lost);

    expect("panel 1", h.panel(1).toStdString(), std::string(levelRow(game.level).name));
    expect("Advanced check mark", h.action("mnuAdvanced")->isChecked(), game.level == Level::Advanced);
    const std::string category =
        noGame ? "File not found!" : kCategoryTable.at(static_cast<std::size_t>(flow.CurrentCategory - 1)).statusText;
    expect("panel 2", h.panel(2).toStdString(), category);
    expect("panel 4", h.panel(4).toStdString(), game.GamesPlayed == 0 ? "" : countText(game.GamesPlayed));
    expect("panel 6", h.panel(6).toStdString(), game.GamesPlayed == 0 ? "" : countText(game.GamesWon));
    int marked = 0;
    for (std::size_t i = 0; i < kCategoryTable.size(); ++i)
        if (h.categoryItem(i)->isChecked())
            marked = static_cast<int>(i + 1);
    expect("checked category", marked, inRange(flow.CurrentCategory) ? flow.CurrentCategory : 0);
    expect("Sound On check mark", h.action("mnuSoundOn")->isChecked(), flow.SoundSetting == 1);
}

// The event's boxes, beeps and sounds, against what its changes call for.
void Soak::checkNoticesAndSounds(std::vector<std::string>& v, const Before& before)
{
    const RecordingNotices& notices = m_h->notices;
    std::size_t box = 0;
    for (std::size_t i = 0; i < notices.calls.size(); ++i) {
        const std::string& call = notices.calls[i];
        if (call == "box") {
            const RecordingNotices::Box& b = notices.boxes.at(box++);
            if (!isKnownBox(b))
                v.push_back("a box the program never shows: '" + b.text + "' style " + std::to_string(b.style) +
                            " titled '" + b.title.value_or("-") + "'");
        } else if (call == "end") {
            if (box == 0 || notices.boxes.at(box - 1).text != "File is missing or corrupted!" ||
                i + 1 != notices.calls.size())
                v.emplace_back("the program ended other than right after a damaged word file's box");
        } else if (call == "beep") {
            const bool beforeBadFile = i + 1 < notices.calls.size() && notices.calls[i + 1] == "box" &&
                                       notices.boxes.at(box).text == "File is missing or corrupted!";
            if (!beforeBadFile)
                v.emplace_back("a beep that is not the one before \"File is missing or corrupted!\"");
        }
    }

    // One effect for each wrong letter, win and loss while sound is on, and
    // each effect ends the sound still playing first.
    const std::vector<std::string> sounds(m_h->player.started.begin() + static_cast<long>(m_soundsBefore),
                                          m_h->player.started.end());
    std::vector<std::string> expected;
    if (m_h->window && !notices.ended && before.letterPressed && before.inPlay && before.sound == 1) {
        const GameState& game = session().game();
        if (game.GameDecided && game.GamesWon != before.won)
            expected = {"Ywin"};
        else if (game.GameDecided)
            expected = {"End.WAV"};
        else if (game.WrongGuesses == before.wrong + 1)
            expected = {"Nwin2.WAV"};
    }
    const auto matches = [](const std::string& started, const std::string& wanted) {
        return wanted == "Ywin" ? started == "Ywin1.WAV" || started == "Ywin2.WAV" : started == wanted;
    };
    if (sounds.size() != expected.size() || (!sounds.empty() && !matches(sounds[0], expected[0]))) {
        std::string text = "sounds started:";
        for (const auto& s : sounds)
            text += " " + s;
        text += "; expected:";
        for (const auto& s : expected)
            text += " " + s;
        v.push_back(text);
    }
    if (m_h->player.stops - m_stopsBefore != static_cast<int>(sounds.size()))
        v.push_back(std::to_string(m_h->player.stops - m_stopsBefore) + " sounds stopped for " +
                    std::to_string(sounds.size()) + " started");
    if (m_h->window && !notices.ended && !sounds.empty() && m_failingSounds.contains(sounds[0]) &&
        session().flow().SoundSetting != 0)
        v.push_back(sounds[0] + " failed to start and sound stayed on");
}

// One random event, then the checks.
void Soak::event()
{
    ++m_eventNumber;
    Before before = snapshot();
    m_soundsBefore = m_h->player.started.size();
    m_stopsBefore = m_h->player.stops;
    m_h->notices.clear();
    m_h->random.values = {nextFloat(), nextFloat()};
    const bool yes = chance(0.5);
    m_h->notices.answers = {yes ? IDYES : IDNO};
    const std::string answer = yes ? " [Yes]" : " [No]";
    MainWindowHarness& h = *m_h;

    // Once a game is decided, a new one is started more often, so that most
    // events go into games.
    const int pick = below(1000);
    const int newGameWeight = session().game().GameOver ? 300 : 50;
    int at = 0;
    auto slice = [&at, pick](int weight) {
        const bool hit = pick >= at && pick < at + weight;
        at += weight;
        return hit;
    };

    // A command is given by its control (a click, a menu item, a toolbar
    // button, a key) or by calling its handler, at random. A damaged word
    // file ends the program through the notices, which record the end and
    // let the command run out, as no exception may cross Qt's signal code.
    std::string what;
    if (slice(newGameWeight)) {
        const int how = below(3);
        what = std::string("New Game") + (how == 0 ? "" : how == 1 ? " (button)" : " (menu)") + answer;
        if (how == 0)
            w().cmdNewGame_Click();
        else if (how == 1)
            h.button("cmdNewGame")->click();
        else
            h.action("mnuNewGame")->trigger();
    } else if (slice(60)) {
        const int id = 1 + below(kCategoryCount);
        const bool byAction = chance(0.5);
        what = "category " + std::to_string(id) + (byAction ? " (menu item)" : " (handler)") + answer;
        if (byAction)
            h.categoryItem(static_cast<std::size_t>(id - 1))->trigger();
        else
            w().onCategoryMenuClick(static_cast<CategoryId>(id));
    } else if (slice(50)) {
        if (chance(0.1)) {
            // Keys are compared exactly, case included: these match nothing.
            const char* bogus[] = {"animals", "FOOD", "", "Misc ", "Toys"};
            const std::string key = bogus[below(5)];
            what = "toolbar key '" + key + "'";
            w().tbToolBar_ButtonClick(QString::fromStdString(key));
        } else {
            const int id = 1 + below(kCategoryCount);
            const QString key = QString::fromLatin1(kCategoryTable[static_cast<std::size_t>(id - 1)].name);
            const bool byAction = chance(0.5);
            what = "toolbar " + key.toStdString() + (byAction ? " (button)" : "") + answer;
            if (byAction)
                h.find<QAction>("tbToolBar_" + key)->trigger();
            else
                w().tbToolBar_ButtonClick(key);
        }
    } else if (slice(50)) {
        const bool toAdvanced = chance(0.5);
        const bool byAction = chance(0.5);
        what = std::string(toAdvanced ? "Advanced" : "Beginner") + (byAction ? " (menu item)" : "") + answer;
        if (byAction)
            h.action(toAdvanced ? "mnuAdvanced" : "mnuBeginner")->trigger();
        else if (toAdvanced)
            w().mnuAdvanced_Click();
        else
            w().mnuBeginner_Click();
    } else if (slice(40)) {
        const bool on = chance(0.5);
        const bool byAction = chance(0.5);
        what = std::string("sound ") + (on ? "On" : "Off") + (byAction ? " (menu item)" : "");
        if (byAction)
            h.action(on ? "mnuSoundOn" : "mnuSoundOff")->trigger();
        else if (on)
            w().mnuSoundOn_Click();
        else
            w().mnuSoundOff_Click();
    } else if (slice(20)) {
        const char* files[] = {"Nwin2.WAV", "Ywin1.WAV", "Ywin2.WAV", "End.WAV"};
        const std::string file = files[below(4)];
        if (m_failingSounds.contains(file)) {
            m_failingSounds.erase(file);
            h.player.failing.erase(file);
            what = file + " plays again";
        } else {
            m_failingSounds.insert(file);
            h.player.failing.insert(file);
            what = file + " fails from now on";
        }
    } else if (slice(6)) {
        const int id = 1 + below(kCategoryCount);
        const WordFile& file =
            wordFilePalette()[static_cast<std::size_t>(below(static_cast<int>(wordFilePalette().size())))];
        what = std::string(kCategoryTable[static_cast<std::size_t>(id - 1)].refusalTitle) + " becomes " + file.label;
        writeWordFile(id, file);
    } else if (slice(25)) {
        // Exit is mostly answered No; now and then Yes ends the run, and the
        // settings file must hold what is current.
        const bool quit = chance(0.12);
        h.notices.answers = {quit ? IDYES : IDNO};
        const int how = below(3);
        what = std::string("Exit") + (how == 0 ? "" : how == 1 ? " (button)" : " (menu)") + (quit ? " [Yes]" : " [No]");
        const std::int16_t category = session().flow().CurrentCategory;
        const std::int16_t sound = session().flow().SoundSetting;
        if (how == 0)
            w().cmdExit_Click();
        else if (how == 1)
            h.button("cmdExit")->click();
        else
            h.action("mnuFileExit")->trigger();
        if (quit) {
            check(what, before);
            std::map<std::string, std::string> values;
            std::string section;
            std::istringstream in(h.settingsFile());
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.front() == '[')
                    section = line;
                else if (const auto eq = line.find('='); eq != std::string::npos)
                    values[section + line.substr(0, eq)] = line.substr(eq + 1);
            }
            if (values["[Category]File"] != countText(category) || values["[Settings]PlaySound"] != countText(sound))
                fail({"the settings file after Exit reads File=" + values["[Category]File"] +
                      " PlaySound=" + values["[Settings]PlaySound"] + ", expected File=" + countText(category) +
                      " PlaySound=" + countText(sound)});
            m_savedCategory = category;
            m_savedSound = sound;
            m_settingsPresent = true;
            restart("Exit");
            return;
        }
    } else if (slice(4)) {
        // The close box: no question, the settings file is left alone. Now and
        // then the player edits or removes the settings file before the next
        // start.
        what = "close box";
        const std::string settingsBefore = h.settingsFile();
        w().close();
        check(what, before);
        if (h.settingsFile() != settingsBefore)
            fail({"closing the window changed the settings file"});
        const int edit = below(4);
        if (edit == 1) {
            m_settingsPresent = false;
            note("  settings file removed");
        } else if (edit == 2) {
            m_settingsPresent = true;
            m_savedSound = static_cast<std::int16_t>(below(3));
            m_savedCategory = static_cast<std::int16_t>(below(kCategoryCount + 2));
            note("  settings File=" + countText(m_savedCategory) + " PlaySound=" + countText(m_savedSound));
        }
        if (edit == 1 || edit == 2)
            writeSettings();
        restart("close box");
        return;
    } else {
        // A letter, most often one still hidden in the word so games are won
        // too.
        const GameState& game = session().game();
        int index = below(frmMain::kLetterCount);
        std::vector<int> hidden;
        for (int k = 0; k <= game.LastLetterIndex && k < frmMain::kPlaceCount; ++k) {
            const std::string& slot = game.WordLetters[static_cast<std::size_t>(k)];
            if (!game.LetterShown[static_cast<std::size_t>(k)] && slot.size() == 1)
                hidden.push_back(slot[0] - 'A');
        }
        if (!hidden.empty() && chance(0.55))
            index = hidden[static_cast<std::size_t>(below(static_cast<int>(hidden.size())))];
        const bool enabled = h.letter(static_cast<std::size_t>(index))->isEnabled();
        before.letterPressed = true;
        // A click, the handler (only as a click could reach it), the key of
        // the letter, or the key with Ctrl, which presses nothing.
        int how = below(10);
        if (how < 3 && !enabled)
            how = 3;
        const bool ctrl = how == 9;
        what = std::string(ctrl ? "Ctrl+" : "") + "letter " + char('A' + index) +
               (how < 3    ? " (handler)"
                : how >= 7 ? " (key)"
                           : "") +
               (enabled ? "" : " (disabled)");
        // After a win or a loss a press only moves the focus to New Game.
        const bool movesFocus = enabled && game.GameDecided && !ctrl;
        if (movesFocus)
            h.button("cmdExit")->setFocus();
        const std::int16_t playedBefore = game.GamesPlayed;
        if (how < 3) {
            w().cmdletter_Click(index);
        } else if (how < 7) {
            h.letter(static_cast<std::size_t>(index))->click();
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + index, ctrl ? Qt::ControlModifier : Qt::NoModifier,
                            QString(QChar('A' + index)));
            QApplication::sendEvent(&w(), &press);
        }
        if (movesFocus && w().focusWidget() != h.button("cmdNewGame"))
            fail({"a letter pressed after the game was decided left the focus on " +
                  (w().focusWidget() ? w().focusWidget()->objectName().toStdString() : std::string("nothing"))});
        if (ctrl && session().game().GamesPlayed != playedBefore)
            fail({"a letter with Ctrl pressed a button"});
        if (session().game().GamesPlayed != playedBefore) {
            ++m_games;
            what += session().game().GamesWon != before.won ? " - won" : " - lost";
        }
    }

    const bool ended = h.notices.ended;
    if (!ended && session().game().CurrentWord != before.word)
        what += " - new word " + std::to_string(session().game().WordNumberPicked) + " '" +
                session().game().CurrentWord + "'";
    if (ended) {
        ++m_ends;
        what += " - the program ended";
    }
    check(what, before);
    if (ended)
        restart("the end of the program");
}

std::string Soak::run()
{
    m_h = std::make_unique<MainWindowHarness>();
    // The end of the program is recorded, and the command runs out.
    m_h->notices.throwOnEnd = false;
    for (int id = 1; id <= kCategoryCount; ++id)
        writeWordFile(id, paletteEntry(kStartLayout[static_cast<std::size_t>(id - 1)]));
    writeSettings();
    restart("the first start");
    while (m_failure.empty() && m_eventNumber < m_events)
        event();
    m_h->window.reset();
    m_h.reset();
    return m_failure;
}

TEST(MainWindowSoak, RandomPlayKeepsTheWindowConsistent)
{
    const auto seed = static_cast<std::uint32_t>(envNumber("QUILLOW_SOAK_SEED", kDefaultSeed));
    const long events = envNumber("QUILLOW_SOAK_EVENTS", kDefaultEvents);
    Soak soak(seed, events);
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = soak.run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "soak: seed " << seed << ", " << soak.eventsRun() << " events, " << soak.games() << " games, "
              << soak.restarts() << " starts, " << soak.ends() << " program ends, " << seconds << " s ("
              << static_cast<long>(static_cast<double>(soak.eventsRun()) / std::max(seconds, 1e-9)) << " events/s)\n";
    ASSERT_TRUE(failure.empty()) << failure;
    // The run must have played real games, not idled on a board without
    // words.
    EXPECT_GT(soak.games(), events / 40);
}

}  // namespace
