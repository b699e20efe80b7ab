/*
 * Handles a left drag begun with Ctrl while tool 10101 is active and derives a window width and
 * centre from the pixels it covers. StartDragging records the start point and raises
 * m_bROIDragging, Dragging keeps m_rcROI in step with the mouse, Draw shows it as a focus
 * rectangle, and EndDragging hands it to ApplyWindowing. SampleRegion borrows the image's pixels
 * from the parameter set and finds their extremes; the resulting window goes back through the same
 * set. No region is framed or applied until StartDragging has raised the flag.
 */
#include "view2d/V2DUIROIWindowing.h"

#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "ui/DC.h"
#include "ui/WinUserConst.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace v2duiroiwindowing {

constexpr DWORD kPointerTool = 10101;
constexpr WORD kRegionCursor = 30123;
// Lies outside the range of 8 and 16-bit samples, so a maximum still equal to it means that no
// pixel was read.
constexpr int kNoValue = -100000;

// The image parameter's locked pixels: bytes per pixel, pixels, width and height.
struct LentPixels {
    std::int32_t bytesPerPixel = 0;
    const void* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

std::uint64_t Id2D(unsigned int param, int index) { return CVParamIDGen::GenID(L"2D", 0, param, index); }

int Value(const LentPixels& lent, int px, int py, bool signedSamples)
{
    // Rows are taken as packed without padding: pixel (10, 2) of a 512 wide image is sample 1034,
    // or byte 3102 at three bytes per pixel. The bounds are the caller's to check.
    const std::size_t at = static_cast<std::size_t>(px) + static_cast<std::size_t>(py) * lent.width;
    switch (lent.bytesPerPixel) {
    case 1:
        return static_cast<const unsigned char*>(lent.pixels)[at];
    case 2:
        return signedSamples ? static_cast<const std::int16_t*>(lent.pixels)[at]
                             : static_cast<const std::uint16_t*>(lent.pixels)[at];
    default: {
        const auto* rgb = static_cast<const unsigned char*>(lent.pixels) + at * 3;
        return (rgb[0] + rgb[1] + rgb[2]) / 3;
    }
    }
}

} // namespace v2duiroiwindowing

CV2DUIROIWindowing::CV2DUIROIWindowing() : CVUIComponent(0) {}

CV2DUIROIWindowing::~CV2DUIROIWindowing() = default;

CV2DView* CV2DUIROIWindowing::HoldingView() { return dynamic_cast<CV2DView*>(GetParent()); }

int CV2DUIROIWindowing::StartDragging(unsigned int flags, POINT* point)
{
    auto* root = dynamic_cast<CVView*>(GetRoot());
    if (m_enabled == 0 || point == nullptr || root == nullptr)
        return 0;
    DWORD group = 0;
    const DWORD tool = root->GetToolAttribute(&group);
    if (tool != v2duiroiwindowing::kPointerTool || (flags & MK_CONTROL) == 0 || (flags & MK_LBUTTON) == 0)
        return 0;
    m_bROIDragging = 1;
    m_ptROIStart = *point;
    return 2;
}

int CV2DUIROIWindowing::Dragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr || (flags & MK_LBUTTON) == 0)
        return 0;
    const int dx = point->x - m_ptROIStart.x;
    const int dy = point->y - m_ptROIStart.y;
    CV2DView* view = HoldingView();
    // The squared distance avoids a root: a move of (3, 0) gives 9 and counts, (2, 2) gives 8 and
    // does not.
    if ((m_ptROIStart.x != 0 || m_ptROIStart.y != 0) && dx * dx + dy * dy >= 9 && view != nullptr) {
        if (CV2DParamSet* set = view->Geometry().GetRelatedParamSet()) {
            const int index = view->Geometry().GetCellImageIndex();
            int selected = 0;
            set->GetParam(v2duiroiwindowing::Id2D(corbant::kImage2DSelected, index), &selected, nullptr);
            if (selected == 0) {
                selected = 1;
                set->SetParam(v2duiroiwindowing::Id2D(corbant::kImage2DSelected, index), &selected, nullptr);
            }
        }
    }
    if (m_bROIDragging == 0)
        return 0;
    auto* root = dynamic_cast<CVView*>(GetRoot());
    if (root != nullptr && root->GetCursorFlag() == 0) {
        if (CVWnd* window = view != nullptr ? view->Geometry().GetPaneWindow() : nullptr)
            window->ChangeMouseCursor(v2duiroiwindowing::kRegionCursor, Get2DModuleInstance());
        root->SetCursorFlag(1);
    }
    m_rcROI.SetRect(m_ptROIStart.x, m_ptROIStart.y, point->x, point->y);
    // A drag up or to the left gives a reversed rectangle. Normalised, (50, 40) to (20, 10)
    // becomes (20, 10, 50, 40), which the size test in EndDragging and the loops in SampleRegion
    // need.
    m_rcROI.NormalizeRect();
    return 2;
}

