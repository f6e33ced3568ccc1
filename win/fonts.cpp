#include "fonts.h"

#include <cmath>
#include <initializer_list>

namespace quillow::win {

namespace {

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool hasFace(const wchar_t* name)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, name, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, noteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The first face of the list that the system has; the last one otherwise,
// which the font mapper then replaces as best it can. Outline faces come
// before the bitmap faces the windows name, so that odd sizes stay smooth;
// a face with a bold of its own before one whose bold is made up.
const wchar_t* firstPresent(std::initializer_list<const wchar_t*> faces)
{
    for (const wchar_t* face : faces)
        if (hasFace(face))
            return face;
    return *(faces.end() - 1);
}

const wchar_t* faceName(Face face)
{
    // Looked up once: the list of faces does not change while the game runs
    // in any way the game would follow.
    static const wchar_t* const sans =
        firstPresent({L"Liberation Sans", L"Microsoft Sans Serif", L"Arial", L"DejaVu Sans", L"MS Sans Serif"});
    static const wchar_t* const serif = firstPresent({L"Times New Roman", L"Liberation Serif", L"DejaVu Serif"});
    switch (face) {
    case Face::TimesNewRoman: return serif;
    case Face::MsSansSerif:
    case Face::System: break;
    }
    return sans;
}

// The board's lettering is smoothed as drawn, whatever the desktop's text
// smoothing: ClearType where the desktop uses it, grey smoothing otherwise
// (Wine's desktop smooths nothing by default, and 10-pixel bold letters then
// lose their weight).
BYTE quality()
{
    BOOL smoothing = FALSE;
    UINT type = 0;
    SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
    SystemParametersInfoW(SPI_GETFONTSMOOTHINGTYPE, 0, &type, 0);
    return smoothing && type == FE_FONTSMOOTHINGCLEARTYPE ? CLEARTYPE_QUALITY : ANTIALIASED_QUALITY;
}

}  // namespace

HFONT makeFont(Face face, double points, bool bold, unsigned dpi)
{
    LOGFONTW font{};
    font.lfHeight = -static_cast<LONG>(std::lround(points * dpi / 72.0));
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = quality();
    lstrcpynW(font.lfFaceName, faceName(face), LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace quillow::win
