/*
 * Positions, paints and tracks a push button on the graph, while a derived class supplies the
 * action through Act. The rectangle is worked out afresh from the graph on each call, so painting
 * and hit testing follow a resized graph. StartDragging remembers the hit and sets the pressed
 * state, which also selects the bitmap Draw loads; EndDragging calls Act only if the release gives
 * the same hit.
 */
#include "otf/VUIOTFLineButton.h"

#include "otf/OTFView.h"

#include "Gorvane/VGorvaneBitmaps.h"
#include "Gorvane_MLSupport/VGorvaneMLSupport.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

CVUIOTFLineButton::CVUIOTFLineButton(int right, unsigned int normal, unsigned int pressed)
    : CVUIComponent(0), m_right(right), m_normal(normal), m_pressedBitmap(pressed)
{
}

CRect CVUIOTFLineButton::ButtonRect()
{
    const CRect r = CVOTFView::GraphRect(this);
    if (r.Width() <= 0 || IsVisible() == 0)
        return CRect();
    // With the graph's right edge at 500, its bottom at 300 and m_right at 30, the button spans x
    // 449 to 470 and y 280 to 296.
    return CRect(r.right - m_right - kWidth, r.bottom - 20, r.right - m_right, r.bottom - 4);
}

int CVUIOTFLineButton::Draw(CDC* dc)
{
    const CRect place = ButtonRect();
    if (dc == nullptr || place.IsRectEmpty())
        return 0;
    CBitmap strip;
    if (!CVGorvaneBitmaps::Load(strip, m_pressed != 0 ? m_pressedBitmap : m_normal))
        return 0;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    {
        const CSelectedObject scope(memory.GetSafeHdc(), strip.GetSafeHandle());
        // The source starts at x = 2 * 21 = 42, the left edge of the third tile.
        dc->BitBlt(place.left, place.top, kWidth, kHeight, &memory, kTile * kWidth, 0, SRCCOPY);
    }
    memory.DeleteDC();
    return 2;
}

int CVUIOTFLineButton::HitTest(POINT* point)
{
    return point != nullptr && ButtonRect().PtInRect(*point) ? kTile + 1 : 0;
}

int CVUIOTFLineButton::StartDragging(unsigned int flags, POINT* point)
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

int CVUIOTFLineButton::EndDragging(unsigned int /*flags*/, POINT* point)
{
    if (m_pressed == 0)
        return 0;
    m_pressed = 0;
    // A null point or a release elsewhere gives hit 0, which differs from the stored 3, so the
    // press is dropped without acting.
    if (HitTest(point) != m_button || m_button <= 0) {
        m_button = -1;
        return 1;
    }
    return Act();
}

int CVUIOTFLineButton::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    return CVParamIDGen::FetchID(packedId) == 10227 ? 2 : 0;
}

void CVUIOTFLineButton::Inform(unsigned int text)
{
    CXMsgBox box(CVGorvaneMLSupport::GetString(text), 2, nullptr);
    box.DoModal();
}

void CVUIOTFLineButton::TellChanged(IVParameter* params)
{
    int none = 0;
    params->SetParam(CVParamIDGen::GenID(CString(), corbant::kOTFSetNotify), &none, nullptr);
}
