// The curve's samples in the volume, the orientation rules of the straightened image and the
// mapping of control points and view points.
#include "mpr/VUICurveMPR.h"

#include "mpr/MPRKeptInverses.h"
#include "api/framework/MPRParamIds.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "mpr/MPRPointArray.h"
#include "mpr/MPRSampleDirection.h"
#include "mpr/MPRSampleWorkspace.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VVect4D.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "base/PtrArray.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace curvemprsampling {

constexpr double kSmall = 1e-5;

CVVect4D Vect(const CVPoint3D<double>& p)
{
    return CVVect4D(p.x, p.y, p.z, 1.0);
}

// Drops w without dividing by it, so the matrices used with it must be affine.
CVPoint3D<double> Point(const CVVect4D& v)
{
    return CVPoint3D<double>(v.x, v.y, v.z);
}

// The matrix's product with the point (w 1) in the order of CVMatrix4D's own, inlined: it
// runs once a sample. The first two rows share one vector register, each lane rounding as
// the scalar operations do.
inline CVPoint3D<double> Transform(const CVMatrix4D& m, const CVPoint3D<double>& p)
{
    typedef double Pair __attribute__((vector_size(16)));
    constexpr double w = 1.0;
    const Pair x = {p.x, p.x}, y = {p.y, p.y}, z = {p.z, p.z}, ws = {w, w};
    const Pair rows = Pair{m.m[0][0], m.m[1][0]} * x + Pair{m.m[0][1], m.m[1][1]} * y +
                      Pair{m.m[0][2], m.m[1][2]} * z + Pair{m.m[0][3], m.m[1][3]} * ws;
    // The third row keeps the same order of terms as the first two. The fourth row is never
    // computed, so m must be affine here too.
    return CVPoint3D<double>(rows[0], rows[1], m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3] * w);
}

// Takes the signed axis numbers (1 to 3) of chord and depth and the unit index. The sum of their
// sizes names the pair of axes: 3 is 1 and 2, 4 is 1 and 3, 5 is 2 and 3; pa then tells which of
// them the chord follows. Signs play no part. For a = -2, b = 1 the sum is 3 and pa is 2, so units
// 0 and 2 give 1 while units 1 and 3 give 0.
int OrientationCode(int a, int b, int u)
{
    const int s = std::abs(a) + std::abs(b);
    const int pa = std::abs(a);
    if (s == 3 && pa == 1) return u == 2 ? 1 : 0;
    if (s == 3 && pa == 2) return u != 1 && u != 3 ? 1 : 0;
    if (s == 4 && pa == 1) return u == 2 ? 1 : 0;
    if (s == 4 && pa == 3) return u != 1 && u != 3 ? 1 : 0;
    if (s == 5 && pa == 2) return u == 1 ? 1 : 0;
    if (s == 5 && pa == 3) return u != 2 && u != 3 ? 1 : 0;
    return 0;
}

} // namespace curvemprsampling

// The working values of one sampling pass, filled by SampleInGantry and read by its callers. The
// samples sit in the tool's reusable workspace, so references to them are good only while this
// object lives.
struct CVUICurveMPR::Geometry {
    explicit Geometry(std::unique_ptr<mpr::SampleWorkspace>& home) : work(home) {}
    mpr::SampleWorkspace::Lease work;
    // Must stay declared after work: members are initialised in the order of declaration, and this
    // one is taken from the lease.
    std::vector<CVPoint3D<double>>& samples = work->Samples();
    CVVect4D axis[2];
    CVMatrix4D toNvs;
    CVMatrix4D toGantry;
    CVCoordinateConverter* converter = nullptr;
    IVParameter* params = nullptr;
    // View z of the plane the whole curve is laid on; it is the extent value at the axis's first
    // end.
    double depth = 0.0;
    int flipCurve = 0;
    int flipDepth = 0;
};

