// A random-play soak of the main window. Thousands of games are played
// through the window's own handlers and controls, with message boxes
// answered at random, word files that are missing, damaged or swapped while
// the program runs, and sound files that stop playing. After every event the
// window is checked twice, by what the player sees and the files hold:
//  - against its own invariants (a figure drawn from the head on, the places
//    and the figure agree with the status text, one check mark per menu
//    group);
//  - against a small model of the commands, which predicts the flow state,
//    the places, the figure, the status texts and panels, the letter
//    buttons, the boxes and beeps, the sounds started, the random values
//    drawn and the settings file after Exit.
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

// How the word files answer the probe, the count and the fetch: the
// model's reading of the word-file rules.

enum class Fetch { Word, Kept, Damaged };

struct FetchResult {
    Fetch outcome;
    std::string word;
};

bool probe(const WordFile* file)
{
    return file && file->kind == WordFile::Kind::Records && !file->records.empty() && file->records.front().number > 0;
}

std::int32_t recordCount(const WordFile* file)
{
    return file && file->kind == WordFile::Kind::Records ? static_cast<std::int32_t>(file->records.size()) : 0;
}

FetchResult fetch(const WordFile* file, std::int16_t wanted)
{
    // A file that cannot be opened, or holds no complete record, cannot
    // supply a word.
    if (!file || file->kind != WordFile::Kind::Records || file->records.empty())
        return {Fetch::Damaged, {}};
    for (const Record& record : file->records) {
        if (record.number <= 0 || record.number > wanted)
            return {Fetch::Damaged, {}};
        if (record.number == wanted)
            return {Fetch::Word, record.word};
    }
    return {Fetch::Kept, {}};
}

unsigned char upper1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    return c;
}

bool isCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

