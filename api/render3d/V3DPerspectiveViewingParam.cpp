/*
 * Converts points between the volume's normalised space, GCS and view pixels for a perspective
 * camera, and copies, duplicates and resets that camera. MakeViewingMatrix derives the matrix
 * chain and its inverse from the camera members, and the pixel conversions read only these stored
 * results, so a camera change takes effect once the chain is rebuilt. RelatedFrame looks up the
 * view size and the volume afresh for each conversion. The hit methods combine the conversions
 * with one of two maps, the depth map going before the position map.
 */
#include "api/render3d/V3DPerspectiveViewingParam.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render3d/ParamStreamElement.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numbers>

using render3dparam::ParamLockScope;

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Divides by the length and sets w to 0. The negated test also catches a NaN length; a vector that
// cannot be normalised comes back with its x, y and z unchanged.
CVVect4D UnitDirection(CVVect4D v)
{
    const double length = v.Magnitude();
    if (!(length > 0.0) || !std::isfinite(length))
        return CVVect4D(v.x, v.y, v.z, 0.0);
    return CVVect4D(v.x / length, v.y / length, v.z / length, 0.0);
}

// The caller has to make q.w non-zero first, as VP2IP and IP2VP both do.
CVVect4D Homogenised(CVVect4D q)
{
    return CVVect4D(q.x / q.w, q.y / q.w, q.z / q.w, 1.0);
}

CVMatrix4D PerspectiveTranslation(double x, double y, double z)
{
    CVMatrix4D t;
    t.Translate(x, y, z);
    return t;
}

} // namespace

CV3DPerspectiveViewingParam::CV3DPerspectiveViewingParam() : m_fov(std::numbers::pi / 2.0)
{
    m_cameraViewUp = UnitDirection(CVVect4D(0.0, 1.000000001, 0.0));
    m_cameraViewUp.w = 1.0;
}

CV3DPerspectiveViewingParam::CV3DPerspectiveViewingParam(const CV3DPerspectiveViewingParam& source)
    : CVParameter(source), m_fov(source.m_fov)
{
    *this = source;
}

// Members are copied one by one, so a new member has to be added here too, or copies will silently
// keep their old value of it.
CV3DPerspectiveViewingParam& CV3DPerspectiveViewingParam::operator=(const CV3DPerspectiveViewingParam& source)
{
    if (this == &source)
        return *this;
    CVParameter::operator=(static_cast<const CVParameter&>(source));
    CopyCamera(source);
    m_cameraEnable = source.m_cameraEnable;
    m_cameraShow = source.m_cameraShow;
    m_projection = source.m_projection;
    m_farDistance = source.m_farDistance;
    m_depthMap = source.m_depthMap;
    std::copy(source.m_depthMapSize, source.m_depthMapSize + 2, m_depthMapSize);
    m_positionMap = source.m_positionMap;
    std::copy(source.m_positionMapSize, source.m_positionMapSize + 2, m_positionMapSize);
    m_forwardStep = source.m_forwardStep;
    return *this;
}

// Takes the matrices along with the camera members, so the target's chain fits its camera without
// a rebuild. Projection, far distance, flags, maps and forward step are left to the callers, and
// so is locking.
void CV3DPerspectiveViewingParam::CopyCamera(const CV3DPerspectiveViewingParam& from)
{
    m_viewing = from.m_viewing;
    m_invViewing = from.m_invViewing;
    m_transform = from.m_transform;
    m_cameraPos = from.m_cameraPos;
    m_cameraDir = from.m_cameraDir;
    m_cameraViewUp = from.m_cameraViewUp;
    m_focalLength = from.m_focalLength;
    m_fov = from.m_fov;
}

// Assignment through the base type carries the camera and the maps but leaves the flags,
// projection, far distance and forward step alone. A source of another type changes nothing.
CVParameter& CV3DPerspectiveViewingParam::operator=(const CVParameter& source)
{
    if (const auto* from = dynamic_cast<const CV3DPerspectiveViewingParam*>(&source); from != nullptr && from != this) {
        CopyCamera(*from);
        m_depthMap = from->m_depthMap;
        std::copy(from->m_depthMapSize, from->m_depthMapSize + 2, m_depthMapSize);
        m_positionMap = from->m_positionMap;
        std::copy(from->m_positionMapSize, from->m_positionMapSize + 2, m_positionMapSize);
    }
    return *this;
}

// The source is copied to a local before this object's lock is taken, so the lock covers only the
// transfer from that private copy. Copying onto itself still answers 2; another type answers 0.
int CV3DPerspectiveViewingParam::CopyParam(CVParameter* source)
{
    auto* from = dynamic_cast<CV3DPerspectiveViewingParam*>(source);
    if (from == nullptr)
        return 0;
    if (from != this) {
        const CV3DPerspectiveViewingParam copy(*from);
        const ParamLockScope lock(*this);
        CopyCamera(copy);
    }
    return 2;
}

