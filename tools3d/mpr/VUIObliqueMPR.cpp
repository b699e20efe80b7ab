/*
 * Places an oblique line on a view, and derives the sample points and depth axis of an MPR image
 * from it by way of the CVUIOblique base. Pointer events are first checked against the enabled
 * flag, the tool attribute and the 3D MPR display, then pass to the base, whose result decides
 * whether samples and stored parameters are refreshed. Update receives parameter changes and
 * brings the line, slab width and visibility into step with them. The stored owner name ties a
 * line to one root unit and unit index, and a mismatch resets the tool. m_nBatchState redirects
 * drawing, dragging and the wheel while a batch is edited or shown.
 */
#include "mpr/VUIObliqueMPR.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/BatchParamIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VSubject.h"
#include "api/framework/WindowingParamIds.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/CursorIds.h"
#include "api/render2d/FUToolCommandIds.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "mpr/MPRToolLookups.h"

namespace obliquempr {

constexpr unsigned int kToolAction = 10504;
constexpr unsigned int kZoom = 10101;
constexpr int kWheelNotch = 120;
constexpr int kStateGroupSubject = 13;
constexpr unsigned short kCursorDrawing = 16125;
constexpr unsigned short kCursorCentre = 319;
constexpr unsigned short kCursorLine = 317;
constexpr unsigned short kCursorNo3DMPR = 336;


} // namespace obliquempr

CVUIObliqueMPR::CVUIObliqueMPR(CVView* view) : CVUIOblique(view)
{
    // A null view is accepted and gives unit index 0.
    m_fuIndex = view != nullptr ? view->GetFUIndex() : 0;
    m_nBatchViewType = 2;
}

CVUIObliqueMPR::~CVUIObliqueMPR() = default;

CVView* CVUIObliqueMPR::RootView()
{
    auto* root = dynamic_cast<CVView*>(GetRoot());
    // The tool's own view stands in when the tree's root is not a view.
    return root != nullptr ? root : m_pView;
}

// Ids of this tool's own unit index. MPRId addresses unit 3 of the MPR unit and OwnerId index 0,
// so the three are not interchangeable even for the same parameter.
std::uint64_t CVUIObliqueMPR::FUId(unsigned int param)
{
    return CVParamIDGen::GenID(CString(), m_fuIndex, param, GetComponentID());
}

std::uint64_t CVUIObliqueMPR::MPRId(unsigned int param)
{
    return CVParamIDGen::GenID(CString(L"MPR"), 3, param, GetComponentID());
}

std::uint64_t CVUIObliqueMPR::OwnerId(unsigned int param)
{
    return CVParamIDGen::GenID(CString(), 0, param, GetComponentID());
}

CString CVUIObliqueMPR::GetOwnerName()
{
    CString owner;
    // A root unit named MIP with unit index 2 gives "MIP2". UpdateData compares this with the
    // stored owner to tell whether the line belongs here.
    owner.Format(L"%s%d", static_cast<LPCWSTR>(mpr::FUNameOf(RootView())), m_fuIndex);
    return owner;
}

CString CVUIObliqueMPR::ReadOwner(IVParameter* params)
{
    CString owner;
    params->GetParam(OwnerId(corbant::kMPRObliqueOwner), &owner, nullptr);
    return owner;
}

double CVUIObliqueMPR::ReadZoom(IVParameter* params)
{
    double zoom = 1.0;
    params->GetParam(CVParamIDGen::GenID(CString(), m_fuIndex, obliquempr::kZoom, 0), &zoom, nullptr);
    return zoom;
}

// Tells whether the tool applies to the current mouse action. It can also change the visibility,
// so calling it is more than a query.
int CVUIObliqueMPR::IsValidToolAttribute()
{
    // In state 4 a rendering view's batch hides the tool, whatever the mouse action is.
    if (m_nBatchState == 4)
        return 0;
    int show = -1;
    const int result = mpr::CheckToolAction(RootView(), m_pView, obliquempr::kToolAction, m_batchOnly, show);
    // The start value of -1 marks that the check asked for no change, and the visibility is then
    // left alone.
    if (show >= 0)
        Show(show);
    return result;
}

