/*
 * Connects the path tools of a 3D unit's view with its parameters and draws the curved image.
 * Place computes the geometry the tools read; a chosen tool sets its action in the state group,
 * and the Offer methods pass the mouse to that tool while the action is still current. New samples
 * come back through a callback that marks the curve dirty and redraws. DrawCurved then reslices
 * and records where the image lies; DrawTools and the mouse on the curved image rely on that
 * record, so DrawCurved has to run before them.
 */
#include "units3d/mpr/V3DUnitMPRTools.h"

#include "api/framework/ActionGroupIds.h"
#include "mpr/VUIDefinePathMPR.h"
#include "mpr/VUIFreehandMPR.h"
#include "mpr/VUIFreehandPolylineMPR.h"
#include "units3d/mpr/V3DUnitMPRParam.h"
#include "units3d/mpr/V3DUnitMPRStates.h"
#include "units3d/view/V3DUnitView.h"
#include "units3d/mpr/VolumeReslicer.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace v3dunitmprtools {

constexpr unsigned int kDefinePathSwitch = 32045;
// The most rows a curved reformat takes, one a gantry unit along its depth axis.
constexpr int kMostCurveRows = 4096;

CVStateVariablesManager* States()
{
    return GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
}

CVMatrix4D Columns(const CVVect4D& a, const CVVect4D& b, const CVVect4D& c, const CVVect4D& t)
{
    // The vectors become columns, so the matrix times (X, Y, D, 1) is X*a + Y*b + D*c + t. The
    // fixed last row ignores their w.
    return CVMatrix4D(a.x, b.x, c.x, t.x, a.y, b.y, c.y, t.y, a.z, b.z, c.z, t.z, 0, 0, 0, 1);
}

CString NameOf(CVView* view)
{
    CString name;
    view->GetFUName(name);
    return name;
}

} // namespace v3dunitmprtools

CV3DUnitMPRTools* CV3DUnitMPRTools::Install(CV3DUnitView* view, CV3DUnitMPRParam* params)
{
    auto* tools = new CV3DUnitMPRTools(view, params);
    view->AddComponent(tools);
    tools->m_freehand = new CVUIFreehandMPR(view);
    view->AddComponent(tools->m_freehand);
    tools->m_freehand->Reset();
    tools->m_polyline = new CVUIFreehandPolylineMPR(view);
    // The polyline tool starts outside the view, owned by m_aside. Exactly one of the two path
    // tools is meant to be in the view, and PathTool tells which from m_aside.
    tools->m_aside.reset(tools->m_polyline);
    // The path on the curved image belongs where the curved image shows: the MPR unit's view.
    if (v3dunitmprtools::NameOf(view) == L"MPR") {
        tools->m_definePath = new CVUIDefinePathMPR(view);
        view->AddComponent(tools->m_definePath);
        tools->m_definePath->Reset();
    }
    return tools;
}

CV3DUnitMPRTools::CV3DUnitMPRTools(CV3DUnitView* view, CV3DUnitMPRParam* params)
    : CVUIComponent(0), m_view(view), m_params(params), m_states(new CV3DUnitMPRStates)
{
    if (m_params != nullptr)
        m_params->SetSamplesChanged([this] {
            m_curveDirty = true;
            m_view->Redraw();
        });
}

CV3DUnitMPRTools::~CV3DUnitMPRTools()
{
    // The callback holds this object's address, so it is removed from the parameters before the
    // object goes.
    if (m_params != nullptr)
        m_params->SetSamplesChanged(nullptr);
    delete m_states;
}

CVStateVariables* CV3DUnitMPRTools::Group() const
{
    // The unit's own group, which the toolbox's buttons set as well; a private one without it.
    CVStateVariablesManager* states = v3dunitmprtools::States();
    CVStateVariables* listed = states != nullptr ? states->GetStateVariable(m_view->GetStateName()) : nullptr;
    return listed != nullptr ? listed : m_states;
}

