/*
 * Shows a button at the graph's top right while a volume-rendering function is edited, and asks
 * the owning dialog for its preset gallery when clicked. Visibility follows the parameter set:
 * Update switches it both ways, while ButtonRect can only hide. Draw and HitTest both go through
 * ButtonRect, so a hidden button is neither painted nor hit. A click needs an accepted press
 * followed by a release over the button.
 */
#include "otf/VUIOTFPreset.h"

#include "otf/OTFView.h"
#include "otf/VDlgOTFControl.h"

#include "Gorvane/VGorvaneBitmaps.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

namespace otfpresetbutton {

constexpr unsigned int kNormal = 7016;
constexpr unsigned int kPressed = 7017;

// 1 for a volume-rendering function, 0 for the endoscopy or a colon one, -1 unknown.
int IsVolumeRendering(CVComposite* component)
{
    IVParameter* params = CVOTFView::FindParamSet(component);
    if (params == nullptr)
        return -1;
    return CVOTFView::ReadSetInt(params, corbant::kOTFSetVolumeRendering, 0) != 0 ? 1 : 0;
}

} // namespace otfpresetbutton

CVUIOTFPreset::CVUIOTFPreset(CWnd* parent) : CVUIComponent(0), m_parentWindow(parent) {}

CRect CVUIOTFPreset::ButtonRect()
{
    const int rendering = otfpresetbutton::IsVolumeRendering(this);
    // Asking for the rectangle hides the button as a side effect. An unknown state (-1) also gives
    // an empty rectangle but leaves the visibility alone.
    if (rendering == 0)
        Show(0);
    const CRect r = CVOTFView::GraphRect(this);
    if (rendering != 1 || IsVisible() == 0 || r.Width() <= 0)
        return CRect();
    // A graph with right edge 500 and top 10 gives x 450 to 496 and y 14 to 30.
    return CRect(r.right - 50, r.top + 4, r.right - 4, r.top + 4 + kHeight);
}

int CVUIOTFPreset::Draw(CDC* dc)
{
    const CRect place = ButtonRect();
    if (dc == nullptr || place.IsRectEmpty())
        return 0;
    CBitmap bitmap;
    if (!CVGorvaneBitmaps::Load(bitmap, m_pressed != 0 ? otfpresetbutton::kPressed : otfpresetbutton::kNormal))
        return 0;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    {
        const CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        dc->BitBlt(place.left, place.top, kWidth, kHeight, &memory, 0, 0, SRCCOPY);
    }
    memory.DeleteDC();
    return 2;
}

int CVUIOTFPreset::HitTest(POINT* point)
{
    return point != nullptr && ButtonRect().PtInRect(*point) ? 1 : 0;
}

int CVUIOTFPreset::StartDragging(unsigned int flags, POINT* point)
{
    if (m_pressed != 0 || (flags & MK_LBUTTON) == 0)
        return 0;
    const int hit = HitTest(point);
    if (hit == 0)
        return 0;
    m_button = hit;
    m_pressed = 1;
    return 2;
}

int CVUIOTFPreset::EndDragging(unsigned int /*flags*/, POINT* point)
{
    if (m_pressed == 0)
        return 0;
    m_pressed = 0;
    if (HitTest(point) != m_button || m_button <= 0) {
        m_button = -1;
        return 1;
    }
    // The dialog is expected to be the parent of m_parentWindow. If that window is missing or of
    // another class, the click does nothing but still returns 2.
    CWnd* dialogWindow = m_parentWindow != nullptr ? m_parentWindow->GetParent() : nullptr;
    if (auto* dialog = dynamic_cast<CVDlgOTFControl*>(dialogWindow))
        dialog->ShowOTFPreset();
    return 2;
}

int CVUIOTFPreset::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id == 10206 || (id >= 10224 && id <= 10226)) {
        const int rendering = otfpresetbutton::IsVolumeRendering(this);
        if (rendering < 0)
            return 0;
        // A redraw is requested only if the visibility really changed, whereas 10228 below
        // requests one regardless.
        const int before = IsVisible();
        Show(rendering);
        return IsVisible() != before ? 2 : 0;
    }
    return id == 10228 ? 2 : 0;
}
