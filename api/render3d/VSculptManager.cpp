/*
 * Cuts parts out of a volume object by clearing bits in its mask, either under a 2D region image
 * or along rays through given points. Both ways start with PrepareSculpt, which fills the members
 * the later steps read: converter, view matrix, volume size, ranges and crop planes. The mask is
 * then borrowed with GetObjectMaskInfo, changed by ANDing voxels, and given back with
 * ReleaseObjectMask before the object is told that the step ended. Bits outside the object's shown
 * bits survive. As the working state sits in members, two sculpts must not overlap on one manager.
 */
#include "api/render3d/VSculptManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/CropParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "base/PtrArray.h"
#include "ui/WinApp.h"

#include <algorithm>
#include <cmath>

namespace {

// The one crop mode in which both planes clip on their own; any other mode is reduced to a single
// centre plane.
constexpr int kSlabCrop = 10808;
const wchar_t kSculptMaskOwner[] = L"CVSculptManager::GetObjectMaskInfo";

void LogSculpt(int level, const wchar_t* text)
{
    if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
        log->WriteLog(level, 2, L"Velorna_API", L"CVSculptManager", text);
}

std::uint64_t SculptViewId(unsigned int id)
{
    return CVParamIDGen::GenID(CString(), id);
}

// Bilinear sample of the region image at (x, y); false outside it.
bool SampleRegion(const BYTE* region, int width, int height, double x, double y, BYTE& out)
{
    // Written as a negated test so that NaN coordinates are refused too. On refusal out keeps its
    // value, which MakeWarpMatrix counts on.
    if (!(x >= 0.0 && y >= 0.0 && x <= width - 1 && y <= height - 1))
        return false;
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    // On the last column or row the neighbour is the pixel itself, so nothing is read past the
    // image.
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const double fx = x - x0, fy = y - y0;
    const auto at = [&](int px, int py) { return static_cast<double>(region[static_cast<size_t>(py) * width + px]); };
    const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
    const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
    out = static_cast<BYTE>(std::lround(top * (1 - fy) + bottom * fy));
    return true;
}

// The voxel of p rounded to the nearest, when it lies inside the volume.
unsigned char* RoundedSculptVoxel(CVScatteredVolume<unsigned char>* mask, int width, int height, int depth,
                                  const CVVect4D& p)
{
    const int x = static_cast<int>(p.x + 0.5), y = static_cast<int>(p.y + 0.5), z = static_cast<int>(p.z + 0.5);
    // The sign is tested on the doubles, because the cast truncates toward zero: -0.7 + 0.5 = -0.2
    // would become voxel 0.
    if (p.x + 0.5 < 0 || p.y + 0.5 < 0 || p.z + 0.5 < 0 || x >= width || y >= height || z >= depth)
        return nullptr;
    return mask->GetSlice(z) + static_cast<size_t>(y) * width + x;
}

} // namespace

// Success does not promise an object: target.object may still be null, and both callers test it
// themselves.
int CVSculptManager::PrepareSculpt(int viewId, Target& target)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (relations == nullptr)
        return 0;
    target.view = relations->GetParamSet(viewId, 0);
    target.unit = dynamic_cast<CVDataUnit*>(relations->GetData(viewId, 0));
    CVVolumeData* volume = target.unit != nullptr ? target.unit->GetVolumeData() : nullptr;
    target.object = target.unit != nullptr ? target.unit->GetVolumeObject() : nullptr;
    if (target.view == nullptr || volume == nullptr || volume->GetCoordinateConverter() == nullptr)
        return 0;
    m_converter = volume->GetCoordinateConverter();
    CVMatrix4D viewing;
    target.view->GetParam(SculptViewId(corbant::kViewing3DMatrix), &viewing, nullptr);
    // The right factor applies first: voxel position (RVS) to NVS, then to the view.
    m_sculptMatrix = viewing * m_converter->GetMatrixRVStoNVS();
    volume->GetVolumeDimension(m_width, m_height, m_depth);
    if (m_width <= 0 || m_height <= 0 || m_depth <= 0)
        return 0;
    m_corners[0] = CVVect4D(0, 0, 0);
    m_corners[1] = CVVect4D(m_width - 1, m_height - 1, m_depth - 1);
    // Ranges are half-open. With the corners spanning the whole volume, a width of 512 gives max(0
    // - 2, 0) = 0 and min(511 + 1, 512) = 512.
    m_range[0] = std::max(static_cast<int>(m_corners[0].x) - 2, 0);
    m_range[1] = std::min(static_cast<int>(m_corners[1].x) + 1, m_width);
    m_range[2] = std::max(static_cast<int>(m_corners[0].y) - 2, 0);
    m_range[3] = std::min(static_cast<int>(m_corners[1].y) + 1, m_height);
    m_range[4] = std::max(static_cast<int>(m_corners[0].z) - 1, 0);
    m_range[5] = std::min(static_cast<int>(m_corners[1].z) + 1, m_depth);
    m_crop = CheckVOI(target.view);
    m_viewId = viewId;
    return 1;
}

