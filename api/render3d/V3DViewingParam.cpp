/*
 * Keeps the matrix that takes a volume to the pixels of a view, as the product of m_viewport,
 * m_transform and the volume's NVS-to-GCS matrix, and reads or changes it by parameter id.
 * SetParam takes the lock, SetTransformChange edits the factors, and MakeViewingMatrix then
 * rebuilds m_viewing, its inverse and the extents of the volume's box. Those results are derived,
 * so code that changes a factor has to end in MakeViewingMatrix. The perspective pair is computed
 * apart from them, in CalcuNewMatrixes. The volume is looked up through the relation manager when
 * needed and not stored.
 */
#include "api/render3d/V3DViewingParam.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/ParamStreamElement.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using render3dparam::ParamLockScope;

namespace {

// Relies on a default-constructed CVMatrix4D being the identity, as TranslationMatrix does.
CVMatrix4D UniformScaleMatrix(double k)
{
    CVMatrix4D s;
    s.Scale(k, k, k);
    return s;
}

CVMatrix4D TranslationMatrix(double x, double y, double z)
{
    CVMatrix4D t;
    t.Translate(x, y, z);
    return t;
}

// Rotation of a unit quaternion (w, x, y, z) for column vectors, bottom row (0, 0, 0, 1).
CVMatrix4D QuaternionRotation(double w, double x, double y, double z)
{
    // The terms assume w, x, y, z has length 1; another length would scale the result by its
    // square. For 90 degrees about z, w = z = 0.7071 gives the first row (0, -1, 0) and the second
    // (1, 0, 0), so the x axis turns onto y.
    return CVMatrix4D(w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y), 0.0,
                      2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x), 0.0,
                      2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z, 0.0,
                      0.0, 0.0, 0.0, 1.0);
}

// A unit copy of v (w 0), or v itself when it has no length to divide by.
CVVect4D UnitOrSelf(CVVect4D v)
{
    const double length = v.Magnitude();
    // Written as a negated comparison so that a NaN length is caught along with 0.
    if (!(length > 0.0) || !std::isfinite(length))
        return v;
    return CVVect4D(v.x / length, v.y / length, v.z / length, 0.0);
}

bool ClearsHandledFlag(void* extra)
{
    return extra != nullptr && *static_cast<const int*>(extra) == 0;
}

} // namespace

CV3DViewingParam::CV3DViewingParam()
{
    Reset(0);
    // The turn has to follow Reset, which loads the identity, and needs the rebuild after it
    // because Reset built the matrices for the unturned state. A later Reset does not bring this
    // turn back.
    m_transform.Rotate(0, 90.0);
    MakeViewingMatrix(static_cast<unsigned int>(-1));
}

CV3DViewingParam::CV3DViewingParam(const CV3DViewingParam& source) : CVParameter(source)
{
    *this = source;
}

CV3DViewingParam& CV3DViewingParam::operator=(const CV3DViewingParam& source)
{
    if (this == &source)
        return *this;
    // The qualified call runs the base class's own assignment, so the overload taking a
    // CVParameter below is not entered.
    CVParameter::operator=(static_cast<const CVParameter&>(source));
    m_viewing = source.m_viewing;
    m_invViewing = source.m_invViewing;
    m_transform = source.m_transform;
    m_viewport = source.m_viewport;
    m_uMinMax = source.m_uMinMax;
    m_vMinMax = source.m_vMinMax;
    m_wMinMax = source.m_wMinMax;
    m_nvsToGcs = source.m_nvsToGcs;
    m_perspectiveViewing = source.m_perspectiveViewing;
    m_invPerspectiveViewing = source.m_invPerspectiveViewing;
    m_referenceDistance = source.m_referenceDistance;
    std::copy(source.m_viewportSize, source.m_viewportSize + 2, m_viewportSize);
    return *this;
}

