// The drawings of a segmentation view and the templates they stand for: removing them by
// template id, the seeds that a grown region swallowed, seeds made from a seed box, and the
// drawings put back by an undo.
#include "api/render2d/VUIBasicSegmentManager.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/render2d/VBasicSegTemplate.h"
#include "api/render2d/VUIBasicSegCurve.h"
#include "api/render2d/VUIBasicSegEllipse.h"
#include "api/render2d/VUIBasicSegFreehand.h"
#include "api/render2d/VUIBasicSegRect.h"
#include "api/render2d/VUIBasicSegSeed.h"
#include "api/render2d/VView.h"
#include "api/segmentation/VBasicSegment.h"
#include "api/segmentation/VParamBasicSegment.h"
#include "api/segmentation/VSegmentInfo.h"

#include <memory>

namespace {
// Lets a unique_ptr hand a template to RemoveTemplate instead of plain delete, so the loops below
// can skip an entry with continue and still release its copy.
struct TemplateCopyDeleter {
    void operator()(SEG_INFO_CMD* request) const { CVBasicSegment::RemoveTemplate(request); }
};
using TemplateCopy = std::unique_ptr<SEG_INFO_CMD, TemplateCopyDeleter>;

// Gives null for a null child as well as for a component that is not a drawing, so callers need
// one test for both.
CVBasicSegTemplate* DrawingOf(CVComposite* child) { return dynamic_cast<CVBasicSegTemplate*>(child); }

// The tool of a restored template's drawing type with its points; null for a type without one
// or too few points.
CVUIComponent* RestoredTool(CVUIBasicSegmentManager* component, SEG_INFO_CMD* request)
{
    // Only the cast that fits the template's kind is made and the other pointer stays null. Each
    // case below tests its pointer, so a tool paired with the wrong kind restores nothing instead
    // of reading the wrong structure.
    const bool seedTemplate = request->kind == SEG_KIND_GROW;
    auto* grow = seedTemplate ? static_cast<SEG_INFO_GROW*>(request) : nullptr;
    auto* roi = request->kind == SEG_KIND_ROI ? static_cast<SEG_INFO_ROI*>(request) : nullptr;
    std::unique_ptr<CVUIComponent> tool;
    int restored = 0;
    switch (request->tool) {
    case SEG_TOOL_SEED:
    case SEG_TOOL_RECTANGLE:
        // The rectangle tool serves two kinds: in a grow template it is a seed box, drawn by the
        // seed tool with a rectangle shape, and otherwise it is a region outline.
        if (request->tool == SEG_TOOL_SEED || seedTemplate) {
            auto* seed = new CVUIBasicSegSeed(component, 0);
            tool.reset(seed);
            seed->SetSeedShape(request->tool);
            // The tracked seeds stand in when the template has no seeds of its own.
            if (grow != nullptr)
                restored = seed->RestoreFromPoints(grow->seeds.IsEmpty() ? &grow->trackedSeeds : &grow->seeds);
        } else {
            auto* rect = new CVUIBasicSegRect(component);
            tool.reset(rect);
            restored = roi != nullptr ? rect->RestoreFromPoints(&roi->outline) : 0;
        }
        break;
    case SEG_TOOL_ELLIPSE: {
        auto* ellipse = new CVUIBasicSegEllipse(component);
        tool.reset(ellipse);
        restored = roi != nullptr ? ellipse->RestoreFromPoints(&roi->outline) : 0;
        break;
    }
    case SEG_TOOL_FREEHAND: {
        auto* line = new CVUIBasicSegFreehand(component, 1, 1);
        tool.reset(line);
        line->SetDrawType(SEG_TOOL_FREEHAND);
        restored = roi != nullptr ? line->RestoreFromPoints(&roi->outline) : 0;
        break;
    }
    case SEG_TOOL_CURVE: {
        auto* curve = new CVUIBasicSegCurve(component, 1);
        tool.reset(curve);
        // A curve is rebuilt from extraPoints, unlike the other region tools, which use outline.
        restored = roi != nullptr ? curve->RestoreFromPoints(&roi->extraPoints) : 0;
        break;
    }
    default: return nullptr;
    }
    // A brush stroke lives on in the mask only: it has no drawing to put back.
    return restored != 0 ? tool.release() : nullptr;
}
} // namespace