int CV2DUIROIWindowing::EndDragging(unsigned int, POINT*)
{
    if (m_enabled == 0 || m_bROIDragging == 0)
        return 0;
    m_bROIDragging = 0;
    if (m_rcROI.Width() > 2 && m_rcROI.Height() > 2)
        ApplyWindowing();
    // StartDragging does not clear the rectangle, so a later Ctrl click without a move would apply
    // this region again if it were kept.
    m_rcROI.SetRectEmpty();
    return 0;
}

int CV2DUIROIWindowing::Draw(CDC* dc)
{
    if (m_enabled == 0)
        return 0;
    if (m_bROIDragging != 0 && dc != nullptr)
        dc->DrawFocusRect(&m_rcROI);
    return 2;
}

bool CV2DUIROIWindowing::SampleRegion(CV2DParamSet* set, int index, const CRect& region, int& low, int& high)
{
    using namespace v2duiroiwindowing;
    // The limits start crossed over, low at 100000 and high at -100000, so that the first sample
    // replaces both.
    low = -kNoValue;
    high = kNoValue;
    CV2DParam* image = set != nullptr ? set->GetImage(index) : nullptr;
    CV2DView* view = HoldingView();
    if (image == nullptr || view == nullptr)
        return false;
    // Sixteen-bit samples are signed or not as the image's pixel representation says.
    const bool signedSamples = image->GetPixelRepresentation() != 0;
    CVDataFrameInfo* frame = view->Geometry().GetImageFrame(index);
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    LentPixels lent;
    set->GetParam(Id2D(corbant::kImage2DPixelsLock, index), &lent, nullptr);
    if (lent.pixels != nullptr && lent.width > 0 && lent.height > 0 && lent.bytesPerPixel >= 1 &&
        lent.bytesPerPixel <= 3) {
        const CRect inside(0, 0, lent.width, lent.height);
        // The region is in view pixels, so the step of 2 bounds the work by the screen area, not
        // the image size: 100 x 60 pixels give 50 x 30 = 1500 samples.
        for (int y = region.top; y < region.bottom; y += 2)
            for (int x = region.left; x < region.right; x += 2) {
                const CPoint at = image->ConvertView2Image(CPoint(x, y));
                // The region may reach past the image's edge; those points are skipped, since
                // Value would read outside the lent pixels.
                if (!inside.PtInRect(at))
                    continue;
                const int value = Value(lent, at.x, at.y, signedSamples);
                low = std::min(low, value);
                high = std::max(high, value);
            }
    }
    // Pairs with the lock request above. It comes before the test for null pixels so that each
    // path that asked for the lock also releases it.
    set->SetParam(Id2D(corbant::kImage2DPixelsRelease, index), nullptr, nullptr);
    if (lent.pixels == nullptr)
        return false;
    // Brings the stored values to rescaled units: with slope 1 and intercept -1024, 1000 to 1100
    // becomes -24 to 76. A non-null instance implies a non-null frame here.
    if (high != kNoValue && instance != nullptr && instance->GetPostProcessMLUTImage() != 0) {
        low = static_cast<int>(frame->GetRescaleSlope() * low + frame->GetRescaleIntercept());
        high = static_cast<int>(frame->GetRescaleSlope() * high + frame->GetRescaleIntercept());
    }
    return high != kNoValue;
}

int CV2DUIROIWindowing::ApplyWindowing()
{
    CV2DView* view = HoldingView();
    auto* root = dynamic_cast<CVView*>(GetRoot());
    CV2DParamSet* set = view != nullptr ? view->Geometry().GetRelatedParamSet() : nullptr;
    if (set == nullptr || root == nullptr)
        return -1;
    const int index = view->Geometry().GetCellImageIndex();
    int low = 0;
    int high = 0;
    if (!SampleRegion(set, index, m_rcROI, low, high))
        return -1;
    // A flat region would give a window of width 0, so the present window stays.
    if (high == low)
        return 0;
    // Width first, then centre: values from 100 to 301 give 201 and 200, the half being rounded
    // down.
    int window[2] = {high - low, low + (high - low) / 2};
    unsigned int notice = 10703;
    const unsigned int target =
        root->GetSyncAllFlag() != 0 ? corbant::kView2DApplyToAll : corbant::kView2DApplyToSelected;
    set->SetParam(v2duiroiwindowing::Id2D(target, index), window, &notice);
    return 2;
}
