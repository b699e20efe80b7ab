/*
 * Gives the sculpting tools their access to the viewer: it looks up managers and parameter sets,
 * converts points between view and volume, and decides how a tool reacts to a parameter
 * notification. The lookups are repeated on each call instead of being stored, and each may give
 * null, so the methods test them and answer with 0, false or a default. Update sorts a
 * notification with Classify, asks IsValidToolAttribute whether the tool is the current one and
 * then acts only through the callbacks in Actions. FindSurface combines the volume object's ray
 * with ToView and ToVolume.
 */
#include "sculpt/SculptFrame.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VVect4D.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/IVSculptManager.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "base/PtrArray.h"

#include <cmath>

namespace {

constexpr unsigned int kToolGroups[] = {10100, 10200, 10300, 10400, 10500, 12200};
constexpr unsigned int kReprojections[] = {10101, 10102, 10104, 10106, 10107};

// The index is the tool's component id for the matrix, the ray point and the front depth, and 0
// for the zoom.
std::uint64_t Packed(unsigned int param, int index) { return CVParamIDGen::GenID(CString(), 0, param, index); }

} // namespace

CVSculptFrame::CVSculptFrame(CVView* view, CVComposite* tool, unsigned int attribute)
    : m_view(view), m_tool(tool), m_attribute(attribute)
{
}

// Falls back to the frame's own view when there is no tool or its root is not a CVView. The result
// can still be null.
CVView* CVSculptFrame::RootView() const
{
    if (auto* root = m_tool != nullptr ? dynamic_cast<CVView*>(m_tool->GetRoot()) : nullptr)
        return root;
    return m_view;
}

int CVSculptFrame::ViewRelationId() const { return m_view != nullptr ? m_view->GetRelationID() : 0; }

int CVSculptFrame::ComponentId() const { return m_tool != nullptr ? m_tool->GetComponentID() : 0; }

// The static_cast checks nothing, so the object id and the interface type must belong together;
// the same holds for SculptManager.
IVRelationManager* CVSculptFrame::Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

IVSculptManager* CVSculptFrame::SculptManager()
{
    return static_cast<IVSculptManager*>(GetViewerObjectUI2(corbant::kViewerSculptManager));
}

// Reads the set of the frame's own view, whereas ResetRequested reads that of the root view.
CVParameter* CVSculptFrame::ViewParameter() const
{
    IVRelationManager* relations = Relations();
    return relations != nullptr && m_view != nullptr ? relations->GetParamSet(m_view, 0) : nullptr;
}

CVDataUnit* CVSculptFrame::DataUnit() const
{
    IVRelationManager* relations = Relations();
    if (relations == nullptr || m_view == nullptr)
        return nullptr;
    return dynamic_cast<CVDataUnit*>(relations->GetData(m_view->GetRelationID(), 0));
}

CVCoordinateConverter* CVSculptFrame::Converter() const
{
    CVDataUnit* unit = Relations() != nullptr && ViewParameter() != nullptr ? DataUnit() : nullptr;
    CVVolumeData* data = unit != nullptr ? unit->GetVolumeData() : nullptr;
    return data != nullptr ? data->GetCoordinateConverter() : nullptr;
}

// The state group found under the root view's state name holds the current tool, which is compared
// with this tool's attribute. If GetParam writes nothing, tool stays 0 and matches no attribute
// other than 0.
int CVSculptFrame::IsValidToolAttribute() const
{
    CVView* root = RootView();
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
    if (root == nullptr || states == nullptr)
        return 0;
    CVStateVariables* group = states->GetStateVariable(root->GetStateName());
    if (group == nullptr)
        return 0;
    unsigned int groupId = 0, tool = 0;
    group->GetParam(1, &groupId, &tool);
    return tool == m_attribute ? 1 : 0;
}

void CVSculptFrame::ChangeCursor(unsigned short cursor) const
{
    IVRelationManager* relations = Relations();
    CVView* root = RootView();
    // A window is found only when root is not null, so the one test below covers both pointers.
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    if (window == nullptr)
        return;
    root->SetCursorFlag(1);
    window->ChangeMouseCursor(cursor, GetLibraryModuleUI2());
}

