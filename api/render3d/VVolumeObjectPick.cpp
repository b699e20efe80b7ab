// Picking objects through an image-processing plug-in, and the searches along a view's ray for
// the first visible object, its middle, or the middle of the colon lumen.
#include "api/render3d/VVolumeObject.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/CropParamIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPlane.h"
#include "api/host/IVFUManager.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/ProjectionEye.h"
#include "api/render3d/VBasicSegmentExManager.h"
#include "api/render3d/VObjectInfo.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/render3d/VolumeObjectPick.h"
#include "api/segmentation/VMapper.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Marks objects by running a plug-in on a pick request, and finds the point in the volume that a
// pixel of a view looks at. PickObject chooses or adds the target object, saves undo, calls the
// plug-in and then updates the records or removes the object it added. FindPosition turns the
// pixel into a ray in voxel coordinates, clips it to the volume and hands it to MarchSearch, which
// steps along it testing mask, opacity and crop. Both rely on the mapper and mask staying
// unchanged meanwhile; GetParam holds the parameter lock around the searches.
std::uint64_t ViewParamId(unsigned int id)
{
    return CVParamIDGen::GenID(CString(), id);
}

// The sample of voxel (x, y, z) by the volume's index tables.
int VolumeObjectSample(const CVVolumeData& volume, int x, int y, int z)
{
    // The three tables hold byte offsets that are added up. Nothing is checked here, so the
    // indices must already be inside the volume, as sampleAt makes sure.
    const unsigned char* p = volume.GetRawSamples() + volume.GetXIndexTable64()[x] + volume.GetYIndexTable64()[y] +
                             volume.GetZIndexTable64()[z];
    return volume.GetBytePerVoxel() == 1 ? *p : *reinterpret_cast<const short*>(p);
}

// A ray in voxel coordinates: points are origin + direction * t for t from t0 to t1. Once
// FindPosition has given direction unit length, t counts voxels.
struct PickRay {
    unsigned int id = 0;
    CVVect4D origin;
    CVVect4D direction;
    double t0 = 0.0;
    double t1 = 0.0;
    IVParameter* view = nullptr;
};

// Through a camera's projective matrix the pixel's ray starts at the eye; the point it passes at
// the volume centre's depth says which way it runs (the side of the eye where w has the centre's
// sign). False for a parallel view, whose rays all run along the view's z.
bool PerspectivePickRay(const CVMatrix4D& toView, const CVMatrix4D& fromView, const CVVect4D& centre, double x,
                        double y, PickRay& ray)
{
    CVVect4D eye;
    if (!render3d::ProjectionEye(toView, eye))
        return false;
    const CVVect4D c = toView * centre;
    // Written as a negated comparison so that a NaN is refused along with a w close to 0, before
    // the division.
    if (!(std::abs(c.w) > 1e-12))
        return false;
    // Takes the pixel back into the volume at the depth of its centre, which gives a second point
    // on the ray beside the eye.
    const CVVect4D h = fromView * CVVect4D(x, y, c.z / c.w, 1.0);
    if (!(std::abs(h.w) > 1e-12))
        return false;
    const CVVect4D through(h.x / h.w, h.y / h.w, h.z / h.w);
    ray.origin = CVVect4D(eye.x, eye.y, eye.z);
    ray.direction = through - ray.origin;
    // With matrices that undo each other, the point found has w = 1 / h.w in the view. For c.w = 5
    // and h.w = -0.2 that is -5: the point lies behind the eye and the direction must be turned
    // round.
    if ((h.w > 0) != (c.w > 0))
        ray.direction = ray.direction * -1.0;
    return true;
}

} // namespace