// The duplicate starts without maps and with the default projection, far distance and forward
// step; only the camera and the two flags are carried over.
IVParameter* CV3DPerspectiveViewingParam::Duplicate()
{
    auto* copy = new CV3DPerspectiveViewingParam();
    const ParamLockScope lock(*this);
    copy->CopyCamera(*this);
    copy->m_cameraEnable = m_cameraEnable;
    copy->m_cameraShow = m_cameraShow;
    return copy;
}

int CV3DPerspectiveViewingParam::Reset(int /*flag*/)
{
    const ParamLockScope lock(*this);
    // A newly constructed object supplies the camera defaults, which keeps them in one place. Its
    // default matrices come along, and no rebuild is made here.
    const CV3DPerspectiveViewingParam fresh;
    CopyCamera(fresh);
    m_cameraEnable = 0;
    m_cameraShow = 1;
    m_projection.LoadIdentity();
    m_farDistance = fresh.m_farDistance;
    m_depthMap.clear();
    m_positionMap.clear();
    m_depthMapSize[0] = m_depthMapSize[1] = 0;
    m_positionMapSize[0] = m_positionMapSize[1] = 0;
    m_forwardStep = 0;
    return 2;
}

// Goes from the root composite to its first relation, then to view 0 and data 0 of it. Success
// means a positive width and height, which the callers divide by; volume may still be null if
// needVolume is false.
bool CV3DPerspectiveViewingParam::RelatedFrame(Frame& frame, bool needVolume)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CVComposite* root = GetRoot();
    const int relation =
        relations != nullptr && root != nullptr ? relations->GetFirstRelationID(dynamic_cast<IVRelationEntity*>(root)) : -1;
    if (relation == -1)
        return false;
    CVView* view = relations->GetView(relation, 0);
    if (view == nullptr)
        return false;
    const CRect rect = view->GetPosition();
    frame.width = rect.right - rect.left;
    frame.height = rect.bottom - rect.top;
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0));
    frame.volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    return !needVolume || frame.volume != nullptr;
}

// The rows are the camera's side, up and forward axes. Up is recomputed at right angles to the
// direction, so the stored view-up need only not be parallel to it; if it is, both crosses vanish
// and the matrix is singular. Direction (0,0,-1) with up (0,1,0) gives rows (-1,0,0), (0,1,0),
// (0,0,-1).
CVMatrix4D CV3DPerspectiveViewingParam::CameraRotation() const
{
    const CVVect4D t(m_cameraDir.x, m_cameraDir.y, m_cameraDir.z, 0.0);
    const CVVect4D u = UnitDirection(m_cameraViewUp.CrossProduct(t));
    const CVVect4D v = UnitDirection(t.CrossProduct(u));
    return CVMatrix4D(u.x, u.y, u.z, 0.0, v.x, v.y, v.z, 0.0, t.x, t.y, t.z, 0.0, 0.0, 0.0, 0.0, 1.0);
}

// Without a view or a volume the old matrices stay, even if the camera members have changed since.
void CV3DPerspectiveViewingParam::MakeViewingMatrix()
{
    Frame frame;
    if (!RelatedFrame(frame, true))
        return;
    const CVMatrix4D n = frame.volume->GetCoordinateConverter()->GetMatrixNVStoGCS();
    const double f = m_focalLength;
    // Full height of the window at distance f: a field of view of 90 degrees with f = 0.01 gives h
    // = 0.02, and a view of 800 by 400 then gives w = 0.04.
    const double h = 2.0 * f * std::tan(m_fov / 2.0);
    const double w = h * frame.width / frame.height;
    // Brings the point f ahead of the camera to the origin. After the rotation, wn adds f again,
    // so the camera itself sits at the origin and z is the distance ahead of it.
    const CVMatrix4D t = PerspectiveTranslation(-(m_cameraPos.x + m_cameraDir.x * f), -(m_cameraPos.y + m_cameraDir.y * f),
                                                -(m_cameraPos.z + m_cameraDir.z * f));
    const CVMatrix4D r = CameraRotation();
    const CVMatrix4D wn = PerspectiveTranslation(0.0, 0.0, f);
    CVMatrix4D b;
    // Makes the edges of the picture the planes x = ±z and y = ±z: at z = f the half height h / 2
    // becomes f.
    b.Scale(2.0 * f / w, 2.0 * f / h, 1.0);
    // Scales evenly, so a distance of f plus the far distance becomes 1; x and y are not affected
    // once divided by w.
    const double k = 1.0 / (f + m_farDistance);
    b.Scale(k, k, k);
    // The resulting w is -z, so the division flips x and y. That undoes the reversed side axis and
    // makes y grow downwards, as pixel rows do. With the default distances the near end falls
    // close to depth 0 and the far end close to -1.
    const double z = f;
    const double j = z / (z - m_farDistance);
    CVMatrix4D projection;
    projection.m[2][2] = 1.0 / (1.0 - j);
    projection.m[2][3] = j / (1.0 - j);
    projection.m[3][2] = -1.0;
    projection.m[3][3] = 0.0;
    // Applied from right to left: NVS to GCS, shift, rotation, forward shift, scaling, projection.
    m_viewing = projection * b * wn * r * t * n;
    m_invViewing = m_viewing.Inverse();
    // The turning, panning and stepping code takes its axes from this stored rotation.
    m_transform = r;
    m_projection = projection;
    // Stores the squared-up vector, so the next rebuild starts from a view-up that already fits
    // the direction.
    m_cameraViewUp = CVVect4D(r.m[1][0], r.m[1][1], r.m[1][2], m_cameraViewUp.w);
}