void CVSculptFrame::ChangeCurveCursor(int mode, int hit, bool ready) const
{
    if (mode == 1) {
        ChangeCursor(sculpt::kCursorCurve);
        return;
    }
    // Other modes leave the cursor alone. In modes 2 and 3 a hit of 2, 3 or 4 goes before ready,
    // and with neither the cursor stays as it was.
    if (mode != 2 && mode != 3)
        return;
    if (hit == 2)
        ChangeCursor(sculpt::kCursorOver);
    else if (hit == 3)
        ChangeCursor(sculpt::kCursorPoint);
    else if (hit == 4)
        ChangeCursor(sculpt::kCursorInsert);
    else if (ready)
        ChangeCursor(sculpt::kCursorInside);
}

// -1 without a parameter set, 1 when the flag is set and names the root view's relation id, else
// 0. A request meant for another view therefore gives 0.
int CVSculptFrame::ResetRequested() const
{
    IVRelationManager* relations = Relations();
    CVView* root = RootView();
    CVParameter* parameter = relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
    if (parameter == nullptr)
        return -1;
    int flag = 0, view = 0;
    parameter->GetParam(sculpt::kNotifyResetRequest, &flag, &view);
    return flag != 0 && view == root->GetRelationID() ? 1 : 0;
}

// The first match wins. The tool's own attribute is tested before the tables, so it counts as
// ToolGroup even if it were listed among the reprojections.
CVSculptFrame::Notice CVSculptFrame::Classify(std::uint64_t packedId) const
{
    const unsigned int number = CVParamIDGen::FetchID(packedId);
    if (number == sculpt::kNotifyEleven)
        return Notice::Eleven;
    if (number == sculpt::kNotifyReset)
        return Notice::ResetTool;
    if (number == sculpt::kNotifyResetRequest)
        return Notice::ResetRequest;
    if (number == m_attribute)
        return Notice::ToolGroup;
    for (const unsigned int group : kToolGroups)
        if (number == group)
            return Notice::ToolGroup;
    for (const unsigned int change : kReprojections)
        if (number == change)
            return Notice::Reproject;
    return Notice::Ignored;
}

// On 0 toView is left untouched, so callers have to test the result before using the matrix.
int CVSculptFrame::ReadMatrix(CVMatrix4D& toView) const
{
    CVParameter* parameter = Relations() != nullptr ? ViewParameter() : nullptr;
    if (parameter == nullptr)
        return 0;
    parameter->GetParam(Packed(corbant::kViewing3DMatrix, ComponentId()), &toView, nullptr);
    return 1;
}

// Without a parameter set the zoom is 1.0, which leaves sizes multiplied by it unchanged.
double CVSculptFrame::ReadZoom() const
{
    double zoom = 1.0;
    if (CVParameter* parameter = ViewParameter())
        parameter->GetParam(Packed(corbant::kViewing3DZoom, 0), &zoom, nullptr);
    return zoom;
}

double CVSculptFrame::ReadFrontDepth(int index) const
{
    double depth[2] = {0, 0};
    if (CVParameter* parameter = ViewParameter())
        parameter->GetParam(Packed(corbant::kViewing3DExtentW, index), depth, nullptr);
    return depth[0];
}

// (4, 2, 6, 2) becomes (2, 1, 3, 1). A w within 1e-12 of zero is not divided by, and the point is
// returned as it came.
CVVect4D CVSculptFrame::Dehomogenised(const CVVect4D& v)
{
    // A camera's perspective matrix leaves its points homogeneous; a parallel view's w is 1.
    if (std::fabs(v.w) > 1e-12 && std::fabs(v.w - 1.0) > 1e-15)
        return CVVect4D(v.x / v.w, v.y / v.w, v.z / v.w, 1.0);
    return v;
}

// The inverse of a perspective matrix also gives a w other than 1, so the division is needed in
// this direction too. On false, out is not written.
bool CVSculptFrame::ToVolume(double x, double y, double z, CVVect4D& out) const
{
    CVMatrix4D toView;
    if (ReadMatrix(toView) == 0)
        return false;
    out = Dehomogenised(toView.Inverse() * CVVect4D(x, y, z));
    return true;
}

bool CVSculptFrame::ToView(const CVVect4D& volume, CVVect4D& out) const
{
    CVMatrix4D toView;
    if (ReadMatrix(toView) == 0)
        return false;
    out = Dehomogenised(toView * CVVect4D(volume.x, volume.y, volume.z));
    return true;
}