// An answer other than 2 gives 0, which is no tool's action, so ActiveTool then finds no tool.
unsigned int CV3DUnitMPRTools::Action() const
{
    unsigned int group = 0;
    unsigned int action = 0;
    const std::uint64_t current = CVParamIDGen::GenID(L"BASIC", CVStateVariablesManager::kCurrentState);
    return Group()->GetParam(current, &group, &action) == 2 ? action : 0;
}

CVUIComponent* CV3DUnitMPRTools::PathTool() const
{
    if (m_aside.get() == m_polyline)
        return m_freehand;
    return m_polyline;
}

const CVFreehandLine* CV3DUnitMPRTools::Path() const
{
    if (PathTool() == m_freehand)
        return m_freehand != nullptr ? &m_freehand->GetPath() : nullptr;
    return m_polyline != nullptr ? &m_polyline->GetPath() : nullptr;
}

// Swaps the two path tools between the view and m_aside. Nothing happens when the wanted one is
// already in the view, or when the current one is not found among the view's components.
void CV3DUnitMPRTools::UsePathTool(V3DMPRTool tool)
{
    CVUIComponent* wanted = tool == V3DMPRTool::Polyline ? static_cast<CVUIComponent*>(m_polyline) : m_freehand;
    CVUIComponent* current = PathTool();
    if (wanted == nullptr || current == nullptr || wanted == current || m_aside.get() != wanted)
        return;
    // Both tools keep the path in the unit's parameters: the one coming in reloads it.
    for (int i = 0; i < m_view->GetComponentCount(); ++i)
        if (m_view->GetComponent(i) == current) {
            // Ownership has to be let go first: the reset on the next line would otherwise delete
            // the tool that is about to enter the view. The tool taken out then belongs to
            // m_aside.
            m_aside.release();
            m_aside.reset(static_cast<CVUIComponent*>(m_view->GetNRemoveAtComponent(i)));
            m_view->AddComponent(wanted);
            wanted->Reset();
            return;
        }
}

void CV3DUnitMPRTools::ChooseTool(V3DMPRTool tool)
{
    const V3DMPRToolChoice& choice = v3dmprtool::Of(tool);
    // A drag keeps its tool until the release; a swap now would take the component out of the view
    // while m_pressedTool still points to it.
    if (m_pressed)
        return;
    if (tool == V3DMPRTool::Freehand || tool == V3DMPRTool::Polyline)
        UsePathTool(tool);
    m_tool = tool;
    unsigned int state = choice.action;
    // ActiveTool compares this group's action with the chosen tool's, so without this write the
    // new tool would get no mouse input.
    Group()->SetParam(CVParamIDGen::GenID(L"BASIC", CVStateVariablesManager::MatchGroupID(state)), &state, nullptr);
    ZeltoTraceEx(L"units3d action %lu\n", static_cast<unsigned long>(choice.action));
    ZeltoTraceEx(L"units3d tool %s\n", choice.name);
    const std::uint64_t chosen = CVParamIDGen::GenID(CString(), 0, corbant::kActionGroupMPRTools, 0);
    if (CVUIComponent* path = PathTool())
        path->Update(nullptr, chosen);
    if (m_definePath != nullptr) {
        m_definePath->Update(nullptr, chosen);
        // The curved image's geometry is loaded when the path on it is chosen.
        m_definePath->Update(nullptr, CVParamIDGen::GenID(CString(), 0, v3dunitmprtools::kDefinePathSwitch, 0));
        // No real trace value is negative, so the path is traced afresh after each choice.
        m_tracedPath = -1;
    }
    m_view->Redraw();
}

int CV3DUnitMPRTools::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    (void)repeat;
    (void)flags;
    // Only a plain 16-bit key code is looked up; anything in the upper half is left unhandled.
    if ((key >> 16) != 0)
        return 0;
    const V3DMPRToolChoice* choice = v3dmprtool::ForKey(key & 0xFFFF);
    if (choice == nullptr || (choice->tool == V3DMPRTool::DefinePath && m_definePath == nullptr))
        return 0;
    if (choice->tool == V3DMPRTool::Pointer) {
        // With the pointer already chosen its key is reported as unhandled.
        if (m_tool == V3DMPRTool::Pointer)
            return 0;
        ChooseTool(V3DMPRTool::Pointer);
        return 2;
    }
    // The key of the current tool goes back to the pointer.
    ChooseTool(choice->tool == m_tool ? V3DMPRTool::Pointer : choice->tool);
    return 2;
}

