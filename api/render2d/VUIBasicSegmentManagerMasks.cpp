// The slice mask and the volume mask of a segmentation view: filling the slice mask from the
// threshold window and the volume, writing it back into the current object, and painting it.
// The slice mask is always taken before the component lock, and the volume mask while the
// slice mask is held.
#include "api/render2d/VUIBasicSegmentManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/CropParamIds.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/render2d/SegmentToolIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VView.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/framework/VStateVariables.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/segmentation/VBasicSegment.h"
#include "api/segmentation/VSegmentInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Passed to the state variables as the parameter id in GetSetting; the individual setting is
// picked by the sub-id that goes with it.
constexpr unsigned int kSegmentSettings = 12200;
// Bits of a slice mask byte. They are flags and can stand together, so code sets and clears them
// one at a time: 0x21 is a pixel that is both in the threshold window and in the preview. Volume
// mask bytes are laid out differently, with one bit per object as given by CurrentObjectBit.
constexpr unsigned char kMaskThreshold = 0x01;
constexpr unsigned char kMaskObject = 0x02;
constexpr unsigned char kMaskProtected = 0x08;
constexpr unsigned char kMaskPreview = 0x20;
// COLORREF holds its bytes as 0x00BBGGRR, so 0xFF0000 is blue, 0x0000FF is red and 0xFFFF00 is
// cyan.
constexpr COLORREF kColourThreshold = 0x00FF00;
constexpr COLORREF kColourObject = 0xFF0000;
constexpr COLORREF kColourProtected = 0x0000FF;
constexpr COLORREF kColourPreview = 0xFFFF00;
constexpr int kBrushTool = 12206;

using SegmentVolumeMask = CVScatteredVolume<unsigned char>;

// Gives the address of one voxel and checks no bounds, so callers must keep x, y and z inside the
// mask's own width, height and slice count.
unsigned char* SegmentVoxel(SegmentVolumeMask* mask, int x, int y, int z)
{
    // The three tables hold offsets that are added to the first slice, and they are used only when
    // all three exist. Otherwise the address comes from the slice pointer and a plain row stride.
    const int* xs = mask->GetXIndexTable();
    const int* ys = mask->GetYIndexTable();
    const std::ptrdiff_t* zs = mask->GetZIndexTable();
    if (xs != nullptr && ys != nullptr && zs != nullptr)
        return mask->GetFirstSlice() + zs[z] + ys[y] + xs[x];
    // The row is widened before the multiplication so that a large slice can't overflow an int.
    return mask->GetSlice(z) + static_cast<std::ptrdiff_t>(y) * mask->GetWidth() + x;
}

// Calls visit(pixel index, x, y, z) for every slice pixel the matrix maps into the volume,
// stepping in single precision from the origin by the column and row steps.
template <typename Visit>
void ForEachMappedPixel(CSize size, const CVMatrix4D& m, int cx, int cy, int cz, Visit visit)
{
    // The matrix is applied to three points only. The differences from the origin give the voxel
    // step for one column and for one row, which holds as long as the matrix is affine.
    const CVPoint3D<double> o = m * CVPoint3D<double>(0, 0, 0);
    const CVPoint3D<double> a = m * CVPoint3D<double>(1, 0, 0);
    const CVPoint3D<double> b = m * CVPoint3D<double>(0, 1, 0);
    const float origin[3] = {static_cast<float>(o.x), static_cast<float>(o.y), static_cast<float>(o.z)};
    const float u[3] = {static_cast<float>(a.x - o.x), static_cast<float>(a.y - o.y), static_cast<float>(a.z - o.z)};
    const float v[3] = {static_cast<float>(b.x - o.x), static_cast<float>(b.y - o.y), static_cast<float>(b.z - o.z)};
    for (int j = 0; j < size.cy; ++j) {
        // Each row starts afresh from the origin, so the rounding error of the repeated float
        // additions builds up along one row at most.
        float p[3] = {origin[0] + j * v[0], origin[1] + j * v[1], origin[2] + j * v[2]};
        for (int i = 0; i < size.cx; ++i, p[0] += u[0], p[1] += u[1], p[2] += u[2]) {
            // Adding a half and then cutting off the fraction picks the nearest voxel: 4.6 becomes
            // 5.1 and gives voxel 5.
            const float fx = p[0] + 0.5f, fy = p[1] + 0.5f, fz = p[2] + 0.5f;
            // The lower bound is -1 because the cast cuts towards zero: a position of -1.2 becomes
            // -0.7 and still lands in voxel 0. The test is written as a negated "inside" so that a
            // NaN coordinate is skipped too.
            if (!(fx > -1.0f && fx < cx && fy > -1.0f && fy < cy && fz > -1.0f && fz < cz))
                continue;
            visit(static_cast<std::size_t>(j) * static_cast<std::size_t>(size.cx) + static_cast<std::size_t>(i),
                  static_cast<int>(fx), static_cast<int>(fy), static_cast<int>(fz));
        }
    }
}

