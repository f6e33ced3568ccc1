/*
 * Turns bitmap resources into pictures of the size a given DPI needs. loadPicture picks and scales
 * one bitmap, makeImageList sets several on the mask colour so that it draws transparent, and
 * pictureOnFace draws a list of one over a plain ground.
 */
#include "pictures.h"

#include "win/control_ids.h"
#include "win/twips.h"

namespace quillow::win {

HBITMAP loadPicture(HINSTANCE instance, int id, SIZE size, unsigned dpi)
{
    const int width = scaled(size.cx, dpi);
    const int height = scaled(size.cy, dpi);
    // Scaled down from twice the size, a picture stays sharper than scaled up.
    const bool doubled = dpi > kBaseDpi;
    // For a size of 32 at 120 dpi the target is 40 pixels, so the double picture of 64 is shrunk
    // to it; at 192 dpi that picture already fits and is returned as loaded.
    const int resource = doubled ? id + kPictureDoubleOffset : id;
    auto* source = static_cast<HBITMAP>(
        LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!source)
        return nullptr;
    BITMAP info{};
    GetObjectW(source, sizeof info, &info);
    if (info.bmWidth == width && info.bmHeight == height)
        return source;

    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the memory DC, whose initial bitmap is monochrome.
    HBITMAP result = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ oldFrom = SelectObject(from, source);
    const HGDIOBJ oldTo = SelectObject(to, result);
    SetStretchBltMode(to, HALFTONE);
    // Setting HALFTONE calls for the brush origin to be set again, or the brush may be misaligned.
    SetBrushOrgEx(to, 0, 0, nullptr);
    StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // Both bitmaps leave their DCs here: a selected one can't be deleted, and the caller needs the
    // result free to select.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    DeleteObject(source);
    return result;
}

HIMAGELIST makeImageList(HINSTANCE instance, int first, int count, SIZE size, unsigned dpi, int topMargin)
{
    const int width = scaled(size.cx, dpi);
    const int margin = scaled(topMargin, dpi);
    const int height = scaled(size.cy, dpi) + margin;
    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, count, 0);
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    HBRUSH mask = CreateSolidBrush(kMaskColour);
    for (int i = 0; i < count; ++i) {
        HBITMAP picture = loadPicture(instance, first + i, size, dpi);
        HBITMAP framed = CreateCompatibleBitmap(screen, width, height);
        const HGDIOBJ oldTo = SelectObject(to, framed);
        const RECT all{0, 0, width, height};
        // The mask colour fills the whole frame first, so the margin rows come out transparent. A
        // missing picture leaves a wholly transparent image, which keeps image i matched to
        // resource first + i.
        FillRect(to, &all, mask);
        if (picture) {
            const HGDIOBJ oldFrom = SelectObject(from, picture);
            BitBlt(to, 0, margin, width, height - margin, from, 0, 0, SRCCOPY);
            SelectObject(from, oldFrom);
            DeleteObject(picture);
        }
        SelectObject(to, oldTo);
        // The list copies the bitmap, so the frame can be deleted at once; it must be out of its
        // DC by now.
        ImageList_AddMasked(list, framed, kMaskColour);
        DeleteObject(framed);
    }
    DeleteObject(mask);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    return list;
}

// A missing resource gives a plain ground of the face colour rather than null, as its image in the
// list is wholly transparent.
HBITMAP pictureOnFace(HINSTANCE instance, int id, SIZE size, unsigned dpi, COLORREF face)
{
    HIMAGELIST list = makeImageList(instance, id, 1, size, dpi);
    const int width = scaled(size.cx, dpi);
    const int height = scaled(size.cy, dpi);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP result = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(dc, result);
    const RECT all{0, 0, width, height};
    HBRUSH ground = CreateSolidBrush(face);
    FillRect(dc, &all, ground);
    DeleteObject(ground);
    ImageList_Draw(list, 0, dc, 0, 0, ILD_TRANSPARENT);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ImageList_Destroy(list);
    return result;
}

}  // namespace quillow::win
