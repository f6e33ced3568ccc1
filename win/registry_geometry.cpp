/*
 * Saves the main window's place and size as four strings, looping over a small table of names and
 * values with one key handle, which is closed after the last.
 */
#include "registry_geometry.h"

#include <string>

#include "core/geometry_text.h"
#include "win/text.h"
#include "win/win_api.h"

namespace quillow::win {

void writeWindowGeometry(bool minimised, double left, double top, double width, double height)
{
    if (minimised)
        return;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quillow\\Settings", 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    const struct {
        const wchar_t* name;
        double twips;
    } values[] = {{L"MainLeft", left}, {L"MainTop", top}, {L"MainWidth", width}, {L"MainHeight", height}};
    for (const auto& value : values) {
        const std::wstring text = widen(geometryValueText(value.twips));
        // The size is in bytes and counts the terminating null, as REG_SZ data needs: four
        // characters give (4 + 1) * 2 = 10.
        RegSetValueExW(key, value.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
}

}  // namespace quillow::win