CVParameter& CV3DViewingParam::operator=(const CVParameter& source)
{
    // Assignment through the base type takes over fewer members than the one above: the extents,
    // m_nvsToGcs and the perspective pair stay as they were. A source of another class changes
    // nothing.
    if (const auto* from = dynamic_cast<const CV3DViewingParam*>(&source); from != nullptr && from != this) {
        m_viewing = from->m_viewing;
        m_invViewing = from->m_invViewing;
        m_transform = from->m_transform;
        m_viewport = from->m_viewport;
        m_referenceDistance = from->m_referenceDistance;
        std::copy(from->m_viewportSize, from->m_viewportSize + 2, m_viewportSize);
    }
    return *this;
}

int CV3DViewingParam::CopyParam(CVParameter* source)
{
    auto* from = dynamic_cast<CV3DViewingParam*>(source);
    if (from == nullptr)
        return 0;
    if (from == this)
        return 2;
    // The source is read into a local copy before this object's lock is taken, so the lock covers
    // only the member assignments. Unlike operator=, this leaves the CVParameter part of the
    // object alone.
    CV3DViewingParam copy(*from);
    const ParamLockScope lock(*this);
    m_viewing = copy.m_viewing;
    m_invViewing = copy.m_invViewing;
    m_transform = copy.m_transform;
    m_viewport = copy.m_viewport;
    m_uMinMax = copy.m_uMinMax;
    m_vMinMax = copy.m_vMinMax;
    m_wMinMax = copy.m_wMinMax;
    m_nvsToGcs = copy.m_nvsToGcs;
    m_perspectiveViewing = copy.m_perspectiveViewing;
    m_invPerspectiveViewing = copy.m_invPerspectiveViewing;
    m_referenceDistance = copy.m_referenceDistance;
    std::copy(copy.m_viewportSize, copy.m_viewportSize + 2, m_viewportSize);
    return 2;
}

IVParameter* CV3DViewingParam::Duplicate()
{
    // The constructor runs its own reset and matrix build before the lock is taken; the
    // assignments below then replace those results. Ownership goes out with the returned pointer,
    // as nothing here keeps it.
    auto* copy = new CV3DViewingParam();
    const ParamLockScope lock(*this);
    copy->m_viewing = m_viewing;
    copy->m_invViewing = m_invViewing;
    copy->m_transform = m_transform;
    copy->m_viewport = m_viewport;
    copy->m_referenceDistance = m_referenceDistance;
    copy->m_uMinMax = m_uMinMax;
    copy->m_vMinMax = m_vMinMax;
    copy->m_wMinMax = m_wMinMax;
    std::copy(m_viewportSize, m_viewportSize + 2, copy->m_viewportSize);
    return copy;
}

int CV3DViewingParam::Reset(int /*flag*/)
{
    m_viewing.LoadIdentity();
    m_invViewing.LoadIdentity();
    ResetTransform(7);
    MakeViewingMatrix(static_cast<unsigned int>(-1));
    // Only the stored size is zeroed. m_viewport keeps its centring translation until a new
    // viewport or camera is set.
    m_viewportSize[0] = m_viewportSize[1] = 0;
    return 0;
}

int CV3DViewingParam::ResetWithValidRID(unsigned int volumeId, unsigned int flags)
{
    m_viewing.LoadIdentity();
    m_invViewing.LoadIdentity();
    ResetTransform(flags);
    // ResetTransform has already rebuilt the matrices without an id. This second build lets
    // volumeId supply the volume for the extents when the root has no relation; the matrix product
    // itself does not use the id.
    MakeViewingMatrix(volumeId);
    return 0;
}

CVVolumeData* CV3DViewingParam::RelatedVolume(unsigned int volumeId)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (relations == nullptr)
        return nullptr;
    CVComposite* root = GetRoot();
    // The root's own relation wins, and volumeId is a fallback for when there is none, with -1
    // standing for no id. A relation that exists but leads to no data unit gives null without
    // trying volumeId.
    const int relation = root != nullptr ? relations->GetFirstRelationID(dynamic_cast<IVRelationEntity*>(root)) : -1;
    CVDataUnit* unit = nullptr;
    if (relation != -1)
        unit = dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0));
    else if (volumeId != static_cast<unsigned int>(-1))
        unit = dynamic_cast<CVDataUnit*>(relations->GetData(static_cast<int>(volumeId), 0));
    return unit != nullptr ? unit->GetVolumeData() : nullptr;
}

