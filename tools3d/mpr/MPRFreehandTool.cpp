/*
 * Keeps a path drawn in a view in step with its unit: Update takes each notice and either handles
 * it here or passes it to the concrete tool's own virtuals. The path stays in the line component,
 * in view pixels; storing, sampling and drawing the batch copies start from there. The owner name
 * written with the path is later compared to tell the tool's own record from another's. Visibility
 * follows the tool's attribute, the view actions and the clearing of the path.
 */
#include "mpr/MPRFreehandTool.h"

#include "api/render2d/FUToolCommandIds.h"
#include "mpr/MPRFreehandPath.h"
#include "mpr/MPRPathDrawing.h"
#include "mpr/MPRSampleDirection.h"
#include "mpr/MPRToolLookups.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/BatchParamIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VSubject.h"
#include "api/framework/VVect4D.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VUIFreehand.h"
#include "api/render2d/VUIFreehandPolyLine.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/WinUserConst.h"

namespace mprfreehandtool {

constexpr int kStateGroupSubject = 13;

} // namespace mprfreehandtool

template <class Line>
CVMPRFreehandTool<Line>::~CVMPRFreehandTool() = default;

// ---- lookups ----

template <class Line>
IVParameter* CVMPRFreehandTool<Line>::ViewParams() const
{
    return mpr::ParamsOf(m_pView);
}

template <class Line>
CVView* CVMPRFreehandTool<Line>::RootView()
{
    // A root that is null or not a view falls back to the tool's own view, so callers get a view
    // whenever the tool has one.
    auto* root = dynamic_cast<CVView*>(this->GetRoot());
    return root != nullptr ? root : m_pView;
}

template <class Line>
CString CVMPRFreehandTool<Line>::GetOwnerName()
{
    // The unit's name followed by the index: name "A" with index 2 gives "A2". Storing and
    // UpdatePathOwner both use this form, so changing it makes stored paths look like another
    // owner's.
    CString owner;
    owner.Format(L"%s%d", static_cast<LPCWSTR>(mpr::FUNameOf(RootView())), m_fuIndex);
    return owner;
}

template <class Line>
int CVMPRFreehandTool<Line>::IsExist3DMPRView()
{
    return mpr::Is3DMPRShown();
}

template <class Line>
void CVMPRFreehandTool<Line>::ShowByAttribute()
{
    Show(IsValidToolAttribute() != 0 ? 1 : 0);
}

// ---- exchange of the path ----

// The path and its owner go under the tool's own unit index both ways (as the curve does):
// written under index 0 and read under the tool's, a reload would not find what was written.
template <class Line>
int CVMPRFreehandTool<Line>::SetFreehandToParam()
{
    return m_sampler.Store(ViewParams(), this->m_line, m_fuIndex, this->GetComponentID(), GetOwnerName());
}

template <class Line>
void CVMPRFreehandTool<Line>::ClearFreehandLine()
{
    IVParameter* params = ViewParams();
    if (params == nullptr)
        return;
    // Before the reset, because whether the unit is told depends on the line's point count.
    mpr::ClearStoredPath(params, this->m_line, this->GetComponentID());
    this->m_line.Reset();
    Show(0);
}

template <class Line>
int CVMPRFreehandTool<Line>::UpdatePathOwner(IVParameter* params)
{
    // The tool's own name means the notice comes from its own write, and the line stays. Under
    // another name only the local line is dropped; ClearFreehandLine would also clear the record
    // that the new owner has just written.
    if (mpr::ReadPathOwner(params, this->GetComponentID()) == GetOwnerName())
        return 2;
    IVRelationManager* relations = mpr::Relations();
    if (CVWndFUToolBase* tool = relations != nullptr ? relations->GetToolWnd(m_pView, 0) : nullptr)
        tool->Process(corbant::kFUToolPathOwnerChanged, nullptr, nullptr);
    this->m_line.Reset();
    return 2;
}

template <class Line>
int CVMPRFreehandTool<Line>::UpdateViewAction()
{
    if (this->m_visible == 0)
        return 2;
    // In mode 1 a view action discards the path. In the other modes the path is kept and at most
    // hidden.
    if (Line::m_mode == 1) {
        ClearFreehandLine();
        return 2;
    }
    CVStateVariables* group = mpr::StateGroupOf(RootView());
    if (group == nullptr)
        return 0;
    // Starts at 0, which is not among the values below, so a group that yields no action hides the
    // line.
    DWORD last = 0;
    group->GetParam(corbant::kActionGroupView, &last, nullptr);
    if (last != 10102 && last != 10103 && last != 10104 && last != 10107)
        Show(0);
    return 2;
}

