/*
 * Turns keys and mouse events of the unit's view into cuts on its volume object by passing them to
 * one of several sculpting tools. The current tool is a state variable of the view, shared with
 * the toolbox; ActiveTool compares it with m_attribute at each event, and without a match the
 * mouse event is left to the view. Install must fill m_tools in the order of kChoices, as a tool
 * is found by that index. While m_pressed is set, keys and tool changes are ignored. A cut, an
 * undo or a change from the menu asks for a new rendering, while outlines are only redrawn.
 */
#include "units3d/vr/V3DUnitSculptTools.h"

#include "sculpt/VUISculptExcavatingEllipse.h"
#include "sculpt/VUISculptExcavatingFreehand.h"
#include "sculpt/VUISculptExcavatingRectangle.h"
#include "sculpt/VUISculptLineCurve.h"
#include "sculpt/VUISculptLineFreehand.h"
#include "sculpt/VUISculptRegionCurve.h"
#include "sculpt/VUISculptRegionEllipse.h"
#include "sculpt/VUISculptRegionFreehand.h"
#include "sculpt/VUISculptRegionRectangle.h"
#include "units3d/vr/V3DUnitObjectMenu.h"
#include "units3d/view/V3DUnitView.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cmath>

namespace v3dunitsculpt {

constexpr unsigned int kPointer = 10101;
constexpr unsigned int kSculptGroup = 10300;
constexpr unsigned int kPointerGroup = 10100;
constexpr unsigned int kExtentX = 32005, kExtentY = 32006, kExtentDepth = 32007;
constexpr unsigned int kObjectCount = 30100, kAddObject = 30114, kSculptUndo = 10913;
// Virtual-key codes of letters equal their upper-case ASCII codes: 0x55 is U and 0x4F is O.
constexpr unsigned int kEscape = 0x1B, kUndoKey = 0x55, kObjectsKey = 0x4F;

// The order is shared with m_tools: entry i is served by m_tools[i], so a line added or moved here
// needs the same change in Install. KeyDown tests U and O before it searches this table, so a tool
// given either key could not be reached by it.
constexpr CV3DUnitSculptTools::Choice kChoices[] = {
    {kPointer, kEscape, L"Pointer"},
    {CVUISculptRegionRectangle::kAttribute, 0x42, L"Cut a rectangle"},
    {CVUISculptRegionEllipse::kAttribute, 0x51, L"Cut an ellipse"},
    {10302, 0x48, L"Cut a freehand outline"},
    {10301, 0x53, L"Cut a curve outline"},
    {CVUISculptExcavatingRectangle::kAttribute, 0x4B, L"Excavate a square"},
    {CVUISculptExcavatingEllipse::kAttribute, 0x4A, L"Excavate a circle"},
    {CVUISculptExcavatingFreehand::kAttribute, 0x59, L"Excavate a freehand outline"},
    {CVUISculptLineCurve::kAttribute, 0x49, L"Cut along a spline"},
    {CVUISculptLineFreehand::kAttribute, 0x4D, L"Cut along a freehand line"},
};
constexpr int kChoiceCount = static_cast<int>(sizeof(kChoices) / sizeof(kChoices[0]));

// Looked up afresh at each use; the callers test for null before they ask for the view's group.
CVStateVariablesManager* States()
{
    return GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
}

} // namespace v3dunitsculpt

const CV3DUnitSculptTools::Choice* CV3DUnitSculptTools::Choices(int& count)
{
    count = v3dunitsculpt::kChoiceCount;
    return v3dunitsculpt::kChoices;
}

CV3DUnitSculptTools* CV3DUnitSculptTools::Install(CV3DUnitView* view)
{
    auto* tools = new CV3DUnitSculptTools(view);
    view->AddComponent(tools);
    // Index 0 is the pointer, which has no tool; the null keeps the other indices equal to those
    // of kChoices.
    tools->m_tools = {nullptr,
                      new CVUISculptRegionRectangle(view),
                      new CVUISculptRegionEllipse(view),
                      new CVUISculptRegionFreehand(view),
                      new CVUISculptRegionCurve(view),
                      new CVUISculptExcavatingRectangle(view),
                      new CVUISculptExcavatingEllipse(view),
                      new CVUISculptExcavatingFreehand(view),
                      new CVUISculptLineCurve(view),
                      new CVUISculptLineFreehand(view)};
    // Starts at 1 to pass over the pointer's null entry.
    for (size_t i = 1; i < tools->m_tools.size(); ++i)
        view->AddComponent(tools->m_tools[i]);
    return tools;
}

