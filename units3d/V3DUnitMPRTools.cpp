/*
 * Links the freehand MPR tool to the view's mouse and keys, the unit's tool state and the curved
 * picture. Choosing an action writes it to the state group, and the press and move handlers read
 * it back before they pass anything to the tool. Place turns the axial cell and its plane into the
 * matrix and depth range handed to the parameter, and presses are tested against the cell it last
 * stored. A change of samples marks the curve dirty, so the next DrawCurved reslices it and later
 * draws reuse the cached picture.
 */
#include "units3d/V3DUnitMPRTools.h"

#include "mpr/VUIFreehandMPR.h"
#include "units3d/V3DUnitMPRParam.h"
#include "units3d/V3DUnitMPRStates.h"
#include "units3d/V3DUnitView.h"
#include "units3d/VolumeReslicer.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VCoordinateConverter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VStateVariablesManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VVolumeData.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace v3dunitmprtools {

constexpr unsigned int kKeyF = 0x46;
constexpr unsigned int kKeyEscape = 0x1B;
constexpr unsigned long kFreehand = 10503;
constexpr unsigned long kPointer = 10101;

CVStateVariablesManager* States()
{
    return GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
}

// Builds a matrix that takes (x, y, z, 1) to x*a + y*b + z*c + t. The w parts of the vectors are
// ignored, as the bottom row is fixed.
CVMatrix4D Columns(const CVVect4D& a, const CVVect4D& b, const CVVect4D& c, const CVVect4D& t)
{
    return CVMatrix4D(a.x, b.x, c.x, t.x, a.y, b.y, c.y, t.y, a.z, b.z, c.z, t.z, 0, 0, 0, 1);
}

} // namespace v3dunitmprtools

CV3DUnitMPRTools* CV3DUnitMPRTools::Install(CV3DUnitView* view, CV3DUnitMPRParam* params)
{
    auto* tools = new CV3DUnitMPRTools(view, params);
    view->AddComponent(tools);
    tools->m_freehand = new CVUIFreehandMPR(view);
    view->AddComponent(tools->m_freehand);
    tools->m_freehand->Reset();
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
    // The callback captures this object, so it is withdrawn first; a later change of samples would
    // otherwise call into freed memory.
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

unsigned int CV3DUnitMPRTools::Action() const
{
    unsigned int group = 0;
    unsigned int action = 0;
    const std::uint64_t current = CVParamIDGen::GenID(L"BASIC", CVStateVariablesManager::kCurrentState);
    // An answer other than 2 gives action 0, which equals neither the freehand nor the pointer
    // action: the mouse is then not offered to the tool, while Escape still chooses the pointer.
    return Group()->GetParam(current, &group, &action) == 2 ? action : 0;
}

void CV3DUnitMPRTools::Choose(unsigned long action)
{
    unsigned int state = static_cast<unsigned int>(action);
    Group()->SetParam(CVParamIDGen::GenID(L"BASIC", CVStateVariablesManager::MatchGroupID(state)), &state, nullptr);
    ZeltoTraceEx(L"units3d action %lu\n", action);
    // The tool is told after the group holds the new action, so a read of the group from there
    // finds the new one.
    if (m_freehand != nullptr)
        m_freehand->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 10500, 0));
    m_view->Redraw();
}

int CV3DUnitMPRTools::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    (void)repeat;
    (void)flags;
    using namespace v3dunitmprtools;
    const unsigned int plain = key & 0xFFFF;
    // A key with bits above the low 16 is left to others: 0x10046 has F in its low half but does
    // not toggle the tool.
    if ((key >> 16) != 0)
        return 0;
    if (plain == kKeyF) {
        Choose(Action() == kFreehand ? kPointer : kFreehand);
        return 2;
    }
    if (plain == kKeyEscape && Action() != kPointer) {
        Choose(kPointer);
        return 2;
    }
    return 0;
}

