#pragma once

// The driver's names for the game's controls and commands, from the
// window's own numbers in win/control_ids.h: letter buttons by their letter
// ("A" .. "Z"), the other controls and the menu items by the game's names
// ("cmdNewGame", "lblStatus", "mnuBeginner"), the toolbar's buttons as
// "tb" and the category's key ("tbAnimals"), the places of the word rows by
// array and index ("lblLetter0", "lblAlpha14"), and the rows read as one
// as "WordRow", "LowerRow" and "Figure".

#include "win/control_ids.h"

#include <string>
#include <vector>

namespace quillow::driver {

using win::kMainWindowClass;

struct NamedControl {
    std::string name;
    int id;
};

inline const std::vector<NamedControl>& controlNames()
{
    static const std::vector<NamedControl> names = [] {
        std::vector<NamedControl> table = {
            {"cmdNewGame", win::kNewGame},
            {"cmdExit", win::kExit},
            {"tbToolBar", win::kToolBar},
            {"sbStatusBar", win::kStatusBar},
            {"Label2", win::kTitle},
            {"Label3", win::kPrompt},
            {"lblStatus", win::kStatus},
            {"lblWordIs", win::kWordIs},
            {"WordRow", win::kWordRow},
            {"LowerRow", win::kLowerRow},
            {"Figure", win::kFigure},
            {"Announcer", win::kAnnouncer},
            {"mnuNewGame", win::kMenuNewGame},
            {"mnuFileExit", win::kMenuExit},
            {"mnuBeginner", win::kMenuBeginner},
            {"mnuAdvanced", win::kMenuAdvanced},
            {"mnuSoundOn", win::kMenuSoundOn},
            {"mnuSoundOff", win::kMenuSoundOff},
            {"mnuHelpRules", win::kMenuHelpRules},
            {"mnuHelpAbout", win::kMenuHelpAbout},
            {"lblTitle", win::kAboutTitle},
            {"lblVersion", win::kAboutVersion},
            {"Picture1", win::kAboutPicture},
        };
        for (int i = 0; i < 26; ++i) {
            table.push_back({std::string(1, static_cast<char>('A' + i)), win::kLetterFirst + i});
        }
        for (int i = 0; i < 15; ++i) {
            table.push_back({"lblLetter" + std::to_string(i), win::kLetterPlaceFirst + i});
            table.push_back({"lblAlpha" + std::to_string(i), win::kAlphaPlaceFirst + i});
        }
        // The categories in their order: the menu's captions, the toolbar's keys.
        const char* const categories[] = {"Animals", "Food",   "Holidays", "Home", "Leisure",
                                          "Seasons", "Sports", "Weather",  "Misc"};
        for (int n = 0; n < 9; ++n) {
            table.push_back({std::string("mnu") + categories[n], win::kMenuCategoryFirst + n});
            table.push_back({std::string("tb") + categories[n], win::kToolButtonFirst + n});
        }
        return table;
    }();
    return names;
}

}  // namespace quillow::driver