// Chains cell pixels to patient, voxel and normalised coordinates, and hands the inverse to the
// parameters, from which the tools read it. An early return leaves the parameters' former geometry
// in place.
void CV3DUnitMPRTools::Place(const CRect& cell, const PICTURE_PLANE& plane, CVVolumeData* volume)
{
    if (volume == nullptr || m_params == nullptr || cell.Width() < 1 || cell.Height() < 1 || plane.width < 1)
        return;
    m_cell = cell;
    m_ratioZ = volume->GetRatioZ();
    m_ratioY = volume->GetRatioY();
    // A cell pixel (X, Y) at depth D shows the patient point of the picture's pixel, D pixels
    // along the plane's normal.
    const double s = plane.mmPerPixel * plane.width / cell.Width();
    CVVect4D normal = plane.right.CrossProduct(plane.down);
    normal.w = 0.0;
    normal.Normalize();
    const CVVect4D r = plane.right * s, d = plane.down * s, n = normal * s;
    // Offsets that put the plane's centre in the middle of the cell, counted at pixel centres.
    // With left 100 and width 200, u0 is -199.5, so X = 100 lies at -99.5 and X = 299 at 99.5.
    const double u0 = -cell.left - cell.Width() / 2.0 + 0.5, v0 = -cell.top - cell.Height() / 2.0 + 0.5;
    const CVVect4D origin(plane.centre.x + u0 * r.x + v0 * d.x, plane.centre.y + u0 * r.y + v0 * d.y,
                          plane.centre.z + u0 * r.z + v0 * d.z, 1.0);
    const CVMatrix4D viewToPcs = v3dunitmprtools::Columns(r, d, n, origin);
    CVMatrix4D pcsToRvs;
    if (CVVolumeReslicer::VoxelToPatient(volume).TryInverse(pcsToRvs) == 0)
        return;
    // Read from right to left: view to patient, patient to voxel, voxel to normalised volume.
    const CVMatrix4D viewToNvs = volume->GetCoordinateConverter()->GetMatrixRVStoNVS() * pcsToRvs * viewToPcs;
    CVMatrix4D nvsToView;
    if (viewToNvs.TryInverse(nvsToView) == 0)
        return;
    // The depth extent that takes in the whole volume.
    const CVMatrix4D rvsToView = nvsToView * volume->GetCoordinateConverter()->GetMatrixRVStoNVS();
    // Starts inverted so that the first corner sets both ends.
    double z0 = 1e300, z1 = -1e300;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the counter choose the far end in x, y and z: corner 5 is the last
        // column, first row, last slice. The corners suffice because depth changes linearly
        // through the volume. Indexes run to count - 1.
        const CVVect4D c((corner & 1) ? volume->GetVolX() - 1 : 0, (corner & 2) ? volume->GetVolY() - 1 : 0,
                         (corner & 4) ? volume->GetSliceNum() - 1 : 0, 1.0);
        const double z = (rvsToView * c).z;
        z0 = std::min(z0, z);
        z1 = std::max(z1, z);
    }
    m_params->SetViewGeometry(nvsToView, z0, z1);
    if (v3dunitmprtools::NameOf(m_view) != L"MPR")
        TellViewingChange(cell, plane);
    // The geometry a run under test predicts the samples from.
    // The MPR unit's lines carry no name, the projection's its unit's.
    CString text(L"units3d freehand geometry");
    if (const CString unit = v3dunitmprtools::NameOf(m_view); unit != L"MPR") {
        // Several panes may show one, each told by the screen place of its cell.
        auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
        CWnd* window = relations != nullptr ? relations->GetWnd(m_view, 0) : nullptr;
        CPoint origin = cell.TopLeft();
        if (window != nullptr && window->GetSafeHwnd() != nullptr)
            window->ClientToScreen(&origin);
        CString place;
        place.Format(L" %s@%d,%d", unit.GetString(), static_cast<int>(origin.x), static_cast<int>(origin.y));
        text += place;
    }
    // Three matrices of 16 numbers, row by row, then the two depths: 50 numbers after the text.
    for (const CVMatrix4D& m : {nvsToView, volume->GetCoordinateConverter()->GetMatrixNVStoGCS(),
                                volume->GetCoordinateConverter()->GetMatrixGCStoRVS()})
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                CString number;
                number.Format(L" %.12g", m.m[row][column]);
                text += number;
            }
    CString depth;
    depth.Format(L" %.12g %.12g", z0, z1);
    ZeltoTraceEx(L"%s%s\n", text.GetString(), depth.GetString());
}

