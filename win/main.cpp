#include "win/win_api.h"

#include <commctrl.h>
#include <objbase.h>

#include <filesystem>

#include "core/program_folder.h"
#include "core/random_source.h"
#include "settings/config_folder.h"
#include "settings/settings.h"
#include "win/frm_main.h"
#include "win/win_notices.h"
#include "win/win_wav_player.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // UI Automation and the accessibility property service are COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    quillow::win::WinNotices notices;
    quillow::ClockRandomSource random;
    quillow::win::WinWavPlayer player;
    // The program folder is the folder of the executable, as the system
    // names it.
    const std::filesystem::path programFolder = quillow::programFolder();
    // The saved settings: quillow.ini in the configuration folder, started
    // from the default in the program folder.
    quillow::IniSettingsStore settings(quillow::configFolder(), programFolder, notices);

    int status = 1;
    if (quillow::win::frmMain::registerClasses(instance)) {
        quillow::win::frmMain window({notices, random, player, settings, programFolder}, instance);
        if (window.create()) {
            window.Form_Initialize();
            window.Form_Load();
            notices.setOwner(window.hwnd());
            window.show(showCommand);
            MSG message{};
            BOOL got = 0;
            while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
                if (window.preTranslate(message))
                    continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            status = got == 0 ? static_cast<int>(message.wParam) : 1;
        }
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return status;
}