void CVUIObliqueMPR::ShowByAttribute()
{
    Show(IsValidToolAttribute() != 0 ? 1 : 0);
}

// The cursor changes only while drawing, or over the centre or line of a placed line; elsewhere
// the current one stays.
void CVUIObliqueMPR::UpdateMouseCursor()
{
    if (m_lineMode == kModeDrawing)
        mpr::SetRootCursor(RootView(), obliquempr::kCursorDrawing);
    else if (m_lineMode == kModePlaced && m_hitPart == kHitCentre)
        mpr::SetRootCursor(RootView(), obliquempr::kCursorCentre);
    else if (m_lineMode == kModePlaced && m_hitPart == kHitLine)
        mpr::SetRootCursor(RootView(), obliquempr::kCursorLine);
}

int CVUIObliqueMPR::UpdateDataThickness(IVParameter* params)
{
    double voxels = 0.0;
    params->GetParam(MPRId(corbant::kMPRSlab), &voxels, nullptr);
    // Voxels become screen pixels through the zoom: 3 voxels at zoom 2 give 6 pixels. The width
    // must be recomputed whenever the zoom or the slab changes.
    m_slabPixels = ReadZoom(params) * voxels;
    return 2;
}

int CVUIObliqueMPR::UpdateData(unsigned int id)
{
    IVParameter* params = mpr::ParamsOf(m_pView);
    if (params == nullptr)
        return 0;
    UpdateDataThickness(params);
    // The line stored under this id belongs to another root unit or unit index, so the tool drops
    // its own instead of showing a foreign one.
    if (ReadOwner(params) != GetOwnerName()) {
        Reset();
        return 0;
    }
    m_valid = 1;
    UpdateDataOblCenter(params);
    // Only id 11 rebuilds the samples and writes the line back. For other ids, such as a zoom, the
    // screen position is refreshed without touching the stored geometry.
    if (id == 11) {
        MakeSamplePoint();
        SetObliqueToParam();
    }
    return 2;
}

// ---- events ----

int CVUIObliqueMPR::HitTest(POINT* point)
{
    if (m_enabled == 0 || IsValidToolAttribute() == 0 || mpr::Is3DMPRShown() == 0)
        return 0;
    return CVUIOblique::HitTest(point);
}

int CVUIObliqueMPR::IsSelected()
{
    return m_enabled != 0 && IsValidToolAttribute() != 0 ? CVUIOblique::IsSelected() : 0;
}

int CVUIObliqueMPR::Select(POINT* point)
{
    if (m_enabled == 0)
        return 0;
    // In batch editing, a press away from the line is claimed here so that StartDragging and
    // Dragging can use it to change the interval.
    if (m_nBatchState == 1 && m_hitPart == kHitNone)
        return 2;
    if (IsValidToolAttribute() == 0 || mpr::Is3DMPRShown() == 0 || m_batchOnly != 0)
        return 0;
    // Once the batch is made, only the scout can be picked, so the answer is whether the pointer
    // is in it.
    if (m_nBatchState == 3)
        return m_pointerInScout;
    // With a batch on for this view and nothing hit, the tool is shown and enabled but does not
    // claim the press.
    if (mpr::IsBatchOnFor(m_pView) != 0 && m_hitPart == kHitNone) {
        Show(1);
        Enable(1);
        return 0;
    }
    return CVUIOblique::Select(point);
}

int CVUIObliqueMPR::StartDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr || mpr::Is3DMPRShown() == 0)
        return 0;
    // The press point becomes the reference from which OffsetBatchInterval measures the first
    // move.
    if (m_nBatchState == 1 && (flags & 1) && m_hitPart == kHitNone) {
        m_lastPoint = *point;
        return 2;
    }
    // Kept so that EndDragging can tell a right click from a right drag.
    if (m_nBatchState != 0 && (flags & 2))
        m_rightPress = *point;
    if (IsValidToolAttribute() == 0)
        return 0;
    m_lastPoint = *point;
    return m_nBatchState == 3 ? m_pointerInScout : CVUIOblique::StartDragging(flags, point);
}

