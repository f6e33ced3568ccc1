#include "tool_bar.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/categories.h"
#include "win/control_ids.h"
#include "win/pictures.h"
#include "win/text.h"
#include "win/twips.h"

namespace quillow::win {

namespace {

// A button and its picture, in pixels at 96 dots per inch.
constexpr SIZE kButtonSize{62, 44};
constexpr SIZE kPictureSize{55, 38};
// Where the first button starts, and how far the pictures lie below the
// bar's top edge, as in the Qt window, which centres its buttons in the
// bar's height: the toolbar puts its buttons at its top, so each picture
// carries that much of transparent margin above it, and its button is as
// much taller.
constexpr int kFirstSeparator = 6;
constexpr int kTopMargin = 4;

}  // namespace

ToolBar::~ToolBar()
{
    if (m_images)
        ImageList_Destroy(m_images);
}

void ToolBar::create(HWND parent, int id)
{
    // Placed by the window: no alignment to the parent's top of its own and
    // no divider line above it.
    m_hwnd = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS |
                                 CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER,
                             0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    SendMessageW(m_hwnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The texts are not shown: each is its button's tooltip and name.
    SendMessageW(m_hwnd, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS | TBSTYLE_EX_DOUBLEBUFFER);
}

void ToolBar::place(const RECT& rect, unsigned dpi)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    MoveWindow(m_hwnd, rect.left, rect.top, width, height, TRUE);

    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(m_hwnd, GWLP_HINSTANCE));
    HIMAGELIST images = makeImageList(instance, kPictureFirst, kCategoryCount, kPictureSize, dpi, kTopMargin);
    SendMessageW(m_hwnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    if (m_images)
        ImageList_Destroy(m_images);
    m_images = images;

    // The buttons are laid out anew for the new sizes.
    while (SendMessageW(m_hwnd, TB_BUTTONCOUNT, 0, 0) > 0)
        SendMessageW(m_hwnd, TB_DELETEBUTTON, 0, 0);
    const int buttonWidth = scaled(kButtonSize.cx, dpi);
    const int buttonHeight = scaled(kButtonSize.cy + kTopMargin, dpi);
    const int pictureHeight = scaled(kPictureSize.cy, dpi) + scaled(kTopMargin, dpi);
    SendMessageW(m_hwnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(scaled(kPictureSize.cx, dpi), pictureHeight));
    SendMessageW(m_hwnd, TB_SETPADDING, 0,
                 MAKELPARAM(buttonWidth - scaled(kPictureSize.cx, dpi), buttonHeight - pictureHeight));

    // The end separators take what the buttons leave of the width.
    const int separator = std::min(scaled(kFirstSeparator, dpi), std::max(0, width - kCategoryCount * buttonWidth));
    std::array<std::wstring, kCategoryCount> keys;
    std::array<TBBUTTON, kCategoryCount + 2> buttons{};
    buttons.front().iBitmap = separator;
    buttons.front().fsStyle = BTNS_SEP;
    for (int i = 0; i < kCategoryCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        keys[index] = widen(kCategoryTable[index].name);
        TBBUTTON& button = buttons[index + 1];
        button.iBitmap = i;
        button.idCommand = kToolButtonFirst + i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON;
        button.iString = reinterpret_cast<INT_PTR>(keys[index].c_str());
    }
    buttons.back().iBitmap = std::max(0, width - kCategoryCount * buttonWidth - separator);
    buttons.back().fsStyle = BTNS_SEP;
    SendMessageW(m_hwnd, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(m_hwnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth, buttonHeight));
    SendMessageW(m_hwnd, TB_AUTOSIZE, 0, 0);
    MoveWindow(m_hwnd, rect.left, rect.top, width, height, TRUE);
}

std::string_view ToolBar::keyOf(int command)
{
    const int index = command - kToolButtonFirst;
    if (index < 0 || index >= kCategoryCount)
        return {};
    return kCategoryTable[static_cast<std::size_t>(index)].name;
}

}  // namespace quillow::win