// Calls visit(pixel index, x, y, z) for every voxel of the plane's nearest voxel layer whose
// column meets the plane inside a slice pixel. A reslice coarser than the voxels covers several
// voxels with each pixel, which the pixel walk alone reaches one of.
template <typename Visit>
void ForEachVoxelOnPlane(CSize size, const CVMatrix4D& m, int cx, int cy, int cz, Visit visit)
{
    // Works the opposite way to ForEachMappedPixel: it walks voxel columns and looks up the pixel
    // for each. With a pixel step of two voxels, the pixel walk takes pixel 3 to voxel 6 alone,
    // while here voxel 5 maps to 2.5 and voxel 6 to 3, and both round to pixel 3.
    const CVPoint3D<double> o3 = m * CVPoint3D<double>(0, 0, 0);
    const CVPoint3D<double> a3 = m * CVPoint3D<double>(1, 0, 0);
    const CVPoint3D<double> b3 = m * CVPoint3D<double>(0, 1, 0);
    const double o[3] = {o3.x, o3.y, o3.z};
    const double u[3] = {a3.x - o3.x, a3.y - o3.y, a3.z - o3.z};
    const double v[3] = {b3.x - o3.x, b3.y - o3.y, b3.z - o3.z};
    // The cross product of the two steps is the plane's normal, not scaled to unit length. Only
    // ratios of its components are used below, so its length doesn't matter.
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    // The layer runs across the axis the plane faces most.
    int k = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (std::fabs(n[axis]) > std::fabs(n[k]))
            k = axis;
    // A zero normal means the steps are parallel or zero and span no plane. Leaving here also
    // keeps the later division by n[k] from dividing by zero, since k is the axis of the largest
    // component.
    const double scale = std::max({std::fabs(n[0]), std::fabs(n[1]), std::fabs(n[2])});
    CVMatrix4D toRaw;
    if (scale <= 0.0 || m.TryInverse(toRaw) == 0)
        return;
    const int dims[3] = {cx, cy, cz};
    // The two axes other than k, taken in cyclic order. For k = 2 they are x and y, so each (r, s)
    // pair is one column along z.
    const int p = (k + 1) % 3, q = (k + 2) % 3;
    for (int s = 0; s < dims[q]; ++s) {
        for (int r = 0; r < dims[p]; ++r) {
            double c[3];
            c[p] = r;
            c[q] = s;
            // Solves the plane equation for the missing coordinate. With normal (0.6, 0, 0.8),
            // origin (0, 0, 10) and column x = 4, the result is 10 - 2.4 / 0.8 = 7, so the column
            // meets the plane at z = 7.
            c[k] = o[k] - (n[p] * (r - o[p]) + n[q] * (s - o[q])) / n[k];
            // The same rounding and the same limits as in the pixel walk, so both walks agree on
            // which positions along this axis belong to the volume.
            const double f = c[k] + 0.5;
            if (!(f > -1.0 && f < dims[k]))
                continue;
            const CVPoint3D<double> raw = toRaw * CVPoint3D<double>(c[0], c[1], c[2]);
            // Floor is used here instead of a cast so that positions left of or above the slice
            // stay negative and are rejected: -0.6 gives -1, where a cast would give pixel 0.
            const double i = std::floor(raw.x + 0.5), j = std::floor(raw.y + 0.5);
            if (!(i >= 0.0 && j >= 0.0 && i < size.cx && j < size.cy))
                continue;
            int voxel[3] = {0, 0, 0};
            voxel[p] = r;
            voxel[q] = s;
            voxel[k] = static_cast<int>(f);
            visit(static_cast<std::size_t>(j) * static_cast<std::size_t>(size.cx) + static_cast<std::size_t>(i),
                  voxel[0], voxel[1], voxel[2]);
        }
    }
}

