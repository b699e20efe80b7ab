/*
 * Shows a render level as small squares in a framed box. Update takes the level and a flag from
 * the root view's parameter set when id 33001 arrives and keeps them as m_nLevel and m_colour;
 * Draw later paints from these two fields without reading the parameter again. Both ask the same
 * property first, so while it is off the level is neither read nor painted.
 */
#include "view3d/VUIRenderProgress.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane/V3DProperties.h"
#include "Gorvane/View3DOverlayLookups.h"
#include "api/config/VProperties.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <algorithm>

namespace renderprogress {

constexpr unsigned int kProgress = 33001;
constexpr COLORREF kReadyColour = RGB(255, 255, 0);
constexpr COLORREF kFlaggedColour = RGB(255, 0, 255);

CVView* ProgressParentView(CVComposite* component)
{
    // A component that does not sit directly in a view falls back to the root view.
    auto* parent = dynamic_cast<CVView*>(component->GetParent());
    return parent != nullptr ? parent : overlay3d::RootViewOf(component);
}

} // namespace renderprogress

CVUIRenderProgress::CVUIRenderProgress() : CVUIComponent(0), m_colour(renderprogress::kReadyColour) {}

CVUIRenderProgress::~CVUIRenderProgress() = default;

// The root view's own set, its name as it stands.
int CVUIRenderProgress::IsEnableFromProperty(UINT id)
{
    CVView* root = overlay3d::RootViewOf(this);
    // Without a root view, manager or property set the start value 1 stands and the display is on.
    int enabled = 1;
    auto* manager = static_cast<IVPropertyManager*>(GetViewerObjectUI2(corbant::kViewerPropertyManager));
    if (CVProperties* set = manager != nullptr && root != nullptr ? manager->GetProperties(root->GetStateName()) : nullptr)
        set->GetProperty(id, &enabled, nullptr);
    return enabled;
}

int CVUIRenderProgress::Update(CVSubject*, std::uint64_t packedId)
{
    if (IsEnableFromProperty(gorvane::kPropProgressBar) == 0 ||
        CVParamIDGen::FetchID(packedId) != renderprogress::kProgress)
        return 0;
    CVParameter* parameter = overlay3d::ParameterOf(overlay3d::RootViewOf(this));
    CVView* parent = renderprogress::ProgressParentView(this);
    if (parameter == nullptr || parent == nullptr)
        return 0;
    int level = m_nLevel;
    int flag = 0;
    // The value lives in the root view's set but under the component id of the parent view, so
    // both views are needed.
    parameter->GetParam(CVParamIDGen::GenID(CString(), 0, renderprogress::kProgress, parent->GetComponentID()), &level,
                        &flag);
    m_nLevel = level;
    m_colour = flag != 0 ? renderprogress::kFlaggedColour : renderprogress::kReadyColour;
    return 2;
}

int CVUIRenderProgress::Draw(CDC* dc)
{
    if (IsEnableFromProperty(gorvane::kPropProgressBar) == 0)
        return 0;
    CVView* root = overlay3d::RootViewOf(this);
    // Nothing is painted while the root view is in batch mode.
    if (root != nullptr && root->GetBatchMode() != 0)
        return 0;
    CVView* parent = renderprogress::ProgressParentView(this);
    if (parent != nullptr && dc != nullptr) {
        const CRect rect = parent->GetPosition();
        DrawProgress(dc, rect.left + 6, rect.bottom - 90);
    }
    return 2;
}

void CVUIRenderProgress::DrawProgress(CDC* dc, int x, int y)
{
    // The start level of -1 ends here, so no box appears before a first level has been read.
    if (m_nLevel != 0 && m_nLevel != 1)
        return;
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush brush(RGB(0, 0, 0));
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    {
        // The selections are declared after the pen and brush, so they end before those objects
        // are destroyed, and before DrawOneLevel selects its own.
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
        dc->Rectangle(x, y, x + 25, y + 14);
    }
    int i = 0;
    // Full squares stand for the levels reached and a dimmed one follows. Level 0 gives one dimmed
    // square at x + 2; level 1 gives a full one there and a dimmed one at x + 13, which ends at x
    // + 23, inside the 25 wide box.
    for (; i < std::min(m_nLevel, 3); ++i)
        DrawOneLevel(dc, x + 2 + 11 * i, y + 2, 0);
    DrawOneLevel(dc, x + 2 + 11 * i, y + 2, 1);
    dc->SetBkMode(previousMode);
}

void CVUIRenderProgress::DrawOneLevel(CDC* dc, int x, int y, int half)
{
    // Halving each channel dims the fill, yellow 255, 255, 0 becoming 127, 127, 0, while the
    // outline keeps the full colour.
    const COLORREF fill = half != 0 ? RGB(GetRValue(m_colour) / 2, GetGValue(m_colour) / 2, GetBValue(m_colour) / 2)
                                    : m_colour;
    CPen pen(PS_SOLID, 1, m_colour);
    CBrush brush(fill);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
    dc->Rectangle(x, y, x + 10, y + 10);
}