CV3DUnitSculptTools::CV3DUnitSculptTools(CV3DUnitView* view) : CVUIComponent(0), m_view(view) {}

// Null means that no tool takes events: the view has no state group, its state is no longer the
// one chosen here, or the pointer is current. The pointer's state does match m_attribute, but the
// search starts at index 1 and so finds nothing for it.
CVUIComponent* CV3DUnitSculptTools::ActiveTool() const
{
    // The toolbox may have chosen another tool of the view meanwhile.
    CVStateVariablesManager* states = v3dunitsculpt::States();
    CVStateVariables* group = states != nullptr ? states->GetStateVariable(m_view->GetStateName()) : nullptr;
    unsigned int current = 0, state = 0;
    if (group == nullptr ||
        group->GetParam(CVParamIDGen::GenID(L"BASIC", CVStateVariablesManager::kCurrentState), &current, &state) != 2 ||
        state != m_attribute)
        return nullptr;
    for (int i = 1; i < v3dunitsculpt::kChoiceCount; ++i)
        if (v3dunitsculpt::kChoices[i].attribute == m_attribute)
            return m_tools[static_cast<size_t>(i)];
    return nullptr;
}

// Writes the state first, then m_attribute, then tells the tools. ActiveTool needs the first two
// to agree, so it can be asked for the new tool only after both are set.
void CV3DUnitSculptTools::ChooseTool(unsigned int attribute)
{
    using namespace v3dunitsculpt;
    const Choice* choice = std::find_if(std::begin(kChoices), std::end(kChoices),
                                        [attribute](const Choice& c) { return c.attribute == attribute; });
    // An attribute outside the table is ignored. So is a change while a button is down: the
    // release would go to the new tool, and the old one would never get its EndDragging.
    if (choice == std::end(kChoices) || m_pressed)
        return;
    CVStateVariablesManager* states = States();
    CVStateVariables* group = states != nullptr ? states->GetStateVariable(m_view->GetStateName()) : nullptr;
    if (group == nullptr)
        return;
    unsigned int state = attribute;
    group->SetParam(CVParamIDGen::GenID(L"BASIC", CVStateVariablesManager::MatchGroupID(state)), &state, nullptr);
    m_attribute = attribute;
    // The next DrawTools then only records the camera's matrix instead of comparing it with one
    // kept for the tool before.
    m_hasLastView = false;
    if (attribute != kPointer)
        EnsureObject();
    // The tools show themselves for their own state and hide and reset for any other.
    const std::uint64_t chosen = CVParamIDGen::GenID(CString(), 0, attribute == kPointer ? kPointerGroup : kSculptGroup, 0);
    // Each tool is told, not just the chosen one, so that the one left can hide itself.
    for (CVUIComponent* tool : m_tools)
        if (tool != nullptr)
            tool->Update(nullptr, chosen);
    // Shown afresh: the excavating shapes stand at the view's centre, not where the view's
    // corner left them before it was laid out.
    if (CVUIComponent* tool = ActiveTool())
        tool->Reset();
    ZeltoTraceEx(L"units3d tool %lu\n", static_cast<unsigned long>(attribute));
    m_view->Redraw();
}