// Asks the volume object for the point hit by the ray through (x, y), and falls back to the front
// plane when there is no hit or the hit is rejected. False means that an object was missing or the
// matrix could not be read, not that the ray missed.
bool CVSculptFrame::FindSurface(double x, double y, bool nearOnly, CVVect4D& out) const
{
    CVParameter* parameter = Relations() != nullptr ? ViewParameter() : nullptr;
    CVDataUnit* unit = parameter != nullptr ? DataUnit() : nullptr;
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    CVVolumeData* data = unit != nullptr ? unit->GetVolumeData() : nullptr;
    CVCoordinateConverter* converter = data != nullptr ? data->GetCoordinateConverter() : nullptr;
    if (object == nullptr || converter == nullptr)
        return false;
    // Goes in as the view position and comes back as the point in the volume.
    double point[3] = {x, y, 0};
    bool found = object->GetParam(Packed(corbant::kVolObjRayPointA, ComponentId()), point, parameter) != 0;
    CVVect4D nvs(point[0], point[1], point[2]);
    CVVect4D back;
    // Projects the hit back and accepts it only within 2 units of the pointer on both axes. For a
    // pointer at (100, 50), a hit that lands on (103, 50) is dropped and the front plane point is
    // used.
    if (found && nearOnly)
        found = ToView(nvs, back) && std::fabs(back.x - x) < 2.0 && std::fabs(back.y - y) < 2.0;
    // Else the point on the front plane of the viewing volume under the view point.
    if (!found && !ToVolume(x, y, ReadFrontDepth(ComponentId()), nvs))
        return false;
    out = converter->ConvertNVStoRVS(CVVect4D(nvs.x, nvs.y, nvs.z));
    return true;
}

// Returns 1 when a kNotifyEleven notification has just shown the tool, 2 when a notification was
// dealt with, and 0 when there was nothing to do, the reprojection failed or the parameter set was
// missing.
int CVSculptFrame::Update(std::uint64_t packedId, const Actions& actions) const
{
    const Notice notice = Classify(packedId);
    // A hidden tool either stays hidden (0) or, if current, is reset and shown (1). A shown tool
    // goes on to the switch; if it is no longer current, it is reset and hidden first.
    if (notice == Notice::Eleven && actions.elevenFollowsAttribute) {
        const bool current = IsValidToolAttribute() != 0;
        if (actions.isShown() && !current) {
            actions.reset();
            actions.show(0);
        } else if (!actions.isShown()) {
            if (!current)
                return 0;
            actions.reset();
            actions.show(1);
            return 1;
        }
    }
    switch (notice) {
    case Notice::Eleven:
    case Notice::Reproject:
        // isShown is asked again here because the block above may just have hidden the tool; a
        // hidden one is reprojected only with reprojectWhenHidden.
        return (actions.reprojectWhenHidden || actions.isShown()) && actions.reproject() ? 2 : 0;
    case Notice::ResetTool:
        if (IsValidToolAttribute() && actions.isShown())
            actions.reset();
        return 2;
    case Notice::ToolGroup:
        if (IsValidToolAttribute()) {
            // beforeShow replaces the reprojection when it is set. Either runs ahead of show(1),
            // so the tool does not appear with its old projection.
            if (actions.beforeShow)
                actions.beforeShow();
            else if (actions.reprojectBeforeShow)
                actions.reproject();
            actions.show(1);
        } else {
            actions.show(0);
            actions.reset();
        }
        return 2;
    case Notice::ResetRequest: {
        if (!actions.isShown())
            return 2;
        const int requested = ResetRequested();
        // Only a missing parameter set gives 0; a request for another view still counts as dealt
        // with.
        if (requested < 0)
            return 0;
        if (requested == 1)
            actions.reset();
        return 2;
    }
    case Notice::Ignored:
        break;
    }
    return 0;
}

// The manager must not be null, since it is used without a test. Returns 1 only if build succeeded
// and left at least one point; the array itself stays the caller's.
int CVSculptFrame::Excavate(IVSculptManager* manager, CPtrArray& points, const std::function<int()>& build) const
{
    int sent = 0;
    // Set before build, so that the wait cursor covers the building as well as the cut. It has to
    // be matched by ENDWAITCURSOR, so do not return in between.
    BEGINWAITCURSOR();
    // No points, no call: the manager would prepare a cut of nothing.
    if (build() && points.GetSize() > 0) {
        sent = 1;
        manager->DoSculptPlane(ViewRelationId(), &points);
    }
    ENDWAITCURSOR();
    return sent;
}

// The array holds untyped pointers, so every element must be a CVVect4D made with new. RemoveAll
// only forgets the pointers, which is why the points are deleted first.
void CVSculptFrame::ClearPoints(CPtrArray& points)
{
    for (int i = 0; i < points.GetSize(); ++i)
        delete static_cast<CVVect4D*>(points.GetAt(i));
    points.RemoveAll();
}