// The first of protected, object, preview and threshold that the byte has.
COLORREF SegmentColourOf(unsigned char byte)
{
    // With several bits set the first test that hits decides, so 0x23 is painted as object.
    // CLR_INVALID tells PaintSliceMask to leave the point alone.
    if ((byte & kMaskProtected) != 0)
        return kColourProtected;
    if ((byte & kMaskObject) != 0)
        return kColourObject;
    if ((byte & kMaskPreview) != 0)
        return kColourPreview;
    if ((byte & kMaskThreshold) != 0)
        return kColourThreshold;
    return CLR_INVALID;
}

// The volume mask taken for reading or writing for one scope.
class HeldVolumeMask {
public:
    // Takes the mask at once and keeps the object and owner pointers without owning them, so both
    // must outlive this holder. The mask can come back null, and callers test Get() before use.
    HeldVolumeMask(CVVolumeObject* object, unsigned int id, const wchar_t* owner)
        : m_object(object), m_id(id), m_owner(owner)
    {
        m_object->GetParam(m_id, &m_mask, const_cast<wchar_t*>(m_owner));
    }
    // The release is sent only if a mask was handed out, with the same id and owner text as the
    // request. Because it runs at the end of the scope, early returns release the mask as well.
    ~HeldVolumeMask()
    {
        if (m_mask != nullptr)
            m_object->SetParam(m_id, nullptr, const_cast<wchar_t*>(m_owner));
    }
    // A copy would send the release a second time for one request.
    HeldVolumeMask(const HeldVolumeMask&) = delete;
    HeldVolumeMask& operator=(const HeldVolumeMask&) = delete;
    SegmentVolumeMask* Get() const { return m_mask; }

private:
    CVVolumeObject* m_object;
    unsigned int m_id;
    const wchar_t* m_owner;
    SegmentVolumeMask* m_mask = nullptr;
};
} // namespace

// Looks up the state variables under the view's state name at each call, so nothing is cached
// here. When the manager, the view or the state is absent the fallback is returned.
int CVUIBasicSegmentManager::GetSetting(unsigned int subId, int fallback)
{
    auto* manager = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    CVStateVariables* states =
        manager != nullptr && m_view != nullptr ? manager->GetStateVariable(m_view->GetStateName()) : nullptr;
    // Filled before the lookup so that the result is defined even when no state is found.
    int value = fallback;
    if (states != nullptr)
        states->GetParam(kSegmentSettings, &subId, &value);
    return value;
}

// Either pointer may be null if the caller wants one bound only. Without stored state both bounds
// are 0, and the window then holds just the value 0.
void CVUIBasicSegmentManager::GetThreshold(int* lower, int* upper)
{
    if (lower != nullptr)
        *lower = GetSetting(corbant::kSegmentSettingLower, 0);
    if (upper != nullptr)
        *upper = GetSetting(corbant::kSegmentSettingUpper, 0);
}

int CVUIBasicSegmentManager::GetTolerance()
{
    return GetSetting(corbant::kSegmentSettingTolerance, 0);
}

int CVUIBasicSegmentManager::GetBeUseTolerance(int* out)
{
    // Only a stored 1 counts as on; another value such as 2 is reported as 0. The result goes to
    // both the return value and the optional pointer.
    const int use = GetSetting(corbant::kSegmentSettingToleranceOn, 0) == 1 ? 1 : 0;
    if (out != nullptr)
        *out = use;
    return use;
}

int CVUIBasicSegmentManager::GetReverse()
{
    // Returns the stored value of the outline setting unchanged, so it isn't reduced to 0 or 1 as
    // in GetBeUseTolerance.
    return GetSetting(corbant::kSegmentSettingOutlineShown, 0);
}

int CVUIBasicSegmentManager::IsAutoTemplate()
{
    return GetSetting(corbant::kSegmentSettingConnectedRegion, 0);
}

int CVUIBasicSegmentManager::IsTempGrowMode(int attribute)
{
    // Both conditions must hold: one of these two tool attributes and the tolerance setting. The
    // brush attribute is not among them, so the two branches in Draw can't compete.
    return (attribute == 12201 || attribute == 12208) && GetBeUseTolerance() == 1 ? 1 : 0;
}

// Returns the volume mask bit of the current object, or 0 when there is none, and callers treat 0
// as "do nothing". It isn't a pure query: with no current position it sends kVolObjTempAdd to the
// volume object.
unsigned char CVUIBasicSegmentManager::CurrentObjectBit()
{
    CVDataUnit* unit = GetDataUnit();
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    if (object == nullptr)
        return 0;
    int current = -1;
    object->GetParam(corbant::kVolObjTempPosition, &current, nullptr);
    if (current == -1) {
        object->SetParam(corbant::kVolObjTempAdd, nullptr, nullptr);
        // The position is read again because the add request returns nothing itself. If it is
        // still -1 there is no object to work on.
        object->GetParam(corbant::kVolObjTempPosition, &current, nullptr);
    }
    if (current == -1)
        return 0;
    int bit = -1;
    object->GetParam(corbant::kVolObjSlot, &bit, &current);
    // Slots 0 to 5 are accepted, so slot 3 gives 0x08, while slot 6 gives 0 and the caller stops.
    return bit >= 0 && bit < 6 ? static_cast<unsigned char>(1u << bit) : 0;
}

