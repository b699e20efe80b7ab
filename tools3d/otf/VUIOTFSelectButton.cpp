/*
 * Offers a row of buttons that choose which transfer function the parameter set treats as current.
 * UpdateButtons derives the number of buttons and the index of the first function from the kind of
 * function being edited, and Draw, HitTest and Act all depend on those two values. Act writes the
 * chosen function to the set. Update recounts after object changes, and also rereads the current
 * index after a change of function.
 */
#include "otf/VUIOTFSelectButton.h"

#include "otf/OTFView.h"

#include "Gorvane/VGorvaneBitmaps.h"
#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <algorithm>

namespace otfselectbutton {

constexpr unsigned int kNormal = 2000;
constexpr unsigned int kSelected = 2002;

std::uint64_t SetId(unsigned int id)
{
    return CVParamIDGen::GenID(CString(), id);
}

// Changes of the volume's objects, after which the buttons are counted again.
bool IsObjectChange(unsigned int id)
{
    return (id >= 30111 && id <= 30115) || id == 30120 || (id >= 30127 && id <= 30134) || id == 30138 ||
           (id >= 30141 && id <= 30144) || id == 30146;
}

int ShownObjects(IVParameter* params)
{
    int objects = 0;
    params->GetParam(SetId(corbant::kVolObjCount), &objects, nullptr);
    int shown = 0;
    for (int i = 0; i < objects; ++i) {
        // Preset to 0 for each object, so one whose flag is not filled in counts as shown. Five
        // objects with two temporary ones give 3.
        int temporary = 0;
        int position = i;
        params->GetParam(SetId(corbant::kVolObjTemporary), &temporary, &position);
        if (temporary == 0)
            ++shown;
    }
    return shown;
}

} // namespace otfselectbutton

CVUIOTFSelectButton::CVUIOTFSelectButton(CVWndFUToolBase* toolPanel) : CVUIComponent(0), m_toolPanel(toolPanel) {}

int CVUIOTFSelectButton::UpdateButtons(int reread)
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    // Without a parameter set the previous count stays in force.
    if (params == nullptr)
        return m_buttons;
    if (CVOTFView::ReadSetInt(params, corbant::kOTFSetVolumeRendering, 0) != 0) {
        // Objects beyond the eighth get no button.
        m_buttons = std::min(kMaxButtons, otfselectbutton::ShownObjects(params));
        m_base = 0;
    } else if (CVOTFView::ReadSetInt(params, corbant::kOTFSetColon, 0) != 0) {
        m_buttons = 2;
        m_base = kColonBase;
    } else {
        m_buttons = 0;
        m_base = kEndoscopyBase;
    }
    int current = CVOTFView::ReadSetInt(params, corbant::kOTFSetKind, m_base);
    // An index past the last button is moved back to it and written to the set. For the colon,
    // with base 9 and two buttons, 9 and 10 stay and 11 becomes 10. With no buttons, max keeps the
    // result at the base, 8, instead of 7.
    if (current - m_base >= m_buttons) {
        current = m_base + std::max(0, m_buttons - 1);
        params->SetParam(otfselectbutton::SetId(corbant::kOTFSetKind), &current, nullptr);
    }
    // Read after the correction above, so m_current gets the corrected index. Without reread, both
    // m_current and a pressed button are left as they are.
    if (reread != 0) {
        m_current = CVOTFView::ReadSetInt(params, corbant::kOTFSetKind, m_base);
        m_pressedButton = 0;
    }
    return m_buttons;
}

CRect CVUIOTFSelectButton::ButtonRect(int button)
{
    const CRect r = CVOTFView::GraphRect(this);
    if (IsVisible() == 0 || r.Width() <= 0 || button < 0 || button >= m_buttons)
        return CRect();
    // The buttons adjoin each other from x = 4, so button 2 spans 36 to 52. Only the vertical
    // position follows the graph.
    return CRect(4 + kSide * button, r.top + 4, 4 + kSide * (button + 1), r.top + 4 + kSide);
}

int CVUIOTFSelectButton::Draw(CDC* dc)
{
    if (dc == nullptr || IsVisible() == 0 || CVOTFView::GraphRect(this).Width() <= 0)
        return 0;
    CBitmap normal;
    CBitmap selected;
    if (!CVGorvaneBitmaps::Load(normal, otfselectbutton::kNormal) ||
        !CVGorvaneBitmaps::Load(selected, otfselectbutton::kSelected))
        return 0;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    for (int b = 0; b < m_buttons; ++b) {
        // m_pressedButton counts from 1 and b from 0, hence the b + 1. The current button and a
        // pressed one can be lit together.
        const bool lit = b == m_current - m_base || b + 1 == m_pressedButton;
        const CRect place = ButtonRect(b);
        // Declared inside the loop because each button may need the other bitmap; the last
        // selection object is gone before DeleteDC.
        const CSelectedObject scope(memory.GetSafeHdc(), (lit ? selected : normal).GetSafeHandle());
        dc->BitBlt(place.left, place.top, kSide, kSide, &memory, kSide * b, 0, SRCCOPY);
    }
    memory.DeleteDC();
    return 2;
}

int CVUIOTFSelectButton::HitTest(POINT* point)
{
    if (point == nullptr)
        return 0;
    for (int b = 0; b < m_buttons; ++b)
        if (ButtonRect(b).PtInRect(*point))
            return b + 1;
    return 0;
}

int CVUIOTFSelectButton::StartDragging(unsigned int flags, POINT* point)
{
    if (m_pressed != 0 || (flags & MK_LBUTTON) == 0)
        return 0;
    const int hit = HitTest(point);
    if (hit == 0)
        return 0;
    m_pressedButton = hit;
    m_pressed = 1;
    return 2;
}

int CVUIOTFSelectButton::EndDragging(unsigned int /*flags*/, POINT* point)
{
    if (m_pressed == 0)
        return 0;
    m_pressed = 0;
    // A release beside the pressed button, or over another one, selects nothing.
    if (HitTest(point) != m_pressedButton || m_pressedButton <= 0)
        return 0;
    Act(m_pressedButton - 1);
    return 2;
}

void CVUIOTFSelectButton::Act(int button)
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    if (params == nullptr)
        return;
    int current = m_base + button;
    if (CVOTFView::ReadSetInt(params, corbant::kOTFSetVolumeRendering, 0) != 0) {
        // A volume-rendering function per object: the object's slot names it.
        int slot = -1;
        int position = button;
        // An answer below 2 is treated as no slot, and -1 is then written as the current function.
        if (params->GetParam(otfselectbutton::SetId(corbant::kVolObjSlot), &slot, &position) < 2)
            slot = -1;
        current = slot;
        // m_current takes the button's position, not the slot, because Draw compares it with
        // button numbers. If button 1 has slot 4, the set gets 4 and m_current gets 1.
        m_current = button;
    }
    params->SetParam(otfselectbutton::SetId(corbant::kOTFSetKind), &current, nullptr);
}

int CVUIOTFSelectButton::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id == 10224 || id == 10227) {
        UpdateButtons(1);
        return 2;
    }
    // Only the count and the range are checked again here, without rereading m_current.
    if (otfselectbutton::IsObjectChange(id)) {
        UpdateButtons(0);
        return 2;
    }
    return 0;
}