CVMatrix4D CV3DViewingParam::GetNVStoGCS()
{
    CVVolumeData* volume = RelatedVolume(static_cast<unsigned int>(-1));
    return volume != nullptr ? volume->GetCoordinateConverter()->GetMatrixNVStoGCS() : m_nvsToGcs;
}

double CV3DViewingParam::GetScaleFactor() const
{
    const auto& m = m_transform.m;
    // The length of the first column is the scale as long as the upper 3x3 part is a rotation
    // times one uniform factor: a column of (0, 2, 0) gives 2.
    return std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0] + m[2][0] * m[2][0]);
}

CVVect4D CV3DViewingParam::GetTranslateFactor() const
{
    return CVVect4D(m_transform.m[0][3], m_transform.m[1][3], m_transform.m[2][3], 1.0);
}

CVMatrix4D CV3DViewingParam::GetRotateMatrix() const
{
    CVMatrix4D rotation = m_transform;
    for (int r = 0; r < 3; ++r)
        rotation.m[r][3] = 0.0;
    rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0;
    rotation.m[3][3] = 1.0;
    const double s = GetScaleFactor();
    // A scale of 0 cannot be divided out, so such a matrix is returned with its upper part
    // unchanged.
    if (s > 0.0)
        rotation.Scale(1.0 / s, 1.0 / s, 1.0 / s);
    return rotation;
}

CVMatrix4D CV3DViewingParam::GetRotateMatrix(CVVect4D axis, double degrees) const
{
    const CVVect4D unit = UnitOrSelf(axis);
    // A quaternion holds half the turn: 90 degrees gives h = 0.785, and both the cosine and the
    // sine are 0.7071.
    const double h = degrees / 180.0 * std::numbers::pi * 0.5;
    const double s = std::sin(h);
    return QuaternionRotation(std::cos(h), s * unit.x, s * unit.y, s * unit.z);
}

void CV3DViewingParam::MakeViewingMatrix(unsigned int volumeId)
{
    const CVMatrix4D n = GetNVStoGCS();
    const double s = GetScaleFactor();
    // Keeps the scale from falling under 0.1, so a build can itself alter m_transform: 0.04 is
    // multiplied by 2.5. The factor goes on the left and therefore enlarges the translation too. A
    // scale of exactly 0 is left out because of the division.
    if (s > 0.0 && s < 0.1)
        m_transform = UniformScaleMatrix(0.1 / s) * m_transform;
    // Read from right to left: the volume's points go to GCS, are turned, scaled and moved, and
    // then shifted so that the origin lands in the middle of the view. The extents are computed
    // last because they use this product.
    m_viewing = m_viewport * m_transform * n;
    m_invViewing = m_viewing.Inverse();
    CalculateUVWMinMax(volumeId);
}