// Besides filling the two flips it stores the orientation code in the tool and publishes it, so
// each successful SampleInGantry, even one made just to locate a control point, refreshes both.
int CVUICurveMPR::GetSampleDirection(CVVect4D chord, CVVect4D depth, int* flipCurve, int* flipDepth)
{
    using namespace curvemprsampling;
    // A chord or depth of no length (a curve closed onto its first point, z0 = z1) has no
    // direction: no flip applies and the code stays 0.
    const mpr::SampleAxes axes = mpr::FindSampleFlips(chord, depth, flipCurve, flipDepth);
    m_orientationCode = axes.found ? OrientationCode(axes.chord, axes.depth, m_fuIndex) : 0;
    if (IVParameter* params = ViewParams())
        params->SetParam(FUId(corbant::kMPRKeptValueA), &m_orientationCode, nullptr);
    return m_orientationCode;
}

// Created on first use and then shared by the sampling passes, so SampleInGantry and WriteSamples
// go through one store of inverses.
mpr::KeptInverses& CVUICurveMPR::Inverses()
{
    if (!m_inverses)
        m_inverses = std::make_unique<mpr::KeptInverses>();
    return *m_inverses;
}

// Turns control points in view pixels into evenly spaced samples in gantry coordinates: it inverts
// the view matrix, decides the flips, lays the points on one depth plane and runs a spline through
// them. It returns false for a disabled tool, fewer than two points, missing parameters or
// converter, a view matrix without inverse, or an extent that is not finite; g may then be partly
// filled and its samples must not be used.
bool CVUICurveMPR::SampleInGantry(Geometry& g, const CVCurve& curve, const CVPoint3D<double>* shift)
{
    using namespace curvemprsampling;
    g.params = ViewParams();
    g.converter = Converter();
    if (m_enabled == 0 || g.params == nullptr || g.converter == nullptr || curve.GetNumPoint() < 2)
        return false;
    double z[2] = {0.0, 0.0};
    g.params->GetParam(FUId(corbant::kViewing3DExtentW), z, nullptr);
    CVMatrix4D toView;
    g.params->GetParam(FUId(corbant::kViewing3DMatrix), &toView, nullptr);
    if (Inverses().TryInverse(toView, g.toNvs) == 0 || !std::isfinite(z[0]) || !std::isfinite(z[1]))
        return false;
    // The matrices once: each of the converter's conversions inverts one.
    const CVMatrix4D nvsToGcs = Inverses().Inverse(g.converter->GetMatrixGCStoNVS()) * g.toNvs;
    const CVMatrix4D nvsToRvs = g.converter->GetMatrixNVStoRVS() * g.toNvs;
    const int last = curve.GetNumPoint() - 1;
    const auto control = [&curve, shift](int k) {
        const CVPoint3D<double> p = curve.GetPointAt(k);
        return shift != nullptr ? CVPoint3D<double>(p.x + shift->x, p.y + shift->y, p.z + shift->z) : p;
    };
    // Taking the difference of two mapped points cancels the translation and leaves a direction.
    // Chord and depth are measured in the unflipped order, since the flips are decided from them.
    const CVVect4D chord = nvsToGcs * Vect(control(last)) - nvsToGcs * Vect(control(0));
    const CVVect4D depth = nvsToGcs * CVVect4D(0.0, 0.0, z[1], 1.0) - nvsToGcs * CVVect4D(0.0, 0.0, z[0], 1.0);
    g.flipCurve = 0;
    g.flipDepth = 0;
    GetSampleDirection(chord, depth, &g.flipCurve, &g.flipDepth);
    const CVVect4D r0 = nvsToRvs * CVVect4D(0.0, 0.0, z[0], 1.0);
    const CVVect4D r1 = nvsToRvs * CVVect4D(0.0, 0.0, z[1], 1.0);
    // Axis ends and depth turn together, so the samples lie at the end where the axis starts. With
    // extents -40 and 60 and a depth flip, the axis runs from 60 to -40 and the curve is laid at
    // 60.
    g.axis[0] = g.flipDepth != 0 ? r1 : r0;
    g.axis[1] = g.flipDepth != 0 ? r0 : r1;
    g.depth = g.flipDepth != 0 ? z[1] : z[0];
    g.toGantry = nvsToGcs;
    // One spline for all the points (each added point would solve it again).
    CVCurve& gantry = g.work->Curve(last + 1, [&](int k) {
        // A flipped curve is read from its far end: with 4 points last is 3, so k = 0 takes point
        // 3.
        const CVPoint3D<double> p = control(g.flipCurve != 0 ? last - k : k);
        // The control point's own z is replaced by the common depth, which keeps the curve flat in
        // the view.
        return Point(nvsToGcs * CVVect4D(p.x, p.y, g.depth, 1.0));
    });
    gantry.MakeSamplePoint(1.0);
    gantry.TakeSamplePoints(g.samples);
    return true;
}