// Leaves the planes in voxel space, where MakeMaskVolume clips its rows. Needs m_converter, so
// PrepareSculpt calls it after setting that. With cropping off it returns 0 and the planes keep
// stale values.
int CVSculptManager::CheckVOI(CVParameter* view)
{
    int enabled = 0;
    view->GetParam(SculptViewId(corbant::kCropEnable), &enabled, nullptr);
    if (enabled == 0)
        return 0;
    view->GetParam(SculptViewId(corbant::kCropMode), &m_cropType, nullptr);
    CVPlane planes[2];
    view->GetParam(SculptViewId(corbant::kCropPlanes), planes, nullptr);
    const CVMatrix4D toRVS = m_converter->GetMatrixNVStoRVS();
    if (m_cropType == kSlabCrop) {
        for (int i = 0; i < 2; ++i) {
            m_planes[i] = planes[i].TransformPlane(toRVS);
            m_planes[i].MovePlane(m_planes[i].GetNormal());
        }
        return 1;
    }
    m_planes[0] = planes[0].GetCenterPlane(planes).TransformPlane(toRVS);
    CVMatrix4D viewing;
    view->GetParam(SculptViewId(corbant::kViewing3DMatrix), &viewing, nullptr);
    // The side to cut depends on the view: a normal with positive view z is turned round before
    // the plane is moved.
    if (m_planes[0].TransformPlane(viewing).GetNormal().z > 0)
        m_planes[0] = m_planes[0].Flip();
    m_planes[0].MovePlane(m_planes[0].GetNormal());
    m_planes[1] = m_planes[0];
    return 1;
}

// Shortens the segment in place; in slab mode the second plane works on what the first one left. 0
// means the row has no part inside the crop.
int CVSculptManager::GetIntersectionVOI(CVVect4D* segment) const
{
    if (m_planes[0].Clipping(segment) == 0)
        return 0;
    return m_cropType != kSlabCrop || m_planes[1].Clipping(segment) != 0 ? 1 : 0;
}

// On success the caller must hand the mask back with ReleaseObjectMask. On failure the write
// request is already withdrawn here, so the caller must not release again.
int CVSculptManager::GetObjectMaskInfo(CVVolumeObject* object, Mask** mask, unsigned char* shown) const
{
    *mask = nullptr;
    *shown = 0;
    object->SetParam(corbant::kVolObjSculptSave, nullptr, nullptr);
    object->GetParam(corbant::kVolObjMaskWrite, mask, const_cast<wchar_t*>(kSculptMaskOwner));
    object->GetParam(corbant::kVolObjShownBits, shown, nullptr);
    if (*mask == nullptr) {
        LogSculpt(2, L"GetObjectMaskInfo failed");
        object->SetParam(corbant::kVolObjMaskWrite, nullptr, const_cast<wchar_t*>(kSculptMaskOwner));
        return 0;
    }
    return 1;
}

void CVSculptManager::ReleaseObjectMask(CVVolumeObject* object) const
{
    object->SetParam(corbant::kVolObjMaskWrite, nullptr, const_cast<wchar_t*>(kSculptMaskOwner));
}

