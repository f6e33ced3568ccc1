#pragma once

#include <memory>

#include "tests/support/fake_wav_player.h"
#include "tests/support/recording_notices.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temp_dir.h"
#include "tests/support/word_file_fixture.h"
#include "ui/frm_main.h"

namespace quillow::testing {

// A main window over a temporary program folder and configuration folder,
// with recorded message boxes, scripted random values and a fake player.
class MainWindowHarness {
public:
    TempDir program;
    TempDir config;
    RecordingNotices notices;
    ScriptedRandomSource random;
    FakeWavPlayer player;
    std::unique_ptr<frmMain> window;

    // Writes the word file of `name` ("food") into the program folder.
    void words(const std::string& name, const std::vector<Record>& records)
    {
        program.write(name + ".dat", WordFileBytes(records));
    }

    void settings(const std::string& text) { config.write("quillow.ini", text); }

    std::string settingsFile() const { return TempDir::read(config / "quillow.ini"); }

    // Creates the window and runs its startup; false when the program ended.
    bool start()
    {
        // The old window goes first: it unhooks its sound handler from the
        // shared player, which must not undo the new window's hook.
        window.reset();
        window = std::make_unique<frmMain>(MainWindowServices{notices, random, player, program.path(), config.path()});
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

    QString panel(int n) const { return window->sbStatusBar()->panelText(n); }

    // Which places show: 'L' a character, '_' an underline alone, '.'
    // nothing (places past the word hold a visible but empty label).
    std::string places() const
    {
        std::string out;
        for (std::size_t i = 0; i < 15; ++i) {
            if (window->lblLetter[i]->isVisibleTo(window->lblLetterRow) && !window->lblLetter[i]->text().isEmpty())
                out += 'L';
            else if (window->WLine[i]->isVisibleTo(window->clientArea()))
                out += '_';
            else
                out += '.';
        }
        return out;
    }

    std::string lowerRow() const
    {
        std::string out;
        for (std::size_t i = 0; i < 15; ++i)
            out += window->lblAlpha[i]->isVisibleTo(window->clientArea()) ? window->lblAlpha[i]->text().toStdString()
                                                                          : ".";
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