// Refreshes the object and protected bits of the slice mask from the volume mask and leaves the
// threshold and preview bits alone. Pixels that map outside the volume are not visited and keep
// their bytes.
void CVUIBasicSegmentManager::AnyMaskLoad(unsigned char* mask, CSize size, const CVMatrix4D& rawToVoxel)
{
    ZeltoTraceEx(L"[CVUIBasicSegmentManager] Start AnyMaskLoad\n");
    CVDataUnit* unit = GetDataUnit();
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    IVParameter* param = GetViewParam();
    // CurrentObjectBit comes last because it can change the volume object; it isn't called when
    // something else needed for the load is absent.
    const unsigned char bit = mask != nullptr && param != nullptr && object != nullptr && volume != nullptr &&
                                      volume->GetRawSamples() != nullptr
                                  ? CurrentObjectBit()
                                  : 0;
    if (bit == 0) {
        ZeltoTraceEx(L"[CVUIBasicSegmentManager] End AnyMaskLoad\n");
        return;
    }
    {
        HeldVolumeMask held(object, corbant::kVolObjMaskRead, L"CVUIBasicSegmentManager::AnyMaskLoad");
        SegmentVolumeMask* volumeMask = held.Get();
        if (volumeMask != nullptr) {
            unsigned char protectedBits = 0;
            object->GetParam(corbant::kVolObjProtectedBits, &protectedBits, nullptr);
            int sculpt = 0;
            param->GetParam(ViewSlotId(corbant::kCropEnable), &sculpt, nullptr);
            const unsigned char* kept = nullptr;
            if (sculpt != 0)
                param->GetParam(ViewSlotId(corbant::kCropMask), &kept, nullptr);
            int cx = 0, cy = 0, cz = 0;
            volume->GetVolumeDimension(cx, cy, cz);
            // The limits are the smaller of the volume and the mask on each axis, since the
            // coordinates visited must be valid in the mask too.
            cx = std::min(cx, volumeMask->GetWidth());
            cy = std::min(cy, volumeMask->GetHeight());
            cz = std::min(cz, volumeMask->GetSliceCount());
            ZeltoTraceEx(L"[CVUIBasicSegmentManager] AnyMaskLoad - Loop Start [%d][%d]\n", size.cy, size.cx);
            ForEachMappedPixel(size, rawToVoxel, cx, cy, cz, [&](std::size_t i, int x, int y, int z) {
                const std::size_t n =
                    static_cast<std::size_t>(x) + static_cast<std::size_t>(cx) * (y + static_cast<std::size_t>(z) * cy);
                const unsigned char voxel = *SegmentVoxel(volumeMask, x, y, z);
                // The crop mask packs eight voxels per byte with the highest bit first: n = 10 is
                // tested in byte 1 with 0x80 >> 2 = 0x20. A clear bit marks the pixel protected,
                // and this test goes before the object test. Next the current object wins over the
                // protected bits of the volume mask.
                if (kept != nullptr && (kept[n / 8] & (0x80 >> (n % 8))) == 0)
                    mask[i] |= kMaskProtected;
                else if ((voxel & bit) != 0)
                    mask[i] = static_cast<unsigned char>((mask[i] & ~kMaskProtected) | kMaskObject);
                else if ((voxel & protectedBits) != 0)
                    mask[i] |= kMaskProtected;
                else
                    mask[i] &= static_cast<unsigned char>(~(kMaskObject | kMaskProtected));
            });
            ZeltoTraceEx(L"[CVUIBasicSegmentManager] AnyMaskLoad - Loop End\n");
            if (kept != nullptr) {
                // The crop mask is given back with the guard raised, and Draw returns at once
                // while the guard is set, so a redraw set off by this call paints nothing.
                m_notifyGuard = 1;
                param->SetParam(ViewSlotId(corbant::kCropMask), nullptr, nullptr);
                m_notifyGuard = 0;
            }
        }
    }
    ZeltoTraceEx(L"[CVUIBasicSegmentManager] End AnyMaskLoad\n");
}

