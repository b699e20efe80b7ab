/*
 * Lets a path be drawn on the curved image and turns it into samples for MPR unit 3. The mouse
 * handlers first let CVUICurve edit the curve in view pixels, then use its result code to make the
 * same change in m_path, which holds the matching points in the volume. IP2VP finds those points
 * from the samples, axis and picture size that GetCurveSamplePointInfo loads when Update switches
 * the tool on, so that loading must come before any point is placed. MakeSamplePoint finally
 * flattens m_path onto the view's depth plane, resamples it and writes it under the same ids the
 * image's samples were read from.
 */
#include "mpr/VUIDefinePathMPR.h"

#include "mpr/MPRSampleDirection.h"
#include "mpr/MPRToolLookups.h"

#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VDib.h"
#include "api/render2d/VView.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VVect4D.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VDataUnit.h"
#include "api/host/IVRelationManager.h"

#include <cmath>
#include <cstdlib>

namespace definepathmpr {

constexpr unsigned int kToolAction = 10502;
constexpr unsigned int kPicture = 10410;
constexpr unsigned int kZoom = 10101;
constexpr unsigned int kPan = 10102;
constexpr unsigned int kExtent = 32007;

// What IP2VP gives for a place off the image or while the image's data is not loaded.
const CVPoint3D<double> kNoPoint(-1.0, -1.0, -1.0);

CVVect4D Unit(const CVPoint3D<double>& a, const CVPoint3D<double>& b)
{
    CVVect4D v(b.x - a.x, b.y - a.y, b.z - a.z, 0.0);
    v.Normalize();
    return v;
}

CVVolumeData* VolumeOf(CVView* view)
{
    IVRelationManager* relations = mpr::Relations();
    auto* unit = relations != nullptr && view != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(view, 0))
                                                         : nullptr;
    return unit != nullptr ? unit->GetVolumeData() : nullptr;
}

} // namespace definepathmpr

CVUIDefinePathMPR::CVUIDefinePathMPR(CVView* view) : CVUICurve(view) {}

CVUIDefinePathMPR::~CVUIDefinePathMPR() = default;

IVParameter* CVUIDefinePathMPR::ViewParams() const
{
    return mpr::ParamsOf(m_pView);
}

// Names unit 3 of the MPR view whatever view the tool sits in, so reading the image and sending
// the path meet at the same parameters.
std::uint64_t CVUIDefinePathMPR::MPR3Id(unsigned int param) const
{
    return CVParamIDGen::GenID(CString(L"MPR"), 3, param, 0);
}

// More than a query: it also stores the answer in m_active. If the mouse action cannot be read it
// returns 0 and leaves m_active as it was. The root view is asked first, the tool's own view only
// when there is no root.
int CVUIDefinePathMPR::IsValidToolAttribute()
{
    auto* root = dynamic_cast<CVView*>(GetRoot());
    DWORD group = 0, action = 0;
    if (!mpr::ReadMouseAction(root != nullptr ? root : m_pView, group, action))
        return 0;
    m_active = action == definepathmpr::kToolAction ? 1 : 0;
    return m_active;
}

// ---- geometry of the curved image ----

void CVUIDefinePathMPR::CalculateDirection(const mpr::PointArray& samples, const mpr::PointArray& axis)
{
    const CVVect4D chord = definepathmpr::Unit(samples.At(0), samples.At(samples.Size() - 1));
    const CVVect4D depth = definepathmpr::Unit(axis.At(0), axis.At(axis.Size() - 1));
    int a = chord.GetPrincipalAxisWithSign();
    int b = depth.GetPrincipalAxisWithSign();
    // The two axes have to differ for the sum to be clear: 2 and 2 would also make 4 and pass for
    // 1 and 3.
    if (std::abs(b) == std::abs(a))
        b = depth.GetSecondaryAxisWithSign(a);
    const int s = std::abs(a) + std::abs(b);
    m_transposed = 0;
    if ((s == 3 || s == 4) && std::abs(a) != 1)
        m_transposed = 1;
    else if (s == 5 && std::abs(a) != 2)
        m_transposed = 1;
}