// Splits the view matrix into a shear of the slices along the principal axis and a remaining 2D
// warp. The region is resampled through that warp into the sheared image, after which one pixel
// lookup per voxel is enough. Leaves m_shear and the image size for MakeMaskVolume.
int CVSculptManager::MakeWarpMatrix(const BYTE* region, int width, int height, std::vector<BYTE>& image, int ox, int oy)
{
    const double v[3] = {m_sculptMatrix.ViewVectX(), m_sculptMatrix.ViewVectY(), m_sculptMatrix.ViewVectZ()};
    const int axis = m_sculptMatrix.GetPrincipalAxis(1);
    const int first = axis == 0 ? 1 : 0, second = axis == 2 ? 1 : 2;
    const int sizes[3] = {m_width, m_height, m_depth};
    // Slice k is shifted by a * k + oa, and oa keeps the shift from going negative. View vector
    // (0.5, 0, 1) with axis 2 and depth 101 gives a = -0.5 and oa = 50: slice 0 shifts by 50,
    // slice 100 by 0.
    const double a = -v[first] / v[axis], b = -v[second] / v[axis];
    const double oa = a < 0 ? -(sizes[axis] - 1) * a : 0.0, ob = b < 0 ? -(sizes[axis] - 1) * b : 0.0;
    m_shear[0] = a, m_shear[1] = b, m_shear[2] = oa, m_shear[3] = ob;
    // S: voxel -> (u, v, k) with u = first + a k + oa, v = second + b k + ob.
    double s[4][4] = {{0}};
    s[0][first] = 1, s[0][axis] = a, s[0][3] = oa;
    s[1][second] = 1, s[1][axis] = b, s[1][3] = ob;
    s[2][axis] = 1;
    s[3][3] = 1;
    const CVMatrix4D shear(s);
    const double w = sizes[axis] * std::abs(a) + sizes[first];
    const double h = sizes[second] + sizes[axis] * std::abs(b);
    // Rounded up to a multiple of 32: 562.5 becomes 576.
    m_imageWidth = static_cast<int>(w + 31) / 32 * 32;
    m_imageHeight = static_cast<int>(h + 31) / 32 * 32;
    // 255 leaves a voxel unchanged in the later AND, so whatever the region does not cover is
    // kept.
    image.assign(static_cast<size_t>(m_imageWidth) * m_imageHeight, 255);
    CVMatrix4D t;
    t.Translate(ox, oy, 0);
    const CVMatrix4D warp = (m_sculptMatrix * shear.Inverse()).Inverse() * t;
    // Forward map src -> dst; each destination pixel is read back through the inverse.
    const double c00 = warp.m[0][0], c01 = warp.m[0][1], c02 = warp.m[0][3];
    const double c10 = warp.m[1][0], c11 = warp.m[1][1], c12 = warp.m[1][3];
    // A determinant near 0 means the warp flattens the region to a line and cannot be inverted.
    const double det = c00 * c11 - c01 * c10;
    if (std::abs(det) < 1e-12)
        return 0;
    for (int y = 0; y < m_imageHeight; ++y)
        for (int x = 0; x < m_imageWidth; ++x) {
            const double dx = x - c02, dy = y - c12;
            const double sx = (c11 * dx - c01 * dy) / det, sy = (-c10 * dx + c00 * dy) / det;
            SampleRegion(region, width, height, sx, sy, image[static_cast<size_t>(y) * m_imageWidth + x]);
        }
    return 1;
}

// The axis must be the one MakeWarpMatrix used, since m_shear and the choice of first and second
// depend on it.
int CVSculptManager::MakeMaskVolume(const std::vector<BYTE>& image, int axis)
{
    const int first = axis == 0 ? 1 : 0, second = axis == 2 ? 1 : 2;
    const double a = m_shear[0], b = m_shear[1], oa = m_shear[2], ob = m_shear[3];
    for (int z = m_range[4]; z < m_range[5]; ++z)
        for (int y = m_range[2]; y < m_range[3]; ++y) {
            int lo = 0, hi = m_width;
            bool any = true;
            if (m_crop != 0) {
                // The crop is worked out once per row, by clipping a segment along x, instead of
                // per voxel.
                CVVect4D segment[2] = {CVVect4D(0, y, z), CVVect4D(m_width, y, z)};
                any = GetIntersectionVOI(segment) != 0;
                lo = static_cast<int>(std::floor(std::min(segment[0].x, segment[1].x)));
                hi = static_cast<int>(std::ceil(std::max(segment[0].x, segment[1].x)));
            }
            if (!any)
                continue;
            unsigned char* row = m_mask->GetSlice(z) + static_cast<size_t>(y) * m_width;
            for (int x = m_range[0]; x < m_range[1]; ++x) {
                // The ends are exclusive after rounding outward: a row clipped to 10.3 to 20.6 has
                // lo 10 and hi 21, so x runs from 11 to 20.
                if (m_crop != 0 && !(lo == hi ? x == lo : x > lo && x < hi))
                    continue;
                const int c[3] = {x, y, z};
                const int k = c[axis];
                // The shift is rounded per slice and the voxel index added: a = -0.5, oa = 50, k =
                // 10 gives 45, so index 100 reads column 145.
                const int col = static_cast<int>(k * a + oa + 0.5) + c[first];
                const int line = static_cast<int>(k * b + ob + 0.5) + c[second];
                if (col < 0 || line < 0 || col >= m_imageWidth || line >= m_imageHeight)
                    continue;
                // Region value 0 clears the shown bits, 255 clears none. With shown 0x05, m_keep
                // is 0xFA: a 0 pixel clears bits 0 and 2 and leaves the others.
                row[x] &= static_cast<unsigned char>(image[static_cast<size_t>(line) * m_imageWidth + col] | m_keep);
            }
        }
    return 1;
}