// Samples the curve and writes its depth axis and samples under the two given ids. If sampling
// fails nothing is written, so the unit keeps what it had.
bool CVUICurveMPR::WriteSamples(const CVCurve& curve, std::uint64_t axisId, int* axisExtra, std::uint64_t samplesId,
                                const CVPoint3D<double>* shift)
{
    using namespace curvemprsampling;
    Geometry g(m_workspace);
    if (!SampleInGantry(g, curve, shift))
        return false;
    // The samples turned to RVS in place and handed over in one block (the unit copies what it
    // keeps), not a thousand allocations.
    const CVMatrix4D gcsToRvs = Inverses().Inverse(g.converter->GetMatrixRVStoGCS());
    CPtrArray& samples = g.work->Entries();
    void** entries = samples.GetData();
    for (std::size_t k = 0; k < g.samples.size(); ++k) {
        g.samples[k] = Transform(gcsToRvs, g.samples[k]);
        // The entries point into g.samples, which must not grow or be released before SetParam has
        // run.
        entries[k] = &g.samples[k];
    }
    // SampleInGantry already left the axis ends in RVS, so only the samples needed converting
    // above.
    g.params->SetParam(axisId, &g.work->Axis(Point(g.axis[0]), Point(g.axis[1])), axisExtra);
    g.params->SetParam(samplesId, &samples, nullptr);
    return true;
}

// Sends to the view's own unit while m_definePath is set and otherwise to unit 3, then marks the
// samples as sent. The mark is set only after a successful write; Update puts it back to 0 when it
// clears a curve whose owner is not an MPR view.
int CVUICurveMPR::MakeSamplePoint()
{
    using namespace curvemprsampling;
    const int unit = m_definePath != 0 ? m_fuIndex : 3;
    if (!WriteSamples(m_curve, MPRId(unit, corbant::kMPRDepthAxis), &m_pathKind, MPRId(unit, corbant::kMPRSamples)))
        return 0;
    int sent = 1;
    // ViewParams needs no null test here, because WriteSamples fails without it.
    ViewParams()->SetParam(OwnerId(corbant::kMPRKeptValueB), &sent, nullptr);
    return 2;
}

// The direction comes from the first and last basis points alone, so bends between them do not
// affect how the copies are spread. Without basis points the offset is zero.
CVPoint3D<double> CVUICurveMPR::CalcCenterOffset(double distance)
{
    mpr::PointArray basis;
    if (m_curve.GetBasisPoint(&basis.array) <= 0)
        return CVPoint3D<double>(0.0, 0.0, 0.0);
    return mpr::CenterOffset(basis.At(0), basis.At(basis.Size() - 1), distance);
}

