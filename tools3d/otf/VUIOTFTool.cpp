/*
 * A press marks one button and its release acts, provided the mouse is still over that button.
 * HitTest reports a button as its index plus one, so 0 stays free for a miss, while m_pressed
 * holds the plain index, or -1 when nothing is held. The action reads both ends of the stored
 * range, works out new ones and writes them back as a pair; no copy of the range is kept here, so
 * each click starts from what is stored.
 */
#include "otf/VUIOTFTool.h"

#include "otf/OTFView.h"

#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/WinUserConst.h"
#include "ui/SelectedObject.h"
#include "api/framework/OTFParamIds.h"

#include <cmath>

namespace otftool {

constexpr int kSide = 16;
// Hit rectangles reach one past the drawn buttons; the fifth does nothing.
constexpr int kHitRects = 5;

} // namespace otftool

CVUIOTFTool::CVUIOTFTool() : CVUIComponent(0) {}

CVUIOTFTool::CVUIOTFTool(const CVUIOTFTool& other) : CVUIComponent(const_cast<CVUIOTFTool&>(other).GetComponentID())
{
    m_visible = other.m_visible;
    m_enabled = other.m_enabled;
    m_position = other.m_position;
    m_pressed = other.m_pressed;
}

CRect CVUIOTFTool::GetButtonRect(int index)
{
    const CRect r = CVOTFView::GraphRect(this);
    // Buttons step by 20, with 16 more between the zoom and pan pairs: the offsets are 4, 24, 60
    // and 80, and 116 for the extra hit rectangle.
    const int left = r.left + 4 + 20 * index + 16 * (index / 2);
    const int top = r.bottom - 20;
    return CRect(left, top, left + otftool::kSide, top + otftool::kSide);
}

void CVUIOTFTool::DrawButton(CDC* dc, int index)
{
    const CRect box = GetButtonRect(index);
    const bool pressed = index == m_pressed;
    dc->FillSolidRect(&box, pressed ? RGB(200, 200, 200) : RGB(70, 70, 70));
    dc->Draw3dRect(&box, pressed ? RGB(40, 40, 40) : RGB(150, 150, 150),
                   pressed ? RGB(150, 150, 150) : RGB(40, 40, 40));
    CPen pen(PS_SOLID, 1, pressed ? RGB(0, 0, 0) : RGB(230, 230, 230));
    CBrush brush(pressed ? RGB(0, 0, 0) : RGB(230, 230, 230));
    // Declared after the pen and brush, so both scopes end before the objects they were given are
    // destroyed.
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
    const int cx = box.left + 8, cy = box.top + 8;
    if (index < 2) {
        // Zoom: a plus or a minus.
        dc->MoveTo(cx - 4, cy);
        // LineTo leaves out its end pixel, so cx - 4 to cx + 5 paints nine pixels centred on cx.
        dc->LineTo(cx + 5, cy);
        if (index == 0) {
            dc->MoveTo(cx, cy - 4);
            dc->LineTo(cx, cy + 5);
        }
    } else {
        // Pan: a triangle pointing the way the range moves.
        const int s = index == 2 ? -1 : 1;
        const POINT arrow[3] = {{cx + 4 * s, cy}, {cx - 3 * s, cy - 4}, {cx - 3 * s, cy + 4}};
        dc->Polygon(arrow, 3);
    }
}

int CVUIOTFTool::Draw(CDC* dc)
{
    if (dc == nullptr || CVOTFView::GraphRect(this).Width() == 0)
        return 0;
    for (int i = 0; i < kButtons; ++i)
        DrawButton(dc, i);
    return 2;
}

int CVUIOTFTool::HitTest(POINT* point)
{
    if (point == nullptr)
        return 0;
    for (int i = 0; i < otftool::kHitRects; ++i)
        if (GetButtonRect(i).PtInRect(*point))
            return i + 1;
    return 0;
}

int CVUIOTFTool::StartDragging(unsigned int flags, POINT* point)
{
    if (m_pressed >= 0 || (flags & MK_LBUTTON) == 0)
        return 0;
    const int hit = HitTest(point);
    if (hit == 0)
        return 0;
    m_pressed = hit - 1;
    return 2;
}

int CVUIOTFTool::EndDragging(unsigned int /*flags*/, POINT* point)
{
    if (m_pressed < 0)
        return 0;
    const int pressed = m_pressed;
    // Cleared before the hit check, so a release elsewhere, which returns 1 and changes no range,
    // also frees the button.
    m_pressed = -1;
    if (HitTest(point) != pressed + 1)
        return 1;
    switch (pressed) {
    case 0:
        ZoomOTF(0.1);
        break;
    case 1:
        ZoomOTF(-0.1);
        break;
    case 2:
        PanOTF(-0.1);
        break;
    case 3:
        PanOTF(0.1);
        break;
    default:
        break;
    }
    return 2;
}

void CVUIOTFTool::WriteRange(IVParameter* params, int low, int high)
{
    int pair[2] = {low, high};
    params->SetParam(CVParamIDGen::GenID(CString(), corbant::kOTFSetRangeLow), pair, nullptr);
}

void CVUIOTFTool::ZoomOTF(double f)
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    if (params == nullptr)
        return;
    const int low = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeLow, 0);
    const int high = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeHigh, 0);
    const double a = f * (high - low);
    // With 0..1000 and f = 0.1, a is 100 and the range becomes 50..950; f = -0.1 from there gives
    // a = -90 and 5..995, so zooming out does not exactly undo zooming in. At these factors
    // truncation leaves a range narrower than 20 unchanged.
    WriteRange(params, low + static_cast<int>(std::trunc(a * 0.5)), high + static_cast<int>(std::trunc(a * -0.5)));
}

void CVUIOTFTool::PanOTF(double f)
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    if (params == nullptr)
        return;
    const int low = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeLow, 0);
    const int high = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeHigh, 0);
    // One truncated step goes to both ends, so the width is kept: 0..1000 with f = 0.1 becomes
    // 100..1100.
    const int b = static_cast<int>(std::trunc(f * (high - low)));
    WriteRange(params, low + b, high + b);
}