// Writes the object bit of the slice back into the current object's bit of the volume mask.
// Returns 2 when written and 0 when there was nothing to write or nowhere to write it.
int CVUIBasicSegmentManager::AnyMaskSave(const unsigned char* mask, CSize size, const CVMatrix4D& rawToVoxel)
{
    CVDataUnit* unit = GetDataUnit();
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (mask == nullptr || object == nullptr || volume == nullptr || size.cx <= 0 || size.cy <= 0)
        return 0;
    const unsigned char bit = CurrentObjectBit();
    if (bit == 0)
        return 0;
    {
        HeldVolumeMask held(object, corbant::kVolObjMaskWrite, L"CVUIBasicSegmentManager::AnyMaskSave");
        SegmentVolumeMask* volumeMask = held.Get();
        if (volumeMask == nullptr)
            return 0;
        int cx = 0, cy = 0, cz = 0;
        volume->GetVolumeDimension(cx, cy, cz);
        cx = std::min(cx, volumeMask->GetWidth());
        cy = std::min(cy, volumeMask->GetHeight());
        cz = std::min(cz, volumeMask->GetSliceCount());
        // A pixel without the object bit clears the voxel's bit, so erasing is saved as well as
        // painting. Only the current object's bit changes: with bit 0x04, a voxel of 0x05 becomes
        // 0x01 and the other object keeps its mark.
        const auto write = [&](std::size_t i, int x, int y, int z) {
            unsigned char* voxel = SegmentVoxel(volumeMask, x, y, z);
            *voxel = (mask[i] & kMaskObject) != 0 ? static_cast<unsigned char>(*voxel | bit)
                                                  : static_cast<unsigned char>(*voxel & ~bit);
        };
        // When several pixels fall in one voxel, the last one visited decides for now. The second
        // walk then settles voxels by the pixel at their centre, so the order of the two walks
        // matters.
        ForEachMappedPixel(size, rawToVoxel, cx, cy, cz, write);
        // Then each voxel of the plane takes the pixel its centre falls in.
        ForEachVoxelOnPlane(size, rawToVoxel, cx, cy, cz, write);
    }
    // Taken after the volume mask has been released by the scope above. The backup and its size
    // change together under this lock, and only after a completed write.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_imageBackup.assign(mask, mask + static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    m_backupSize = size;
    return 2;
}

std::vector<unsigned char> CVUIBasicSegmentManager::GetImageBackup() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Returns a copy, which is made before the guard is destroyed, so the caller can read it
    // without the lock.
    return m_imageBackup;
}

// With a mask given, the caller's buffer is saved as it is. With null, the view's own slice mask
// is taken, saved and released here.
int CVUIBasicSegmentManager::MaskSave(const unsigned char* mask, CSize size)
{
    CVDataUnit* unit = GetDataUnit();
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    if (object == nullptr)
        return 0;
    // The view supplies the volume-to-slice matrix, while the walks need to go from slice pixels
    // to voxels.
    const CVMatrix4D rawToVoxel = ViewMatrix(corbant::kImage2DVolumeToRaw).Inverse();
    int result = 0;
    if (mask != nullptr) {
        result = AnyMaskSave(mask, size, rawToVoxel);
    } else {
        IVParameter* param = GetViewParam();
        if (param == nullptr)
            return 0;
        ZeltoTraceEx(L"[SEG_LOCK] CVUIBasicSegmentManager::MaskSave\n");
        unsigned char* slice = nullptr;
        int sliceSize[2] = {0, 0};
        param->GetParam(ViewSlotId(corbant::kImage2DByteMask), &slice, sliceSize);
        if (slice == nullptr)
            return 0;
        result = AnyMaskSave(slice, CSize(sliceSize[0], sliceSize[1]), rawToVoxel);
        ZeltoTraceEx(L"[SEG_UNLOCK] CVUIBasicSegmentManager::MaskSave\n");
        param->SetParam(ViewSlotId(corbant::kImage2DByteMaskRelease), nullptr, nullptr);
    }
    // The notice is sent after the masks taken here are released, with the guard raised so that a
    // Draw it triggers returns at once. It is sent even if the save returned 0.
    m_notifyGuard = 1;
    object->SetParam(corbant::kVolObjNoticeB, nullptr, nullptr);
    m_notifyGuard = 0;
    return result;
}