// Finds the sample nearest to a control point and returns its index as counted along the
// straightened image, or -1 for a bad index or a curve that cannot be sampled. The curve is
// sampled afresh on each call, so the answer fits the present view.
int CVUICurveMPR::CalculateLocOfCtrlPt(CVPoint3D<double> point, int index)
{
    using namespace curvemprsampling;
    (void)point;
    Geometry g(m_workspace);
    if (index < 0 || index >= m_curve.GetNumPoint() || !SampleInGantry(g, m_curve) || g.samples.empty())
        return -1;
    const CVPoint3D<double> p = m_curve.GetPointAt(index);
    // The control point takes the same route as the samples, at the same depth, so that both are
    // compared in gantry coordinates.
    const CVVect4D q = g.toGantry * CVVect4D(p.x, p.y, g.depth, 1.0);
    const int n = static_cast<int>(g.samples.size());
    int location = 0;
    double best = 1e10;
    for (int k = 0; k < n; ++k) {
        const double dx = g.samples[k].x - q.x, dy = g.samples[k].y - q.y, dz = g.samples[k].z - q.z;
        const double d = dx * dx + dy * dy + dz * dz;
        // With <= the later of two equally near samples wins: squared distances 4, 1, 1, 9 give
        // location 2. On a closed curve the shared end point therefore counts as the last sample.
        if (d <= best) {
            best = d;
            location = k;
        }
    }
    CVMatrix4D rotation;
    g.params->GetParam(CVParamIDGen::GenID(CString(), m_fuIndex, corbant::kViewing3DRotation, 0), &rotation, nullptr);
    CVMatrix4D inverse;
    if (rotation.TryInverse(inverse) == 0)
        inverse = CVMatrix4D();
    // A w of 0 makes this a direction, so only the turning part of the inverse acts on it.
    const CVVect4D v = inverse * CVVect4D(0.0, 0.0, -1.0, 0.0);
    const bool sideways = v.x >= kSmall || v.y >= kSmall;
    bool mirrored = false;
    // The first two tests mirror the index at most once between them, and the third can undo that.
    // With 200 samples and location 30, no depth flip gives 199 - 30 = 169; if the orientation
    // code is 0 and v.z is not near zero, it returns to 30. The code was refreshed by
    // SampleInGantry above, so sampling has to come first.
    if (g.flipDepth == 0) {
        location = n - 1 - location;
        mirrored = true;
    }
    if (sideways && !mirrored) {
        location = n - 1 - location;
        mirrored = true;
    }
    if (mirrored && std::fabs(v.z) >= kSmall && m_orientationCode == 0)
        location = n - 1 - location;
    return location;
}

int CVUICurveMPR::SetCurrentPos(CPoint point, int index)
{
    const int location = CalculateLocOfCtrlPt(CVPoint3D<double>(point.x, point.y, 0.0), index);
    IVParameter* params = ViewParams();
    if (location < 0 || params == nullptr)
        return 0;
    int values[2] = {location, 1};
    params->SetParam(FUId(corbant::kMPRSelectedPoint), &values[0], &values[1]);
    return 1;
}

// Chooses the mapping by the parent view's name. A missing parent, any other name or a failed
// mapping gives the origin.
CVPoint3D<double> CVUICurveMPR::GetVolumePoint(CPoint point)
{
    auto* parent = dynamic_cast<CVView*>(GetParent());
    CString name;
    if (parent != nullptr)
        parent->GetFUName(name);
    if (name == L"MPR")
        return GetVolumePoint_MPR(point);
    if (name == L"MIP")
        return GetVolumePoint_MIP(point);
    CVPoint3D<double> out(0.0, 0.0, 0.0);
    if (name == L"VR" && FindLumenCenter(point, out) == 0)
        return CVPoint3D<double>(0.0, 0.0, 0.0);
    return out;
}

CVPoint3D<double> CVUICurveMPR::GetVolumePoint_MPR(CPoint point)
{
    using namespace curvemprsampling;
    auto* parent = dynamic_cast<CVView*>(GetParent());
    IVParameter* params = ViewParams();
    if (parent == nullptr || params == nullptr)
        return CVPoint3D<double>(0.0, 0.0, 0.0);
    const int u = parent->GetFUIndex();
    const int c = parent->GetComponentID();
    CVMatrix4D toView;
    params->GetParam(CVParamIDGen::GenID(CString(), u, corbant::kViewing3DMatrix, c), &toView, nullptr);
    double current[3] = {0.0, 0.0, 0.0};
    params->GetParam(CVParamIDGen::GenID(CString(), u, corbant::kMPRPlaneCentre, c), current, nullptr);
    CVMatrix4D toNvs;
    if (toView.TryInverse(toNvs) == 0)
        return CVPoint3D<double>(0.0, 0.0, 0.0);
    // Only z of this result is used: it is the view depth of the plane's centre, at which the
    // mouse point is then mapped back. The point thus lands on the plane being shown.
    const CVVect4D w = toView * CVVect4D(current[0], current[1], current[2], 1.0);
    return Point(toNvs * CVVect4D(point.x, point.y, w.z, 1.0));
}