// Returns 2 when a drawing with this id was found and 0 otherwise. With erase set,
// MV_BASIC_SEGMENT_REMOVE is written, which Update answers by running the segment module; without
// it MV_BASIC_SEGMENT_DELETE is written, which Update ignores.
int CVUIBasicSegmentManager::RemoveDraw(int id, int erase)
{
    IVParameter* param = GetViewParam();
    int removed = 0;
    // The mutex must be recursive: SetParam is called while it is held, and a command run by the
    // notice may lock it again on this thread.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Runs backwards so that removing entry i does not shift the ones still to be visited. It does
    // not stop at the first match, so drawings that share an id all go.
    for (int i = GetComponentCount() - 1; i >= 0; --i) {
        CVBasicSegTemplate* drawing = DrawingOf(GetComponent(i));
        if (drawing == nullptr || drawing->GetID() != id)
            continue;
        int templateId = id;
        if (param != nullptr)
            param->SetParam(ViewSlotId(erase != 0 ? MV_BASIC_SEGMENT_REMOVE : MV_BASIC_SEGMENT_DELETE), &templateId, nullptr);
        // The parameter's notice may have run a command that changed the drawings.
        if (i < GetComponentCount() && DrawingOf(GetComponent(i)) == drawing)
            RemoveAtComponent(i);
        removed = 2;
    }
    return removed;
}

// The parameter is written before the lock is taken and while the drawings still exist. The result
// is 1 if the view still held a component after that write, else 0.
int CVUIBasicSegmentManager::RemoveAllDraws()
{
    if (IVParameter* param = GetViewParam())
        param->SetParam(ViewSlotId(MV_BASIC_SEGMENT_REMOVE_ALL), nullptr, nullptr);
    int had = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        had = GetComponentCount() > 0 ? 1 : 0;
        // Takes out every component, not just the drawings, always from the front until the list
        // is empty.
        while (GetComponentCount() > 0)
            RemoveAtComponent(0);
    }
    if (m_view != nullptr)
        m_view->ReDrawView(-1);
    return had;
}

// Handles the first selected drawing only. It returns straight after RemoveDraw, so the loop index
// is not used again once the list has changed.
int CVUIBasicSegmentManager::RemoveSelectedDraw()
{
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVBasicSegTemplate* drawing = DrawingOf(GetComponent(i));
        if (drawing == nullptr || drawing->IsDrawSelected() == 0)
            continue;
        RemoveDraw(drawing->GetID(), 1);
        if (m_view != nullptr)
            m_view->ReDrawView(-1);
        return 2;
    }
    return 0;
}

// Appends to the list without clearing it first. The caller owns the added points. Templates whose
// ownerValue equals excludedId are left out, so a region can ask for the seeds of the others.
void CVUIBasicSegmentManager::GetSeedList(CPtrArray* list, int excludedId)
{
    IVParameter* param = GetViewParam();
    if (param == nullptr || list == nullptr)
        return;
    int count = 0;
    param->GetParam(ViewSlotId(MV_BASIC_SEGMENT_COUNT), &count, nullptr);
    for (int i = 0; i < count; ++i) {
        TemplateCopy copy(ReadTemplate(i));
        if (!copy || copy->kind != SEG_KIND_GROW || copy->ownerValue == excludedId)
            continue;
        const auto* grow = static_cast<const SEG_INFO_GROW*>(copy.get());
        // The points are duplicated because the template copy that holds them is released at the
        // end of each pass.
        for (INT_PTR k = 0; k < grow->seeds.GetSize(); ++k)
            if (const auto* p = static_cast<const CVPoint3D<double>*>(grow->seeds.GetAt(k)))
                list->Add(new CVPoint3D<double>(*p));
    }
}

// Past the null check this method consumes the points: a matched one is deleted at once and the
// remainder is freed at the end. It returns 1 if at least one seed drawing was matched.
int CVUIBasicSegmentManager::RemoveRestoredSeedDraw(CPtrArray* points)
{
    IVParameter* param = GetViewParam();
    if (param == nullptr || points == nullptr)
        return 0;
    int count = 0;
    param->GetParam(ViewSlotId(MV_BASIC_SEGMENT_COUNT), &count, nullptr);
    int removed = 0;
    // Goes from the last template down, so one that disappears with its drawing does not move
    // those still to be read. It ends early once every point has been matched.
    for (int i = count - 1; i >= 0 && !points->IsEmpty(); --i) {
        TemplateCopy copy(ReadTemplate(i));
        if (!copy || copy->kind != SEG_KIND_GROW || copy->tool != SEG_TOOL_SEED)
            continue;
        const auto* grow = static_cast<const SEG_INFO_GROW*>(copy.get());
        // A template with several seeds is left alone, since one matching point would not account
        // for the others.
        if (grow->seeds.GetSize() != 1)
            continue;
        const auto* seed = static_cast<const CVPoint3D<double>*>(grow->seeds.GetAt(0));
        for (INT_PTR k = 0; seed != nullptr && k < points->GetSize(); ++k) {
            auto* p = static_cast<CVPoint3D<double>*>(points->GetAt(k));
            // The comparison is exact, so only coordinates carried over unchanged match: 0.5 does
            // not match 0.5000001.
            if (p == nullptr || p->x != seed->x || p->y != seed->y || p->z != seed->z)
                continue;
            m_undo.AppendTemplate(copy.get(), 0);
            RemoveDraw(copy->ownerValue, 0);
            delete p;
            points->RemoveAt(k);
            removed = 1;
            // One template uses up one point. Of two equal points, the second needs another
            // template with the same seed. Leaving here also avoids using k after RemoveAt has
            // shifted the list.
            break;
        }
    }
    SegFreePoints(*points);
    return removed;
}