// Routes a move by state: the interval in batch editing, the scout once the batch is made, and
// otherwise the line through the base class. Samples and stored parameters are refreshed only for
// the results that call for it.
int CVUIObliqueMPR::Dragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    if (m_nBatchState == 1 && (flags & 1) && m_hitPart == kHitNone)
        return OffsetBatchInterval(point);
    if (m_nBatchState == 3 && !mpr::SetRootCursor(RootView(), corbant::kCursorPointer))
        return 0;
    if (IsValidToolAttribute() == 0)
        return 0;
    if (m_nBatchState == 3 && m_lineMode == kModePlaced) {
        // Without the left button the move only tests whether the pointer is over the scout, which
        // sets up a later drag.
        if ((flags & 1) == 0)
            return HitTestScoutView(*point);
        // The offset runs from the new point back to the last one: a move from (50, 50) to (60,
        // 50) gives (-10, 0).
        const CPoint offset(m_lastPoint.x - point->x, m_lastPoint.y - point->y);
        m_lastPoint = *point;
        return m_pointerInScout != 0 ? MoveScoutView(offset, m_pView->GetPosition()) : 0;
    }
    DWORD group = 0, action = 0;
    if (!mpr::ReadMouseAction(RootView(), group, action))
        return 0;
    if (group == corbant::kActionGroupMPRTools && mpr::Is3DMPRShown() == 0) {
        mpr::SetRootCursor(RootView(), obliquempr::kCursorNo3DMPR);
        return 0;
    }
    UpdateMouseCursor();
    // Taken before the base call, which may change the hit part. A change is reported as 1 even
    // when the base returns 0.
    const int before = m_hitPart;
    const int result = CVUIOblique::Dragging(flags, point);
    if (result == 0) {
        if (m_hitPart != before)
            return 1;
        if (m_valid != 0)
            SetObliqueToParam();
        return 0;
    }
    if (result == 2 || result == 8) {
        // The exact centre is brought level with the dragged one before the samples are made.
        m_exactX = m_centre.x;
        m_exactY = m_centre.y;
        // A move without the left button, or one that leaves the centre at its start, does not
        // rewrite the stored line.
        if ((flags & 1) && (m_centre.x != m_start.x || m_centre.y != m_start.y)) {
            SetObliqueToParam();
            MakeSamplePoint();
        }
    } else if (result == 7) {
        MakeSamplePoint();
    }
    return result;
}

int CVUIObliqueMPR::EndDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr || mpr::Is3DMPRShown() == 0 || IsValidToolAttribute() == 0)
        return 0;
    // A right button released exactly where it was pressed during a batch is a click. It is
    // claimed here and does not reach the base class.
    if (m_nBatchState != 0 && (flags & 2) && point->x == m_rightPress.x && point->y == m_rightPress.y)
        return 2;
    return CVUIOblique::EndDragging(flags, point);
}

int CVUIObliqueMPR::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    if (m_enabled != 0 && mpr::Is3DMPRShown() != 0 && IsValidToolAttribute() != 0)
        CVUIOblique::KeyDown(key, repeat, flags);
    // The key is reported as unhandled even when the base class acted on it.
    return 0;
}

