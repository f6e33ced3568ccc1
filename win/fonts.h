#pragma once

#include "win/win_api.h"

namespace quillow::win {

// The faces the windows name, each with its stand-ins where the system
// lacks it: "MS Sans Serif" and "System" fall back to a bold sans face,
// "Times New Roman" to Liberation Serif.
enum class Face { MsSansSerif, TimesNewRoman, System };

// A font of `face` at `points` and `dpi`; the caller owns it (DeleteObject).
HFONT makeFont(Face face, double points, bool bold, unsigned dpi);

// A window's font, deleted when the holder goes or takes another.
class FontHandle {
public:
    FontHandle() = default;
    explicit FontHandle(HFONT font) : m_font(font) {}
    ~FontHandle() { reset(); }
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;
    FontHandle& operator=(HFONT font)
    {
        reset();
        m_font = font;
        return *this;
    }
    HFONT get() const { return m_font; }

private:
    void reset()
    {
        if (m_font)
            DeleteObject(m_font);
        m_font = nullptr;
    }
    HFONT m_font = nullptr;
};

}  // namespace quillow::win
