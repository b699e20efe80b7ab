/*
 * Keeps a list of line widgets in step with the parameter set and routes the mouse among them.
 * Update either reloads the existing widgets or rebuilds the list, depending on the parameter that
 * changed. FindNearest picks the line under the mouse, and the press, move and release handlers
 * offer the event to it before trying the others. Answers of 2 or more from a widget end the
 * search. Deleting, disabling and tuning write through the parameter set, and m_nearest is an
 * index into the widget list that has to be dropped when that list changes.
 */
#include "otf/VUIOTFLineSet.h"

#include "otf/OTFGraphGeometry.h"
#include "otf/VDlgOTFLineModify.h"
#include "otf/VUIOTFCurve.h"
#include "otf/VUIOTFFreehand.h"
#include "otf/VUIOTFSegment.h"
#include "otf/VUIOTFTrapezoid.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VOTFInfo.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/render2d/VWnd.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <array>

namespace otflineset {

constexpr unsigned short kPointCursor = 30020;

bool OneOf(unsigned int id, std::initializer_list<unsigned int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace otflineset

CVUIOTFLineSet::CVUIOTFLineSet() : CVUIComponent(0) {}

CVUIOTFLine* CVUIOTFLineSet::GetLine(int index)
{
    // The cast gives null for a missing component and for one that is not a line, which is why the
    // callers test the result.
    return dynamic_cast<CVUIOTFLine*>(GetUIComponent(index));
}

int CVUIOTFLineSet::AddLineWidget(const _OTFLINEINFO& line)
{
    // Taken before the widget is appended, so the count equals the position it will get: with
    // three widgets present, the new one is number 3. A kind outside the four adds nothing, yet
    // still returns 2.
    const int index = GetComponentCount();
    CVUIOTFLine* widget = nullptr;
    switch (line.LineType) {
    case CVUIOTFTrapezoid::kKind:
        widget = new CVUIOTFTrapezoid(index);
        break;
    case CVUIOTFCurve::kKind:
        widget = new CVUIOTFCurve(index);
        break;
    case CVUIOTFFreehand::kKind:
        widget = new CVUIOTFFreehand(index);
        break;
    case CVUIOTFSegment::kKind:
        widget = new CVUIOTFSegment(index);
        break;
    default:
        return 2;
    }
    AddComponent(widget);
    widget->LoadFromParam();
    return 2;
}

void CVUIOTFLineSet::Rebuild(bool freehandOnly)
{
    // The old widgets go even when no parameter set is found, which leaves the list empty.
    // m_nearest is reset with them because it would otherwise index a removed widget.
    RemoveAllComponent();
    m_nearest = -1;
    IVParameter* params = CVOTFView::FindParamSet(this);
    if (params == nullptr)
        return;
    // The line record serves only to carry the kind to AddLineWidget; the widget then loads its
    // own content.
    if (freehandOnly) {
        _OTFLINEINFO line;
        line.LineType = CVUIOTFFreehand::kKind;
        AddLineWidget(line);
        return;
    }
    int count = 0;
    params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFLineCount), &count, nullptr);
    for (int i = 0; i < count; ++i) {
        _OTFLINEINFO line;
        // GetParam takes the index by pointer, so it gets a copy and the loop counter stays out of
        // its reach.
        int index = i;
        params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFLine), &line, &index);
        AddLineWidget(line);
    }
}

int CVUIOTFLineSet::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (CVOTFView::FindParamSet(this) == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    // These changes keep the number and kinds of widgets, so a reload in place is enough and
    // m_nearest stays valid. The next group discards and recreates the widgets, and 10211 leaves a
    // single freehand one.
    if (otflineset::OneOf(id, {10202, 10213, 10217, 10218, 10228, 10231, 10232, 10233})) {
        for (int i = 0; i < GetComponentCount(); ++i)
            if (CVUIOTFLine* line = GetLine(i))
                line->LoadFromParam();
        return 2;
    }
    if (otflineset::OneOf(id, {10206, 10209, 10210, 10227})) {
        Rebuild(false);
        return 2;
    }
    if (id == 10211) {
        Rebuild(true);
        return 2;
    }
    return 0;
}

int CVUIOTFLineSet::Draw(CDC* dc)
{
    CVUIComponent::Draw(dc);
    // The nearest line is drawn a second time so that it ends up on top of lines that come later
    // in the list.
    if (CVUIOTFLine* nearest = GetLine(m_nearest))
        nearest->Draw(dc);
    return 2;
}

void CVUIOTFLineSet::FindNearest(POINT point)
{
    int best = -1, bestDistance = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIOTFLine* line = GetLine(i);
        if (line == nullptr)
            continue;
        int distance = -1;
        // An edge hit counts as a fixed distance of kTolerance, while a hit inside uses the line's
        // own PickDistance. A line hit inside at a smaller distance can therefore win over one hit
        // on its edge.
        if (line->HitTestEdge(point) == CVUIOTFLine::kHitEdge)
            distance = CVUIOTFLine::kTolerance;
        else if (line->HitTestRegion(point) == CVUIOTFLine::kHitInside)
            distance = line->PickDistance(point);
        // Zero and negative distances never qualify, and the strict comparison keeps the earlier
        // line on a tie: distances 6, -1, 4, 4 select index 2.
        if (distance > 0 && (best < 0 || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    m_nearest = best;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (CVUIOTFLine* line = GetLine(i))
            line->SetNearest(i == best ? 1 : 0);
}

int CVUIOTFLineSet::StartDragging(unsigned int flags, POINT* point)
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    if (point == nullptr || !otfgraph::GeometryOf(this, params).InLineBand(*point))
        return 0;
    // Set as soon as the press falls in the line band, even if no line takes it. Dragging relies
    // on this to tell such a press from one that began elsewhere.
    m_pressed = 1;
    FindNearest(*point);
    CVUIOTFLine* nearest = GetLine(m_nearest);
    if ((flags & MK_RBUTTON) != 0 && nearest != nullptr) {
        if (params != nullptr) {
            int index = m_nearest;
            params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFToggleLineDisable), &index, nullptr);
        }
        return 2;
    }
    // Hit kinds left over from hovering are cleared on all lines before the press is offered, so
    // that an old hit on another line does not outlive it.
    for (int i = 0; i < GetComponentCount(); ++i)
        if (CVUIOTFLine* line = GetLine(i))
            line->SetHitKind(CVUIOTFLine::kHitNothing);
    if (nearest != nullptr) {
        const int result = nearest->StartDragging(flags, point);
        if (result >= 2)
            return result;
    }
    // Reached when the nearest line answered less than 2 or there is none. The nearest one, if
    // present, is simply asked again in its turn.
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIOTFLine* line = GetLine(i);
        const int result = line != nullptr ? line->StartDragging(flags, point) : 0;
        if (result >= 2)
            return result;
    }
    return params != nullptr ? 1 : 0;
}