void CV3DViewingParam::CalculateUVWMinMax(unsigned int volumeId)
{
    CVVolumeData* volume = RelatedVolume(volumeId);
    // Without a volume, or with an empty one, the extents of the last successful build stay in
    // place.
    if (volume == nullptr)
        return;
    int x = 0;
    int y = 0;
    int z = 0;
    volume->GetVolumeDimension(x, y, z);
    const int slices = volume->GetSliceNum();
    if (x <= 0 || y <= 0 || slices <= 0)
        return;
    const CVMatrix4D m = m_viewing * volume->GetCoordinateConverter()->GetMatrixRVStoNVS();
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner pick the first or last voxel index on each axis: corner 5 is (x
        // - 1, 0, slices - 1). Eight corners are enough because an affine map takes its extremes
        // over a box at the corners.
        const CVVect4D p = m * CVVect4D((corner & 1) ? x - 1 : 0, (corner & 2) ? y - 1 : 0, (corner & 4) ? slices - 1 : 0);
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    m_uMinMax = {lo[0], hi[0]};
    m_vMinMax = {lo[1], hi[1]};
    m_wMinMax = {lo[2], hi[2]};
}

void CV3DViewingParam::ResetTransform(unsigned int flags)
{
    // Bit 1 removes the rotation, bit 2 the scale and bit 4 the translation. With all three the
    // identity is loaded directly, which also works for a matrix that could not be inverted.
    if ((flags & 7) == 7) {
        m_transform.LoadIdentity();
    } else {
        // Multiplying on the left acts on the translation as well, so it is turned back here and
        // divided by the scale below: scale 2 with translation (10, 0, 0) becomes scale 1 with (5,
        // 0, 0).
        if (flags & 1)
            m_transform = GetRotateMatrix().Inverse() * m_transform;
        if ((flags & 2) && GetScaleFactor() > 0.0)
            m_transform = UniformScaleMatrix(1.0 / GetScaleFactor()) * m_transform;
        if (flags & 4) {
            // Read only now, since the two steps above may have changed the translation that has
            // to be cancelled.
            const CVVect4D t = GetTranslateFactor();
            m_transform = TranslationMatrix(-t.x, -t.y, -t.z) * m_transform;
        }
    }
    MakeViewingMatrix(static_cast<unsigned int>(-1));
}

void CV3DViewingParam::UniformScale(double k)
{
    // The factor on the left scales the translation too, so the zoom is about the centre of the
    // view, where m_viewport puts the origin. The matrices are not rebuilt here; that is left to
    // the caller.
    m_transform = UniformScaleMatrix(k) * m_transform;
}

void CV3DViewingParam::ZoomToFit()
{
    // Equal bounds, as before any extents were computed or for a box seen edge-on, would divide by
    // zero, so the zoom is then left as it is.
    if (m_uMinMax.x != m_uMinMax.y && m_vMinMax.x != m_vMinMax.y) {
        // Recovers the view's size from its centre, (size - 1) / 2: a centre of 255.5 gives 512.
        // If the box is 1024 wide and the width is the tighter side, s = 0.8 * 512 / 1024 = 0.4.
        // The extents already contain the current scale, so s is a relative factor and they must
        // be up to date.
        const double w = 2.0 * m_viewport.m[0][3] + 1.0;
        const double h = 2.0 * m_viewport.m[1][3] + 1.0;
        const double s = 0.8 * std::min(w / (m_uMinMax.y - m_uMinMax.x), h / (m_vMinMax.y - m_vMinMax.x));
        if (std::isfinite(s) && s > 0.0)
            UniformScale(s);
    }
}

CVVect4D CV3DViewingParam::CalcuNewMatrixes(CVPoint3D<double> position, CVVect4D direction, CVVect4D viewUp,
                                            double pixelScale, CSize size, int mode)
{
    CVVolumeData* volume = RelatedVolume(static_cast<unsigned int>(-1));
    // The w of 1 marks this early return, where no member has changed; a completed call returns
    // the up vector with w 0.
    if (volume == nullptr)
        return CVVect4D(0.0, 0.0, 0.0, 1.0);
    const CVMatrix4D n = volume->GetCoordinateConverter()->GetMatrixNVStoGCS();
    const int cx = size.cx == 0 && size.cy == 0 ? 100 : size.cx;
    const int cy = size.cx == 0 && size.cy == 0 ? 100 : size.cy;
    // The point called eye lies m_referenceDistance from position along direction and becomes the
    // origin of m_transform. The direction is used as given, here and as the third row of r, so it
    // has to come in with length 1.
    const CVVect4D eye(position.x + direction.x * m_referenceDistance, position.y + direction.y * m_referenceDistance,
                       position.z + direction.z * m_referenceDistance);
    const CVMatrix4D t = TranslationMatrix(-eye.x, -eye.y, -eye.z);
    // The old axis rows are read before m_transform is overwritten further down; modes other than
    // 0 build on them.
    const CVVect4D rowX = UnitOrSelf(CVVect4D(m_transform.m[0][0], m_transform.m[0][1], m_transform.m[0][2], 0.0));
    const CVVect4D rowY = UnitOrSelf(CVVect4D(m_transform.m[1][0], m_transform.m[1][1], m_transform.m[1][2], 0.0));
    CVVect4D x;
    CVVect4D y;
    switch (mode) {
    case 0:
        // Mode 0 builds both axes from viewUp: with viewUp (0, 1, 0) and direction (0, 0, 1), x is
        // (1, 0, 0) and y is (0, 1, 0). A viewUp parallel to direction gives a zero x and y, so
        // the two must differ in direction.
        x = UnitOrSelf(viewUp.CrossProduct(direction));
        y = UnitOrSelf(direction.CrossProduct(x));
        break;
    case 1:
        // Mode 1 keeps the present x axis and derives y from it; mode 2 does the reverse.
        x = rowX;
        y = UnitOrSelf(direction.CrossProduct(x));
        break;
    case 2:
        y = rowY;
        x = y.CrossProduct(direction);
        break;
    default:
        x = rowX;
        y = rowY;
        break;
    }
    const CVMatrix4D r(x.x, x.y, x.z, 0.0, y.x, y.y, y.z, 0.0, direction.x, direction.y, direction.z, 0.0, 0.0, 0.0,
                       0.0, 1.0);
    // The former scale and translation are discarded. m_viewing still holds the old product after
    // this call, and SetParam rebuilds it.
    m_transform = r * t;
    m_viewport = TranslationMatrix((static_cast<int>(cx * pixelScale) - 1) * 0.5,
                                   (static_cast<int>(cy * pixelScale) - 1) * 0.5, 0.0);
    const CVMatrix4D k = TranslationMatrix(0.0, 0.0, m_referenceDistance);
    CVMatrix4D pr;
    // Makes w grow with depth measured from position, so a point must be divided by its w. With
    // pixelScale 0.5, a point 10 units to the side in the plane through eye has w 0.5 and lands 20
    // pixels from the centre; at twice that depth w is 1 and it lands 10 pixels away. Position
    // itself has w 0 and no projection.
    pr.m[3][2] = pixelScale / m_referenceDistance;
    pr.m[3][3] = 0.0;
    const CVMatrix4D l = TranslationMatrix(cx * 0.5, cy * 0.5, 0.0);
    m_perspectiveViewing = l * pr * k * m_transform * n;
    m_invPerspectiveViewing = m_perspectiveViewing.Inverse();
    return CVVect4D(y.x, y.y, y.z, 0.0);
}

int CV3DViewingParam::GetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    if (value == nullptr)
        return 0;
    // Holds off SetParam on the same lock, so a reader does not get a new transform with an old
    // product. The id decides what value must point to; nothing here checks the type.
    const ParamLockScope lock(*this);
    switch (CVParamIDGen::FetchID(id)) {
    case corbant::kViewing3DMatrix:
        *static_cast<CVMatrix4D*>(value) = m_viewing;
        return 2;
    case corbant::kViewing3DInverse:
        *static_cast<CVMatrix4D*>(value) = m_invViewing;
        return 2;
    case corbant::kViewing3DTransform:
        *static_cast<CVMatrix4D*>(value) = m_transform;
        return 2;
    case corbant::kViewing3DRotation:
        *static_cast<CVMatrix4D*>(value) = GetRotateMatrix();
        return 2;
    case corbant::kViewing3DPerspective:
        *static_cast<CVMatrix4D*>(value) = m_perspectiveViewing;
        return 2;
    // Reading gives the total scale, whereas setting the same id multiplies it, so writing back a
    // value that was read is not neutral. Pan likewise reads the position but is set as an offset.
    case corbant::kViewing3DZoom:
        *static_cast<double*>(value) = GetScaleFactor();
        return 2;
    case corbant::kViewing3DPan: {
        auto* pan = static_cast<int*>(value);
        // The cast cuts toward zero: -3.7 is reported as -3.
        pan[0] = static_cast<int>(m_transform.m[0][3]);
        pan[1] = static_cast<int>(m_transform.m[1][3]);
        return 2;
    }
    case corbant::kViewing3DViewport:
        std::copy(m_viewportSize, m_viewportSize + 2, static_cast<int*>(value));
        return 2;
    case corbant::kViewing3DPixelSpacing: {
        CVVolumeData* volume = RelatedVolume(static_cast<unsigned int>(-1));
        if (volume == nullptr)
            return 0;
        // Both entries get the smaller of the in-plane spacing and the slice interval.
        const double spacing = std::min(volume->GetPixelSpace(), volume->GetSliceInterval());
        static_cast<double*>(value)[0] = spacing;
        static_cast<double*>(value)[1] = spacing;
        return 2;
    }
    case corbant::kViewing3DExtentU:
        *static_cast<CVPoint2D<double>*>(value) = m_uMinMax;
        return 2;
    case corbant::kViewing3DExtentV:
        *static_cast<CVPoint2D<double>*>(value) = m_vMinMax;
        return 2;
    case corbant::kViewing3DExtentW:
        *static_cast<CVPoint2D<double>*>(value) = m_wMinMax;
        return 2;
    default:
        return 0;
    }
}

