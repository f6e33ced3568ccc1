#pragma once

// The Win32 window's names that other programs find it by: window classes,
// control IDs and command IDs. A test driver finds the main window by its
// class (FindWindowW(kMainWindowClass, nullptr)), a control by its ID
// (GetDlgItem), reads a text with WM_GETTEXT, presses a button with
// BM_CLICK, runs a menu item or a toolbar button by posting WM_COMMAND with
// its command ID to the main window, and reads a status panel with
// SB_GETTEXTW (0-based part index: panel n is part n - 1).
//
// What each control tells:
// - Letter buttons: their letter as text; disabled once pressed.
// - New Game and Exit show pictures and keep a window text ("New Game",
//   "Exit") for screen readers.
// - Places of the word rows (lblLetter, lblAlpha): the text of a place is
//   its character while the place shows and empty while it is hidden, so
//   that a hidden letter can never be read. Visibility: IsWindowVisible.
// - The word rows and the figure read as one each: kWordRow's text is the
//   upper row as a screen reader says it ("Word: blank C blank"),
//   kLowerRow's "The word is: LLAMA" once a game is lost (empty otherwise),
//   and kFigure's the figure ("Figure: 2 of 6 wrong guesses"). They draw
//   nothing.
// - kAnnouncer: a static of no size whose text is the last message told to
//   screen readers.
// - Status panels: a text the program wrote is preceded by the tab
//   characters that align it in its panel (one tab centres, two align
//   right); strip leading tabs before comparing.
// - The gallows, the figure's parts and the underlines of the places are
//   drawn, not controls: only pixels show them.
//
// How To Play (kRulesWindowClass) paints its eighteen lines; for screen
// readers each line with text also lies in a static that draws nothing,
// kRulesLineFirst + n - 1 for line n (1..18, the empty lines have none). The
// About box (kAboutWindowClass) holds the picture, the title, the version
// and OK (IDOK). Message boxes are the system's (class "#32770").

// Numbers the resource script needs too, as macros.
#define QUILLOW_ICON 1
#define QUILLOW_MENU 100
#define QUILLOW_ACCELERATORS 101
#define QUILLOW_MENU_NEW_GAME 2001
#define QUILLOW_MENU_EXIT 2002
#define QUILLOW_MENU_TELL_STATE 2003
#define QUILLOW_MENU_ANIMALS 2101
#define QUILLOW_MENU_FOOD 2102
#define QUILLOW_MENU_HOLIDAYS 2103
#define QUILLOW_MENU_HOME 2104
#define QUILLOW_MENU_LEISURE 2105
#define QUILLOW_MENU_SEASONS 2106
#define QUILLOW_MENU_SPORTS 2107
#define QUILLOW_MENU_WEATHER 2108
#define QUILLOW_MENU_MISC 2109
#define QUILLOW_MENU_BEGINNER 2201
#define QUILLOW_MENU_ADVANCED 2202
#define QUILLOW_MENU_SOUND_ON 2301
#define QUILLOW_MENU_SOUND_OFF 2302
#define QUILLOW_MENU_HELP_RULES 2401
#define QUILLOW_MENU_HELP_ABOUT 2402
#define QUILLOW_PICTURE_FIRST 200
#define QUILLOW_PICTURE_DOUBLE_OFFSET 100

#ifndef RC_INVOKED