// Lets the path tool of a unit other than MPR follow a turned, moved or zoomed view. The first
// placement is only recorded, since there is nothing to compare it with.
void CV3DUnitMPRTools::TellViewingChange(const CRect& cell, const PICTURE_PLANE& plane)
{
    const double scale = plane.mmPerPixel * plane.width / cell.Width();
    const auto same = [](const CVVect4D& a, const CVVect4D& b) {
        // A small tolerance keeps rounding in the plane's vectors from counting as a change.
        return std::fabs(a.x - b.x) < 1e-12 && std::fabs(a.y - b.y) < 1e-12 && std::fabs(a.z - b.z) < 1e-12;
    };
    const bool first = !m_placed;
    const bool turned = !first && (!same(plane.right, m_placedRight) || !same(plane.down, m_placedDown));
    const bool moved = !first && (!same(plane.centre, m_placedCentre) || std::fabs(scale - m_placedScale) > 1e-12 ||
                                  cell != m_placedCell);
    // The new placement is recorded before the early return, so the next call compares with this
    // one even when no tool is told.
    m_placed = true;
    m_placedCell = cell;
    m_placedRight = plane.right;
    m_placedDown = plane.down;
    m_placedCentre = plane.centre;
    m_placedScale = scale;
    CVUIComponent* path = PathTool();
    if (path == nullptr || (!turned && !moved))
        return;
    // One update is sent per change, and turning wins when the view both turned and moved.
    path->Update(nullptr, CVParamIDGen::GenID(CString(), 0, turned ? 10103u : 10101u, 0));
    m_view->Redraw();
}

bool CV3DUnitMPRTools::Taken(int result)
{
    if (result != 0)
        m_view->Redraw();
    return result != 0;
}

// Gives the tool that may take the mouse and the cell it works in: the volume's cell for the path
// tools, the curved image's for the path drawn on it. The cell is not set when the action differs
// or the pointer is chosen.
CVUIComponent* CV3DUnitMPRTools::ActiveTool(CRect& cell) const
{
    // A tool the toolbox chose since takes the mouse instead.
    if (Action() != v3dmprtool::Of(m_tool).action)
        return nullptr;
    switch (m_tool) {
    case V3DMPRTool::Freehand:
    case V3DMPRTool::Polyline:
        cell = m_cell;
        return PathTool();
    case V3DMPRTool::DefinePath:
        cell = m_curvedCell;
        // Without a curved image from the last DrawCurved there is nothing to draw on.
        return m_curvedShown ? m_definePath : nullptr;
    default:
        return nullptr;
    }
}

void CV3DUnitMPRTools::TraceDefinedPath()
{
    if (m_definePath == nullptr || m_tool != V3DMPRTool::DefinePath)
        return;
    const CVCurve& path = m_definePath->GetPath();
    const int controls = m_definePath->GetCurve().GetNumPoint();
    // Traced again when the path is finished: its last point has followed the pointer since.
    const int traced = (m_definePath->GetCurveMode() * 1000 + path.GetNumPoint()) * 1000 + controls;
    if (traced == m_tracedPath)
        return;
    m_tracedPath = traced;
    // The control points on the curved image, then the volume point kept for each.
    CString text;
    text.Format(L"units3d defined path %.12g %.12g %d %d", m_ratioY, m_ratioZ, controls, path.GetNumPoint());
    CVCurve& curve = m_definePath->GetCurve();
    for (int i = 0; i < controls; ++i) {
        const CVPoint3D<double> c = curve.GetPointAt(i);
        CString number;
        number.Format(L" %.12g %.12g", c.x, c.y);
        text += number;
    }
    for (int i = 0; i < path.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = path.GetPointAt(i);
        CString number;
        number.Format(L" %.12g %.12g %.12g", p.x, p.y, p.z);
        text += number;
    }
    ZeltoTraceEx(L"%s\n", text.GetString());
}