int CVUIObliqueMPR::Wheel(unsigned int flags, short delta, CPoint point)
{
    (void)flags;
    (void)point;
    IVParameter* params = mpr::ParamsOf(m_pView);
    if (m_enabled == 0 || mpr::Is3DMPRShown() == 0 || params == nullptr)
        return 0;
    // Whole notches only: a delta of 240 gives 2, -120 gives -1, and 60 gives 0 because the
    // division drops the remainder.
    const int notches = delta / obliquempr::kWheelNotch;
    if (m_nBatchState == 1) {
        if (notches == 0)
            return 0;
        // The batch number moves by one step per wheel event, however many notches it carries. The
        // root view refreshes its values only if the number changed.
        if ((notches > 0 ? IncreaseBatchNumber() : DecreaseBatchNumber()) != 0)
            if (CVView* root = RootView())
                root->UpdateBatchValue();
        return 2;
    }
    // Outside a batch the wheel sets the slab thickness, and only with the pointer on the centre
    // handle.
    if (m_nBatchState != 0 || IsValidToolAttribute() == 0 || m_hitPart != kHitCentre)
        return 0;
    double voxels = 0.0;
    params->GetParam(MPRId(corbant::kMPRSlab), &voxels, nullptr);
    // The helper gets the slab in voxels along with the zoom and m_slabPixels; its return value is
    // what gets stored.
    double written = mpr::SlabAfterNotches(m_pView, voxels, notches, ReadZoom(params), m_slabPixels);
    params->SetParam(MPRId(corbant::kMPRSlab), &written, nullptr);
    return 2;
}

int CVUIObliqueMPR::Draw(CDC* dc)
{
    if (dc == nullptr || IsValidToolAttribute() == 0 || m_visible == 0 || m_valid == 0 || m_nBatchState == 4)
        return 0;
    if (m_nBatchState == 0) {
        CVUIOblique::Draw(dc);
    } else if (m_nBatchState == 1) {
        DrawBatchLine(dc);
        const COLORREF kept = m_lineColour;
        // The highlight colour is lent to the base class for this one drawing and put back
        // afterwards, so the line keeps its own colour outside batch editing.
        m_lineColour = m_highlightColour;
        CVUIOblique::Draw(dc);
        m_lineColour = kept;
    } else if (m_nBatchState == 2 || m_nBatchState == 3)
        DrawScoutImage(dc, m_pView);
    return 2;
}

int CVUIObliqueMPR::Reset()
{
    const int result = CVUIOblique::Reset();
    m_nBatchState = 0;
    // The batch state has to be 0 before this, as IsValidToolAttribute refuses state 4 and the
    // tool would stay hidden.
    ShowByAttribute();
    return result;
}

int CVUIObliqueMPR::SetPosition(RECT* rect)
{
    (void)rect;
    if (m_visible != 0)
        UpdateData(static_cast<unsigned int>(-1));
    return 2;
}


// ---- observer dispatch ----

int CVUIObliqueMPR::UpdateViewTurn(IVParameter* params)
{
    if (IsValidToolAttribute() == 0)
        return 2;
    const CString state = RootView()->GetStateName();
    // In any state other than these two renderings the line stays in place and its samples follow
    // the new orientation.
    if (state != L"VR" && state != L"MIP") {
        MakeSamplePoint();
        SetObliqueToParam();
        return 2;
    }
    CString owned;
    // Built from the view's state name, so VR with unit index 1 gives "VR1". Only a line owned by
    // that rendering is cleared; one drawn elsewhere survives the turn.
    owned.Format(L"%s%d", static_cast<LPCWSTR>(state), m_fuIndex);
    const CString owner = ReadOwner(params);
    if (owner == owned) {
        ClearObliqueLine();
        if (owner.Left(3) != L"MPR") {
            int zero = 0;
            params->SetParam(OwnerId(corbant::kMPRKeptValueB), &zero, nullptr);
        }
    }
    return 2;
}

int CVUIObliqueMPR::UpdateViewTool()
{
    if (m_visible == 0)
        return 2;
    // A line still being drawn is discarded when the view action changes, and the tool stays
    // visible.
    if (m_lineMode == kModeDrawing) {
        ClearObliqueLine();
        return 2;
    }
    CVStateVariables* group = mpr::StateGroupOf(RootView());
    if (group == nullptr)
        return 0;
    DWORD last = 0;
    group->GetParam(corbant::kActionGroupView, &last, nullptr);
    // These four view actions leave the line on screen; the rest hide it.
    if (last != 10102 && last != 10103 && last != 10104 && last != 10107)
        Show(0);
    return 2;
}