// Removes the current object from the whole volume mask, not just from the visible slice. The bits
// of other objects stay: for bit 0x04 each voxel is combined with 0xFB.
int CVUIBasicSegmentManager::ClearMaskVolume()
{
    CVDataUnit* unit = GetDataUnit();
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    const unsigned char bit = object != nullptr ? CurrentObjectBit() : 0;
    if (bit == 0)
        return 0;
    {
        HeldVolumeMask held(object, corbant::kVolObjMaskWrite, L"CVUIBasicSegmentManager::CallSegmentModule");
        SegmentVolumeMask* mask = held.Get();
        if (mask == nullptr)
            return 0;
        for (int z = 0; z < mask->GetSliceCount(); ++z)
            for (int y = 0; y < mask->GetHeight(); ++y)
                for (int x = 0; x < mask->GetWidth(); ++x)
                    *SegmentVoxel(mask, x, y, z) &= static_cast<unsigned char>(~bit);
    }
    // The block above has already released the mask, so code reacting to this display request can
    // take it again.
    m_notifyGuard = 1;
    object->SetParam(corbant::kVolObjDisplay, nullptr, nullptr);
    m_notifyGuard = 0;
    return 2;
}

// Rebuilds the slice mask in stages chosen by the command: 101 zeroes it first, 104 leaves out the
// threshold stage, and 102 leaves out the load from the volume mask. Other values run both stages
// and keep the preview bits.
int CVUIBasicSegmentManager::MaskUpdate(int command, int withAnalysis)
{
    IVParameter* param = GetViewParam();
    if (param == nullptr)
        return 0;
    _IMAGE_2D image;
    GetImage(&image, GetFUIndex(), GetSlot());
    // The pixel buffer from GetImage belongs to this method and is freed on each way out.
    const std::unique_ptr<unsigned char[]> pixels(static_cast<unsigned char*>(image.pixels));
    if (!pixels)
        return 0;
    ZeltoTraceEx(L"[SEG_LOCK] CVUIBasicSegmentManager::MaskUpdate = LOCKPOINT!!!\n");
    unsigned char* mask = nullptr;
    int size[2] = {0, 0};
    param->GetParam(ViewSlotId(corbant::kImage2DByteMask), &mask, size);
    if (mask == nullptr) {
        ZeltoTraceEx(L"[SEG_LOCK] NULL1 \n");
        return 0;
    }
    ZeltoTraceEx(L"[SEG_LOCK] MV_BYTE_MASK\n");
    // Image and mask are walked with one index, so their sizes must match exactly. On a mismatch
    // the mask still goes through the release below before 0 is returned.
    const bool fits = size[0] == image.width && size[1] == image.height && image.width > 0 && image.height > 0 &&
                      (image.bytesPerPixel == 1 || image.bytesPerPixel == 2);
    if (fits) {
        const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        {
            // This lock covers just the clearing and the threshold stage, and it is let go before
            // AnyMaskLoad takes the volume mask.
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            if (command == 101)
                std::fill(mask, mask + count, 0);
            if (command != 104) {
                const bool tolerance = GetBeUseTolerance() == 1;
                int lower = 0, upper = 0;
                GetThreshold(&lower, &upper);
                for (std::size_t i = 0; i < count; ++i) {
                    // Two-byte pixels are read as signed, so bounds below zero work; one-byte
                    // pixels run from 0 to 255.
                    const int value =
                        image.bytesPerPixel == 1 ? pixels[i] : reinterpret_cast<const std::int16_t*>(pixels.get())[i];
                    // Both bounds are inclusive. In tolerance mode no pixel counts as inside, so
                    // the threshold bit is removed from the whole slice.
                    const bool inside = !tolerance && value >= lower && value <= upper;
                    mask[i] = inside ? static_cast<unsigned char>(mask[i] | kMaskThreshold)
                                     : static_cast<unsigned char>(mask[i] & ~kMaskThreshold);
                }
            }
        }
        if (command != 102)
            AnyMaskLoad(mask, CSize(image.width, image.height), ViewMatrix(corbant::kImage2DVolumeToRaw).Inverse());
    }
    ZeltoTraceEx(L"[SEG_UNLOCK] CVUIBasicSegmentManager::MaskUpdate\n");
    param->SetParam(ViewSlotId(corbant::kImage2DByteMaskRelease), nullptr, nullptr);
    if (!fits)
        return 0;
    // The analysis runs only after the slice mask has been released.
    if (withAnalysis != 0) {
        CallAnalysisCalculator();
        param->SetParam(ViewSlotId(corbant::kImage2DSegmentation), nullptr, nullptr);
    }
    return 2;
}