// Loads what IP2VP needs from unit 3. Everything old is cleared first, the drawn curve and path
// included, so an early return leaves too few samples or axis points and IP2VP answers kNoPoint
// instead of using the former image.
void CVUIDefinePathMPR::GetCurveSamplePointInfo()
{
    m_samples.Resize(0);
    m_axis.Resize(0);
    m_curve.Reset();
    m_path.Reset();
    IVParameter* params = ViewParams();
    CVVolumeData* volume = definepathmpr::VolumeOf(m_pView);
    if (params == nullptr || volume == nullptr || volume->GetCoordinateConverter() == nullptr)
        return;
    params->GetParam(MPR3Id(corbant::kMPRSamples), &m_samples.array, nullptr);
    if (m_samples.Size() < 2)
        return;
    params->GetParam(MPR3Id(corbant::kMPRDepthAxis), &m_axis.array, nullptr);
    if (m_axis.Size() < 2)
        return;
    // Rows are one gantry unit apart as the unit draws them: a voxel step along the axis
    // is longer by the row and slice spacings' share of it.
    const CVVect4D d = definepathmpr::Unit(m_axis.At(0), m_axis.At(1));
    CVVect4D gantry = volume->GetCoordinateConverter()->GetMatrixRVStoGCS() * d;
    // Keeps w out of the length, which must measure x, y and z alone.
    gantry.w = 0.0;
    const double length = gantry.Magnitude();
    // If one voxel step along the axis is 2.5 gantry units long, the scale is 0.4 and each picture
    // row moves 0.4 of a step. A zero or non-finite length falls back to 1, a full voxel step per
    // row.
    const double scale = std::isfinite(length) && length > 0.0 ? 1.0 / length : 1.0;
    m_depthStep = CVPoint3D<double>(d.x * scale, d.y * scale, d.z * scale);
    CalculateDirection(m_samples, m_axis);
    CVDib picture;
    params->GetParam(MPR3Id(definepathmpr::kPicture), &picture, nullptr);
    // IP2VP centres the picture in the view by this size.
    m_imageSize = picture.GetDimensions();
}

// Undoes the drawing of the image, which is centred, panned and zoomed, then reads one picture
// direction as a position along the samples and the other as a number of depth steps. The result
// is in RVS, like the samples it starts from.
CVPoint3D<double> CVUIDefinePathMPR::IP2VP(CPoint point)
{
    using namespace definepathmpr;
    IVParameter* params = ViewParams();
    if (mpr::Relations() == nullptr || params == nullptr || m_axis.Size() < 2 || m_samples.Size() < 1)
        return kNoPoint;
    const CRect r = m_pView->GetPosition();
    // Becomes negative when the picture is wider than the view, so that its middle still meets the
    // view's middle.
    const int offx = static_cast<int>((r.right - m_imageSize.cx - r.left) / 2);
    const int offy = static_cast<int>((r.bottom - m_imageSize.cy - r.top) / 2);
    double zoom = 1.0;
    params->GetParam(MPR3Id(kZoom), &zoom, nullptr);
    CPoint pan(0, 0);
    params->GetParam(MPR3Id(kPan), &pan, nullptr);
    // Tested before the division below, which a zero zoom would spoil.
    if (!std::isfinite(zoom) || zoom <= 0.0)
        return kNoPoint;
    // For a view 800 wide, a picture 500 wide, pan 10 and zoom 2, the offset is 150 and mouse x
    // 360 gives (360 - 10 - 150) / 2 = 100, the picture's column 100.
    const double u = (point.x - pan.x - offx) / zoom;
    const double v = (point.y - pan.y - offy) / zoom;
    if (u < 0.0 || v < 0.0)
        return kNoPoint;
    const CVPoint3D<double>& d = m_depthStep;
    // In a transposed picture the samples run down the rows, so v picks the sample and u counts
    // the depth steps.
    const double along = m_transposed != 0 ? v : u;
    const double t = m_transposed != 0 ? u : v;
    const INT_PTR n = m_samples.Size();
    if (along >= static_cast<double>(n))
        return kNoPoint;
    // The cast takes the whole sample below, without interpolation: 100.8 reads sample 100. The
    // tests above keep the index from 0 to n - 1.
    const CVPoint3D<double>& s = m_samples.At(static_cast<INT_PTR>(along));
    return CVPoint3D<double>(s.x + t * d.x, s.y + t * d.y, s.z + t * d.z);
}

// ---- the path beside the curve ----

void CVUIDefinePathMPR::SetPathPoint(int index, CPoint point)
{
    if (index < 0)
        return;
    const CVPoint3D<double> p = IP2VP(point);
    while (m_path.GetNumPoint() < index)
        m_path.AddPoint(p);
    if (index == m_path.GetNumPoint())
        m_path.AddPoint(p);
    else
        m_path.ModifyPoint(index, p);
}

void CVUIDefinePathMPR::RestartPath(CPoint point)
{
    m_path.Reset();
    m_path.AddPoint(IP2VP(point));
}