// Answers 2 when the key was used and 0 when it is left to others. Undo and the objects menu come
// first and work with the pointer too; then Esc, then the tools' own keys.
int CV3DUnitSculptTools::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    using namespace v3dunitsculpt;
    if ((key >> 16) != 0 || m_pressed)
        return 0;
    key &= 0xFFFF;
    if (key == kUndoKey) {
        // State 1 is the only one in which the step may be undone. In any other state U still
        // counts as used, but nothing is sent to the object; with no object at all the key is left
        // to others.
        CVVolumeObject* object = VolumeObject();
        // The store's exchange redoes a step already undone: the key undoes only, once a cut.
        if (object != nullptr && object->GetSculptUndoState() != 1) {
            ZeltoTraceEx(L"units3d sculpt nothing to undo\n");
            return 2;
        }
        if (object == nullptr || object->SetParam(kSculptUndo, nullptr, nullptr) != 2)
            return 0;
        ZeltoTraceEx(L"units3d sculpt undo\n");
        Rendered();
        return 2;
    }
    if (key == kObjectsKey) {
        EnsureObject();
        CVVolumeObject* object = VolumeObject();
        // The kept colours belong to one volume object. When the view shows another, they are
        // dropped, or \"Bone\" would give the new volume the colours of the old one. The menu
        // holds a reference to the vector, so what it stores there outlasts the menu.
        if (object != m_boneOf) {
            m_boneOf = object;
            m_boneColours.clear();
        }
        CV3DUnitObjectMenu menu(m_view, object, m_boneColours);
        if (menu.Track())
            Rendered();
        return 2;
    }
    CVUIComponent* active = ActiveTool();
    if (key == kEscape) {
        // Esc first drops the outline being drawn; with none it leaves the tool.
        if (active == nullptr)
            return 0;
        // A tool that answers 2 has used Esc itself and stays chosen; any other answer leads back
        // to the pointer.
        if (active->KeyDown(key, repeat, flags) != 2)
            ChooseTool(kPointer);
        m_view->Redraw();
        return 2;
    }
    for (const Choice& choice : kChoices)
        if (choice.key == key && choice.attribute != kPointer) {
            // The key of the current tool switches it off: B with the rectangle chosen gives the
            // pointer. If the toolbox has chosen something else meanwhile, m_attribute still names
            // the rectangle but active is null, so B chooses the rectangle again.
            ChooseTool(choice.attribute == m_attribute && active != nullptr ? kPointer : choice.attribute);
            return 2;
        }
    return 0;
}

// With a tool chosen the press is always taken, whatever the tool answers; 0 is given only without
// a tool or a point.
int CV3DUnitSculptTools::OfferPress(unsigned int flags, POINT* point)
{
    CVUIComponent* active = ActiveTool();
    if (active == nullptr || point == nullptr)
        return 0;
    m_pressed = true;
    // A left press picks first: the freehand and curve outlines begin or gain a point there.
    if ((flags & MK_LBUTTON) != 0) {
        // Select gets a copy, so that StartDragging below still receives the point as it was
        // pressed.
        POINT kept = *point;
        active->Select(&kept);
    }
    const int result = active->StartDragging(flags, point);
    if ((flags & MK_RBUTTON) != 0 && result == 2)
        Rendered(); // a cut, or the outline dropped by a cut that could not be made
    m_view->Redraw();
    // Presses with a tool chosen never turn the camera.
    return 2;
}

// Moves are passed on with no button held as well, since the pointer's place picks the side to
// hatch. Only a nonzero answer of the tool costs a redraw, but the move counts as taken either
// way.
int CV3DUnitSculptTools::OfferMove(unsigned int flags, POINT* point)
{
    CVUIComponent* active = ActiveTool();
    if (active == nullptr || point == nullptr)
        return 0;
    if (active->Dragging(flags, point) != 0)
        m_view->Redraw();
    return 2;
}

int CV3DUnitSculptTools::OfferRelease(unsigned int flags, POINT* point)
{
    CVUIComponent* active = ActiveTool();
    // A release whose press was not offered to a tool, such as one begun with the pointer, is not
    // taken.
    if (active == nullptr || point == nullptr || !m_pressed)
        return 0;
    m_pressed = false;
    active->EndDragging(flags, point);
    m_view->Redraw();
    return 2;
}

void CV3DUnitSculptTools::DrawTools(CDC* dc)
{
    CVUIComponent* active = ActiveTool();
    if (active == nullptr)
        return;
    // An outline drawn through the camera does not follow it when it moves: the outline goes.
    CVMatrix4D toView;
    // Without a matrix there is nothing to compare, so the outline and the last matrix kept stay
    // as they are.
    if (m_view->OverlayMatrix(toView)) {
        // The matrices are compared exactly, so the smallest camera change drops the outline,
        // except while a button is held. The first draw after a tool is chosen has no earlier
        // matrix and drops nothing.
        if (m_hasLastView && !(toView == m_lastView) && !m_pressed)
            active->Reset();
        m_lastView = toView;
        m_hasLastView = true;
    }
    active->Draw(dc);
}