CVPoint3D<double> CVUICurveMPR::GetVolumePoint_MIP(CPoint point)
{
    using namespace curvemprsampling;
    auto* parent = dynamic_cast<CVView*>(GetParent());
    IVParameter* params = ViewParams();
    if (parent == nullptr || params == nullptr)
        return CVPoint3D<double>(0.0, 0.0, 0.0);
    CVMatrix4D toView;
    params->GetParam(CVParamIDGen::GenID(CString(), parent->GetFUIndex(), corbant::kViewing3DMatrix, parent->GetComponentID()),
                     &toView, nullptr);
    CVMatrix4D toNvs;
    if (toView.TryInverse(toNvs) == 0)
        return CVPoint3D<double>(0.0, 0.0, 0.0);
    // No plane gives a depth here, so the point is taken at view depth 0.
    return Point(toNvs * CVVect4D(point.x, point.y, 0.0, 1.0));
}

// Asks the volume for a point on the ray under the mouse and keeps it only if it projects back
// close to the mouse; otherwise the mouse point at view depth 0 is used. It returns 1 in both
// cases, and 0 only when the views, parameters or volume are missing.
int CVUICurveMPR::FindLumenCenter(CPoint point, CVPoint3D<double>& out)
{
    using namespace curvemprsampling;
    IVRelationManager* relations = Relations();
    CVView* root = RootView();
    auto* parent = dynamic_cast<CVView*>(GetParent());
    if (relations == nullptr || root == nullptr || parent == nullptr)
        return 0;
    CVParameter* rootParams = relations->GetParamSet(root, 0);
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(root->GetRelationID(), 0));
    CVVolumeObject* volume = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    if (rootParams == nullptr || volume == nullptr)
        return 0;
    const int c = parent->GetComponentID();
    CVPoint3D<double> v(point.x, point.y, 0.0);
    volume->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kVolObjRayPointC, c), &v, rootParams);
    CVMatrix4D toView;
    rootParams->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kViewing3DMatrix, c), &toView, nullptr);
    const CVVect4D w = toView * Vect(v);
    // Checks x and y apart, each within 3 pixels. For a mouse at (200, 150), a point seen at
    // (202.5, 148) is kept and one at (204, 150) is not.
    if (std::fabs(point.x - w.x) <= 3.0 && std::fabs(point.y - w.y) <= 3.0) {
        out = v;
        return 1;
    }
    CVMatrix4D toNvs;
    out = toView.TryInverse(toNvs) != 0 ? Point(toNvs * CVVect4D(point.x, point.y, 0.0, 1.0))
                                         : CVPoint3D<double>(0.0, 0.0, 0.0);
    return 1;
}

// Takes one direction from each array, first point to last, and sets the orientation code to 1 if
// the pair calls for a path flip. Without a flip it returns 1 and leaves the code as it was, so a
// 1 set earlier stays. The arrays must hold CVPoint3D<double> pointers.
int CVUICurveMPR::CalculateXYDirection(CPtrArray* first, CPtrArray* second)
{
    using namespace curvemprsampling;
    IVRelationManager* relations = Relations();
    auto* unit = relations != nullptr && m_pView != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(m_pView, 0))
                                                            : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (first == nullptr || second == nullptr || first->GetSize() < 1 || second->GetSize() < 1 || volume == nullptr)
        return 0;
    // Voxel steps to millimetres' proportions: rows and slices each by their own spacing.
    const double ratioY = volume->GetRatioY(), ratioZ = volume->GetRatioZ();
    auto direction = [ratioY, ratioZ](CPtrArray* points) {
        const auto* a = static_cast<CVPoint3D<double>*>(points->GetAt(0));
        const auto* b = static_cast<CVPoint3D<double>*>(points->GetAt(points->GetSize() - 1));
        // With ratioZ 2.5, a run of 10 slices counts as 25, which can change the axis the
        // direction is found to follow.
        CVVect4D d(b->x - a->x, (b->y - a->y) * ratioY, (b->z - a->z) * ratioZ);
        return d;
    };
    CVVect4D u = direction(first);
    CVVect4D v = direction(second);
    if (u.Normalize() == 0 || v.Normalize() == 0)
        return 0;
    const mpr::SampleAxes axes = mpr::AxesOfUnits(u, v);
    if (!axes.found)
        return 0;
    if (axes.flipPath)
        m_orientationCode = 1;
    return 1;
}
