/*
 * Keeps two stages of one path: m_curve, the selected path in viewing coordinates, and three
 * parallel arrays of samples in GCS. Update drives both: UpdateData fills m_curve from the related
 * parameter set, then MakeTangentViewUp maps that curve back through the inverse viewing matrix,
 * resamples it and derives a tangent and an up for each position. m_pathLock guards the curve and
 * m_sampleLock the arrays with the current index, so GetSample sees a complete set of samples or
 * none. Parameter sets and the volume's converter are looked up again at each use and may be null.
 */
#include "api/render3d/VPathManagerEx.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/PathParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VView.h"
#include "api/render3d/V3DPerspectiveViewingParam.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VParamPath.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeNoticeIds.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPathSampleSpacing = 1.0;
// Below this a cross product of unit vectors gives no usable direction.
constexpr double kParallelCrossLength = 1e-9;

// Looked up at each call; the result can be null and callers test it.
IVRelationManager* PathRelations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

// w is 1 so that a matrix's translation applies; the difference of two such points has w 0 and is
// a plain direction.
CVVect4D PathPointAsVector(const CVPoint3D<double>& p)
{
    return CVVect4D(p.x, p.y, p.z, 1.0);
}

// w is dropped, not divided by.
CVPoint3D<double> PathVectorAsPoint(const CVVect4D& v)
{
    return CVPoint3D<double>(v.x, v.y, v.z);
}

CVVect4D NormalisedPathVector(CVVect4D v)
{
    v.Normalize();
    return v;
}

// Points a unit-spaced sampling can walk: finite, and not so long that the samples would fill
// the memory (a million units is a kilometre of a millimetre volume).
bool PathIsSampleable(const std::vector<CVPoint3D<double>>& points)
{
    constexpr double kLongestPath = 1e6;
    double length = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CVPoint3D<double>& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
        if (i > 0)
            length += (PathPointAsVector(p) - PathPointAsVector(points[i - 1])).Magnitude();
    }
    // The sum covers straight segments between control points. An empty list or a single point has
    // length 0 and passes.
    return length <= kLongestPath;
}

// Filled in place: a copied curve does not keep its samples.
void SamplePathCurve(CVCurve& curve, const std::vector<CVPoint3D<double>>& points)
{
    // Emptied before the check, so refused points leave no samples of an earlier path behind.
    curve.Reset();
    if (!PathIsSampleable(points))
        return;
    for (const CVPoint3D<double>& p : points)
        curve.AddPoint(p);
    curve.MakeSamplePoint(kPathSampleSpacing);
}

} // namespace

CVPathManagerEx::CVPathManagerEx(CVView* view) : m_view(view) {}

CVPathManagerEx::CVPathManagerEx(CVView* view, int componentId) : m_componentId(componentId), m_view(view) {}

CVPathManagerEx::~CVPathManagerEx()
{
    m_curve.Reset();
    DestorySampleArray();
}

int CVPathManagerEx::GetSampleCount() const
{
    // The count can be out of date once the lock is released, which is why GetSample checks its
    // index against the arrays again.
    CSingleLock lock(&m_sampleLock, TRUE);
    return static_cast<int>(m_samplePositions.size());
}

CVParameter* CVPathManagerEx::RelatedParamSet() const
{
    IVRelationManager* relations = PathRelations();
    return relations != nullptr && m_view != nullptr ? relations->GetParamSet(m_view, 0) : nullptr;
}

// The component id is part of the key, so SetComponentID has to come before the Update that is to
// read that component's parameters.
std::uint64_t CVPathManagerEx::PackedID(unsigned int id) const
{
    return CVParamIDGen::GenID(CString(), 0, id, m_componentId);
}

int CVPathManagerEx::Update(unsigned int id)
{
    CVParameter* params = RelatedParamSet();
    if (params == nullptr)
        return 0;
    switch (CVParamIDGen::FetchID(id)) {
    case 11:
    case corbant::kPathById:
        // The order matters: MakeTangentViewUp works from the m_curve that UpdateData has just
        // filled.
        UpdateData();
        MakeTangentViewUp();
        break;
    case corbant::kVolumeNoticeNew:
    case corbant::kPathRemove:
    case corbant::kPathClear:
        // Only the samples go; m_curve and m_currentSample keep their values.
        Reset();
        break;
    case corbant::kPathScrollIndex:
    case corbant::kPathScrollIndexToo: {
        int current = 0;
        // Both scroll notices read the same parameter. The index is stored unchecked, since the
        // sample count may change before it is used; GetSample does the range test.
        if (params->GetParam(PackedID(corbant::kPathScrollIndex), &current, nullptr) == 2) {
            CSingleLock lock(&m_sampleLock, TRUE);
            m_currentSample = current;
        }
        break;
    }
    default:
        break;
    }
    return 2;
}

