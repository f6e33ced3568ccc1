#pragma once

namespace quillow::win {

// Unless `minimised`, writes "MainLeft", "MainTop", "MainWidth" and
// "MainHeight", in that order, as text (geometryValueText) under
// HKEY_CURRENT_USER\Software\Quillow\Settings, making the key as needed.
// Values are in twips; nothing in the program reads them back. A value that
// cannot be written is skipped without a word: the geometry is never read,
// and the program is ending.
void writeWindowGeometry(bool minimised, double left, double top, double width, double height);

}  // namespace quillow::win
