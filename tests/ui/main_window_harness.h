#pragma once

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <stdexcept>

#include "tests/support/fake_wav_player.h"
#include "tests/support/recording_notices.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temp_dir.h"
#include "settings/settings.h"
#include "tests/support/word_file_fixture.h"
#include "ui/frm_main.h"

namespace quillow::testing {

// A main window over a temporary program folder and configuration folder,
// with recorded message boxes, scripted random values, a fake player and
// the real settings file in the configuration folder.
class MainWindowHarness {
public:
    TempDir program;
    TempDir config;
    RecordingNotices notices;
    ScriptedRandomSource random;
    FakeWavPlayer player;
    IniSettingsStore store{config.path(), program.path(), notices};
    std::unique_ptr<frmMain> window;

    // Writes the word file of `name` ("food") into the program folder.
    void words(const std::string& name, const std::vector<Record>& records)
    {
        program.write(name + ".dat", wordFileBytes(records));
    }

    void settings(const std::string& text) { config.write("quillow.ini", text); }

    std::string settingsFile() const { return TempDir::read(config / "quillow.ini"); }

    // Creates the window and runs its startup; false when the program ended.
    bool start()
    {
        // The old window goes first: it unhooks its sound handler from the
        // shared player, which must not undo the new window's hook.
        window.reset();
        window = std::make_unique<frmMain>(MainWindowServices{notices, random, player, store, program.path()});
        try {
            window->Form_Initialize();
            window->Form_Load();
        } catch (const ProgramEnded&) {
            return false;
        }
        return true;
    }

    // Runs a command; false when it ended the program.
    template <typename F>
    bool run(F&& command)
    {
        try {
            command();
        } catch (const ProgramEnded&) {
            return false;
        }
        return true;
    }

    void press(const std::string& letters)
    {
        for (const char c : letters)
            window->cmdletter_Click(c - 'A');
    }

    const GameSession& session() const { return window->session(); }
    const GameState& game() const { return window->session().game(); }
    const FlowState& flow() const { return window->session().flow(); }

    // A control of the window by its object name, as the end-to-end tests
    // and a screen reader find it; throws when there is none.
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        if (!found)
            throw std::runtime_error("no control named " + name.toStdString());
        return found;
    }

    QLabel* label(const QString& name) const { return find<QLabel>(name); }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    QAction* action(const QString& name) const { return find<QAction>(name); }
    // Letter button A (0) .. Z (25).
    QPushButton* letter(std::size_t index) const { return button(QStringLiteral("cmdletter_%1").arg(index)); }
    // Place of the upper row, of the lower row and its underline, 0..14.
    QLabel* place(std::size_t index) const { return label(QStringLiteral("lblLetter_%1").arg(index)); }
    QLabel* lower(std::size_t index) const { return label(QStringLiteral("lblAlpha_%1").arg(index)); }
    QWidget* underline(std::size_t index) const { return find(QStringLiteral("WLine_%1").arg(index)); }
    // The Select Game item of category index + 1 (mnuAnimals .. mnuMisc).
    QAction* categoryItem(std::size_t index) const { return action(kCategoryTable.at(index).menuItem); }
    std::vector<QPushButton*> letters() const
    {
        std::vector<QPushButton*> all;
        for (std::size_t i = 0; i < frmMain::kLetterCount; ++i)
            all.push_back(letter(i));
        return all;
    }
    std::vector<QAction*> categoryItems() const
    {
        std::vector<QAction*> all;
        for (std::size_t i = 0; i < kCategoryTable.size(); ++i)
            all.push_back(categoryItem(i));
        return all;
    }
    StatusBar* statusBar() const { return find<StatusBar>("sbStatusBar"); }
    QWidget* wordRow() const { return find("lblLetterRow"); }
    QWidget* figure() const { return find("figureArea"); }

    QString panel(int n) const { return statusBar()->panelText(n); }

    // Which places show: 'L' a character, '_' an underline alone, '.'
    // nothing (places past the word hold a visible but empty label).
    std::string places() const
    {
        std::string out;
        for (std::size_t i = 0; i < frmMain::kPlaceCount; ++i) {
            if (place(i)->isVisibleTo(wordRow()) && !place(i)->text().isEmpty())
                out += 'L';
            else if (underline(i)->isVisibleTo(window->clientArea()))
                out += '_';
            else
                out += '.';
        }
        return out;
    }

    std::string lowerRow() const
    {
        std::string out;
        for (std::size_t i = 0; i < frmMain::kPlaceCount; ++i)
            out += lower(i)->isVisibleTo(window->clientArea()) ? lower(i)->text().toStdString() : ".";
        return out;
    }

    int partsShown() const
    {
        int n = 0;
        for (const char* name : {"Head", "Body", "Larm", "Rarm", "Lleg", "Rleg", "Lhand", "Rhand", "Lfoot", "Rfoot"})
            n += window->clientArea()->findChild<QWidget*>(name)->isVisibleTo(window->clientArea()) ? 1 : 0;
        return n;
    }

    std::vector<RecordingNotices::Box> takeBoxes()
    {
        auto boxes = notices.boxes;
        notices.clear();
        return boxes;
    }
};

}  // namespace quillow::testing