// Looked up afresh, because the unit can be shown or hidden between two calls. Null means the
// caller falls back to its own view's parameters.
CVParameter* CVPathManagerEx::ShownVRParamSet()
{
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    CVFunctionUnit* unit = layout != nullptr ? layout->GetActiveFU(CString(L"VR")) : nullptr;
    if (unit == nullptr || unit->IsShowFU() == 0)
        return nullptr;
    CVView* first = unit->GetView(0);
    IVRelationManager* relations = PathRelations();
    return first != nullptr && relations != nullptr ? relations->GetParamSet(first, 0) : nullptr;
}

// Dereferences m_view without a test: GetViewingMatrix calls it only after RelatedParamSet has
// returned non-null, which needs a view.
bool CVPathManagerEx::ViewIsEndo() const
{
    CString name;
    m_view->GetFUName(name);
    return name == CString(L"Endo");
}

// The shown "VR" unit's matrix comes first, even for an "Endo" view; an "Endo" view without one
// gets a default-constructed matrix, and other views read their own parameter.
void CVPathManagerEx::GetViewingMatrix(CVMatrix4D* out)
{
    CVParameter* params = RelatedParamSet();
    if (out == nullptr || params == nullptr)
        return;
    if (CVParameter* vr = ShownVRParamSet()) {
        vr->GetParam(PackedID(corbant::kViewing3DMatrix), out, nullptr);
        return;
    }
    if (ViewIsEndo()) {
        *out = CVMatrix4D();
        return;
    }
    params->GetParam(PackedID(corbant::kViewing3DMatrix), out, nullptr);
}

void CVPathManagerEx::GetWMinMax(CVPoint2D<double>* out)
{
    CVParameter* params = RelatedParamSet();
    if (out == nullptr || params == nullptr)
        return;
    CVParameter* vr = ShownVRParamSet();
    (vr != nullptr ? vr : params)->GetParam(PackedID(corbant::kViewing3DExtentW), out, nullptr);
}

void CVPathManagerEx::UpdateData()
{
    CVParameter* params = RelatedParamSet();
    if (params == nullptr)
        return;
    _PATH_INFO path;
    if (params->GetParam(PackedID(corbant::kPathSelected), &path, nullptr) != 2) {
        // With no selected path the curve is emptied, so a following MakeTangentViewUp finds fewer
        // than two control points and only frees the old samples.
        CSingleLock lock(&m_pathLock, TRUE);
        m_curve.Reset();
        return;
    }
    CVMatrix4D viewing;
    GetViewingMatrix(&viewing);
    // Collected in a local list first, so m_pathLock is held just for the refill of m_curve and
    // not during the parameter reads.
    std::vector<CVPoint3D<double>> points;
    const int count = path.curve.GetNumPoint();
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        points.push_back(PathVectorAsPoint(viewing * PathPointAsVector(path.curve.GetPointAt(i))));
    // Unsampleable points leave the curve empty rather than sampling it without end.
    CSingleLock lock(&m_pathLock, TRUE);
    SamplePathCurve(m_curve, points);
}

const CVCoordinateConverter* CVPathManagerEx::RelatedConverter() const
{
    IVRelationManager* relations = PathRelations();
    const int relation = relations != nullptr && m_view != nullptr ? relations->GetFirstRelationID(m_view) : -1;
    // The cast gives null when the relation's first data object is of another kind, and the tests
    // below pass that on as a null converter.
    auto* unit = relation != -1 ? dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0)) : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    return volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
}

// Needs m_invViewingMatrix to be current, which MakeTangentViewUp sees to. It converts the control
// points of m_curve rather than its samples, so that the unit spacing is measured in GCS and not
// in viewing coordinates.
std::vector<CVPoint3D<double>> CVPathManagerEx::GCSPositions(const CVCoordinateConverter& converter)
{
    std::vector<CVPoint3D<double>> control;
    {
        CSingleLock lock(&m_pathLock, TRUE);
        const int count = m_curve.GetNumPoint();
        for (int i = 0; i < count; ++i)
            control.push_back(PathVectorAsPoint(
                converter.ConvertNVStoGCS(m_invViewingMatrix * PathPointAsVector(m_curve.GetPointAt(i)))));
    }
    std::vector<CVPoint3D<double>> positions;
    if (control.size() < 2)
        return positions;
    CVCurve gcs;
    SamplePathCurve(gcs, control);
    // Zero when SamplePathCurve refused the points, which makes the result empty.
    const int samples = gcs.GetSamplePointCount();
    positions.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        positions.push_back(gcs.GetSamplePointAt(i));
    return positions;
}

void CVPathManagerEx::MakeTangentViewUp()
{
    const CVCoordinateConverter* converter = RelatedConverter();
    if (RelatedParamSet() == nullptr || converter == nullptr)
        return;
    // Has to be the matrix UpdateData applied, or the inverse would not cancel it; Update runs the
    // two back to back for that.
    GetViewingMatrix(&m_viewingMatrix);
    // A singular viewing matrix maps the path nowhere: the samples are only freed.
    const bool invertible = m_viewingMatrix.TryInverse(m_invViewingMatrix) != 0;
    std::vector<CVPoint3D<double>> positions;
    if (invertible)
        positions = GCSPositions(*converter);
    int count = 0;
    {
        CSingleLock lock(&m_sampleLock, TRUE);
        // Comes before the test for new positions, so samples of an earlier path never outlive a
        // failed rebuild.
        DestorySampleArray();
        if (positions.empty())
            return;
        m_samplePositions = std::move(positions);
        FillTangentsAndViewUps();
        count = static_cast<int>(m_samplePositions.size());
    }
    // Called after m_sampleLock is released, with the count held in a local, so whatever the
    // parameter set does in response cannot wait on this lock.
    if (CVParameter* params = RelatedParamSet())
        params->SetParam(PackedID(corbant::kPathScrollRange), &count, nullptr);
}