// The drawing and the saved template get the same id, which is how RemoveDraw can later be called
// with a template's ownerValue.
int CVUIBasicSegmentManager::MakeNewSeed(CVPoint3D<double> point, SEG_INFO_TEMPLATE* collector)
{
    auto* seed = new CVUIBasicSegSeed(this, 0);
    seed->SetDrawType(SEG_TOOL_SEED);
    seed->SetCommand(SEG_KIND_GROW);
    seed->Enable(1);
    seed->SetPriority(0);
    const int id = GetNewID();
    seed->SetID(id);
    seed->SetSeedPoint(point.x, point.y, point.z);
    {
        // The lock covers only the insertion and is released before SavePoint2Param runs.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        AddComponent(seed);
    }
    CPtrArray points;
    points.Add(new CVPoint3D<double>(point));
    SavePoint2Param(1, 0, 0, id, SEG_KIND_GROW, SEG_TOOL_SEED, &points, nullptr, 1, collector);
    SegFreePoints(points);
    return 2;
}

// Splits a grow template into single-seed templates: a box with three seeds gives three drawings,
// each with its own id. That is the one-seed form RemoveRestoredSeedDraw looks for. An empty seed
// list returns 0.
int CVUIBasicSegmentManager::MakeNewSeeds(SEG_INFO_CMD* grow, SEG_INFO_TEMPLATE* collector)
{
    if (grow == nullptr || grow->kind != SEG_KIND_GROW)
        return 0;
    const CPtrArray& seeds = static_cast<SEG_INFO_GROW*>(grow)->seeds;
    for (INT_PTR i = 0; i < seeds.GetSize(); ++i)
        if (const auto* p = static_cast<const CVPoint3D<double>*>(seeds.GetAt(i)))
            MakeNewSeed(*p, collector);
    return seeds.IsEmpty() ? 0 : 1;
}

// Saves the template first and then rebuilds its drawing. A result of 0 therefore means that no
// drawing was added, not that the template was left unsaved.
int CVUIBasicSegmentManager::UndoDrawTemplate(SEG_INFO_CMD* request)
{
    if (request == nullptr)
        return 0;
    if (request->kind == SEG_KIND_GROW) {
        auto* grow = static_cast<SEG_INFO_GROW*>(request);
        // Reusing ownerValue keeps the id the template had, and the drawing below gets it too, so
        // later removal by id finds both.
        SavePoint2Param(1, 0, 0, request->ownerValue, SEG_KIND_GROW, request->tool, &grow->seeds, nullptr, 1, nullptr);
    } else if (request->kind == SEG_KIND_ROI) {
        auto* roi = static_cast<SEG_INFO_ROI*>(request);
        SavePoint2Param(1, 0, 0, request->ownerValue, SEG_KIND_ROI, request->tool, &roi->outline,
                        roi->extraPoints.IsEmpty() ? nullptr : &roi->extraPoints, 1, nullptr);
    }
    CVUIComponent* tool = RestoredTool(this, request);
    CVBasicSegTemplate* drawing = DrawingOf(tool);
    if (tool == nullptr || drawing == nullptr) {
        // Covers a null tool, where delete does nothing, and a tool that is not a drawing, which
        // is still owned here.
        delete tool;
        return 0;
    }
    tool->Enable(1);
    tool->SetPriority(0);
    drawing->SetDrawType(request->tool);
    drawing->SetCommand(request->kind);
    drawing->SetID(request->ownerValue);
    // Taken only once the tool is fully set up, so code holding the lock does not meet a
    // half-configured drawing.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    AddComponent(tool);
    return 2;
}

// An index that matches no child, such as -1, unselects all of them.
void CVUIBasicSegmentManager::UnSelectWOThis(int index)
{
    for (int i = 0; i < GetComponentCount(); ++i)
        if (i != index)
            if (IVUI* child = Tool(i))
                child->UnSelectAll();
}