int CVUIOTFLineSet::Dragging(unsigned int flags, POINT* point)
{
    // A move with a button held is ignored unless the press was accepted here; a move without
    // buttons passes as hovering.
    if (point == nullptr || ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0 && m_pressed == 0))
        return 0;
    // The line chosen earlier is asked before FindNearest runs again. While it answers 2 it keeps
    // the drag, even when the mouse crosses another line.
    if (CVUIOTFLine* nearest = GetLine(m_nearest)) {
        const int result = nearest->Dragging(flags, point);
        if (result >= 2)
            return result;
    }
    FindNearest(*point);
    int result = 0;
    bool overPoint = false;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIOTFLine* line = GetLine(i);
        if (line == nullptr)
            continue;
        const int answer = line->Dragging(flags, point);
        // Collected before the early exit below, so the line that ends the loop still counts for
        // the cursor.
        overPoint = overPoint || line->GetHitPoint() >= 0 || line->GetHitEdge() >= 0;
        if (answer >= 2) {
            result = 2;
            break;
        }
        result = std::max(result, answer);
    }
    if (overPoint)
        if (auto* view = dynamic_cast<CVOTFView*>(GetRoot()); view != nullptr && view->GetViewWindow(0) != nullptr)
            view->GetViewWindow(0)->ChangeMouseCursor(otflineset::kPointCursor, GetLibraryModuleUI2());
    return result;
}

int CVUIOTFLineSet::EndDragging(unsigned int flags, POINT* point)
{
    m_pressed = 0;
    if (CVUIOTFLine* nearest = GetLine(m_nearest)) {
        const int result = nearest->EndDragging(flags, point);
        // For the nearest line an answer of 1 already settles the release. The other lines need 2
        // to stop the loop, otherwise the greatest answer is returned.
        if (result > 0)
            return result;
    }
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIOTFLine* line = GetLine(i);
        const int answer = line != nullptr ? line->EndDragging(flags, point) : 0;
        if (answer >= 2)
            return answer;
        result = std::max(result, answer);
    }
    return result;
}

int CVUIOTFLineSet::DeleteLine(int index)
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    if (params == nullptr)
        return 0;
    int count = 0;
    params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFLineCount), &count, nullptr);
    // The last remaining line cannot be deleted. With three lines, indices 0 to 2 are accepted;
    // with one line, nothing is.
    if (count < 2 || index < 0 || index >= count)
        return 0;
    RemoveAtComponent(index);
    // After the removal the remembered index could name a different line.
    m_nearest = -1;
    int value = index;
    params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFRemoveLine), &value, nullptr);
    return 2;
}

int CVUIOTFLineSet::ContextCommand(unsigned int id)
{
    if (id != 32776 && id != 32781)
        return 0;
    // The context line is used up by one command: it is copied and cleared before acting. A value
    // of -1 is refused by both DeleteLine and TuneLine, though the command still returns 2.
    const int line = m_contextLine;
    m_contextLine = -1;
    if (id == 32776)
        DeleteLine(line);
    else
        TuneLine(line);
    return 2;
}

int CVUIOTFLineSet::TuneLine(int index)
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    if (params == nullptr || index < 0 || index >= GetComponentCount())
        return 0;
    // This snapshot fills the dialog and is also what a cancelled dialog is undone with, so it
    // must be read before the dialog runs.
    _OTFLINEINFO before;
    int at = index;
    params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFLine), &before, &at);
    // Holds the x values of up to four points, cut to integers; with fewer points the remaining
    // entries stay 0. The opacity below comes from the second point, or is 0 without one.
    std::array<int, 4> thresholds{};
    for (int k = 0; k < 4 && k < before.line.GetNumPoint(); ++k)
        thresholds[static_cast<size_t>(k)] = otfgraph::TruncInt(before.line.GetPointAt(k).x);
    const float opacity = before.line.GetNumPoint() > 1 ? static_cast<float>(before.line.GetPointAt(1).y) : 0.0f;
    auto* view = dynamic_cast<CVOTFView*>(GetRoot());
    CVDlgOTFLineModify dialog(view != nullptr ? static_cast<CWnd*>(view->GetViewWindow(0)) : nullptr);
    dialog.SetUp(params, index, thresholds, opacity, before.Disable);
    // Leaving with anything but OK writes the snapshot back, but only if the dialog reports a
    // modification. After OK nothing more is written here.
    if (DOMODAL(&dialog) != IDOK && dialog.IsModified() != 0)
        params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFLine), &before, &at);
    return 2;
}
