// The parameter set's slab thickness, which shows runs of consecutive slices averaged in place
// of the images, and its frame mode, which decides whether a multi-frame instance is one image
// that plays its frames or a run of images of one frame each.
#include "view2d/V2DParamSet.h"

#include "api/framework/IVScoutManager.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/FUToolCommandIds.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VSequenceRenderer.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamLock.h"
#include "view2d/V2DThicknessParam.h"
#include "view2d/V2DView.h"

#include <algorithm>

namespace v2dparamsetslabs {

// The loader's cancel kind for every foreground image order: rows change with the frame mode.
constexpr int kCancelForegroundImages = 12;

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
}

int RelationOf(CV2DParamSet* set)
{
    IVRelationManager* relations = Relations();
    return relations != nullptr ? relations->GetFirstRelationID(set) : -1;
}

CV2DView* ViewOf(CV2DParamSet* set)
{
    const int relation = RelationOf(set);
    return relation >= 0 ? dynamic_cast<CV2DView*>(Relations()->GetView(relation, 0)) : nullptr;
}

} // namespace v2dparamsetslabs

int CV2DParamSet::SlabSourceCount() const
{
    return m_savedParams.empty() ? GetImageCount() : static_cast<int>(m_savedParams.size());
}

void CV2DParamSet::SetRendererRunning(bool running)
{
    const int relation = v2dparamsetslabs::RelationOf(this);
    IVEngine* engine = relation >= 0 ? v2dparamsetslabs::Relations()->GetEngine(relation, 0) : nullptr;
    if (auto* renderer = dynamic_cast<CVSequenceRenderer*>(engine))
        running ? renderer->Start() : renderer->Stop();
}

int CV2DParamSet::StepThickness(int step)
{
    const std::lock_guard<std::recursive_mutex> guard(m_thicknessLock);
    const int thickness = std::max(1, m_thickness + 2 * step);
    const int images = SlabSourceCount();
    const int half = thickness / 2;
    if (thickness == m_thickness || (thickness != 1 && (images - half) / (2 * half) <= 0))
        return 2;
    m_thickness = thickness;
    SetRendererRunning(false);
    if (CV2DView* view = v2dparamsetslabs::ViewOf(this)) {
        view->InvalidateCells(-1, 0);
        view->Geometry().ReDrawView(-1);
    }
    {
        CV2DParamLock lock(*this);
        if (thickness > 1)
            BuildThicknessParams();
        else
            RestoreSavedParams();
        // Fewer slabs than images: a first image past them would leave the page empty.
        m_startIndex = std::max(0, std::min(m_startIndex, GetImageCount() - 1));
    }
    SetRendererRunning(true);
    Reset(0);
    return 2;
}

int CV2DParamSet::BuildThicknessParams()
{
    const int images = SlabSourceCount();
    const int half = m_thickness / 2;
    if (images - half <= 0 || half <= 0)
        return 0;
    if (!m_savedParams.empty()) {
        RemoveAllComponent();
    } else {
        while (GetComponentCount() > 0)
            m_savedParams.emplace_back(dynamic_cast<CV2DParam*>(GetNRemoveAtComponent(0)));
    }
    const int slabs = (images - half) / (2 * half);
    for (int slab = 0; slab < slabs; ++slab)
        AddComponent(new CV2DThicknessParam(m_thickness, images, slab)); // the set owns its children
    return 2;
}

int CV2DParamSet::RestoreSavedParams()
{
    if (m_savedParams.empty())
        return 2;
    RemoveAllComponent();
    for (std::unique_ptr<CV2DParam>& image : m_savedParams)
        AddComponent(image.release());
    m_savedParams.clear();
    return 2;
}

int CV2DParamSet::SetFrameMode(int flag, int reload)
{
    {
        CV2DParamLock lock(*this);
        m_frameMode = flag;
        if (SlabSourceCount() == 0 || reload == 0)
            return 2;
    }
    CVDataUnit* unit = GetBoundDataUnit();
    // The set's flag is the unit's folding: while it is on, a row holds every frame of an
    // instance, which the image plays in its cell.
    if (unit != nullptr) {
        unit->ApplyFrameMode(flag != 0 ? 1 : 0);
        // The images made next look their frames up the new way.
        const CV2DParamLock lock(*this);
        m_multiFrameUnit = FramesWithinImages(*unit);
    }
    if (auto* loader = static_cast<IVLoader*>(GetHostViewerObject(corbant::kViewerLoader)))
        loader->CancelOrders(v2dparamsetslabs::kCancelForegroundImages, nullptr, nullptr, nullptr);
    SetRendererRunning(false);
    TellToolWindow(corbant::kFUToolNewDataUnit, nullptr, nullptr);
    RebuildImages();
    SetRendererRunning(true);
    {
        CV2DParamLock lock(*this);
        m_startIndex = 0;
        m_thickness = 1;
        m_selectionAnchor = 0;
    }
    StartRenderSequence();
    ResetImages(0);
    if (unit != nullptr)
        unit->RequestPreLoading(0, GetPageSize());
    if (GetPageSize() == 1)
        if (CV2DParam* first = GetImage(m_startIndex))
            first->SetSelected(1);
    RecomputeScoutLines(unit);
    return 2;
}

void CV2DParamSet::RecomputeScoutLines(CVDataUnit* unit)
{
    auto* scouts = static_cast<IVScoutManager*>(GetHostViewerObject(corbant::kViewerScoutManager));
    if (unit == nullptr || scouts == nullptr || v2dparamsetslabs::ViewOf(this) == nullptr)
        return;
    int first = 0;
    if (scouts->GetSourceImage(&first) == unit || scouts->GetScoutState() == 0)
        scouts->SetSourceUnit(unit);
}
