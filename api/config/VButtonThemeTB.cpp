/*
 * Picks one square icon out of a bitmap strip and draws it for the current state of a toolbar
 * button. The button's state mask tells which frames the strip holds. FramesOf numbers them,
 * ChooseFrame selects one from the item state and the button's own flags, and DrawButtonIcon turns
 * that number and the button's image index into a source square. The numbering and the choice must
 * use the same mask, or the square would come from the wrong frame.
 */
#include "api/config/VButtonThemeTB.h"

#include "Ylvane/XButtonBmp.h"
#include "api/config/ButtonInfo.h"
#include "api/config/VGUIDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"

namespace vbuttonthemetb {

// The frame of each state in the strip: the states the mask holds take the numbers after the
// normal frame in this order.
struct Frames {
    int highlighted = -1, down = -1, pressed = -1, disabled = -1, count = 0;
};

// Numbers only the states whose bit is set, so a strip has no gaps for missing ones. A mask of
// 0x19 gives normal 0, down 1, disabled 2 and a count of 3; the other two stay -1.
Frames FramesOf(UINT mask)
{
    Frames frames;
    frames.count = (mask & 0x01) != 0 ? 1 : 0;
    const std::pair<UINT, int*> states[] = {
        {0x04, &frames.highlighted}, {0x10, &frames.down}, {0x02, &frames.pressed}, {0x08, &frames.disabled}};
    for (const auto& [bit, number] : states)
        if ((mask & bit) != 0)
            *number = frames.count++;
    return frames;
}

// Style 0 follows the item state alone, styles 2 and 4 also stay pressed while checked, and other
// styles have no pressed look.
bool IsPressed(UINT itemState, CXButtonBmp& button)
{
    const DWORD style = button.GetBtnStyle();
    const bool selected = (itemState & 0x1) != 0;
    if (style == 0)
        return selected;
    if (style == 2 || style == 4)
        return selected || button.GetCheck() == 1;
    return false;
}

// The frame to draw; the count when no state applies and there is no normal frame.
int ChooseFrame(UINT itemState, CXButtonBmp& button, UINT mask, const Frames& frames)
{
    // The tests run in order of precedence, so a disabled button ignores the mouse. Each also
    // needs its mask bit: a state without a frame falls through to the next, and -1 is never
    // returned.
    if ((mask & 0x08) != 0 && (itemState & 0x4) != 0)
        return frames.disabled;
    if ((mask & 0x10) != 0 && button.GetLBtnDown() != 0)
        return frames.down;
    if ((mask & 0x02) != 0 && IsPressed(itemState, button))
        return frames.pressed;
    if ((mask & 0x04) != 0 && button.GetHilite() != 0)
        return frames.highlighted;
    if ((mask & 0x01) != 0)
        return 0;
    return frames.count;
}

} // namespace vbuttonthemetb

CVButtonThemeTB::CVButtonThemeTB(int scale) : m_scale(scale) {}

CVButtonThemeTB::CVButtonThemeTB(const CVButtonThemeTB& other) : CXButtonTheme(), m_scale(other.m_scale)
{
    // The base part is default constructed, so the background colour has to be carried over by
    // hand.
    SetBkColor(other.GetBkColor());
}

CVButtonThemeTB& CVButtonThemeTB::operator=(const CVButtonThemeTB& other)
{
    SetBkColor(other.GetBkColor());
    m_scale = other.m_scale;
    return *this;
}

CVButtonThemeTB::~CVButtonThemeTB() = default;

int CVButtonThemeTB::DrawButtonIcon(CDC* dc, UINT itemState, CRect& rect, CXButtonBmp* button)
{
    using namespace vbuttonthemetb;
    if (button == nullptr || dc == nullptr || dc->GetSafeHdc() == nullptr)
        return 0;
    auto* registry = GetViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager);
    const UINT command = static_cast<UINT>(button->GetDlgBtnIDForBmp());
    _BUTTON_INFO* info = registry != nullptr ? registry->GetBtnInfo(button->GetHInstance(), command) : nullptr;
    if (info == nullptr)
        return 1;
    void* strip = m_scale < 120 ? info->Bitmap : info->BitmapLarge;
    const UINT mask = button->GetBtnState();
    const Frames frames = FramesOf(mask);
    const int frame = ChooseFrame(itemState, *button, mask, frames);
    // Without a normal frame and no state applying the frame lies past the strip.
    BITMAP size{};
    // With an empty mask both the frame and the count are 0, so this test also keeps the division
    // below from dividing by zero.
    if (strip == nullptr || frame >= frames.count || ::GetObjectW(strip, sizeof(size), &size) == 0)
        return 1;
    const int order = button->GetImgOrder();
    if (order != 0 && order != 1)
        return 1;
    // Order 0 lays the states out from left to right and the buttons from top to bottom; order 1
    // swaps the axes. With order 0, a width of 96 and 4 frames, the side is 24, and frame 2 of
    // image index 3 starts at x 48, y 72.
    const int side = (order == 0 ? size.bmWidth : size.bmHeight) / frames.count;
    const int x = order == 0 ? side * frame : side * info->ImageIndex;
    const int y = order == 0 ? side * info->ImageIndex : side * frame;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return 1;
    const int saved = memory.SaveDC();
    {
        // The inner block ends this object's life before the device context is restored and
        // destroyed.
        const CSelectedObject stripScope(memory.GetSafeHdc(), static_cast<HGDIOBJ>(strip));
        if (rect.Width() == side && rect.Height() == side) {
            dc->TransparentBlt(rect.left, rect.top, side, side, &memory, x, y, side, side, button->GetMask());
        } else {
            dc->SetStretchBltMode(HALFTONE);
            dc->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, x, y, side, side, SRCCOPY);
        }
    }
    memory.RestoreDC(saved);
    return 1;
}