// The base edits the curve first, so the counts and m_selected read below already include this
// press.
int CVUIDefinePathMPR::Select(POINT* point)
{
    if (point == nullptr || IsValidToolAttribute() == 0)
        return 0;
    const int result = CVUICurve::Select(point);
    Show(1);
    switch (result) {
    case 4:
        if (m_curve.GetNumPoint() < 1)
            return 0;
        RestartPath(*point);
        break;
    case 5:
        RestartPath(*point);
        break;
    case 12:
        // While drawing, the new control point is the curve's last; otherwise it was put in at
        // m_selected, and later path points have to move up with it.
        if (m_curveMode == kModeDrawing) {
            SetPathPoint(m_curve.GetNumPoint() - 1, *point);
        } else if (m_selected >= 0 && m_selected <= m_path.GetNumPoint()) {
            // A control point inserted on the line: its volume point is inserted too, so the
            // path keeps one point per control point.
            m_path.InsertPoint(m_selected, IP2VP(*point));
        }
        break;
    default:
        break;
    }
    return result;
}

int CVUIDefinePathMPR::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || IsValidToolAttribute() == 0)
        return 0;
    // Set before the base runs, so the drag is measured from this press.
    m_lastDrag = *point;
    const int result = CVUICurve::StartDragging(flags, point);
    // The point the press added, once: a press whose Select added it gives it here again.
    if (result == 12 && m_path.GetNumPoint() < m_curve.GetNumPoint())
        SetPathPoint(m_curve.GetNumPoint() - 1, *point);
    return result;
}

int CVUIDefinePathMPR::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || IsValidToolAttribute() == 0)
        return 0;
    const int result = CVUICurve::Dragging(flags, point);
    // The base has already moved the curve's point. Result 2 rewrites the path's last point, while
    // 14 and 15 rewrite the selected one if the path has it.
    if (result == 2 && m_curve.GetNumPoint() >= 2)
        SetPathPoint(m_curve.GetNumPoint() - 1, *point);
    else if ((result == 14 || result == 15) && m_selected >= 0 && m_selected < m_path.GetNumPoint())
        SetPathPoint(m_selected, *point);
    return result;
}

int CVUIDefinePathMPR::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || IsValidToolAttribute() == 0)
        return 0;
    const int result = CVUICurve::EndDragging(flags, point);
    if (result == 2 || result == 8) {
        // A right click ends the path on its place, the curve's last control point.
        SetPathPoint(m_curve.GetNumPoint() - 1, *point);
    } else if (result == 9) {
        // Result 9 empties the path, leaving no volume points behind for the next one.
        m_path.Reset();
    }
    return result;
}

// ---- the other operations ----

int CVUIDefinePathMPR::Draw(CDC* dc)
{
    return m_visible != 0 ? CVUICurve::Draw(dc) : 0;
}

int CVUIDefinePathMPR::HitTest(POINT* point)
{
    return m_enabled != 0 ? CVUICurve::HitTest(point) : 0;
}

int CVUIDefinePathMPR::Wheel(unsigned int flags, short delta, CPoint point)
{
    // m_enabled is tested first, so a disabled tool does not read the mouse action and m_active
    // keeps its value.
    return m_enabled != 0 && IsValidToolAttribute() != 0 ? CVUICurve::Wheel(flags, delta, point) : 0;
}

int CVUIDefinePathMPR::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    return m_enabled != 0 && IsValidToolAttribute() != 0 ? CVUICurve::KeyDown(key, repeat, flags) : 0;
}

int CVUIDefinePathMPR::DClick(unsigned int flags, CPoint point)
{
    return m_enabled != 0 && IsValidToolAttribute() != 0 ? CVUICurve::DClick(flags, point) : 0;
}

int CVUIDefinePathMPR::Reset()
{
    CVUICurve::Reset();
    m_path.Reset();
    return 2;
}

// Every change refreshes the visibility from the mouse action, but only kMPRDefinePath goes
// further, and only while the tool's action is active.
int CVUIDefinePathMPR::Update(CVSubject* subject, std::uint64_t packedId)
{
    (void)subject;
    IVParameter* params = ViewParams();
    if (mpr::Relations() == nullptr || params == nullptr)
        return 0;
    const int valid = IsValidToolAttribute();
    Show(valid != 0 ? 1 : 0);
    if (CVParamIDGen::FetchID(packedId) != corbant::kMPRDefinePath || valid == 0)
        return 0;
    // Replaces the m_active that IsValidToolAttribute has just stored; from here the parameter
    // decides whether the image is loaded.
    params->GetParam(CVParamIDGen::GenID(CString(), m_pView->GetFUIndex(), corbant::kMPRDefinePath, GetComponentID()),
                     &m_active, nullptr);
    // Loading also resets curve and path, so switching the tool on starts an empty path.
    if (m_active != 0)
        GetCurveSamplePointInfo();
    return 2;
}