// The caller holds m_sampleLock and has stored at least one position: the last sample's entries
// are pushed without looking at n.
void CVPathManagerEx::FillTangentsAndViewUps()
{
    const std::size_t n = m_samplePositions.size();
    CVVect4D up = NormalisedPathVector(CVVect4D(0.0, 1.01, 0.0, 0.0));
    CVVect4D tangent(0.0, 0.0, 0.0, 0.0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        tangent =
            NormalisedPathVector(PathPointAsVector(m_samplePositions[i + 1]) - PathPointAsVector(m_samplePositions[i]));
        // A first tangent within about 26 degrees of +y is too close to the default up, so x takes
        // its place.
        if (i == 0 && tangent.y > 0.9)
            up = CVVect4D(1.01, 0.0, 0.0, 0.0);
        // An up along the tangent leaves no side direction (a path straight down -y): any
        // direction across the tangent will do.
        if (up.CrossProduct(tangent).Magnitude() < kParallelCrossLength * up.Magnitude())
            up = std::fabs(tangent.x) < 0.9 ? CVVect4D(1.01, 0.0, 0.0, 0.0) : CVVect4D(0.0, 1.0, 0.0, 0.0);
        m_sampleTangents.push_back(PathVectorAsPoint(tangent));
        m_sampleViewUps.push_back(PathVectorAsPoint(up));
        // Making up perpendicular to the tangent and carrying it on keeps the camera from rolling
        // suddenly. With up (0, 1, 0) and tangent (0, 0.6, 0.8), side is (1, 0, 0) and the next up
        // (0, 0.8, -0.6). The up stored above is the one from before this correction.
        const CVVect4D side = NormalisedPathVector(up.CrossProduct(tangent));
        up = NormalisedPathVector(tangent.CrossProduct(side));
    }
    // One sample has no direction of travel: it keeps the starting up and no tangent, so the
    // three arrays stay the same length.
    m_sampleTangents.push_back(PathVectorAsPoint(tangent));
    // The last sample has no successor and repeats the one before: with three positions, the third
    // gets the second's tangent and up.
    m_sampleViewUps.push_back(n > 1 ? m_sampleViewUps.back() : PathVectorAsPoint(up));
}

int CVPathManagerEx::GetSample(CVPoint3D<double>& position, CVPoint3D<double>& tangent, CVPoint3D<double>& viewUp,
                               int type, int index)
{
    CSingleLock lock(&m_sampleLock, TRUE);
    const int count = static_cast<int>(m_samplePositions.size());
    if (count < 2)
        return 0;
    int chosen = -1;
    switch (type) {
    case 1:
        chosen = 0;
        break;
    case 2:
        chosen = m_currentSample;
        break;
    case 3:
        chosen = count - 1;
        break;
    case 4:
        chosen = index;
        break;
    default:
        return 0;
    }
    // Also catches a scroll index left over from a longer path.
    if (chosen < 0 || chosen >= count)
        return 0;
    const auto at = static_cast<std::size_t>(chosen);
    position = m_samplePositions[at];
    tangent = m_sampleTangents[at];
    viewUp = m_sampleViewUps[at];
    return 1;
}

CVVect4D CVPathManagerEx::RotateVectorByAxis(CVVect4D v, CVVect4D axis, double angle)
{
    // A quaternion takes half the angle: for 90 degrees h is pi/4, and q is 0.7071 followed by
    // 0.7071 times the axis. Only an axis of unit length makes q a unit quaternion.
    const double h = angle / 180.0 * std::numbers::pi * 0.5;
    const double q[4] = {std::cos(h), std::sin(h) * axis.x, std::sin(h) * axis.y, std::sin(h) * axis.z};
    double m[4][4];
    CV3DPerspectiveViewingParam::Matrix4Quartenion(m, q);
    // v.w is ignored and the result's w is 1.
    return CVVect4D(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                    m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z, 1.0);
}

int CVPathManagerEx::Reset()
{
    CSingleLock lock(&m_sampleLock, TRUE);
    DestorySampleArray();
    return 2;
}

// Takes m_sampleLock although Reset and MakeTangentViewUp already hold it, so the lock must be one
// its own thread can enter again. The three arrays are cleared together because one index serves
// them all.
void CVPathManagerEx::DestorySampleArray()
{
    CSingleLock lock(&m_sampleLock, TRUE);
    m_samplePositions.clear();
    m_sampleTangents.clear();
    m_sampleViewUps.clear();
}