// Projects the eight corners of the volume to the view and writes the smallest and largest value
// along the axis asked for. value must point to two doubles; they are written only when the answer
// is 2.
int CV3DUnitSculptTools::Answer(std::uint64_t id, void* value) const
{
    using namespace v3dunitsculpt;
    const unsigned int which = CVParamIDGen::FetchID(id);
    // Comparing id with its own fetched part refuses an id that carries anything besides the
    // parameter number.
    if (value == nullptr || id != which || (which != kExtentX && which != kExtentY && which != kExtentDepth))
        return 0;
    CVVolumeData* volume = m_view->GetVolume();
    CVMatrix4D toView;
    if (volume == nullptr || volume->GetCoordinateConverter() == nullptr || !m_view->OverlayMatrix(toView))
        return 0;
    // Applied from right to left: voxel indices to the volume's normalised space, then to the
    // view's pixels.
    const CVMatrix4D fromVoxels = toView * volume->GetCoordinateConverter()->GetMatrixRVStoNVS();
    // Voxel indices run from 0 to size - 1, so a width of 512 has its middle at 255.5. The w found
    // here is the reference sign for the corners.
    const CVVect4D middle =
        fromVoxels * CVVect4D((volume->GetVolX() - 1) / 2.0, (volume->GetVolY() - 1) / 2.0, (volume->GetSliceNum() - 1) / 2.0, 1.0);
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    // Written as a negated comparison so that a w that is not a number counts as behind too.
    bool behind = !(std::abs(middle.w) > 1e-12);
    for (int corner = 0; corner < 8 && !behind; ++corner) {
        // Each bit of corner picks the far end of one axis: corner 5, binary 101, is the last
        // column, row 0 and the last slice.
        const CVVect4D c((corner & 1) ? volume->GetVolX() - 1 : 0, (corner & 2) ? volume->GetVolY() - 1 : 0,
                         (corner & 4) ? volume->GetSliceNum() - 1 : 0, 1.0);
        const CVVect4D p = fromVoxels * c;
        // A corner whose w differs in sign from the middle's, or is almost 0, lies across the
        // camera's plane, and its quotients mean nothing. The loop ends there and the values
        // gathered so far are replaced below.
        behind = !(p.w * middle.w > 1e-24);
        const double q[3] = {p.x / p.w, p.y / p.w, p.z / p.w};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], q[k]);
            hi[k] = std::max(hi[k], q[k]);
        }
    }
    // A camera inside the volume (the wheel takes it in) sees it over the whole view; and the
    // extents never reach far past the view, as the tools lay a mask over them.
    const CRect view = m_view->GetPosition();
    // Two view sizes are allowed on each side: a view from 0 to 1000 keeps x within -2000 and
    // 3000.
    const double low[3] = {view.left - 2.0 * view.Width(), view.top - 2.0 * view.Height(), -1e6};
    const double high[3] = {view.right + 2.0 * view.Width(), view.bottom + 2.0 * view.Height(), 1e6};
    for (int k = 0; k < 3; ++k) {
        if (behind) {
            lo[k] = k == 0 ? view.left : (k == 1 ? view.top : -1.0);
            hi[k] = k == 0 ? view.right : (k == 1 ? view.bottom : 1.0);
        }
        lo[k] = std::clamp(lo[k], low[k], high[k]);
        hi[k] = std::clamp(hi[k], low[k], high[k]);
    }
    const int k = which == kExtentX ? 0 : (which == kExtentY ? 1 : 2);
    static_cast<double*>(value)[0] = lo[k];
    static_cast<double*>(value)[1] = hi[k];
    return 2;
}

// Goes from the view through the relation manager to its data unit. The cast gives null for data
// of another kind, so callers must expect null.
CVVolumeObject* CV3DUnitSculptTools::VolumeObject() const
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* unit = relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(m_view, 0)) : nullptr;
    return unit != nullptr ? unit->GetVolumeObject() : nullptr;
}

void CV3DUnitSculptTools::EnsureObject() const
{
    CVVolumeObject* object = VolumeObject();
    int count = 0;
    // Adds nothing when the object cannot tell its count or already has objects, so repeated calls
    // do not pile them up.
    if (object == nullptr || m_view->GetVolume() == nullptr || object->GetParam(v3dunitsculpt::kObjectCount, &count, nullptr) != 2 ||
        count > 0)
        return;
    int slot = -1;
    object->SetParam(v3dunitsculpt::kAddObject, &slot, nullptr);
}

// For changes to the volume's objects: Redraw alone would repaint the view without asking for a
// new image.
void CV3DUnitSculptTools::Rendered()
{
    m_view->RequestRendering(true);
    m_view->Redraw();
}