// A press is taken only inside the tool's cell. The tool that answers it is kept in m_pressedTool,
// so the moves and the release that follow go to the same one.
int CV3DUnitMPRTools::OfferPress(unsigned int flags, POINT* point)
{
    CRect cell;
    CVUIComponent* tool = ActiveTool(cell);
    if (tool == nullptr || point == nullptr || !cell.PtInRect(*point))
        return 0;
    int result = 0;
    if (flags & MK_LBUTTON) {
        // Select works on a copy, so StartDragging gets the point as it was pressed even if Select
        // alters its own.
        POINT kept = *point;
        result = tool->Select(&kept);
    }
    // Either answer is enough to hold the press: 0 from StartDragging does not cancel what Select
    // took.
    result = std::max(result, tool->StartDragging(flags, point));
    m_pressed = result != 0;
    m_pressedTool = m_pressed ? tool : nullptr;
    TraceDefinedPath();
    return Taken(result) ? 2 : 0;
}

int CV3DUnitMPRTools::OfferMove(unsigned int flags, POINT* point)
{
    CRect cell;
    // During a press the tool stays fixed and gets moves outside its cell too; without one, only
    // the active tool inside its cell does. The cell is left unset in the pressed case, which is
    // why the test below skips it then.
    CVUIComponent* tool = m_pressed ? m_pressedTool : ActiveTool(cell);
    if (tool == nullptr || point == nullptr)
        return 0;
    if (!m_pressed && !cell.PtInRect(*point))
        return 0;
    const int result = tool->Dragging(flags & ~128u, point);
    TraceDefinedPath();
    return Taken(result) ? 2 : 0;
}

int CV3DUnitMPRTools::OfferRelease(unsigned int flags, POINT* point)
{
    if (m_pressedTool == nullptr || point == nullptr || !m_pressed)
        return 0;
    CVUIComponent* tool = m_pressedTool;
    // Cleared before EndDragging, so a tool choice made from within it would not be refused as
    // made during a drag.
    m_pressed = false;
    m_pressedTool = nullptr;
    Taken(tool->EndDragging(flags, point));
    TraceDefinedPath();
    // The release belongs to the press, so it is handled whatever the tool answers.
    return 2;
}

void CV3DUnitMPRTools::DrawTools(CDC* dc)
{
    if (dc == nullptr)
        return;
    // The path in the volume's cell is drawn whichever tool is chosen; the one on the curved image
    // only while its tool is chosen and the image shows.
    if (CVUIComponent* path = PathTool())
        path->Draw(dc);
    if (m_definePath != nullptr && m_curvedShown && m_tool == V3DMPRTool::DefinePath) {
        m_definePath->Draw(dc);
        TraceDefinedPath();
    }
}