// Returns the plug-in's count, 0 when it found nothing or reported -1, and -1 when the request
// cannot be served. Kind 1 makes a permanent object, 2 a temporary one, 3 adds to the temporary
// object or makes one, and 4 works on the existing objects named by objectBits.
int CVVolumeObject::PickObject(const void* request, void* viewParam, unsigned int id)
{
    int width = 0, height = 0, depth = 0;
    if (request == nullptr || !Dimensions(width, height, depth))
        return -1;
    const auto& pick = *static_cast<const VPICK_REQUEST*>(request);
    // Taken before AddObject, while the last position is still the previous object, whose record
    // kind 1 copies below. It is negative when there was no object.
    const int lastSlot = SlotOf(m_pMapper->GetCount() - 1);
    int slot = -1;
    bool created = false;
    switch (pick.kind) {
    case 1:
    case 2:
        slot = AddObject(pick.kind == 2 ? 1 : 0);
        created = true;
        break;
    case 3:
        // An existing temporary object is shown again and extended. created stays false for it, so
        // a failed pick does not remove it.
        if (GetTempIndex() >= 0) {
            slot = SlotOf(GetTempIndex());
            Record(slot).m_nShow = 1;
        } else {
            slot = AddObject(1);
            created = true;
        }
        break;
    case 4:
        // Refused when the bits name no object in use; this comes before RemoveTemp, so a refused
        // request keeps the temporary object.
        if (m_pMapper->FilterUsed(pick.objectBits) == 0)
            return -1;
        RemoveTemp();
        break;
    default:
        return -1;
    }
    if (pick.kind != 4 && slot < 0)
        return -1;
    if (auto* segment = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager)) {
        // Undo is saved before the plug-in can change the mask. Kind 4 may touch several objects,
        // so it passes -1 instead of a single slot.
        int undoSlot = pick.kind == 4 ? -1 : slot;
        segment->UndoSave(id, &undoSlot);
        segment->UndoNotify(nullptr);
    }
    auto* view = static_cast<IVParameter*>(viewParam);
    // Starts as the whole volume. The record points to this array, which is read again after the
    // call as the bounds of what was found.
    CVVect4D box[2] = {CVVect4D(0, 0, 0, 0), CVVect4D(width - 1, height - 1, depth - 1, 0)};
    VPICK_IPU_RECORD record;
    record.unit = m_pUnit;
    record.viewParam = viewParam;
    if (view != nullptr)
        view->GetParam(ViewParamId(corbant::kCropEnable), &record.cropFlag, nullptr);
    if (view != nullptr && record.cropFlag != 0)
        view->GetParam(ViewParamId(corbant::kCropMask), &record.cropMask, nullptr);
    record.box = box;
    record.shownSlot = SlotOf(GetFirstShowIndex());
    // One bit for each slot: slot 3 gives 8. Kind 4 passes the caller's bits, which may name
    // several objects.
    record.targetBits = pick.kind == 4 ? pick.objectBits : static_cast<unsigned char>(1u << slot);
    record.kind = pick.kind;
    // The plug-in gets a copy of the seeds, three ints for each, which lives until this method
    // returns. Null seeds or a negative count give an empty list.
    std::vector<int> seeds(pick.seeds, pick.seeds + (pick.seeds != nullptr ? 3 * std::max(pick.seedCount, 0) : 0));
    record.seeds = seeds.data();
    record.seedCount = static_cast<int>(seeds.size() / 3);
    record.handOn1 = pick.handOn1;
    record.handOn2 = pick.handOn2;
    record.handOn3 = pick.handOn3;
    auto* units = GetViewerObject<IVFUManager>(corbant::kViewerFUManager);
    const int result = units != nullptr ? units->CallIPUFunction(pick.moduleName, pick.functionName, &record) : 0;
    // Matches the read of the crop mask before the call and runs under the same condition, whether
    // the plug-in succeeded or not.
    if (view != nullptr && record.cropFlag != 0)
        view->SetParam(ViewParamId(corbant::kCropMask), nullptr, nullptr);
    MarkMaskChanged();
    // The limit is exclusive: a count equal to minimumSize is still too small and goes to the
    // clean-up below.
    if (result > pick.minimumSize) {
        // The casts cut toward zero: a low bound of 10 becomes 9 and 0 stays 0, while a high bound
        // of 20 stays 20.
        int found[6] = {static_cast<int>(box[0].x - 0.5), static_cast<int>(box[1].x + 0.5),
                        static_cast<int>(box[0].y - 0.5), static_cast<int>(box[1].y + 0.5),
                        static_cast<int>(box[0].z - 0.5), static_cast<int>(box[1].z + 0.5)};
        if (pick.kind == 1) {
            HideAll();
            // The new object takes over the previous last object's record. The fields set next
            // must follow the copy, or it would overwrite them.
            if (lastSlot >= 0)
                Record(slot).CopyFrom(Record(lastSlot));
            Record(slot).m_nShow = 1;
            Record(slot).m_nProtected = 0;
            Record(slot).m_nVolume = result;
            Record(slot).SetBoundingBox(found);
            int pair[2] = {SlotOf(GetFirstShowIndex()), SlotOf(m_pMapper->GetCount() - 1)};
            SetParam(CVParamIDGen::GenID(L"VR", 0, corbant::kOTFSetCopyFunction, 0), pair, nullptr);
        } else if (pick.kind == 2) {
            // The temporary object's count is what was found, so that 30106 tells its volume.
            Record(slot).m_nVolume = result;
        } else if (pick.kind == 3) {
            // The record grows by what was added: the count is summed and the box becomes the
            // union. A stored range of 10 to 20 and a found one of 15 to 30 give 10 to 30.
            CVObjectInfo& r = Record(slot);
            r.m_nVolume += result;
            for (int i = 0; i < 6; i += 2) {
                r.m_box[i] = std::min(r.m_box[i], found[i]);
                r.m_box[i + 1] = std::max(r.m_box[i + 1], found[i + 1]);
            }
        } else if (pick.kind == 4) {
            UpdateObjectInfo(0);
        }
        return result;
    }
    // A pick that failed or stayed small leaves no object of its own behind.
    if (created && m_pMapper->GetCount() > 0 && SlotOf(m_pMapper->GetCount() - 1) == slot)
        m_pMapper->RemoveAt(m_pMapper->GetCount() - 1);
    // A plug-in's -1 becomes 0, which HandleObjectSet reports as done; -1 stays the sign of a
    // refused request.
    return result == -1 ? 0 : result;
}