// Returns 1 once preparation succeeded, also when no warp or no mask could be had; the object is
// told of the step's end in that case too.
int CVSculptManager::DoSculpt(const BYTE* region, CSize size, int viewId, CVPoint2D<int> offset)
{
    Target target;
    if (region == nullptr || size.cx <= 0 || size.cy <= 0 || PrepareSculpt(viewId, target) == 0 ||
        target.object == nullptr)
        return 0;
    LogSculpt(3, L"Dosculpt Start");
    const bool wait = AfxGetMainWnd() != nullptr;
    if (wait)
        BEGINWAITCURSOR();
    std::vector<BYTE> image;
    const bool projective = IsProjective();
    LogSculpt(3, L"MakingWarpingMatrix");
    // A projective view has no single direction to shear along, so image stays empty and the
    // projected variant reads the region directly.
    const int warped = projective ? 1 : MakeWarpMatrix(region, size.cx, size.cy, image, offset.x, offset.y);
    unsigned char shown = 0;
    if (warped != 0 && GetObjectMaskInfo(target.object, &m_mask, &shown) != 0) {
        m_keep = static_cast<unsigned char>(~shown);
        if (projective)
            MakeMaskVolumeProjected(region, size.cx, size.cy, offset.x, offset.y);
        else
            MakeMaskVolume(image, m_sculptMatrix.GetPrincipalAxis(1));
        ReleaseObjectMask(target.object);
    }
    // The pointer was only borrowed and must not be used after the release.
    m_mask = nullptr;
    if (wait)
        ENDWAITCURSOR();
    LogSculpt(3, L"Dosculpt End");
    target.object->SetParam(corbant::kVolObjSculptStepEnded, nullptr, nullptr);
    return 1;
}

CVVect4D CVSculptManager::ViewDirection(CVParameter* view) const
{
    CVMatrix4D inverse;
    view->GetParam(SculptViewId(corbant::kViewing3DInverse), &inverse, nullptr);
    // With w = 0 the translation drops out and a pure direction remains. Scaled to length 1, so
    // that a ray parameter step of 1 is one voxel long.
    CVVect4D d = (m_converter->GetMatrixNVStoRVS() * inverse) * CVVect4D(0, 0, 1, 0);
    const double length = d.Magnitude();
    return length > 0.0 ? d / length : d;
}

// Intersects the ranges of t in which the ray lies between the two faces of each axis. From x =
// 100 along +x in a width of 512 that is -100 to 412, returned as -102 to 414. The result is 1
// even for a miss, which can show as t0 >= t1.
int CVSculptManager::CalcParameterT(const CVVect4D& p, const CVVect4D& d, double& t0, double& t1) const
{
    double lo = -1e5, hi = 1e5;
    const double sizes[3] = {static_cast<double>(m_width), static_cast<double>(m_height), static_cast<double>(m_depth)};
    for (int axis = 2; axis >= 0; --axis) {
        // A ray parallel to these faces sets no limit here; if it runs outside them,
        // RoundedSculptVoxel rejects its voxels.
        if (d[axis] == 0.0)
            continue;
        double n = std::clamp(-p[axis] / d[axis], -1e5, 1e5),
               f = std::clamp((sizes[axis] - p[axis]) / d[axis], -1e5, 1e5);
        if (n > f)
            std::swap(n, f);
        lo = std::max(lo, n);
        hi = std::min(hi, f);
    }
    t0 = lo - 2;
    t1 = hi + 2;
    return 1;
}