namespace quillow::win {

inline constexpr wchar_t kMainWindowClass[] = L"QuillowMain";
inline constexpr wchar_t kRulesWindowClass[] = L"QuillowRules";
inline constexpr wchar_t kAboutWindowClass[] = L"QuillowAbout";

// Controls of the main window.
inline constexpr int kLetterFirst = 1000;  // cmdletter(i) is kLetterFirst + i, i = 0..25 (A..Z)
inline constexpr int kNewGame = 1030;      // cmdNewGame
inline constexpr int kExit = 1031;         // cmdExit
inline constexpr int kToolBar = 1040;      // tbToolBar (ToolbarWindow32)
inline constexpr int kStatusBar = 1050;    // sbStatusBar (msctls_statusbar32)
inline constexpr int kTitle = 1060;        // Label2, "Quillow!"
inline constexpr int kPrompt = 1061;       // Label3, "Select a letter:"
inline constexpr int kStatus = 1062;       // lblStatus, "You Win!" / "You Lost!" / empty
inline constexpr int kWordIs = 1063;       // lblWordIs, "The word is:"
inline constexpr int kLetterPlaceFirst = 1100;  // lblLetter(i) is kLetterPlaceFirst + i, i = 0..14
inline constexpr int kAlphaPlaceFirst = 1120;   // lblAlpha(i) is kAlphaPlaceFirst + i, i = 0..14
inline constexpr int kWordRow = 1140;           // the upper row read as one
inline constexpr int kLowerRow = 1141;          // the lower row read as one
inline constexpr int kFigure = 1142;            // the figure read as one
inline constexpr int kAnnouncer = 1150;         // the last message told

// Toolbar buttons: kToolButtonFirst + n - 1 for category n (1 Animals .. 9
// Misc); the toolbar sends it to the main window as WM_COMMAND, and so may a
// driver.
inline constexpr int kToolButtonFirst = 1201;

// Menu items (WM_COMMAND to the main window).
inline constexpr int kMenuNewGame = QUILLOW_MENU_NEW_GAME;        // File, New Game (F2)
inline constexpr int kMenuExit = QUILLOW_MENU_EXIT;           // File, Exit
inline constexpr int kMenuTellState = QUILLOW_MENU_TELL_STATE;      // F3: the state for a screen reader; twice quickly, the last message again
inline constexpr int kMenuCategoryFirst = QUILLOW_MENU_ANIMALS;  // Options, Select Game: kMenuCategoryFirst + n - 1 for category n
inline constexpr int kMenuBeginner = QUILLOW_MENU_BEGINNER;       // Options, Level, Beginner
inline constexpr int kMenuAdvanced = QUILLOW_MENU_ADVANCED;       // Options, Level, Advanced
inline constexpr int kMenuSoundOn = QUILLOW_MENU_SOUND_ON;        // Options, Sound, On
inline constexpr int kMenuSoundOff = QUILLOW_MENU_SOUND_OFF;       // Options, Sound, Off
inline constexpr int kMenuHelpRules = QUILLOW_MENU_HELP_RULES;      // Help, How To Play
inline constexpr int kMenuHelpAbout = QUILLOW_MENU_HELP_ABOUT;      // Help, About Quillow...

// Menu check marks, for a driver: under Wine another program cannot read
// this program's menus, so the window answers this message sent to it with
// wParam a menu item's command ID: 1 when the item carries a check mark, 0
// when not, -1 when there is no such item.
inline constexpr unsigned kQueryMenuCheck = 0x8000 + 1;  // WM_APP + 1

// Controls of the About box.
inline constexpr int kAboutPicture = 3001;  // Picture1, the program icon
inline constexpr int kAboutTitle = 3002;    // lblTitle, "Quillow"
inline constexpr int kAboutVersion = 3003;  // lblVersion, "Version 1.0.0"
// cmdOK is IDOK (1).

// How To Play's lines, for screen readers.
inline constexpr int kRulesLineFirst = 4001;

// Resources.
inline constexpr int kIconResource = QUILLOW_ICON;
inline constexpr int kMenuResource = QUILLOW_MENU;
inline constexpr int kAcceleratorResource = QUILLOW_ACCELERATORS;
// The toolbar's pictures, kPictureFirst + n - 1 for category n, then New
// Game and Exit; each at 96 dots per inch and, kPictureDoubleOffset further
// on, at twice that.
inline constexpr int kPictureFirst = QUILLOW_PICTURE_FIRST;
inline constexpr int kPictureNewGame = QUILLOW_PICTURE_FIRST + 9;
inline constexpr int kPictureExit = QUILLOW_PICTURE_FIRST + 10;
inline constexpr int kPictureDoubleOffset = QUILLOW_PICTURE_DOUBLE_OFFSET;

}  // namespace quillow::win

#endif  // RC_INVOKED