// Grows a temporary region from the point under the mouse and marks it with the preview bit only.
// Nothing is written to the volume mask.
int CVUIBasicSegmentManager::ToleranceGrowingTemp(POINT* point)
{
    IVParameter* param = GetViewParam();
    if (param == nullptr || point == nullptr)
        return 0;
    _IMAGE_2D image;
    GetImage(&image, GetFUIndex(), GetSlot());
    const std::unique_ptr<unsigned char[]> pixels(static_cast<unsigned char*>(image.pixels));
    if (!pixels)
        return 0;
    // The point arrives in view coordinates, so the inverse matrix takes it back to slice pixels,
    // where it is rounded to one seed pixel.
    const CVPoint3D<double> raw =
        ViewMatrix(corbant::kImage2DRawToView).Inverse() * CVPoint3D<double>(point->x, point->y, 0);
    const int x = SegRoundCoordinate(raw.x), y = SegRoundCoordinate(raw.y);
    ZeltoTraceEx(L"[SEG_LOCK] CVUIBasicSegmentManager::IsTempGrowMode\n");
    unsigned char* mask = nullptr;
    int size[2] = {0, 0};
    param->GetParam(ViewSlotId(corbant::kImage2DByteMask), &mask, size);
    if (mask == nullptr) {
        ZeltoTraceEx(L"[SEG_UNLOCK] NULL\n");
        return 0;
    }
    const bool fits = size[0] == image.width && size[1] == image.height && image.width > 0 && image.height > 0 &&
                      (image.bytesPerPixel == 1 || image.bytesPerPixel == 2);
    if (fits) {
        // The old preview is removed before the seed is checked, so moving the mouse off the image
        // clears the preview instead of leaving the last one.
        CVBasicSegment::ClearMask(mask, size[0], size[1], kMaskPreview);
        if (x >= 0 && y >= 0 && x < size[0] && y < size[1])
            CVBasicSegment::SegmentGrowTolerance(pixels.get(), image.bytesPerPixel == 2 ? 1u : 0u, mask, size[0],
                                                 size[1], CPoint(x, y), GetTolerance(), kMaskPreview,
                                                 static_cast<unsigned char>(kMaskObject | kMaskProtected));
    }
    ZeltoTraceEx(L"[SEG_UNLOCK] CVUIBasicSegmentManager::IsTempGrowMode\n");
    param->SetParam(ViewSlotId(corbant::kImage2DByteMaskRelease), nullptr, nullptr);
    if (!fits)
        return 0;
    CallAnalysisCalculator();
    param->SetParam(ViewSlotId(corbant::kImage2DSegmentation), nullptr, nullptr);
    return 2;
}

int CVUIBasicSegmentManager::DrawSegmentationView(CDC* dc, int attribute)
{
    IVParameter* param = GetViewParam();
    if (dc == nullptr || param == nullptr)
        return -1;
    // Preview pixels are shown when the mouse isn't hovering or a growing tool is active.
    // Otherwise PaintSliceMask falls back to what lies under them.
    const bool preview = m_hover == 0 || IsTempGrowMode(attribute) != 0;
    ZeltoTraceEx(L"[SEG_LOCK] CVUIBasicSegmentManager::DrawSegmentationView - LOCKPOINT!!!\n");
    unsigned char* mask = nullptr;
    int size[2] = {0, 0};
    param->GetParam(ViewSlotId(corbant::kImage2DByteMask), &mask, size);
    if (mask == nullptr) {
        ZeltoTraceEx(L"[SEG_UNLOCK] NULL\n");
        return -1;
    }
    ZeltoTraceEx(L"[SEG_LOCK] MV_BYTE_MASK\n");
    PaintSliceMask(dc, mask, size, preview ? 1 : 0, 0);
    ZeltoTraceEx(L"[SEG_UNLOCK] CVUIBasicSegmentManager::DrawSegmentationView\n");
    param->SetParam(ViewSlotId(corbant::kImage2DByteMaskRelease), nullptr, nullptr);
    return 2;
}

int CVUIBasicSegmentManager::DrawGrowPreview(CDC* dc)
{
    IVParameter* param = GetViewParam();
    if (dc == nullptr || param == nullptr)
        return -1;
    // Tested before the slice mask is requested, so this return has nothing to release.
    if (m_hover == 0)
        return 0;
    ZeltoTraceEx(L"[SEG_LOCK] CVUIBasicSegmentManager::DrawGrowPreview\n");
    unsigned char* mask = nullptr;
    int size[2] = {0, 0};
    param->GetParam(ViewSlotId(corbant::kImage2DByteMask), &mask, size);
    if (mask == nullptr) {
        ZeltoTraceEx(L"[SEG_UNLOCK] NULL\n");
        return -1;
    }
    PaintSliceMask(dc, mask, size, 1, 1);
    param->SetParam(ViewSlotId(corbant::kImage2DByteMaskRelease), nullptr, nullptr);
    return 2;
}

