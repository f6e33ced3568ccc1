#include "speaker.h"

#include <initguid.h>
#include <oleacc.h>

namespace quillow::win {

namespace {

// MinGW-w64 declares neither entry point of UI Automation's notifications,
// and has no import library for them: they are found at run time. The
// provider is a COM object, held here by its IUnknown.
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int kind, int processing, BSTR text, BSTR activity);

// NotificationKind_ActionCompleted, NotificationProcessing_ImportantAll: a
// message is the result of what the player just did, and none may be
// dropped for a later one.
constexpr int kActionCompleted = 2;
constexpr int kImportantAll = 0;

// LiveSetting_Property_GUID of UI Automation, and its value Polite.
const GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr long kPolite = 1;

template <typename Function>
Function find(HMODULE module, const char* name)
{
    if (!module)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Marks the announcer a polite live region, so that a screen reader reads
// its text when it reports a live-region change. Without the accessibility
// property service nothing is marked.
void markLiveRegion(HWND announcer)
{
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services))) ||
        !services)
        return;
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = kPolite;
    services->SetHwndProp(announcer, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, value);
    services->Release();
}

}  // namespace

UiaSpeaker::UiaSpeaker(HWND window, HWND announcer) : m_window(window), m_announcer(announcer)
{
}

void UiaSpeaker::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    m_uia = LoadLibraryW(L"uiautomationcore.dll");
    markLiveRegion(m_announcer);
}

UiaSpeaker::~UiaSpeaker()
{
    if (m_uia)
        FreeLibrary(m_uia);
}

void UiaSpeaker::say(const std::wstring& text)
{
    prepare();
    const auto hostProvider = find<HostProviderFromHwnd>(m_uia, "UiaHostProviderFromHwnd");
    const auto raise = find<RaiseNotificationEvent>(m_uia, "UiaRaiseNotificationEvent");
    if (hostProvider && raise) {
        IUnknown* provider = nullptr;
        if (SUCCEEDED(hostProvider(m_window, &provider)) && provider) {
            BSTR message = SysAllocString(text.c_str());
            BSTR activity = SysAllocString(L"Quillow");
            const HRESULT raised = raise(provider, kActionCompleted, kImportantAll, message, activity);
            SysFreeString(activity);
            SysFreeString(message);
            provider->Release();
            if (SUCCEEDED(raised))
                return;
        }
    }
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, m_announcer, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace quillow::win