int CVUIObliqueMPR::UpdateCentreOwner(IVParameter* params)
{
    if (ReadOwner(params) == GetOwnerName())
        return 2;
    // The tool window is told of the new owner before this tool resets itself.
    IVRelationManager* relations = mpr::Relations();
    if (CVWndFUToolBase* tool = relations != nullptr ? relations->GetToolWnd(m_pView, 0) : nullptr)
        tool->Process(corbant::kFUToolPathOwnerChanged, nullptr, nullptr);
    Reset();
    return 2;
}


// Handles one parameter change. Changes from the state group first pass through UpdateStateGroup,
// which can leave a batch and alter the visibility, and go no further when it returns 0. The
// remaining ids are matched one by one; 0 means that the change was not for this tool.
int CVUIObliqueMPR::Update(CVSubject* subject, std::uint64_t packedId)
{
    IVParameter* params = mpr::ParamsOf(m_pView);
    if (params == nullptr)
        return 0;
    int visibilityChanged = 0;
    if (subject != nullptr && subject->GetSubjectType() == obliquempr::kStateGroupSubject &&
        UpdateStateGroup(visibilityChanged) == 0)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    switch (id) {
    case 11:
        if (m_visible == 0)
            return 0;
        // The result is not checked: a line with another owner has been reset by then, and the
        // scout below depends on the batch state left after that.
        UpdateData(11);
        if (m_nBatchState == 2 || m_nBatchState == 3)
            CalcScoutView(m_pView->GetPosition(), 1);
        return 2;
    case corbant::kViewing3DRotation:
        if (IsValidToolAttribute() != 0) {
            MakeSamplePoint();
            SetObliqueToParam();
        }
        return 2;
    case corbant::kViewing3DOrientationPreset:
    case corbant::kViewing3DRotateAxis:
        return UpdateViewTurn(params);
    case corbant::kActionGroupView:
        return UpdateViewTool();
    case corbant::kMPRSlabRenderingMode:
        if (mpr::FUNameOf(m_pView) != L"MPR") {
            if (IsValidToolAttribute() != 0) {
                Show(1);
                UpdateData(corbant::kMPRSlabRenderingMode);
            } else {
                Show(0);
            }
        }
        return 2;
    case corbant::kImage2DZoom:
    case corbant::kImage2DPan:
    case corbant::kImage2DZoomTo:
    case corbant::kImage2DPanTo:
        // Zoom and pan in an MPR view count only for the tool's own unit index. Other units skip
        // this test.
        if (mpr::FUNameOf(m_pView) == L"MPR" && CVParamIDGen::FetchFUIndex(packedId) != m_fuIndex)
            return 0;
        if (m_visible != 0)
            UpdateData(id);
        return 2;
    case corbant::kActionGroupMPRTools:
    case corbant::kWindowTable:
        if (IsValidToolAttribute() != 0) {
            Show(1);
            UpdateData(id);
            // Needed here because UpdateData makes samples only for id 11.
            MakeSamplePoint();
        } else {
            Show(0);
        }
        return 2;
    case corbant::kMPRSlab:
    case corbant::kMPRSlabText:
        return UpdateDataThickness(params);
    case corbant::kMPRObliqueCentre:
        return UpdateCentreOwner(params);
    case corbant::kMPRKeptWideValue: {
        double distance = 0.0;
        params->GetParam(FUId(corbant::kMPRKeptWideValue), &distance, nullptr);
        ScrollImage(distance);
        return 2;
    }
    case corbant::kBatchActiveTool:
        return UpdateBatchSwitch();
    case corbant::kBatchEnd:
        return EndBatch();
    default:
        // An unmatched id still reports a visibility change made by UpdateStateGroup above.
        return visibilityChanged;
    }
}