int CV3DViewingParam::SetOrientation(unsigned int which, const CVMatrix4D& matrix)
{
    // Scale and position are saved first because the next assignment replaces the matrix they are
    // read from. The new matrix is expected to carry no scale of its own, since that would
    // multiply s.
    const double s = GetScaleFactor();
    const CVVect4D t = GetTranslateFactor();
    m_transform = UniformScaleMatrix(s) * matrix;
    // For kViewing3DOrientationMoved the matrix's own shift, already scaled, is added to the old
    // position: scale 2, shift 5 and old position 3 give 13. The other ids drop that shift.
    const CVVect4D own = which == corbant::kViewing3DOrientationMoved
                             ? CVVect4D(m_transform.m[0][3], m_transform.m[1][3], m_transform.m[2][3])
                             : CVVect4D(0.0, 0.0, 0.0);
    m_transform.m[0][3] = t.x + own.x;
    m_transform.m[1][3] = t.y + own.y;
    m_transform.m[2][3] = t.z + own.z;
    return 2;
}

// The changes of Transform and Viewport that the ids name; 2, or 0 for an id or input that
// is not handled (nothing changed then).
int CV3DViewingParam::SetTransformChange(unsigned int which, void* value, void* extra)
{
    switch (which) {
    case corbant::kViewing3DTransformRow: {
        if (extra == nullptr)
            return 0;
        const int row = *static_cast<const int*>(extra);
        if (row < 0 || row > 3)
            return 0;
        const auto* v = static_cast<const CVVect4D*>(value);
        // Only the first three columns are written, so the row's translation entry survives and
        // v->w is ignored.
        m_transform.m[row][0] = v->x;
        m_transform.m[row][1] = v->y;
        m_transform.m[row][2] = v->z;
        return 2;
    }
    case corbant::kViewing3DRotation:
    case corbant::kViewing3DOrientation:
    case corbant::kViewing3DOrientationB:
    case corbant::kViewing3DOrientationMoved:
        return SetOrientation(which, *static_cast<const CVMatrix4D*>(value));
    case corbant::kViewing3DOrientationPreset: {
        const int preset = *static_cast<const int*>(value);
        if (preset < 0 || preset > 6)
            return 0;
        // Taking out the present rotation first makes a preset absolute, not an addition to the
        // last view. The scale is kept, but the translation is turned along with the rest.
        ResetTransform(1);
        struct Turn {
            int axis;
            double degrees;
        };
        // Each row lists up to three turns, applied from left to right, and axis -1 marks an
        // unused place. Preset 5 has no turn and so shows the bare reset rotation.
        static constexpr Turn kPresetTurns[7][3] = {
            {{0, 90}, {-1, 0}, {-1, 0}}, {{0, 90}, {1, 180}, {-1, 0}}, {{0, 90}, {1, 90}, {-1, 0}},
            {{0, 90}, {1, -90}, {-1, 0}}, {{1, 180}, {-1, 0}, {-1, 0}}, {{-1, 0}, {-1, 0}, {-1, 0}},
            {{0, 90}, {1, 60}, {0, 45}}};
        for (const Turn& turn : kPresetTurns[preset])
            if (turn.axis >= 0)
                m_transform.Rotate(turn.axis, turn.degrees);
        return 2;
    }
    case corbant::kViewing3DZoom: {
        const double k = *static_cast<const double*>(value);
        // The negated test refuses NaN as well as 0 and negative factors; a factor of 0 would
        // leave a matrix without an inverse.
        if (!(k > 0.0) || !std::isfinite(k))
            return 0;
        UniformScale(k);
        return 2;
    }
    case corbant::kViewing3DPan: {
        const auto* d = static_cast<const int*>(value);
        m_transform.Translate(d[0], d[1], 0.0);
        return 2;
    }
    case corbant::kViewing3DRotateAxis:
    case corbant::kViewing3DRotateAxisB:
        if (extra == nullptr)
            return 0;
        // The new turn goes on the left, so it is about the centre of the view and carries the
        // translation round with it. Here extra is the axis and value the angle in degrees.
        m_transform = GetRotateMatrix(*static_cast<const CVVect4D*>(extra), *static_cast<const double*>(value)) * m_transform;
        return 2;
    case corbant::kViewing3DViewport: {
        const auto* size = static_cast<const int*>(value);
        m_viewportSize[0] = size[0];
        m_viewportSize[1] = size[1];
        // The centre lies between pixel indexes 0 and size - 1: a width of 512 gives 255.5.
        // ZoomToFit inverts this formula, so the two must change together.
        m_viewport = TranslationMatrix((size[0] - 1) * 0.5, (size[1] - 1) * 0.5, 0.0);
        return 2;
    }
    case corbant::kViewing3DRotateAbout:
        if (extra == nullptr)
            return 0;
        m_transform.Rotate(*static_cast<const int*>(extra), *static_cast<const double*>(value));
        return 2;
    case corbant::kViewing3DZoomAbsolute: {
        const double k = *static_cast<const double*>(value);
        if (!(k > 0.0) || !std::isfinite(k))
            return 0;
        // Bringing the scale back to 1 first makes k the final scale instead of a factor. A k
        // under 0.1 is still raised to 0.1 by the rebuild in SetParam.
        ResetTransform(2);
        UniformScale(k);
        return 2;
    }
    case corbant::kViewing3DMove: {
        const auto* d = static_cast<const int*>(value);
        m_transform.Translate(d[0], d[1], d[2]);
        return 2;
    }
    case corbant::kCameraAll: {
        if (extra == nullptr)
            return 0;
        // The value holds ten doubles: position, direction, up vector and pixel scale. The extra
        // holds three ints: width, height and mode. The up vector in use is written back over
        // entries 6 to 8, so the caller's buffer must be writable.
        auto* p = static_cast<double*>(value);
        const auto* q = static_cast<const int*>(extra);
        const CVVect4D up = CalcuNewMatrixes(CVPoint3D<double>(p[0], p[1], p[2]), CVVect4D(p[3], p[4], p[5], 0.0),
                                             CVVect4D(p[6], p[7], p[8], 0.0), p[9], CSize(q[0], q[1]), q[2]);
        p[6] = up.x;
        p[7] = up.y;
        p[8] = up.z;
        return 2;
    }
    default:
        return 0;
    }
}

int CV3DViewingParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int which = CVParamIDGen::FetchID(id);
    const ParamLockScope lock(*this);
    // Handled ahead of the null test because this id needs no value.
    if (which == corbant::kViewing3DZoomToFit) {
        ZoomToFit();
        MakeViewingMatrix(static_cast<unsigned int>(-1));
        return 2;
    }
    if (value == nullptr || SetTransformChange(which, value, extra) != 2)
        return 0;
    // A refused change has returned above, so the rebuild runs only after the factors were really
    // edited.
    MakeViewingMatrix(static_cast<unsigned int>(-1));
    // For these four ids an extra pointing to 0 turns the result into 0 although the change has
    // been made and the matrices rebuilt. The list matters because other ids use extra for data:
    // axis 0 passed with kViewing3DRotateAbout would otherwise read as this flag.
    const bool quiet = (which == corbant::kViewing3DZoom || which == corbant::kViewing3DPan ||
                        which == corbant::kViewing3DViewport || which == corbant::kViewing3DZoomAbsolute) &&
                       ClearsHandledFlag(extra);
    return quiet ? 0 : 2;
}