void CVSculptManager::ProcessRay(Mask* mask, unsigned char keep, const CVVect4D& d, const CVVect4D& p,
                                 double from) const
{
    double t0 = 0, t1 = 0;
    CalcParameterT(p, d, t0, t1);
    // from cuts off the part of the ray before it; with the eye as p and from = 0, nothing behind
    // the eye is touched.
    t0 = std::max(t0, from);
    if (t0 >= t1)
        return;
    // Steps may round to the same voxel twice, which does no harm as the AND gives the same result
    // again.
    for (double t = t0; t <= t1; t += 1.0)
        if (unsigned char* v = RoundedSculptVoxel(mask, m_width, m_height, m_depth, p + d * t))
            *v &= keep;
}

void CVSculptManager::ProcessRayWithThickness(Mask* mask, unsigned char keep, const CVVect4D& d, const CVVect4D& p,
                                              int thickness) const
{
    double t0 = 0, t1 = 0;
    CalcParameterT(p, d, t0, t1);
    if (t1 <= 0 || t1 <= t0)
        return;
    // Stops at the far side of the volume if that comes before the full thickness: t1 = 40.3 with
    // thickness 100 gives 40.
    const int n = t1 < thickness ? static_cast<int>(t1 + 0.5) : thickness;
    // The search meets the surface at its first whole step into the bone, up to a voxel behind
    // where the rendering's interpolated samples show it: the dig starts two voxels before, or
    // a shell of the surface stays.
    constexpr int kLead = 2;
    for (int i = -kLead; i < n; ++i)
        if (unsigned char* v = RoundedSculptVoxel(mask, m_width, m_height, m_depth, p + d * i))
            *v &= keep;
}

int CVSculptManager::LineSteps(int viewId, CPtrArray* points, int thickness)
{
    Target target;
    if (PrepareSculpt(viewId, target) == 0 || target.object == nullptr)
        return 0;
    const bool wait = thickness == 0 && AfxGetMainWnd() != nullptr;
    if (wait)
        BEGINWAITCURSOR();
    const CVVect4D along = ViewDirection(target.view);
    // Through a camera each point's ray runs from the eye: a line is cut from the eye on (not
    // behind it), a dig goes on along the ray that met the surface.
    CVVect4D eye;
    // When no eye can be had, the rays fall back to the common view direction.
    const bool projective = IsProjective() && EyeOfProjection(eye);
    Mask* mask = nullptr;
    unsigned char shown = 0;
    if (GetObjectMaskInfo(target.object, &mask, &shown) == 0) {
        if (wait)
            ENDWAITCURSOR();
        return 0;
    }
    const unsigned char keep = static_cast<unsigned char>(~shown);
    // The points are voxel positions and remain the caller's. A null list cuts nothing but still
    // completes the step.
    for (INT_PTR i = 0; points != nullptr && i < points->GetSize(); ++i) {
        const auto* p = static_cast<const CVVect4D*>(points->GetAt(i));
        if (p == nullptr)
            continue;
        CVVect4D d = along;
        if (projective) {
            d = CVVect4D(p->x - eye.x, p->y - eye.y, p->z - eye.z, 0.0);
            const double length = d.Magnitude();
            // A point at the eye has no direction and is skipped before the division.
            if (!(length > 1e-9))
                continue;
            d = d / length;
        }
        // Thickness 0 cuts along the whole ray; otherwise the cut starts around the point and is
        // limited in depth.
        if (thickness != 0)
            ProcessRayWithThickness(mask, keep, d, *p, thickness);
        else if (projective)
            ProcessRay(mask, keep, d, eye, 0.0);
        else
            ProcessRay(mask, keep, d, *p);
    }
    if (wait)
        ENDWAITCURSOR();
    ReleaseObjectMask(target.object);
    target.object->SetParam(corbant::kVolObjSculptStepEnded, nullptr, nullptr);
    return 1;
}

int CVSculptManager::DoSculptLine(int viewId, CPtrArray* points)
{
    return LineSteps(viewId, points, 0);
}

// Digs at most 100 steps inward from each point instead of cutting through the volume.
int CVSculptManager::DoSculptPlane(int viewId, CPtrArray* points)
{
    return LineSteps(viewId, points, 100);
}