int CVUIBasicSegmentManager::DrawPaintBrush(CDC* dc)
{
    if (dc == nullptr || m_hover == 0)
        return 0;
    int width = 0;
    // The width is used as a diameter, halved in whole numbers: 5 gives a circle from x - 2 to x +
    // 2.
    GetBrushWidth(&width, 0);
    const int x = m_lastMouse[0], y = m_lastMouse[1];
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = dc->SelectObject(&pen);
    HGDIOBJ oldBrush = dc->SelectObject(::GetStockObject(NULL_BRUSH));
    // With an XOR pen, drawing the same circle again restores the pixels beneath it.
    const int oldMode = dc->SetROP2(R2_XORPEN);
    dc->Ellipse(x - width / 2, y - width / 2, x + width / 2, y + width / 2);
    dc->SetROP2(oldMode);
    dc->SelectObject(oldBrush);
    // The old pen must be back in the device context before the local pen is destroyed, because
    // GDI can't delete a pen that is still selected.
    dc->SelectObject(oldPen);
    return 2;
}

// Paints dots at every third view pixel and looks up the mask byte beneath each one. Walking the
// view and not the mask keeps the dots equally spaced at any zoom. The caller must hold the slice
// mask for the whole call.
void CVUIBasicSegmentManager::PaintSliceMask(CDC* dc, const unsigned char* mask, const int size[2], int preview,
                                             int previewOnly)
{
    const CVMatrix4D toView = ViewMatrix(corbant::kImage2DRawToView);
    const CVMatrix4D toRaw = toView.Inverse();
    const CVPoint3D<double> a = toView * CVPoint3D<double>(0, 0, 0);
    const CVPoint3D<double> b = toView * CVPoint3D<double>(size[0] - 1, size[1] - 1, 0);
    // The corners are sorted because a mirrored view can put the mask's first pixel to the right
    // of or below its last.
    const int x0 = static_cast<int>(std::min(a.x, b.x)), x1 = static_cast<int>(std::max(a.x, b.x));
    const int y0 = static_cast<int>(std::min(a.y, b.y)), y1 = static_cast<int>(std::max(a.y, b.y));
    for (int y = y0; y < y1; y += 3) {
        for (int x = x0; x < x1; x += 3) {
            const CVPoint3D<double> raw = toRaw * CVPoint3D<double>(x, y, 0);
            // Rounds to the nearest mask pixel: 2.6 becomes 3.1 and reads column 3. The test below
            // keeps out negative values before the casts.
            const double rx = raw.x + 0.5, ry = raw.y + 0.5;
            if (!(rx >= 0.0 && ry >= 0.0 && rx < size[0] && ry < size[1]))
                continue;
            const unsigned char byte =
                mask[static_cast<std::size_t>(static_cast<int>(ry)) * size[0] + static_cast<int>(rx)];
            COLORREF colour =
                previewOnly != 0 ? ((byte & kMaskPreview) != 0 ? kColourPreview : CLR_INVALID) : SegmentColourOf(byte);
            // Preview ranks above threshold alone, so when it is hidden the threshold colour is
            // the only one that can lie beneath it.
            if (preview == 0 && colour == kColourPreview)
                colour = (byte & kMaskThreshold) != 0 ? kColourThreshold : CLR_INVALID;
            if (colour != CLR_INVALID)
                dc->SetPixelV(x, y, colour);
        }
    }
}

// Returns the base component's result; the results of the painting calls below are not passed on.
int CVUIBasicSegmentManager::Draw(CDC* dc)
{
    if (m_notifyGuard != 0 || GetViewParam() == nullptr || IsValidToolAttribute() == 0)
        return 0;
    int result = 0;
    {
        // The lock ends with this block because the painting below takes the slice mask, which
        // must not be requested while this lock is held.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        result = CVUIComponent::Draw(dc);
    }
    const int attribute = CurrentAttribute();
    if (attribute == kBrushTool)
        DrawPaintBrush(dc);
    else if (IsTempGrowMode(attribute) != 0)
        DrawGrowPreview(dc);
    // Runs after the brush circle or the growth preview, so its dots go on top of them, and the
    // information comes last.
    DrawSegmentationView(dc, attribute);
    DrawInformation(dc);
    return result;
}
