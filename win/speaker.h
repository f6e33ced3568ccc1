#pragma once

#include <string>

#include "win/win_api.h"

namespace quillow::win {

// Tells a screen reader a short message, whatever has the keyboard focus.
// The main window hands every announcement of the game here; a test hands
// a recorder.
class Speaker {
public:
    virtual ~Speaker() = default;
    virtual void say(const std::wstring& text) = 0;
};

// The system's ways: a UI Automation notification from the main window
// where uiautomationcore.dll offers UiaRaiseNotificationEvent (Windows 10
// 1709 and later), otherwise a live-region change of the announcer, a static
// of no size whose text the window sets to the message before it says it.
// The libraries and the announcer's marking as a live region (polite) come
// with the first message, which the window tells once it has shown: nothing
// of them is needed to show it.
class UiaSpeaker final : public Speaker {
public:
    UiaSpeaker(HWND window, HWND announcer);
    ~UiaSpeaker() override;
    UiaSpeaker(const UiaSpeaker&) = delete;
    UiaSpeaker& operator=(const UiaSpeaker&) = delete;

    void say(const std::wstring& text) override;

private:
    void prepare();

    HWND m_window;
    HWND m_announcer;
    bool m_prepared = false;
    HMODULE m_uia = nullptr;
};

}  // namespace quillow::win