// Answers (0,0,0,1) without a related view, which a caller cannot tell from a real result at that
// place.
CVVect4D CV3DPerspectiveViewingParam::VP2IP(CVVect4D p)
{
    Frame frame;
    if (!RelatedFrame(frame, false))
        return CVVect4D(0.0, 0.0, 0.0, 1.0);
    CVVect4D q = m_viewing * p;
    // Keeps a point level with the camera, where w goes to zero, from dividing by zero.
    if (std::fabs(q.w) < 1e-8)
        q.w = 1e-8;
    q = Homogenised(q);
    // Maps -1..1 to the view's size: in a view 800 wide, x = 0.5 becomes 600. The z returned is
    // the projected depth, not a distance.
    return CVVect4D(q.x * frame.width / 2 + frame.width / 2, q.y * frame.height / 2 + frame.height / 2, q.z, 1.0);
}

// Reverses VP2IP; i.z must be a projected depth as VP2IP returns it. Pixel 600 in a view 800 wide
// goes back to 0.5.
CVVect4D CV3DPerspectiveViewingParam::IP2VP(CVVect4D i)
{
    Frame frame;
    if (!RelatedFrame(frame, false))
        return CVVect4D(0.0, 0.0, 0.0, 1.0);
    const CVVect4D device((i.x - frame.width / 2) / (frame.width / 2), (i.y - frame.height / 2) / (frame.height / 2), i.z,
                          1.0);
    CVVect4D q = m_invViewing * device;
    if (q.w == 0.0)
        q.w = 1e-8;
    return Homogenised(q);
}

// The map may have another resolution than the view: with a view of 800 by 600 and a map of 400 by
// 300, pixel (101, 50) falls in column 50, row 25, cell 10050. The negated tests reject NaN as
// well as negative pixels before the casts.
bool CV3DPerspectiveViewingParam::MapCell(double x, double y, const Frame& frame, const int size[2], int& cell)
{
    if (!(x >= 0.0) || !(y >= 0.0))
        return false;
    const auto cx = static_cast<long long>(x * size[0] / frame.width);
    const auto cy = static_cast<long long>(y * size[1] / frame.height);
    if (cx < 0 || cy < 0 || cx >= size[0] || cy >= size[1])
        return false;
    cell = static_cast<int>(cy * size[0] + cx);
    return true;
}

// Takes a pixel and answers a point in GCS. A pixel outside the map and an absent map both give
// (0,0,0,1).
CVVect4D CV3DPerspectiveViewingParam::IP2FirstHitVP(CVVect4D i)
{
    Frame frame;
    const CVVect4D none(0.0, 0.0, 0.0, 1.0);
    if (!RelatedFrame(frame, true))
        return none;
    int cell = 0;
    if (!m_depthMap.empty()) {
        if (!MapCell(i.x, i.y, frame, m_depthMapSize, cell))
            return none;
        // The depth is a length along the pixel's ray from the camera, so the ray is found by
        // taking the pixel back at depth 0 and normalising.
        const double d = m_depthMap[static_cast<size_t>(cell)];
        const CVVect4D g = frame.volume->GetCoordinateConverter()->ConvertNVStoGCS(IP2VP(CVVect4D(i.x, i.y, 0.0)));
        const CVVect4D r = UnitDirection(g - CVVect4D(m_cameraPos.x, m_cameraPos.y, m_cameraPos.z));
        return CVVect4D(m_cameraPos.x + r.x * d, m_cameraPos.y + r.y * d, m_cameraPos.z + r.z * d, 1.0);
    }
    if (!m_positionMap.empty()) {
        if (!MapCell(i.x, i.y, frame, m_positionMapSize, cell))
            return none;
        // Each cell holds four floats, of which the first three are the point.
        const float* c = &m_positionMap[static_cast<size_t>(cell) * 4];
        return CVVect4D(c[0], c[1], c[2], 1.0);
    }
    return none;
}