template <class Line>
int CVMPRFreehandTool<Line>::Update(CVSubject* subject, std::uint64_t packedId)
{
    IVParameter* params = ViewParams();
    if (mpr::Relations() == nullptr || params == nullptr)
        return 0;
    int visibilityChanged = 0;
    // UpdateStateGroup runs for this subject type alone, and its 0 ends the notice. What it leaves
    // in visibilityChanged becomes the answer for an id that UpdateOwn does not take.
    if (subject != nullptr && subject->GetSubjectType() == mprfreehandtool::kStateGroupSubject &&
        UpdateStateGroup(visibilityChanged) == 0)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    switch (id) {
    case corbant::kViewing3DRotation:
        if (IsValidToolAttribute() != 0) {
            // The path is held in view pixels, so after a turn the same pixels lie elsewhere in
            // the volume: the samples are taken again and the path is stored anew through the
            // current matrix.
            MakeSamplePoint();
            SetFreehandToParam();
        }
        return 2;
    case corbant::kViewing3DOrientationPreset:
    case corbant::kViewing3DRotateAxis:
        return UpdateOrientation(params);
    case corbant::kActionGroupView:
        return UpdateViewAction();
    case corbant::kMPRSlab:
    case corbant::kMPRSlabText:
        return UpdateDataThickness(params);
    case corbant::kMPRFreehand:
        return UpdatePathOwner(params);
    case corbant::kBatchActiveTool:
        return UpdateBatchSwitch();
    case corbant::kBatchEnd:
        return EndBatch();
    default:
        return UpdateOwn(id, CVParamIDGen::FetchFUIndex(packedId), visibilityChanged);
    }
}

// ---- sampling ----

template <class Line>
int CVMPRFreehandTool<Line>::GetSampleDirection(CVVect4D chord, CVVect4D depth, int* flipPath, int* flipDepth)
{
    // The answer is in the flags alone, which are set but not cleared, so the caller starts them
    // at 0; the return value is 0 even when no direction was found.
    mpr::FindSampleFlips(chord, depth, flipPath, flipDepth);
    return 0;
}

template <class Line>
CVPoint3D<double> CVMPRFreehandTool<Line>::CalcCenterOffset(double distance)
{
    const CVFreehandLine& line = this->m_line;
    // An empty line has no ends and gives no offset. A single point serves as both ends and gives
    // (0, distance).
    if (line.GetNumPoint() <= 0)
        return CVPoint3D<double>(0.0, 0.0, 0.0);
    return mpr::CenterOffset(line.GetPointAt(0), line.GetPointAt(line.GetNumPoint() - 1), distance);
}

// ---- component operations ----

template <class Line>
int CVMPRFreehandTool<Line>::Show(int show)
{
    // Qualified with Line, as in the forwarding methods below: an unqualified call would come back
    // to this override without end.
    return Line::Show(show);
}

template <class Line>
int CVMPRFreehandTool<Line>::Enable(int enable)
{
    return Line::Enable(enable);
}

template <class Line>
int CVMPRFreehandTool<Line>::IsSelected()
{
    return Line::IsSelected();
}

template <class Line>
int CVMPRFreehandTool<Line>::UnSelectAll()
{
    return Line::UnSelectAll();
}

template <class Line>
int CVMPRFreehandTool<Line>::HitTest(POINT* point)
{
    if (this->m_enabled == 0 || IsExist3DMPRView() == 0)
        return 0;
    return Line::HitTest(point);
}

template <class Line>
int CVMPRFreehandTool<Line>::DragScout(unsigned int flags, POINT* point)
{
    // Without the left button the move is only a hit test on the scout view. With it, the scout
    // moves only if the pointer is marked as inside.
    if ((flags & MK_LBUTTON) == 0)
        return HitTestScoutView(*point);
    if (m_pointerInScout == 0)
        return 0;
    // Last minus current, so a move from x = 100 to 110 gives -10. The last position is then
    // replaced, which makes each offset a single step and not the whole drag.
    const CPoint offset(this->m_last.x - point->x, this->m_last.y - point->y);
    this->m_last = *point;
    return MoveScoutView(offset, m_pView->GetPosition());
}

template <class Line>
int CVMPRFreehandTool<Line>::Reset()
{
    const int result = Line::Reset();
    m_nBatchState = 0;
    // After the base reset, so that the attribute has the last word on whether the line is shown.
    ShowByAttribute();
    return result;
}

template <class Line>
int CVMPRFreehandTool<Line>::SetPosition(RECT* rect)
{
    (void)rect;
    // The rectangle is not read: a visible line is refreshed by the tool's UpdateData, a hidden
    // one is left as it is.
    if (this->m_visible != 0)
        UpdateData();
    return 2;
}

// ---- batch copies ----

template <class Line>
int CVMPRFreehandTool<Line>::DrawBatchLine(CDC* dc)
{
    CVPoint3D<double> offset;
    if (dc == nullptr || this->m_line.GetNumPoint() < 2 || !CopyOffset(offset))
        return 0;
    // The copies are centred on the path: 5 run from -2 to 2, 4 from -2 to 1, and number 0 lies on
    // the path itself.
    for (int i = 0; i < m_nBatchNumber; ++i)
        mpr::DrawPathCopy(dc, this->m_line, i - m_nBatchNumber / 2, 1.0, offset, this->m_lineWidth, this->m_lineColour);
    return 1;
}

template <class Line>
int CVMPRFreehandTool<Line>::DrawScoutPlane(CDC* dc, int image)
{
    CVPoint3D<double> offset;
    if (dc == nullptr || !CopyOffset(offset))
        return 0;
    // Numbered as in DrawBatchLine, so an image picks the same copy in the scout as in the view,
    // there scaled by m_scoutScale.
    return mpr::DrawPathCopy(dc, this->m_line, image - m_nBatchNumber / 2, m_scoutScale, offset, this->m_lineWidth,
                             this->m_lineColour)
               ? 2
               : 0;
}

// The member definitions are in this source file, so a tool over another line type needs its own
// instantiation here.
template class CVMPRFreehandTool<CVUIFreehand>;
template class CVMPRFreehandTool<CVUIFreehandPolyLine>;