// ---- sending the path ----

int CVUIDefinePathMPR::MakeSamplePoint()
{
    using namespace definepathmpr;
    IVParameter* params = ViewParams();
    CVCoordinateConverter* converter = mpr::ConverterOf(m_pView);
    if (m_enabled == 0 || params == nullptr || converter == nullptr || m_path.GetNumPoint() < 2)
        return 0;
    const int u = m_pView->GetFUIndex();
    double extent[2] = {0.0, 0.0};
    params->GetParam(CVParamIDGen::GenID(CString(), u, kExtent, 0), extent, nullptr);
    CVMatrix4D m;
    params->GetParam(CVParamIDGen::GenID(CString(), u, corbant::kViewing3DMatrix, 0), &m, nullptr);
    CVMatrix4D inverse;
    if (!std::isfinite(extent[0]) || !std::isfinite(extent[1]) || m.TryInverse(inverse) == 0)
        return 0;
    const CVVect4D e0 = inverse * CVVect4D(0.0, 0.0, extent[0], 1.0);
    const CVVect4D e1 = inverse * CVVect4D(0.0, 0.0, extent[1], 1.0);
    int flipPath = 0, flipDepth = 0;
    const CVPoint3D<double> first = m_path.GetPointAt(0), last = m_path.GetPointAt(m_path.GetNumPoint() - 1);
    mpr::FindSampleFlips(CVVect4D(last.x - first.x, last.y - first.y, last.z - first.z, 0.0),
                         CVVect4D(e1.x - e0.x, e1.y - e0.y, e1.z - e0.z, 0.0), &flipPath, &flipDepth);
    const CVVect4D d0 = converter->ConvertNVStoRVS(e0), d1 = converter->ConvertNVStoRVS(e1);
    // Depth and the axis's first end come from the same extent value. With extents 0 and 120 and a
    // depth flip, the path is laid at 120 and the axis runs from d1 to d0.
    const double depth = flipDepth != 0 ? extent[1] : extent[0];
    // Laid on the view's plane and sampled one gantry unit apart, as the curved tools send
    // theirs, then handed over in RVS.
    const CVMatrix4D toGantry = converter->GetMatrixNVStoGCS() * inverse;
    CVCurve projected;
    const int n = m_path.GetNumPoint();
    for (int k = 0; k < n; ++k) {
        const CVPoint3D<double> p = m_path.GetPointAt(flipPath != 0 ? n - 1 - k : k);
        // Brings the RVS point back into view coordinates. Only its x and y are used next; its own
        // depth gives way to the common one, so points picked at different depths end on one
        // plane.
        const CVVect4D view = m * converter->ConvertRVStoNVS(CVVect4D(p.x, p.y, p.z, 1.0));
        const CVVect4D g = toGantry * CVVect4D(view.x, view.y, depth, 1.0);
        // One bad point stops the call before any SetParam, so the unit keeps its former samples
        // instead of getting part of a path.
        if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z))
            return 0;
        projected.AddPoint(g.x, g.y, g.z);
    }
    // Spacing is applied in gantry coordinates, where one unit is the same length in every
    // direction; in voxels it would vary with the row and slice spacing.
    projected.MakeSamplePoint(1.0);
    mpr::PointArray gantrySamples;
    projected.GetSamplePoint(&gantrySamples.array);
    mpr::PointArray samples;
    const CVMatrix4D toVoxel = converter->GetMatrixGCStoRVS();
    for (INT_PTR k = 0; k < gantrySamples.Size(); ++k) {
        const CVPoint3D<double>& g = gantrySamples.At(k);
        const CVVect4D v = toVoxel * CVVect4D(g.x, g.y, g.z, 1.0);
        samples.Add(CVPoint3D<double>(v.x, v.y, v.z));
    }
    mpr::PointArray axis;
    axis.Add(flipDepth != 0 ? CVPoint3D<double>(d1.x, d1.y, d1.z) : CVPoint3D<double>(d0.x, d0.y, d0.z));
    axis.Add(flipDepth != 0 ? CVPoint3D<double>(d0.x, d0.y, d0.z) : CVPoint3D<double>(d1.x, d1.y, d1.z));
    // Both arrays are local and end with this call, so the unit has to take what it needs during
    // SetParam. The path kind travels with the axis, as it does in the curved tool.
    params->SetParam(MPR3Id(corbant::kMPRDepthAxis), &axis.array, &m_pathKind);
    params->SetParam(MPR3Id(corbant::kMPRSamples), &samples.array, nullptr);
    return 2;
}