// Takes a GCS point and, only if it is visible, overwrites it with its pixel position and depth.
// On 0 the caller's point is unchanged.
int CV3DPerspectiveViewingParam::IsVisibleVoxel(CVVect4D* p)
{
    Frame frame;
    if (p == nullptr || !RelatedFrame(frame, true))
        return 0;
    const CVCoordinateConverter* converter = frame.volume->GetCoordinateConverter();
    const CVVect4D q = VP2IP(converter->ConvertGCStoNVS(*p));
    const double camera[3] = {m_cameraPos.x, m_cameraPos.y, m_cameraPos.z};
    const double point[3] = {p->x, p->y, p->z};
    int cell = 0;
    if (!m_depthMap.empty()) {
        if (!(q.x >= 0 && q.x < frame.width && q.y >= 0 && q.y < frame.height) ||
            !MapCell(q.x, q.y, frame, m_depthMapSize, cell))
            return 0;
        const double d = m_depthMap[static_cast<size_t>(cell)];
        const CVVect4D g = converter->ConvertNVStoGCS(IP2VP(CVVect4D(q.x, q.y, 0.0)));
        const CVVect4D r = UnitDirection(g - CVVect4D(camera[0], camera[1], camera[2]));
        const double ax = std::fabs(r.x);
        const double ay = std::fabs(r.y);
        const double az = std::fabs(r.z);
        // Picks the axis along which the ray runs most, so the division below never uses a
        // needlessly small component.
        const int k = ay < ax ? (ax > az ? 0 : 2) : (ay > az ? 1 : 2);
        const double s = (point[k] - camera[k]) / r[k];
        // A negative s lies behind the camera. Two units of slack keep the surface itself visible:
        // with d = 100, a point at 102 passes and one at 102.5 is hidden.
        if (!(s >= 0.0 && s <= d + 2.0))
            return 0;
        *p = q;
        return 1;
    }
    if (m_positionMap.empty() || !MapCell(q.x, q.y, frame, m_positionMapSize, cell))
        return 0;
    const float* c = &m_positionMap[static_cast<size_t>(cell) * 4];
    CVVect4D e(c[0] - camera[0], c[1] - camera[1], c[2] - camera[2], 0.0);
    const double length = e.Magnitude();
    if (!(length > 0.0))
        return 0;
    e = UnitDirection(e);
    double sum = 0.0;
    int used = 0;
    for (int k = 0; k < 3; ++k) {
        // An axis the ray hardly moves along would blow small offsets up into large distances, so
        // it has no say.
        if (std::fabs(e[k]) <= 0.1)
            continue;
        const double s = (point[k] - camera[k]) / e[k];
        // Each remaining axis gives its own estimate of the distance, and a single one behind the
        // camera or more than 4 past the hit hides the point.
        if (s < 0.0 || s > length + 4.0)
            return 0;
        sum += s - length;
        ++used;
    }
    if (used == 0 || sum / used > 4.0)
        return 0;
    *p = q;
    return 1;
}

// Expects a unit quaternion; another length would scale the result by its square. All sixteen
// entries are written.
void CV3DPerspectiveViewingParam::Matrix4Quartenion(double m[4][4], const double q[4])
{
    const double w = q[0];
    const double x = q[1];
    const double y = q[2];
    const double z = q[3];
    const double rows[4][4] = {{w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y), 0.0},
                               {2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x), 0.0},
                               {2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z, 0.0},
                               {0.0, 0.0, 0.0, 1.0}};
    std::copy(&rows[0][0], &rows[0][0] + 16, &m[0][0]);
}

// The axis must be a unit vector, since the quaternion is built from it unscaled with half the
// angle. Turning (1,0,0) by 90 degrees about (0,0,1) gives (0,1,0). The result has w 0, which the
// caller must restore if it needs 1.
void CV3DPerspectiveViewingParam::RotateVectorByAxis(CVVect4D axis, double degrees, CVVect4D* v)
{
    const double h = degrees / kDegreesPerRadian * 0.5;
    const double q[4] = {std::cos(h), std::sin(h) * axis.x, std::sin(h) * axis.y, std::sin(h) * axis.z};
    double m[4][4];
    Matrix4Quartenion(m, q);
    const CVVect4D turned(m[0][0] * v->x + m[0][1] * v->y + m[0][2] * v->z, m[1][0] * v->x + m[1][1] * v->y + m[1][2] * v->z,
                          m[2][0] * v->x + m[2][1] * v->y + m[2][2] * v->z);
    *v = UnitDirection(turned);
}