namespace {

// The opacity tables of every position, from the transfer-function set.
struct SearchTables {
    std::vector<std::vector<float>> tables;
    // Runs parallel to tables: entry p of both belongs to position p, while the mask bits go by
    // slot.
    std::vector<int> slots;
    int minValue = 0;

    float Opacity(size_t position, int sample) const
    {
        const std::vector<float>& t = tables[position];
        // An entry has four floats and the first is used as the opacity. With minValue -1024,
        // sample 40 has index 1064 and reads float 4256. Samples outside the table count as 0,
        // that is invisible.
        const long long index = static_cast<long long>(sample) - minValue;
        return index >= 0 && 4 * index < static_cast<long long>(t.size()) ? t[static_cast<size_t>(4 * index)] : 0.0f;
    }
};

} // namespace

// On entry point holds the pixel's x and y; it is overwritten with a position in NVS coordinates,
// except where noted below. Returns 2 when the search succeeds and 0 otherwise, and the point may
// have been written in either case.
int CVVolumeObject::FindPosition(unsigned int id, double* point, void* viewParam)
{
    auto* view = static_cast<IVParameter*>(viewParam);
    CVVolumeData* volume = GetVolumeData();
    int width = 0, height = 0, depth = 0;
    if (point == nullptr || view == nullptr || volume == nullptr || !Dimensions(width, height, depth))
        return 0;
    CVCoordinateConverter* converter = volume->GetCoordinateConverter();
    const CVMatrix4D toRVS = converter->GetMatrixNVStoRVS();
    const CVMatrix4D toNVS = converter->GetMatrixRVStoNVS();
    CVMatrix4D inverse;
    CVMatrix4D viewing;
    view->GetParam(ViewParamId(corbant::kViewing3DInverse), &inverse, nullptr);
    view->GetParam(ViewParamId(corbant::kViewing3DMatrix), &viewing, nullptr);
    // Leads from view coordinates straight to voxel coordinates, so the ray can be clipped and
    // stepped in voxels.
    const CVMatrix4D m = toRVS * inverse;
    PickRay ray;
    ray.id = id;
    ray.view = view;
    const double size[3] = {width - 1.0, height - 1.0, depth - 1.0};
    const CVVect4D centre(size[0] / 2, size[1] / 2, size[2] / 2, 1);
    // kVolObjRayPointB does not use the matrix's eye: its ray is built below from the view's
    // camera position and the scaled pixel.
    const bool perspective =
        id != corbant::kVolObjRayPointB && PerspectivePickRay(viewing * toNVS, m, centre, point[0], point[1], ray);
    if (!perspective && id == corbant::kVolObjRayPointB) {
        CVVect4D camera;
        view->GetParam(ViewParamId(corbant::kCameraPosition), &camera, nullptr);
        float scale = 1.0f;
        view->GetParam(ViewParamId(corbant::kCameraPickScale), &scale, nullptr);
        ray.origin = converter->ConvertGCStoRVS(camera);
        const CVVect4D p = m * CVVect4D(scale * point[0], scale * point[1], 0, 1);
        ray.direction = (CVVect4D(p.x / p.w, p.y / p.w, p.z / p.w) - ray.origin);
    } else if (!perspective) {
        ray.origin = m * CVVect4D(point[0], point[1], -1000, 1);
        // The w of 0 keeps the translation out, so this is a pure direction: the view's z axis in
        // voxel coordinates.
        ray.direction = m * CVVect4D(0, 0, 1, 0);
    }
    const double length = ray.direction.Magnitude();
    // Unit length makes t a distance in voxels, which the steps of 1.0 in MarchSearch depend on. A
    // zero vector is left alone to avoid dividing by 0.
    if (length > 0.0)
        ray.direction = ray.direction / length;
    ray.t0 = 0.0;
    ray.t1 = 100000.0;
    // Narrows t0 to t1 axis by axis to the part inside the volume; starting at 0 keeps points
    // behind the origin out. A zero component becomes tiny instead: with size 511 and origin 100
    // the bounds are about -4.1e17 and 1e17 and limit nothing, while an origin of -5 puts both
    // below 0, a miss.
    for (int a = 0; a < 3; ++a) {
        double d = ray.direction[a];
        if (d == 0.0)
            d = -1e-15;
        double n = (0.0 - ray.origin[a]) / d, f = (size[a] - ray.origin[a]) / d;
        if (n > f)
            std::swap(n, f);
        ray.t0 = std::max(ray.t0, n);
        ray.t1 = std::min(ray.t1, f);
    }
    if (ray.t0 > ray.t1 && perspective) {
        // Beside the volume: the point of the ray as far from the eye as the volume's centre.
        const CVVect4D beside = ray.origin + ray.direction * (centre - ray.origin).Magnitude();
        const CVVect4D q = toNVS * CVVect4D(beside.x, beside.y, beside.z, 1);
        point[0] = q.x, point[1] = q.y, point[2] = q.z;
        return 0;
    }
    // A ray without a perspective eye missed the volume: the point is placed at the pixel, halfway
    // between the nearest and farthest corner depths in the view. The bits of c choose the corner,
    // so c = 5 has x and z at their ends and y at 0.
    if (ray.t0 > ray.t1) {
        const CVMatrix4D v = viewing * toRVS.Inverse();
        double lo = 1e10, hi = -1e10;
        for (int c = 0; c < 8; ++c) {
            const CVVect4D corner = v * CVVect4D(c & 1 ? size[0] : 0, c & 2 ? size[1] : 0, c & 4 ? size[2] : 0, 1);
            lo = std::min(lo, corner.z);
            hi = std::max(hi, corner.z);
        }
        const CVVect4D q = toNVS * (m * CVVect4D(point[0], point[1], (lo + hi) / 2, 1));
        point[0] = q.x, point[1] = q.y, point[2] = q.z;
        return 0;
    }
    // For this id it is enough that the ray meets the volume: point keeps the pixel it came with.
    if (id == corbant::kVolObjRayPointB)
        return 2;
    return MarchSearch(ray.id, ray.origin, ray.direction, ray.t0, ray.t1, view, point);
}

