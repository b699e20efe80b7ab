/*
 * Turns an outline drawn on the view into the byte mask of a cut. Divide has to fix the origin and
 * size before SetRegions, which builds the second region from them. ChangeMaskPlane then keeps the
 * pick that both the hatching and StartSculpt use. StartSculpt enlarges the stored size and fills
 * the mask to match, and SendCut passes mask, size and origin on together, so these must not
 * change between the two calls.
 */
#include "sculpt/SculptDivision.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/render2d/VView.h"
#include "api/render3d/IVSculptManager.h"
#include "sculpt/SculptFrame.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Rgn.h"
#include "ui/SelectedObject.h"

#include <algorithm>

namespace {

constexpr unsigned int kParamExtentX = 32005;
constexpr unsigned int kParamExtentY = 32006;
constexpr COLORREF kRegionHatch = RGB(0, 100, 50);
constexpr int kMaskAlign = 32;

// 33 becomes 64, while 64 and 0 stay as they are; a size of zero is therefore still caught after
// rounding.
int RaiseTo32(int n) { return (n + kMaskAlign - 1) / kMaskAlign * kMaskAlign; }

} // namespace

CVSculptDivision::CVSculptDivision() = default;

CVSculptDivision::~CVSculptDivision() = default;

void CVSculptDivision::Clear(bool resetOrigin)
{
    DropMask();
    m_regions[0].reset();
    m_regions[1].reset();
    m_pick = -1;
    if (resetOrigin)
        m_origin = {0, 0};
}

// The regions, the pick and the origin stay. With a size of zero StartSculpt refuses until
// ComputeRectangle has run again.
void CVSculptDivision::DropMask()
{
    m_mask.clear();
    m_width = m_height = 0;
}

// The outline is used up even when 0 is returned; the regions from an earlier division then
// remain.
int CVSculptDivision::Divide(const CVSculptFrame& frame, std::unique_ptr<CRgn> outline)
{
    if (outline == nullptr || !ComputeRectangle(frame))
        return 0;
    SetRegions(std::move(outline));
    return 1;
}

int CVSculptDivision::ComputeRectangle(const CVSculptFrame& frame)
{
    CVParameter* parameter = CVSculptFrame::Relations() != nullptr ? frame.ViewParameter() : nullptr;
    if (parameter == nullptr || frame.View() == nullptr)
        return 0;
    double ex[2] = {0, 0}, ey[2] = {0, 0};
    parameter->GetParam(CVParamIDGen::GenID(CString(), 0, kParamExtentX, 0), ex, nullptr);
    parameter->GetParam(CVParamIDGen::GenID(CString(), 0, kParamExtentY, 0), ey, nullptr);
    const CRect view = frame.View()->GetPosition();
    // The casts cut towards zero, so one pixel is added on each side to keep the whole extent
    // covered.
    const int x0 = static_cast<int>(ex[0]) - 1, x1 = static_cast<int>(ex[1]) + 1;
    const int y0 = static_cast<int>(ey[0]) - 1, y1 = static_cast<int>(ey[1]) + 1;
    // The origin is never above 0, so the view's own corner stays inside. An extent of -20.5 to
    // 700.3 on a view 512 wide gives x0 = -21, x1 = 701 and a width of 701 + 21 + 1 = 723.
    m_origin = {std::min(x0, 0), std::min(y0, 0)};
    m_width = std::max(static_cast<int>(view.Width()), x1) - m_origin.x + 1;
    m_height = std::max(static_cast<int>(view.Height()), y1) - m_origin.y + 1;
    return 1;
}

void CVSculptDivision::SetRegions(std::unique_ptr<CRgn> outline, bool keepPick)
{
    auto rest = std::make_unique<CRgn>();
    rest->CreateRectRgn(m_origin.x, m_origin.y, m_origin.x + m_width, m_origin.y + m_height);
    // XOR leaves the rectangle without the outline as long as the outline lies inside it; any part
    // outside would be added to the rest. The outline is needed here, so it is moved into the
    // member only afterwards.
    rest->CombineRgn(rest.get(), outline.get(), RGN_XOR);
    m_regions[0] = std::move(outline);
    m_regions[1] = std::move(rest);
    if (!keepPick)
        m_pick = -1;
}

int CVSculptDivision::ChangeMaskPlane(POINT point)
{
    if (m_regions[0] == nullptr || m_regions[1] == nullptr)
        return 0;
    // The first pick always counts as a change, and a point outside the outline picks region 1
    // without a further test.
    if (m_pick < 0) {
        m_pick = m_regions[0]->PtInRegion(point) ? 0 : 1;
        return 1;
    }
    if (m_regions[m_pick]->PtInRegion(point))
        return 0;
    m_pick = 1 - m_pick;
    return 1;
}

void CVSculptDivision::DrawSlantingLine(CDC* dc) const
{
    if (dc == nullptr || m_pick < 0 || m_regions[m_pick] == nullptr)
        return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CBrush hatch(HS_BDIAGONAL, kRegionHatch);
    {
        const CSelectedObject brushScope(dc->GetSafeHdc(), hatch.GetSafeHandle());
        dc->FillRgn(m_regions[m_pick].get(), &hatch);
    }
    dc->SetBkMode(oldMode);
}

int CVSculptDivision::StartSculpt(const CVSculptFrame&, POINT point)
{
    if (CVSculptFrame::Relations() == nullptr)
        return 0;
    // The raised size is stored, and a second call leaves it alone. Region 1 keeps the size it was
    // built with: when 723 grows to 736, the 13 added columns lie outside it and stay 255.
    m_width = RaiseTo32(m_width);
    m_height = RaiseTo32(m_height);
    if (m_width <= 0 || m_height <= 0 || m_regions[0] == nullptr)
        return 0;
    // Its result does not matter here; what counts is that m_pick is 0 or 1 afterwards and can be
    // used as an index.
    ChangeMaskPlane(point);
    // Pixel by pixel, as a fill of the picked region on a white plane would give them.
    const CRgn& picked = *m_regions[m_pick];
    // Regions are in view coordinates and the mask starts at the origin: with an origin of -21,
    // mask column 21 is view column 0.
    std::vector<BYTE> mask(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 255);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (picked.PtInRegion(x + m_origin.x, y + m_origin.y))
                mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] = 0;
    m_mask = std::move(mask);
    return 1;
}

// The mask is kept, so the same cut can be sent again until DropMask, Clear or a new StartSculpt.
int CVSculptDivision::SendCut(const CVSculptFrame& frame) const
{
    IVSculptManager* manager = CVSculptFrame::SculptManager();
    if (manager == nullptr || m_mask.empty())
        return 0;
    manager->DoSculpt(m_mask.data(), CSize(m_width, m_height), frame.ViewRelationId(),
                      CVPoint2D<int>{m_origin.x, m_origin.y});
    return 1;
}