std::string numberText(int n)
{
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

// What the window should be after each event: the flow state, the game, the
// board's parts that the model can name, and the calls on the outside world.
struct Model {
    // The outside world.
    std::array<WordFile, kCategoryCount> files;
    std::set<std::string> failingSounds;
    std::int16_t savedCategory = 0;
    std::int16_t savedSound = 0;
    bool settingsPresent = true;

    // Flow state.
    std::int16_t cur = 0, pend = 0, prev = 0;
    bool valid = false;
    // The board without a usable category: from a failed startup probe to
    // the next game started.
    bool noUsable = false;
    std::array<bool, kCategoryCount> bad{};
    std::int16_t sound = 0;
    std::string fileName;
    int checkedCategory = 0;  // 0: none

    // The game and the board.
    std::string word;
    std::string slotText;  // upper-cased, at most 15
    std::array<bool, 15> shown{};
    int wrong = 0;
    bool over = false, decided = false, advanced = false;
    int played = 0, won = 0;
    std::int32_t maxWords = 0;
    std::int16_t picked = 0;
    std::array<bool, 26> enabled{};
    std::string status;
    bool wordIsShown = false;
    std::optional<std::string> panel1, panel2;
    std::string panel4, panel6;

    int gamesStarted = 0;  // over the whole run, for the trace

    // What the event should do outside.
    std::vector<std::string> calls;
    std::vector<std::string> sounds;
    std::deque<float> randoms;
    bool ended = false;

    const WordFile* fileNamed(const std::string& name) const
    {
        for (const CategoryRow& row : kCategoryTable)
            if (name == row.fileName)
                return &files[static_cast<std::size_t>(row.id - 1)];
        return nullptr;  // the empty name names the folder itself
    }

    static bool inRange(int id) { return id >= 1 && id <= kCategoryCount; }

    void box(const std::string& text, int style, const std::optional<std::string>& title = std::nullopt)
    {
        calls.push_back("box \"" + text + "\" " + std::to_string(style) + (title ? " \"" + *title + "\"" : " -"));
    }
    void beep() { calls.emplace_back("beep"); }
    void valueNotFound() { box("Value not found", 0); }

    float nextRandom()
    {
        if (randoms.empty())
            return 0.0f;
        const float r = randoms.front();
        randoms.pop_front();
        return r;
    }

    void findCategoryFile(int id)
    {
        if (!inRange(id))
            return valueNotFound();
        fileName = kCategoryTable[static_cast<std::size_t>(id - 1)].fileName;
    }
    void setCategoryMenuItems(int id)
    {
        checkedCategory = 0;
        if (!inRange(id))
            return valueNotFound();
        checkedCategory = id;
    }
    void setFlagTrue(int id)
    {
        if (!inRange(id))
            return valueNotFound();
        bad[static_cast<std::size_t>(id - 1)] = true;
    }
    void clearBoard()
    {
        slotText.clear();
        shown.fill(false);
        wrong = 0;
    }

    // The window is created over the saved settings and loaded; `values`
    // are the random values it will be given.
    void startup(std::deque<float> values)
    {
        const auto keep =
            std::make_tuple(files, failingSounds, savedCategory, savedSound, settingsPresent, gamesStarted);
        *this = Model{};
        std::tie(files, failingSounds, savedCategory, savedSound, settingsPresent, gamesStarted) = keep;
        randoms = std::move(values);
        cur = settingsPresent ? savedCategory : std::int16_t{0};
        sound = settingsPresent ? savedSound : std::int16_t{0};
        pend = cur;
        played = won = 0;
        over = true;
        advanced = true;
        panel1 = "Advanced";
        setCategoryMenuItems(cur);
        findCategoryFile(cur);
        valid = probe(fileNamed(fileName));
        if (valid)
            return newGame(false);
        setFlagTrue(cur);
        // The board when no usable word file was found.
        noUsable = true;
        over = true;
        clearBoard();
        status.clear();
        wordIsShown = false;
        enabled.fill(false);
        panel2 = "File not found!";
    }

    void initNewGame()
    {
        decided = false;
        clearBoard();
        findCategoryFile(cur);
        if (inRange(cur))
            panel2 = std::string("Category is ") + kCategoryTable[static_cast<std::size_t>(cur - 1)].name;
        else
            valueNotFound();
        over = false;
        enabled.fill(true);
        status.clear();
        wordIsShown = false;
        const WordFile* file = fileNamed(fileName);
        maxWords = recordCount(file);
        const double r = nextRandom();
        picked = static_cast<std::int16_t>(std::floor(r * std::min<std::int32_t>(maxWords, 32767) + 1.0));
        const FetchResult result = fetch(file, picked);
        if (result.outcome == Fetch::Damaged) {
            beep();
            box("File is missing or corrupted!", MB_OK | MB_ICONSTOP, fileName);
            calls.emplace_back("end");
            ended = true;
            return;
        }
        if (result.outcome == Fetch::Word)
            word = result.word;
        ++gamesStarted;
        noUsable = false;
        for (std::size_t k = 0; k < word.size() && k < 15; ++k)
            slotText += static_cast<char>(upper1252(static_cast<unsigned char>(word[k])));
        for (std::size_t i = 0; i < 15; ++i)
            shown[i] = i >= slotText.size() || !isCapital(slotText[i]);
    }

    void newGame(bool answerYes)
    {
        // Only a category that just passed its probe starts a game from the
        // board without a usable one.
        if (!valid || (noUsable && pend == cur))
            return box("Please select new category!", 0);
        if (!over) {
            box("Start New Game?", 292, "Quillow!");
            if (!answerYes) {
                pend = cur;
                setCategoryMenuItems(pend);
                return;
            }
        }
        cur = pend;
        setCategoryMenuItems(pend);
        initNewGame();
    }

    void play(const std::string& file)
    {
        sounds.push_back(file);
        if (failingSounds.contains(file)) {
            sound = 0;
        }
    }

    void letter(int index)
    {
        if (!enabled[static_cast<std::size_t>(index)] || decided)
            return;
        over = false;
        const char letterChar = static_cast<char>('A' + index);
        bool found = false;
        for (std::size_t k = 0; k < slotText.size(); ++k)
            if (slotText[k] == letterChar)
                shown[k] = found = true;
        enabled[static_cast<std::size_t>(index)] = false;
        const bool complete =
            std::all_of(shown.begin(), shown.begin() + static_cast<long>(slotText.size()), [](bool s) { return s; });
        if (complete) {
            status = "You Win!";
            decided = over = true;
            ++played;
            ++won;
            panel4 = numberText(played);
            panel6 = numberText(won);
            if (sound == 1)
                play(nextRandom() < 0.5f ? "Ywin1.WAV" : "Ywin2.WAV");
            return;
        }
        if (found)
            return;
        if (wrong < Game::kPartCount)
            ++wrong;
        if (wrong >= (advanced ? Game::kAdvancedLimit : Game::kBeginnerLimit)) {
            wordIsShown = true;
            status = "You Lost!";
            decided = over = true;
            ++played;
            panel4 = numberText(played);
            panel6 = numberText(won);
            if (sound == 1)
                play("End.WAV");
            return;
        }
        if (sound == 1)
            play("Nwin2.WAV");
    }

    void category(int id, bool answerYes)
    {
        prev = cur;
        if (bad[static_cast<std::size_t>(id - 1)]) {
            beep();
            return box("File is missing or corrupted!", 16,
                       kCategoryTable[static_cast<std::size_t>(id - 1)].refusalTitle);
        }
        pend = static_cast<std::int16_t>(id);
        findCategoryFile(pend);
        valid = probe(fileNamed(fileName));
        if (valid) {
            if (pend != cur)
                newGame(answerYes);
            return;
        }
        valid = true;
        setFlagTrue(pend);
        pend = prev;
        beep();
        box("File is missing or corrupted!", 16, fileName);
    }

    void level(bool toAdvanced, bool answerYes)
    {
        if (advanced == toAdvanced)
            return;
        if (!over) {
            box("Start New Game?", 292, "Quillow!");
            if (!answerYes)
                return;
        }
        panel1 = toAdvanced ? "Advanced" : "Beginner";
        advanced = toAdvanced;
        if (!noUsable)
            initNewGame();
    }

    // True when the program is left (Yes).
    bool exitCommand(bool answerYes)
    {
        box("Quit Game?", 276, "Quillow!");
        if (!answerYes)
            return false;
        savedCategory = cur;
        savedSound = sound;
        settingsPresent = true;
        return true;
    }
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

    float nextFloat() { return static_cast<float>(m_rng() >> 8) * (1.0f / 16777216.0f); }
    int below(int n) { return static_cast<int>(m_rng() % static_cast<std::uint32_t>(n)); }
    bool chance(double p) { return nextFloat() < p; }

    void writeWordFile(int id, const WordFile& file);
    void writeSettings();
    bool startWindow();
    void restart(const std::string& why);
    void event();
    void check(const std::string& what);
    void note(const std::string& line);
    void checkInvariants(std::vector<std::string>& v);
    void checkModel(std::vector<std::string>& v);
    std::vector<std::string> recordedCalls() const;
    void fail(const std::vector<std::string>& violations);
    template <typename F>
    bool command(F&& f);

    std::uint32_t m_seed;
    long m_events;
    std::mt19937 m_rng;
    std::unique_ptr<MainWindowHarness> m_h;
    Model m_model;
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
    m_model.files[static_cast<std::size_t>(id - 1)] = file;
}

void Soak::writeSettings()
{
    const auto path = m_h->config / "quillow.ini";
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (m_model.settingsPresent)
        m_h->settings("[Category]\nFile=" + numberText(m_model.savedCategory) +
                      "\n[Settings]\nPlaySound=" + numberText(m_model.savedSound) + "\n");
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
    const float r = nextFloat();
    m_h->random.values = {r};
    m_model.startup({r});
    m_figure.clear();
    const bool started = m_h->start();
    ++m_restarts;
    for (const char* name : kFigureNames)
        m_figure.push_back(w().clientArea()->findChild<QWidget*>(name));
    if (!started) {
        ++m_ends;
        if (!m_model.ended)
            fail({"the program ended at startup, which the model did not expect"});
    }
    std::string what =
        "startup, File=" + numberText(m_model.savedCategory) + " PlaySound=" + numberText(m_model.savedSound);
    if (!m_model.settingsPresent)
        what = "startup without a settings file";
    if (!started)
        what += " - the program ended";
    else if (!m_model.over)
        what += " - word " + std::to_string(m_model.picked) + " '" + m_model.word + "'";
    check(what);
    if (m_model.ended && started)
        fail({"startup should have ended the program"});
    return started;
}

// After the program ended or was left: a new window over the same folders.
// A word file that ends every startup is put right, as a player would.
void Soak::restart(const std::string& why)
{
    note("  restart after " + why);
    for (int attempt = 0; m_failure.empty(); ++attempt) {
        if (attempt == 5) {
            const int id = m_model.savedCategory;
            if (Model::inRange(id)) {
                writeWordFile(id, paletteEntry("multi"));
                note("  repaired " + std::string(kCategoryTable[static_cast<std::size_t>(id - 1)].refusalTitle));
            }
        }
        if (startWindow())
            return;
    }
}

std::vector<std::string> Soak::recordedCalls() const
{
    std::vector<std::string> out;
    std::size_t box = 0;
    for (const std::string& call : m_h->notices.calls) {
        if (call != "box") {
            out.push_back(call);
            continue;
        }
        const RecordingNotices::Box& b = m_h->notices.boxes.at(box++);
        out.push_back("box \"" + b.text + "\" " + std::to_string(b.style) + (b.title ? " \"" + *b.title + "\"" : " -"));
    }
    return out;
}

template <typename F>
bool Soak::command(F&& f)
{
    try {
        f();
    } catch (const ProgramEnded&) {
        return false;
    }
    return true;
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

void Soak::check(const std::string& what)
{
    note("#" + std::to_string(m_eventNumber) + " " + what);
    std::vector<std::string> violations;
    if (m_h->window && !m_model.ended)
        checkInvariants(violations);
    checkModel(violations);
    if (!violations.empty())
        fail(violations);
}

// What must hold of any window between two commands, whatever led there,
// read from the controls alone.
void Soak::checkInvariants(std::vector<std::string>& v)
{
    frmMain& win = w();
    QWidget* client = win.clientArea();
    auto visible = [client](const QWidget* widget) { return widget->isVisibleTo(client); };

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
    for (std::size_t i = 0; i < 15; ++i) {
        const bool letter = visible(win.lblLetter[i]);
        const QString text = win.lblLetter[i]->text();
        if (text.size() > 1)
            v.push_back("lblLetter(" + std::to_string(i) + ") holds more than one character");
        if (visible(win.WLine[i]) && !letter)
            complete = false;
        if (visible(win.WLine[i]) && letter && (text.size() != 1 || text[0] < 'A' || text[0] > 'Z'))
            v.push_back("lblLetter(" + std::to_string(i) + ") reads '" + text.toStdString() + "' over an underline");
    }

    if (win.PendingCategory != win.CurrentCategory)
        v.push_back("PendingCategory " + std::to_string(win.PendingCategory) + " but CurrentCategory " +
                    std::to_string(win.CurrentCategory));

    int marks = 0;
    int marked = 0;
    for (std::size_t i = 0; i < win.mnuCategory.size(); ++i)
        if (win.mnuCategory[i]->isChecked())
            ++marks, marked = static_cast<int>(i + 1);
    if (Model::inRange(win.CurrentCategory) ? (marks != 1 || marked != win.CurrentCategory) : marks != 0)
        v.push_back(std::to_string(marks) + " category check marks (last on " + std::to_string(marked) +
                    ") with CurrentCategory " + std::to_string(win.CurrentCategory));
    if (win.mnuSoundOn->isChecked() == win.mnuSoundOff->isChecked() ||
        win.mnuSoundOn->isChecked() != (win.SoundSetting == 1))
        v.push_back("sound check marks On " + std::to_string(win.mnuSoundOn->isChecked()) + " Off " +
                    std::to_string(win.mnuSoundOff->isChecked()) + " with SoundSetting " +
                    std::to_string(win.SoundSetting));
    const bool advanced = win.mnuAdvanced->isChecked();
    if (win.mnuBeginner->isChecked() == advanced)
        v.push_back("level check marks Beginner " + std::to_string(win.mnuBeginner->isChecked()) + " Advanced " +
                    std::to_string(advanced));
    const QString level = win.sbStatusBar()->panelText(1);
    if (level != (advanced ? "Advanced" : "Beginner"))
        v.push_back("panel 1 reads '" + level.toStdString() + "' with the Advanced check mark " +
                    std::to_string(advanced));

    const int limit = advanced ? Game::kAdvancedLimit : Game::kBeginnerLimit;
    const QString status = win.lblStatus->text();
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
    if (visible(win.lblWordIs) != lost)
        v.push_back("lblWordIs visible " + std::to_string(visible(win.lblWordIs)) + " with lblStatus '" +
                    status.toStdString() + "'");
    for (std::size_t i = 0; i < 15; ++i)
        if (visible(win.lblAlpha[i]) && !lost)
            v.push_back("lblAlpha(" + std::to_string(i) + ") visible without a loss");
}

// The window against the model's prediction for the event just run.
void Soak::checkModel(std::vector<std::string>& v)
{
    const Model& m = m_model;
    const std::vector<std::string> calls = recordedCalls();
    if (calls != m.calls) {
        std::string text = "boxes and beeps:";
        for (const auto& c : calls)
            text += " [" + c + "]";
        text += " expected:";
        for (const auto& c : m.calls)
            text += " [" + c + "]";
        v.push_back(text);
    }
    const std::vector<std::string> sounds(m_h->player.started.begin() + static_cast<long>(m_soundsBefore),
                                          m_h->player.started.end());
    if (sounds != m.sounds) {
        std::string text = "sounds started:";
        for (const auto& s : sounds)
            text += " " + s;
        text += "; expected:";
        for (const auto& s : m.sounds)
            text += " " + s;
        v.push_back(text);
    }
    // Every effect first ends the sound still playing.
    if (m_h->player.stops - m_stopsBefore != static_cast<int>(m.sounds.size()))
        v.push_back(std::to_string(m_h->player.stops - m_stopsBefore) + " sounds stopped for " +
                    std::to_string(m.sounds.size()) + " started");
    if (m_h->random.values.size() != m.randoms.size())
        v.push_back(std::to_string(m_h->random.values.size()) + " random values left, expected " +
                    std::to_string(m.randoms.size()));
    if (!m_h->window || m.ended)
        return;

    const frmMain& win = w();
    QWidget* client = win.clientArea();
    auto visible = [client](const QWidget* widget) { return widget->isVisibleTo(client); };
    auto expect = [&v](const char* name, auto actual, auto expected) {
        if (actual != expected) {
            std::ostringstream out;
            out << name << " is " << actual << ", expected " << expected;
            v.push_back(out.str());
        }
    };
    expect("CurrentCategory", win.CurrentCategory, m.cur);
    expect("PendingCategory", win.PendingCategory, m.pend);
    expect("PreviousCategory", win.PreviousCategory, m.prev);
    expect("CategoryFileValid", win.CategoryFileValid, m.valid);
    expect("SoundSetting", win.SoundSetting, m.sound);
    expect("CategoryFileName", win.categories().CategoryFileName, m.fileName);
    for (std::size_t i = 0; i < m.bad.size(); ++i)
        if (win.categories().CategoryBad[i] != m.bad[i])
            v.push_back("CategoryBad(" + std::to_string(i + 1) + ") is " +
                        std::to_string(win.categories().CategoryBad[i]));
    int marked = 0;
    for (std::size_t i = 0; i < win.mnuCategory.size(); ++i)
        if (win.mnuCategory[i]->isChecked())
            marked = static_cast<int>(i + 1);
    expect("checked category", marked, m.checkedCategory);

    expect("Advanced check mark", win.mnuAdvanced->isChecked(), m.advanced);
    // The places: the word laid out as the model read it from the file, the
    // letters found so far, and the whole word after a loss.
    std::string upper;
    std::string lower;
    std::string underlines;
    std::string figure;
    std::string expectedUpper;
    std::string expectedLower;
    std::string expectedUnderlines;
    std::string expectedFigure;
    for (std::size_t i = 0; i < 15; ++i) {
        const bool inWord = i < m.slotText.size();
        const QString slot = inWord ? QString::fromStdString(utf8From1252(std::string(1, m.slotText[i]))) : QString();
        upper += visible(win.lblLetter[i]) ? "[" + win.lblLetter[i]->text().toStdString() + "]" : "_";
        expectedUpper += m.shown[i] ? "[" + slot.toStdString() + "]" : "_";
        lower += visible(win.lblAlpha[i]) ? "[" + win.lblAlpha[i]->text().toStdString() + "]" : "_";
        expectedLower += m.wordIsShown && inWord ? "[" + slot.toStdString() + "]" : "_";
        underlines += visible(win.WLine[i]) ? '-' : ' ';
        expectedUnderlines += inWord && isCapital(m.slotText[i]) ? '-' : ' ';
    }
    for (std::size_t i = 0; i < m_figure.size(); ++i) {
        figure += visible(m_figure[i]) ? kFigureNames[i] + std::string(" ") : "";
        expectedFigure += static_cast<int>(i) < m.wrong ? kFigureNames[i] + std::string(" ") : "";
    }
    expect("upper row", upper, expectedUpper);
    expect("lower row", lower, expectedLower);
    expect("underlines", "'" + underlines + "'", "'" + expectedUnderlines + "'");
    expect("figure", "'" + figure + "'", "'" + expectedFigure + "'");
    std::string enabled;
    std::string expectedEnabled;
    for (std::size_t i = 0; i < 26; ++i) {
        enabled += win.cmdletter[i]->isEnabled() ? char('A' + i) : '.';
        expectedEnabled += m.enabled[i] ? char('A' + i) : '.';
    }
    expect("enabled letters", enabled, expectedEnabled);
    expect("lblStatus", win.lblStatus->text().toStdString(), m.status);
    expect("lblWordIs visible", win.lblWordIs->isVisibleTo(win.clientArea()), m.wordIsShown);
    if (m.panel1)
        expect("panel 1", win.sbStatusBar()->panelText(1).toStdString(), *m.panel1);
    if (m.panel2)
        expect("panel 2", win.sbStatusBar()->panelText(2).toStdString(), *m.panel2);
    expect("panel 4", win.sbStatusBar()->panelText(4).toStdString(), m.panel4);
    expect("panel 6", win.sbStatusBar()->panelText(6).toStdString(), m.panel6);
}

// One random event, then the checks.
void Soak::event()
{
    ++m_eventNumber;
    Model& m = m_model;
    m.calls.clear();
    m.sounds.clear();
    m_soundsBefore = m_h->player.started.size();
    m_stopsBefore = m_h->player.stops;
    m_h->notices.clear();
    const float r1 = nextFloat();
    const float r2 = nextFloat();
    m_h->random.values = {r1, r2};
    m.randoms = {r1, r2};
    const bool yes = chance(0.5);
    m_h->notices.answers = {yes ? IDYES : IDNO};
    const std::string answer = yes ? " [Yes]" : " [No]";

    // Once a game is decided, a new one is started more often, so that most
    // events go into games.
    const int pick = below(1000);
    const int newGameWeight = m.decided || m.over ? 300 : 50;
    int at = 0;
    auto slice = [&at, pick](int weight) {
        const bool hit = pick >= at && pick < at + weight;
        at += weight;
        return hit;
    };

    // A command is given by its control (a click, a menu item, a toolbar
    // button) or by calling its handler, at random. The notices double ends
    // the program by throwing; an exception must not cross Qt's signal code,
    // which does not unwind its own guards (LeakSanitizer sees them), so a
    // command that the model expects to end the program calls its handler.
    std::string what;
    bool ran = true;    // false: the program ended
    bool left = false;  // the window was closed
    const int playedBefore = m.played;
    const int startedBefore = m.gamesStarted;
    if (slice(newGameWeight)) {
        int how = below(3);
        m.newGame(yes);
        if (m.ended)
            how = 0;
        what = std::string("New Game") + (how == 0 ? "" : how == 1 ? " (button)" : " (menu)") + answer;
        ran = command([&] {
            if (how == 0)
                w().cmdNewGame_Click();
            else if (how == 1)
                w().cmdNewGame->click();
            else
                w().mnuNewGame->trigger();
        });
    } else if (slice(60)) {
        const int id = 1 + below(kCategoryCount);
        m.category(id, yes);
        const bool byAction = chance(0.5) && !m.ended;
        what = "category " + std::to_string(id) + (byAction ? " (menu item)" : " (handler)") + answer;
        ran = command([&] {
            if (byAction)
                w().mnuCategory[static_cast<std::size_t>(id - 1)]->trigger();
            else
                w().onCategoryMenuClick(static_cast<CategoryId>(id));
        });
    } else if (slice(50)) {
        if (chance(0.1)) {
            // Keys are compared exactly, case included: these match nothing.
            const char* bogus[] = {"animals", "FOOD", "", "Misc ", "Toys"};
            const std::string key = bogus[below(5)];
            what = "toolbar key '" + key + "'";
            ran = command([&] { w().tbToolBar_ButtonClick(QString::fromStdString(key)); });
        } else {
            const int id = 1 + below(kCategoryCount);
            const QString key = QString::fromLatin1(kCategoryTable[static_cast<std::size_t>(id - 1)].name);
            m.category(id, yes);
            const bool byAction = chance(0.5) && !m.ended;
            what = "toolbar " + key.toStdString() + (byAction ? " (button)" : "") + answer;
            ran = command([&] {
                if (byAction)
                    w().tbToolBar()->findChild<QAction*>("tbToolBar_" + key)->trigger();
                else
                    w().tbToolBar_ButtonClick(key);
            });
        }
    } else if (slice(50)) {
        const bool toAdvanced = chance(0.5);
        m.level(toAdvanced, yes);
        const bool byAction = chance(0.5) && !m.ended;
        what = std::string(toAdvanced ? "Advanced" : "Beginner") + (byAction ? " (menu item)" : "") + answer;
        ran = command([&] {
            if (byAction)
                (toAdvanced ? w().mnuAdvanced : w().mnuBeginner)->trigger();
            else if (toAdvanced)
                w().mnuAdvanced_Click();
            else
                w().mnuBeginner_Click();
        });
    } else if (slice(40)) {
        const bool on = chance(0.5);
        const bool byAction = chance(0.5);
        what = std::string("sound ") + (on ? "On" : "Off") + (byAction ? " (menu item)" : "");
        m.sound = on ? 1 : 0;
        ran = command([&] {
            if (byAction)
                (on ? w().mnuSoundOn : w().mnuSoundOff)->trigger();
            else if (on)
                w().mnuSoundOn_Click();
            else
                w().mnuSoundOff_Click();
        });
    } else if (slice(20)) {
        const char* files[] = {"Nwin2.WAV", "Ywin1.WAV", "Ywin2.WAV", "End.WAV"};
        const std::string file = files[below(4)];
        if (m.failingSounds.contains(file)) {
            m.failingSounds.erase(file);
            m_h->player.failing.erase(file);
            what = file + " plays again";
        } else {
            m.failingSounds.insert(file);
            m_h->player.failing.insert(file);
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
        m_h->notices.answers = {quit ? IDYES : IDNO};
        const int how = below(3);
        what = std::string("Exit") + (how == 0 ? "" : how == 1 ? " (button)" : " (menu)") + (quit ? " [Yes]" : " [No]");
        const std::int16_t category = m.cur;
        const std::int16_t sound = m.sound;
        left = m.exitCommand(quit);
        ran = command([&] {
            if (how == 0)
                w().cmdExit_Click();
            else if (how == 1)
                w().cmdExit->click();
            else
                w().mnuFileExit->trigger();
        });
        if (left) {
            check(what);
            std::map<std::string, std::string> values;
            std::string section;
            std::istringstream in(m_h->settingsFile());
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.front() == '[')
                    section = line;
                else if (const auto eq = line.find('='); eq != std::string::npos)
                    values[section + line.substr(0, eq)] = line.substr(eq + 1);
            }
            std::vector<std::string> v;
            if (values["[Category]File"] != numberText(category) || values["[Settings]PlaySound"] != numberText(sound))
                v.push_back("the settings file after Exit reads File=" + values["[Category]File"] +
                            " PlaySound=" + values["[Settings]PlaySound"] + ", expected File=" + numberText(category) +
                            " PlaySound=" + numberText(sound));
            if (!v.empty())
                fail(v);
            restart("Exit");
            return;
        }
    } else if (slice(4)) {
        // The close box: no question, the settings file is left alone. Now and
        // then the player edits or removes the settings file before the next
        // start.
        what = "close box";
        const std::string before = m_h->settingsFile();
        command([&] { w().close(); });
        check(what);
        if (m_h->settingsFile() != before)
            fail({"closing the window changed the settings file"});
        const int edit = below(4);
        if (edit == 1) {
            m.settingsPresent = false;
            note("  settings file removed");
        } else if (edit == 2) {
            m.settingsPresent = true;
            m.savedSound = static_cast<std::int16_t>(below(3));
            m.savedCategory = static_cast<std::int16_t>(below(kCategoryCount + 2));
            note("  settings File=" + numberText(m.savedCategory) + " PlaySound=" + numberText(m.savedSound));
        }
        if (edit == 1 || edit == 2)
            writeSettings();
        restart("close box");
        return;
    } else {
        // A letter, most often one still hidden in the word so games are won
        // too.
        int index = below(26);
        std::vector<int> hidden;
        for (std::size_t k = 0; k < m.slotText.size(); ++k)
            if (!m.shown[k])
                hidden.push_back(m.slotText[k] - 'A');
        if (!hidden.empty() && chance(0.55))
            index = hidden[static_cast<std::size_t>(below(static_cast<int>(hidden.size())))];
        const bool enabled = w().cmdletter[static_cast<std::size_t>(index)]->isEnabled();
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
        const bool movesFocus = enabled && m.decided && !ctrl;
        if (movesFocus)
            w().cmdExit->setFocus();
        if (!ctrl)
            m.letter(index);
        ran = command([&] {
            if (how < 3) {
                w().cmdletter_Click(index);
            } else if (how < 7) {
                w().cmdletter[static_cast<std::size_t>(index)]->click();
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A + index, ctrl ? Qt::ControlModifier : Qt::NoModifier,
                                QString(QChar('A' + index)));
                QApplication::sendEvent(&w(), &press);
            }
        });
        if (movesFocus && w().focusWidget() != w().cmdNewGame)
            fail({"a letter pressed after the game was decided left the focus on " +
                  (w().focusWidget() ? w().focusWidget()->objectName().toStdString() : std::string("nothing"))});
        if (m.played != playedBefore) {
            ++m_games;
            what += m.status == "You Win!" ? " - won" : " - lost";
        }
    }

    if (m.gamesStarted != startedBefore && !m.ended)
        what += " - new game, word " + std::to_string(m.picked) + " '" + m.word + "'";
    if (!ran) {
        ++m_ends;
        what += " - the program ended";
        if (!m.ended)
            fail({"the program ended, which the model did not expect"});
    } else if (m.ended) {
        fail({"the model expected the program to end"});
    }
    check(what);
    if (!ran)
        restart("the end of the program");
}

std::string Soak::run()
{
    m_h = std::make_unique<MainWindowHarness>();
    for (int id = 1; id <= kCategoryCount; ++id)
        writeWordFile(id, paletteEntry(kStartLayout[static_cast<std::size_t>(id - 1)]));
    m_model.savedCategory = 1;
    m_model.savedSound = 1;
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