// Steps one voxel at a time to the first visible permanent object, then for two of the ids goes on
// to find a middle. Expects a unit direction, a range already clipped to the volume, and a volume
// and view that are not null.
int CVVolumeObject::MarchSearch(unsigned int id, CVVect4D origin, CVVect4D direction, double t0, double t1,
                                IVParameter* view, double* point)
{
    CVVolumeData* volume = GetVolumeData();
    int width = 0, height = 0, depth = 0;
    // Without samples or a mask there is nothing to test: returns 0 and leaves point as it is.
    if (volume->GetRawSamples() == nullptr || m_pMask == nullptr || !Dimensions(width, height, depth))
        return 0;
    SearchTables tables;
    tables.minValue = volume->GetMinValue();
    int entries = 0;
    GetParam(corbant::kOTFSetHistogramLength, &entries, nullptr);
    // Builds one table for each position, in mapper order, so that index p fits both lists. With
    // no entries the tables stay empty, opacity is 0 throughout and nothing is hit.
    for (int p = 0; p < m_pMapper->GetCount(); ++p) {
        tables.tables.emplace_back(4 * static_cast<size_t>(std::max(entries, 0)), 0.0f);
        tables.slots.push_back(SlotOf(p));
        if (entries > 0)
            GetParam(CVParamIDGen::GenID(L"VR", 0, corbant::kOTFFinalTable, p), tables.tables.back().data(), nullptr);
    }
    int crop = 0;
    CVPlane planes[2];
    double cropBox[6] = {0, 1, 0, 1, 0, 1};
    view->GetParam(ViewParamId(corbant::kCropEnable), &crop, nullptr);
    if (crop != 0)
        view->GetParam(ViewParamId(corbant::kCropPlanes), planes, nullptr);
    view->GetParam(ViewParamId(corbant::kCropApex), cropBox, nullptr);
    CVCoordinateConverter* converter = volume->GetCoordinateConverter();
    auto sampleAt = [&](const CVVect4D& p, int& sample, unsigned char& bits) {
        // The casts cut toward zero, so -0.4 still counts as voxel 0 while -1.0 is outside. This
        // test must come first, since the sample and mask reads below do not check their indices.
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y), z = static_cast<int>(p.z);
        if (x < 0 || y < 0 || z < 0 || x >= width || y >= height || z >= depth)
            return false;
        // The crop box and planes are in NVS coordinates, so the voxel point is converted before
        // it is compared with them.
        const CVVect4D q = converter->ConvertRVStoNVS(CVVect4D(p.x, p.y, p.z, 1));
        const double c[3] = {q.x, q.y, q.z};
        for (int a = 0; a < 3; ++a)
            if (!(cropBox[2 * a] < c[a] && c[a] <= cropBox[2 * a + 1]))
                return false;
        // With cropping on, the point must lie on the same side of both planes; a point exactly on
        // a plane gives 0 and is left out.
        if (crop != 0 && planes[0].InWhichSide(q) * planes[1].InWhichSide(q) <= 0)
            return false;
        sample = VolumeObjectSample(*volume, x, y, z);
        // The mask has one byte for each voxel, with a bit for each slot.
        bits = m_pMask->GetSlice(z)[static_cast<size_t>(y) * width + x];
        return true;
    };
    auto inside = [&](int sample, unsigned char bits, bool temporaryToo, bool strict) {
        for (size_t p = 0; p < tables.slots.size(); ++p) {
            // The voxel counts if a shown object both owns it and gives it opacity: bits 4 with
            // slot 2 pass the mask test. Objects may overlap, so one match is enough. With strict
            // off, an opacity that is not 0 passes, even a negative one.
            const CVObjectInfo& r = Record(tables.slots[p]);
            const float opacity = tables.Opacity(p, sample);
            if (r.m_nShow != 0 && (temporaryToo || r.m_nTemporary == 0) &&
                (strict ? opacity > 0.0f : opacity != 0.0f) && ((bits >> tables.slots[p]) & 1) != 0)
                return true;
        }
        return false;
    };
    CVVect4D p = origin + direction * t0;
    double t = t0;
    int sample = 0;
    unsigned char bits = 0;
    bool hit = false;
    // t and p must advance together. The first hit ignores temporary objects, though the searches
    // after it include them.
    for (; t <= t1; t += 1.0, p = p + direction)
        if (sampleAt(p, sample, bits) && inside(sample, bits, false, true)) {
            hit = true;
            break;
        }
    // The answer when nothing is hit: the middle of the ray's stretch inside the volume. It is
    // still written to point, with result 0.
    CVVect4D found = origin + direction * ((t0 + t1) / 2);
    if (hit) {
        found = p;
        // Kept because sampleAt overwrites sample on the way through the object.
        const int hitSample = sample;
        const CVVect4D start = p;
        double s = t + 1.0;
        CVVect4D q = p + direction;
        if (id == corbant::kVolObjRayPointC) {
            CVVect4D last = start;
            for (; s <= t1; s += 1.0, q = q + direction) {
                last = q;
                const bool valid = sampleAt(q, sample, bits);
                // Leaving the object ends the walk unless this sample and the first are both -150
                // or lower: from a hit at -300, a sample of -400 is passed over and one of 20
                // stops. Points cut off by the crop do not end it either.
                if (valid && !inside(sample, bits, true, false) && (sample > -150 || hitSample > -150))
                    break;
            }
            // last is the point where the walk ended: a hit at t = 40 and an end at 61 give the
            // point at 50.5. With no step left, last is still the hit itself.
            found = (start + last) * 0.5;
        } else if (id == corbant::kVolObjRayPointD) {
            for (; s <= t1; s += 1.0, q = q + direction) {
                // The first steps after the hit are skipped, so for a hit at t = 40 testing starts
                // at 43. The next visible sample is the far side: at 90 it gives the point at 65.
                // If none comes, the first hit remains the answer.
                if (s - t < 3.0)
                    continue;
                if (sampleAt(q, sample, bits) && inside(sample, bits, true, true)) {
                    found = (start + q) * 0.5;
                    break;
                }
            }
        }
    }
    // The search ran in voxel coordinates, but callers get NVS coordinates, as from FindPosition's
    // own early returns.
    const CVVect4D n = converter->ConvertRVStoNVS(CVVect4D(found.x, found.y, found.z, 1));
    point[0] = n.x, point[1] = n.y, point[2] = n.z;
    return hit ? 2 : 0;
}