bool CV3DUnitMPRTools::DrawCurved(CDC* dc, const CRect& cell, const CVVolumeReslicer& reslicer,
                                  const GREY_WINDOW& window, CVVolumeData* volume)
{
    std::vector<CVPoint3D<double>> samples;
    CVPoint3D<double> start, end;
    // Cleared first, so every early return leaves the curved image marked as not shown, and
    // ActiveTool and DrawTools then leave out the path on it.
    m_curvedShown = false;
    const CVFreehandLine* path = Path();
    // Samples sent from the projection's tools show while this view's own path is empty.
    const bool ownPath = path != nullptr && path->GetNumPoint() >= 2;
    if (dc == nullptr || volume == nullptr || m_params == nullptr || (!ownPath && !m_params->SamplesFromElsewhere()) ||
        !m_params->GetCurve(samples, start, end))
        return false;
    if (m_curveDirty) {
        // One row a gantry unit along the depth axis, as the columns are one apart.
        const CVVect4D axis(end.x - start.x, end.y - start.y, end.z - start.z, 0.0);
        // The axis has w = 0 and is turned and scaled but not shifted, so its length in gantry
        // units is what remains.
        CVVect4D gantry = volume->GetCoordinateConverter()->GetMatrixRVStoGCS() * axis;
        gantry.w = 0.0;
        // A length of 120.4 gives 120 rows. At least 2 are needed because the step divides by rows
        // - 1.
        const int rows =
            std::clamp(static_cast<int>(std::lround(gantry.Magnitude())), 2, v3dunitmprtools::kMostCurveRows);
        // With rows - 1 steps the first row lies at the axis's start and the last at its end: 120
        // rows take 119 steps.
        const CVVect4D step = axis * (1.0 / (rows - 1));
        std::vector<CVVect4D> starts;
        starts.reserve(samples.size());
        for (const CVPoint3D<double>& p : samples)
            starts.emplace_back(p.x, p.y, p.z, 1.0);
        const int columns = static_cast<int>(starts.size());
        std::vector<unsigned int> pixels(static_cast<size_t>(columns) * rows);
        // Each sample is the start of one column, and the step leads from row to row.
        reslicer.ResliceAlong(starts, step, rows, window, pixels.data());
        m_curve = CVDib(CSize(columns, rows), 32);
        auto* bits = reinterpret_cast<unsigned int*>(m_curve.GetBMPImage());
        // Returns with the curve still dirty, so the next paint tries again.
        if (bits == nullptr)
            return false;
        // The bitmap stores its bottom row first, so the rows are copied in reverse: of 120 rows,
        // row 0 goes to 119.
        for (int v = 0; v < rows; ++v)
            std::copy_n(pixels.data() + static_cast<size_t>(v) * columns, columns,
                        bits + static_cast<size_t>(rows - 1 - v) * columns);
        m_curveDirty = false;
    }
    const CSize size = m_curve.GetDimensions();
    if (size.cx < 1 || size.cy < 1)
        return false;
    // The smaller ratio fits the whole image without distortion: 400 by 200 in a cell of 200 by
    // 200 gives 0.5, shown as 200 by 100 and placed 50 below the cell's top.
    const double scale =
        std::min(static_cast<double>(cell.Width()) / size.cx, static_cast<double>(cell.Height()) / size.cy);
    const CSize shown(std::max(1, static_cast<int>(size.cx * scale)), std::max(1, static_cast<int>(size.cy * scale)));
    const CPoint at(cell.left + (cell.Width() - shown.cx) / 2, cell.top + (cell.Height() - shown.cy) / 2);
    m_curve.DrawStretched(dc, at, shown);
    m_curvedCell = cell;
    m_curvedShown = true;
    // The path on the curved image finds it centred in the view's rectangle, then zoomed and
    // panned: the zoom and pan that put it where it is drawn.
    const CRect whole = m_view->GetPosition();
    // Uses the image's own size, not the shown one, because the zoom is told apart from the pan.
    const CPoint centred(static_cast<int>((whole.right - size.cx - whole.left) / 2),
                         static_cast<int>((whole.bottom - size.cy - whole.top) / 2));
    // With that image in a view of 800 by 600, centred is (200, 200). Drawn at (400, 50), its pan
    // is (200, -150) with zoom 0.5.
    m_params->SetCurvedPicture(m_curve, scale, CPoint(at.x - centred.x, at.y - centred.y));
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CWnd* window2 = relations != nullptr ? relations->GetWnd(m_view, 0) : nullptr;
    // Only the traced position is turned into screen coordinates; without a window it stays in
    // view pixels.
    CPoint origin = at;
    if (window2 != nullptr && window2->GetSafeHwnd() != nullptr)
        window2->ClientToScreen(&origin);
    ZeltoTraceEx(L"units3d curved image %d %d %d %d %d %d %.12g\n", static_cast<int>(size.cx),
                 static_cast<int>(size.cy), static_cast<int>(origin.x), static_cast<int>(origin.y),
                 static_cast<int>(shown.cx), static_cast<int>(shown.cy), scale);
    return true;
}