void CV3DUnitMPRTools::Place(const CRect& cell, const PICTURE_PLANE& plane, CVVolumeData* volume)
{
    if (volume == nullptr || m_params == nullptr || cell.Width() < 1 || cell.Height() < 1 || plane.width < 1)
        return;
    m_cell = cell;
    // A cell pixel (X, Y) at depth D shows the patient point of the picture's pixel, D pixels
    // along the plane's normal.
    const double s = plane.mmPerPixel * plane.width / cell.Width();
    // The depth direction is perpendicular to both picture axes. Its w is cleared before
    // normalizing so that it cannot count toward the length.
    CVVect4D normal = plane.right.CrossProduct(plane.down);
    normal.w = 0.0;
    normal.Normalize();
    // The scale s is the patient distance one cell pixel covers: a plane 512 pixels wide at 0.5
    // mm, shown in a cell 1024 wide, gives 0.25 mm. Depth uses the same scale, so a step along the
    // normal is as long as one across the cell.
    const CVVect4D r = plane.right * s, d = plane.down * s, n = normal * s;
    // These are the offsets of view pixel (0, 0) from the cell's centre, taken at pixel centres.
    // With left 100 and width 200, u0 is -199.5, so pixels 199 and 200 fall at -0.5 and +0.5, on
    // either side of the plane's centre.
    const double u0 = -cell.left - cell.Width() / 2.0 + 0.5, v0 = -cell.top - cell.Height() / 2.0 + 0.5;
    const CVVect4D origin(plane.centre.x + u0 * r.x + v0 * d.x, plane.centre.y + u0 * r.y + v0 * d.y,
                          plane.centre.z + u0 * r.z + v0 * d.z, 1.0);
    const CVMatrix4D viewToPcs = v3dunitmprtools::Columns(r, d, n, origin);
    CVMatrix4D pcsToRvs;
    if (CVVolumeReslicer::VoxelToPatient(volume).TryInverse(pcsToRvs) == 0)
        return;
    // Read from right to left: view pixel to patient, patient to voxel, voxel to NVS. The
    // parameter wants the opposite direction, hence the inverse below; if either inverse fails, it
    // keeps the geometry it had.
    const CVMatrix4D viewToNvs = volume->GetCoordinateConverter()->GetMatrixRVStoNVS() * pcsToRvs * viewToPcs;
    CVMatrix4D nvsToView;
    if (viewToNvs.TryInverse(nvsToView) == 0)
        return;
    // The depth extent that takes in the whole volume.
    const CVMatrix4D rvsToView = nvsToView * volume->GetCoordinateConverter()->GetMatrixRVStoNVS();
    // The range starts inverted so that the first corner sets both ends.
    double z0 = 1e300, z1 = -1e300;
    // The mapping is affine, so the extreme depths of the box lie at its corners. The bits of the
    // counter pick the far end in X, Y and Z: corner 5 is the last X, the first Y and the last
    // slice.
    for (int corner = 0; corner < 8; ++corner) {
        const CVVect4D c((corner & 1) ? volume->GetVolX() - 1 : 0, (corner & 2) ? volume->GetVolY() - 1 : 0,
                         (corner & 4) ? volume->GetSliceNum() - 1 : 0, 1.0);
        const double z = (rvsToView * c).z;
        z0 = std::min(z0, z);
        z1 = std::max(z1, z);
    }
    m_params->SetViewGeometry(nvsToView, z0, z1);
    // The geometry a run under test predicts the samples from.
    CString text(L"units3d freehand geometry");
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

bool CV3DUnitMPRTools::Taken(int result)
{
    if (result != 0)
        m_view->Redraw();
    return result != 0;
}

int CV3DUnitMPRTools::OfferPress(unsigned int flags, POINT* point)
{
    if (m_freehand == nullptr || point == nullptr || Action() != v3dunitmprtools::kFreehand ||
        !m_cell.PtInRect(*point))
        return 0;
    int result = 0;
    if (flags & MK_LBUTTON) {
        // Select gets a copy, so StartDragging below still sees the point as it was pressed.
        POINT kept = *point;
        result = m_freehand->Select(&kept);
    }
    // The press counts as taken if either call took it, and m_pressed then keeps the drag going.
    result = std::max(result, m_freehand->StartDragging(flags, point));
    m_pressed = result != 0;
    return Taken(result) ? 2 : 0;
}

int CV3DUnitMPRTools::OfferMove(unsigned int flags, POINT* point)
{
    if (m_freehand == nullptr || point == nullptr || Action() != v3dunitmprtools::kFreehand)
        return 0;
    // Without a press the pointer must be over the cell; once a press was taken, the drag may
    // leave it.
    if (!m_pressed && !m_cell.PtInRect(*point))
        return 0;
    return Taken(m_freehand->Dragging(flags & ~128u, point)) ? 2 : 0;
}

int CV3DUnitMPRTools::OfferRelease(unsigned int flags, POINT* point)
{
    if (m_freehand == nullptr || point == nullptr || !m_pressed)
        return 0;
    // The release belongs to whoever took the press, so it is reported as taken whatever
    // EndDragging answers, and even if the action changed during the drag.
    m_pressed = false;
    Taken(m_freehand->EndDragging(flags, point));
    return 2;
}

void CV3DUnitMPRTools::DrawTools(CDC* dc)
{
    if (m_freehand != nullptr && dc != nullptr)
        m_freehand->Draw(dc);
}

bool CV3DUnitMPRTools::DrawCurved(CDC* dc, const CRect& cell, const CVVolumeReslicer& reslicer,
                                  const GREY_WINDOW& window, CVVolumeData* volume)
{
    std::vector<CVPoint3D<double>> samples;
    CVPoint3D<double> start, end;
    // A curve needs a path of at least two points as well as samples from the parameter. False
    // tells the caller that no curved picture was drawn.
    if (dc == nullptr || volume == nullptr || m_params == nullptr || m_freehand == nullptr ||
        m_freehand->GetPath().GetNumPoint() < 2 || !m_params->GetCurve(samples, start, end))
        return false;
    if (m_curveDirty) {
        // One row a gantry unit along the depth axis, as the columns are one apart.
        const CVVect4D axis(end.x - start.x, end.y - start.y, end.z - start.z, 0.0);
        CVVect4D gantry = volume->GetCoordinateConverter()->GetMatrixRVStoGCS() * axis;
        gantry.w = 0.0;
        // The row count is the axis length in gantry units: 120.4 gives 120 rows. The lower limit
        // of 2 keeps the division by rows - 1 valid, and the upper one bounds the memory for a
        // long axis.
        const int rows = std::clamp(static_cast<int>(std::lround(gantry.Magnitude())), 2, 4096);
        // There is one step fewer than there are rows, so the first row lies at the start of the
        // axis and the last at its end: 120 rows take 119 steps.
        const CVVect4D step = axis * (1.0 / (rows - 1));
        std::vector<CVVect4D> starts;
        starts.reserve(samples.size());
        for (const CVPoint3D<double>& p : samples)
            starts.emplace_back(p.x, p.y, p.z, 1.0);
        const int columns = static_cast<int>(starts.size());
        std::vector<unsigned int> pixels(static_cast<size_t>(columns) * rows);
        // Each sample starts one column, and the rows follow from it by repeated steps along the
        // axis.
        reslicer.ResliceAlong(starts, step, rows, window, pixels.data());
        m_curve = CVDib(CSize(columns, rows), 32);
        auto* bits = reinterpret_cast<unsigned int*>(m_curve.GetBMPImage());
        // Leaving here keeps the dirty mark, so the next draw tries again.
        if (bits == nullptr)
            return false;
        // The DIB stores its bottom row first, so row 0 of the reslice goes to the last row of the
        // bitmap. At 32 bits a pixel the rows need no padding, which is why the stride is simply
        // the column count.
        for (int v = 0; v < rows; ++v)
            std::copy_n(pixels.data() + static_cast<size_t>(v) * columns, columns,
                        bits + static_cast<size_t>(rows - 1 - v) * columns);
        m_curveDirty = false;
    }
    const CSize size = m_curve.GetDimensions();
    if (size.cx < 1 || size.cy < 1)
        return false;
    // The smaller ratio fits the whole picture and keeps its proportions: 300 by 100 in a 600 by
    // 600 cell gives scale 2, shown as 600 by 200 with 200 pixels free above and below.
    const double scale = std::min(static_cast<double>(cell.Width()) / size.cx, static_cast<double>(cell.Height()) / size.cy);
    const CSize shown(std::max(1, static_cast<int>(size.cx * scale)), std::max(1, static_cast<int>(size.cy * scale)));
    const CPoint at(cell.left + (cell.Width() - shown.cx) / 2, cell.top + (cell.Height() - shown.cy) / 2);
    m_curve.DrawStretched(dc, at, shown);
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CWnd* window2 = relations != nullptr ? relations->GetWnd(m_view, 0) : nullptr;
    // The screen position serves the trace alone; the drawing above used the client position.
    CPoint origin = at;
    if (window2 != nullptr && window2->GetSafeHwnd() != nullptr)
        window2->ClientToScreen(&origin);
    ZeltoTraceEx(L"units3d curved image %d %d %d %d %d %d\n", static_cast<int>(size.cx), static_cast<int>(size.cy),
                 static_cast<int>(origin.x), static_cast<int>(origin.y), static_cast<int>(shown.cx),
                 static_cast<int>(shown.cy));
    return true;
}
