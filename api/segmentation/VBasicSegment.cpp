// Dispatch of requests, the region grows of a request, seed propagation and the helpers.
#include "api/segmentation/VBasicSegment.h"

#include <algorithm>
#include <vector>

namespace {

// Rounds a stored point to a pixel position and drops z. The item must be a CVPoint3D<double>, as
// the cast is unchecked.
CPoint RoundedSegPoint(const void* item)
{
    const auto* p = static_cast<const CVPoint3D<double>*>(item);
    return CPoint(SegRoundCoordinate(p->x), SegRoundCoordinate(p->y));
}

// The 3D counterpart keeps z and rounds to short, the coordinate type that the 3D grows take for
// their seeds.
CVPoint3D<short> RoundedSegVoxel(const void* item)
{
    const auto* p = static_cast<const CVPoint3D<double>*>(item);
    return CVPoint3D<short>(SegRoundVoxelCoordinate(p->x), SegRoundVoxelCoordinate(p->y),
                            SegRoundVoxelCoordinate(p->z));
}

// Goes before SegPixelIndex wherever a point may lie outside: a negative coordinate cast to size_t
// would become a huge index.
bool SegInsideImage(const CPoint& p, int width, int height)
{
    return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
}

std::size_t SegPixelIndex(const CPoint& p, int width)
{
    return static_cast<std::size_t>(p.x) + static_cast<std::size_t>(width) * static_cast<std::size_t>(p.y);
}

// The list holds the new point as a bare pointer, so it has to be released through SegFreePoints
// or handed on to another list.
void AppendSegPoint(CPtrArray& list, int x, int y, int z)
{
    list.Add(new CVPoint3D<double>(x, y, z));
}

// Removes and frees, from the last to the first, the tracked seeds for which drop holds.
template <typename Drop>
void DropTrackedSeeds(CPtrArray& tracked, Drop drop)
{
    // Going backwards keeps the indices still to be visited valid when RemoveAt closes a gap. Null
    // entries are removed as well.
    for (INT_PTR i = tracked.GetSize() - 1; i >= 0; --i) {
        auto* p = static_cast<CVPoint3D<double>*>(tracked.GetAt(i));
        if (p == nullptr || drop(RoundedSegPoint(p))) {
            delete p;
            tracked.RemoveAt(i);
        }
    }
}

// Grows from, or in reverse mode erases from, each suitable pixel in the box spanned by the first
// two seeds. Both seeds must be present. In forward mode the pixels grown from are collected in
// starts.
int GrowBox2D(const _SEG_INFO_BASIC* t, SEG_INFO_GROW* r, std::vector<CPoint>& starts)
{
    const CPoint a = RoundedSegPoint(r->seeds.GetAt(0)), b = RoundedSegPoint(r->seeds.GetAt(1));
    CRect box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    // The corners are clamped, so both box edges are valid pixel positions and the loops below can
    // include them.
    CVBasicSegment::checkROIValid(box, t->width, t->height);
    int count = 0;
    for (int y = box.bottom; y >= box.top; --y)
        for (int x = box.left; x <= box.right; ++x) {
            const CPoint p(x, y);
            // The mask is read afresh for each pixel because an earlier grow in this loop may have
            // changed it. A pixel that has become object is passed over, so a region already
            // filled is not started again from its other pixels.
            const unsigned char m = t->mask[SegPixelIndex(p, t->width)];
            if (r->reverse) {
                if (m & SEG_MASK_OBJECT)
                    count += CVBasicSegment::ReverseGrow(t->mask, t->width, t->height, &p, 1, SEG_MASK_OBJECT,
                                                         SEG_MASK_SCRATCH, SEG_MASK_PROTECTED);
                continue;
            }
            // Protected pixels and pixels outside the thresholds are no start points, even when
            // they lie inside the box.
            const int v = CVBasicSegment::getRawValue(t->pixels, t->pixelType, SegPixelIndex(p, t->width));
            if ((m & (SEG_MASK_OBJECT | SEG_MASK_PROTECTED)) == 0 && CVBasicSegment::checkThreshold(&r->thresholds, v)) {
                starts.push_back(p);
                count += CVBasicSegment::SegmentGrow(t->pixels, t->pixelType, t->mask, t->width, t->height, &p, 1,
                                                     &r->thresholds, SEG_MASK_OBJECT, SEG_MASK_PROTECTED);
            }
        }
    return count;
}

// After a seed grow that changed nothing on an object pixel: the pixel's component is selected.
int SelectComponent(const _SEG_INFO_BASIC* t, SEG_INFO_GROW* r, const CPoint& seed)
{
    // Scratch marks left from earlier work would look like part of the component, so they are
    // cleared before it is marked.
    CVBasicSegment::ClearMask(t->mask, t->width, t->height, SEG_MASK_SCRATCH);
    CVBasicSegment::SegmentGrowLabel(t->mask, t->width, t->height, &seed, 1, SEG_MASK_OBJECT, SEG_MASK_SCRATCH,
                                     SEG_MASK_PROTECTED, 1);
    // Keeps the tracked seeds that lie on the selected component. The inside test comes first
    // because it guards the mask access after it.
    DropTrackedSeeds(r->trackedSeeds, [&](const CPoint& p) {
        return !SegInsideImage(p, t->width, t->height) || (t->mask[SegPixelIndex(p, t->width)] & SEG_MASK_SCRATCH) == 0;
    });
    // A select changes no object pixel; -1 tells the caller this apart from a grow that found
    // nothing.
    return -1;
}

// Runs the seed or rectangle tool and updates the seed lists for forward grows. Reverse grows
// leave both lists alone here, because ExecuteGrow still needs the tracked seeds afterwards. A
// tool other than these two answers 0.
int GrowByTool2D(const _SEG_INFO_BASIC* t, SEG_INFO_GROW* r)
{
    if (r->tool == SEG_TOOL_SEED) {
        // The position is copied out before SegFreePoints deletes the point it came from.
        const CPoint seed = RoundedSegPoint(r->seeds.GetAt(0));
        int count = r->reverse ? CVBasicSegment::ReverseGrow(t->mask, t->width, t->height, &seed, 1, SEG_MASK_OBJECT,
                                                             SEG_MASK_SCRATCH, SEG_MASK_PROTECTED)
                               : CVBasicSegment::SegmentGrow(t->pixels, t->pixelType, t->mask, t->width, t->height,
                                                             &seed, 1, &r->thresholds, SEG_MASK_OBJECT,
                                                             SEG_MASK_PROTECTED);
        if (!r->reverse) {
            SegFreePoints(r->seeds);
            // Zero changed pixels on an object pixel means that the click hit an existing region,
            // so it becomes a select. Its tracked seeds are filtered there, and the early return
            // keeps them from being freed below.
            if (count == 0 && SegInsideImage(seed, t->width, t->height) &&
                (t->mask[SegPixelIndex(seed, t->width)] & SEG_MASK_OBJECT) != 0)
                return SelectComponent(t, r, seed);
            SegFreePoints(r->trackedSeeds);
        }
        return count;
    }
    if (r->tool == SEG_TOOL_RECTANGLE) {
        // ExecuteGrow has checked the first corner only, so the second is checked here before
        // GrowBox2D reads it.
        if (r->seeds.GetSize() < 2 || r->seeds.GetAt(1) == nullptr)
            return 0;
        std::vector<CPoint> starts;
        const int count = GrowBox2D(t, r, starts);
        // The two corners are replaced by the points the grow really started from, so that the
        // request afterwards lists seeds instead of a box.
        if (!r->reverse) {
            SegFreePoints(r->seeds);
            SegFreePoints(r->trackedSeeds);
            for (const CPoint& p : starts)
                AppendSegPoint(r->seeds, p.x, p.y, 0);
        }
        return count;
    }
    return 0;
}

} // namespace

// Deletes the ranges and empties the list. The entries must be SEG_THRESHOLD objects made with new
// and owned by this list alone; null entries do no harm, since delete ignores them.
void SegFreeThresholds(CPtrArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete static_cast<SEG_THRESHOLD*>(list.GetAt(i));
    list.RemoveAll();
}

// Same ownership rule for CVPoint3D<double> entries. Emptying the list after the deletes leaves no
// dangling pointers, so a second call does nothing.
void SegFreePoints(CPtrArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete static_cast<CVPoint3D<double>*>(list.GetAt(i));
    list.RemoveAll();
}

// A request whose record is not of its kind's type is not run (the casts check it).
int CVBasicSegment::Execute(_SEG_INFO_BASIC* target, SEG_INFO_CMD* request)
{
    if (target == nullptr || request == nullptr)
        return 0;
    int count = 0;
    switch (request->kind) {
    case SEG_KIND_GROW: count = ExecuteGrow(target, dynamic_cast<SEG_INFO_GROW*>(request)); break;
    case SEG_KIND_ROI: count = ExecuteROI(target, dynamic_cast<SEG_INFO_ROI*>(request)); break;
    case SEG_KIND_FENCE: count = ExecuteFence(target, dynamic_cast<SEG_INFO_FENCE*>(request)); break;
    case SEG_KIND_PAINT: count = ExecutePaint(target, dynamic_cast<SEG_INFO_PAINT*>(request)); break;
    case SEG_KIND_TOOL: count = ExecuteTool(target, dynamic_cast<SEG_INFO_TOOL*>(request)); break;
    case SEG_KIND_TEMPLATE: count = ExecuteTemplate(target, dynamic_cast<SEG_INFO_TEMPLATE*>(request)); break;
    default: return 0;
    }
    // A failed cast passes null to the handler. An unknown kind has already returned, so its
    // stored result stays as it was.
    request->result = count;
    return count;
}

// Handles two kinds only. A tool request must carry the 3D record type here, as the cast gives
// null for a plain 2D tool record.
int CVBasicSegment::Execute3D(_SEG_INFO_BASIC_3D* target, SEG_INFO_CMD* request)
{
    if (target == nullptr || request == nullptr)
        return 0;
    int count = 0;
    if (request->kind == SEG_KIND_GROW_3D)
        count = ExecuteGrow3D(target, dynamic_cast<_SEG_INFO_GROW_3D*>(request));
    else if (request->kind == SEG_KIND_TOOL)
        count = ExecuteTool3D(target, dynamic_cast<_SEG_INFO_TOOL_3D*>(request));
    else
        return 0;
    request->result = count;
    return count;
}

// Runs one 2D grow and settles the request's seed lists. The tolerance path stands apart from the
// tools; otherwise GrowByTool2D does the work and the reverse case is finished here.
int CVBasicSegment::ExecuteGrow(_SEG_INFO_BASIC* target, SEG_INFO_GROW* request)
{
    if (target == nullptr || request == nullptr || target->pixels == nullptr || target->mask == nullptr ||
        target->width <= 0 || target->height <= 0 || request->seeds.IsEmpty() || request->seeds.GetAt(0) == nullptr)
        return 0;
    // Reverse wins over tolerance, since erasing does not look at pixel values. The tolerance path
    // uses the first seed only, and leaves the seeds in the request.
    if (request->useTolerance && !request->reverse) {
        const int count = SegmentGrowTolerance(target->pixels, target->pixelType, target->mask, target->width,
                                               target->height, RoundedSegPoint(request->seeds.GetAt(0)),
                                               request->tolerance, SEG_MASK_OBJECT, SEG_MASK_PROTECTED);
        SegFreePoints(request->trackedSeeds);
        return count;
    }
    const int count = GrowByTool2D(target, request);
    if (request->reverse) {
        SegFreePoints(request->seeds);
        // With nothing erased, no tracked seed is kept. Otherwise seeds on pixels that are still
        // object are dropped, and those on erased pixels stay. This has to follow the grow,
        // because it reads the mask the grow left behind.
        if (count < 1)
            SegFreePoints(request->trackedSeeds);
        else
            DropTrackedSeeds(request->trackedSeeds, [&](const CPoint& p) {
                return SegInsideImage(p, target->width, target->height) &&
                       (target->mask[SegPixelIndex(p, target->width)] & SEG_MASK_OBJECT) != 0;
            });
    }
    return count;
}

// Runs one 3D grow with the bits named in the target record. A tolerance grow returns early and
// keeps the seeds; the other paths free them at the end, whatever the count.
int CVBasicSegment::ExecuteGrow3D(_SEG_INFO_BASIC_3D* t, _SEG_INFO_GROW_3D* r)
{
    if (t == nullptr || r == nullptr || t->slices == nullptr || t->maskSlices == nullptr || r->seeds.IsEmpty() ||
        r->seeds.GetAt(0) == nullptr)
        return 0;
    const unsigned char* voi = t->useVOI ? t->voiBits : nullptr;
    // A volume of interest that is asked for but absent stops the request, because a null voi
    // further down stands for a target that does not use one.
    if (t->useVOI && voi == nullptr)
        return 0;
    const CVPoint3D<short> seed = RoundedSegVoxel(r->seeds.GetAt(0));
    if (r->useTolerance && !r->reverse)
        return SegmentGrowTolerance3D_VOI(voi, t->slices, t->pixelType, t->maskSlices, t->width, t->height, t->depth,
                                          seed, r->tolerance, t->targetBit, t->protectedBit, t->requiredBit);
    int count = 0;
    if (r->tool == SEG_TOOL_SEED) {
        if (r->reverse) {
            // Reverse grows use the scratch bit as working space, so old marks are removed from
            // the whole stack first. ClearMask ignores a null slice.
            for (int z = 0; z < t->depth; ++z)
                ClearMask(t->maskSlices[z], t->width, t->height, t->scratchBit);
            count = ReverseGrow3D_VOI(voi, t->maskSlices, t->width, t->height, t->depth, &seed, 1, t->targetBit,
                                      t->scratchBit, t->protectedBit);
        } else {
            count = SegmentGrow3D_VOI(voi, t->slices, t->pixelType, t->maskSlices, t->width, t->height, t->depth,
                                      &seed, 1, &r->thresholds, t->targetBit, t->protectedBit, t->requiredBit);
        }
    } else if (r->tool == SEG_TOOL_RECTANGLE && r->seeds.GetSize() >= 2 && r->seeds.GetAt(1) != nullptr) {
        count = 0;
        const CVPoint3D<short> other = RoundedSegVoxel(r->seeds.GetAt(1));
        // Each axis is cut to the stack without moving a box that lies outside it: for width 100
        // and corners at x 120 and 150, lo is 120 and hi is 99, so the loop does not run. The 2D
        // box is clamped to the border instead.
        const int lo[3] = {std::max(0, std::min<int>(seed.x, other.x)), std::max(0, std::min<int>(seed.y, other.y)),
                           std::max(0, std::min<int>(seed.z, other.z))};
        const int hi[3] = {std::min(t->width - 1, std::max<int>(seed.x, other.x)),
                           std::min(t->height - 1, std::max<int>(seed.y, other.y)),
                           std::min(t->depth - 1, std::max<int>(seed.z, other.z))};
        // Cleared once for the whole box, not before each voxel's grow.
        if (r->reverse)
            for (int z = 0; z < t->depth; ++z)
                ClearMask(t->maskSlices[z], t->width, t->height, t->scratchBit);
        const CPtrArray* list = &r->thresholds;
        for (int z = lo[2]; z <= hi[2]; ++z)
            for (int y = lo[1]; y <= hi[1]; ++y)
                for (int x = lo[0]; x <= hi[0]; ++x) {
                    const CVPoint3D<short> p(static_cast<short>(x), static_cast<short>(y), static_cast<short>(z));
                    const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(t->width) * y;
                    // Read again for each voxel, since the grow before it may have set or cleared
                    // bits here. A missing mask slice reads as 0.
                    const unsigned char m = t->maskSlices[z] ? t->maskSlices[z][i] : 0;
                    if (r->reverse) {
                        if (m & t->targetBit)
                            count += ReverseGrow3D_VOI(voi, t->maskSlices, t->width, t->height, t->depth, &p, 1,
                                                       t->targetBit, t->scratchBit, t->protectedBit);
                    } else if ((m & (t->targetBit | t->protectedBit)) == 0 &&
                               checkThreshold(list, getRawValue(t->slices[z], t->pixelType, i))) {
                        count += SegmentGrow3D_VOI(voi, t->slices, t->pixelType, t->maskSlices, t->width, t->height,
                                                   t->depth, &p, 1, list, t->targetBit, t->protectedBit,
                                                   t->requiredBit);
                    }
                }
    }
    // The seed was copied into a local above, so the points can go now that the grows are done.
    SegFreePoints(r->seeds);
    return count;
}

// Runs the grow and ROI requests of a template in list order on one target, so later requests see
// the mask left by earlier ones. Each gets its own result, and the sum is answered.
int CVBasicSegment::ExecuteTemplate(_SEG_INFO_BASIC* target, SEG_INFO_TEMPLATE* request)
{
    if (target == nullptr || request == nullptr || target->pixels == nullptr || target->mask == nullptr)
        return 0;
    int sum = 0;
    for (INT_PTR i = 0; i < request->requests.GetSize(); ++i) {
        auto* item = static_cast<SEG_INFO_CMD*>(request->requests.GetAt(i));
        if (item == nullptr)
            continue;
        int count = 0;
        if (item->kind == SEG_KIND_GROW) {
            auto* grow = dynamic_cast<SEG_INFO_GROW*>(item);
            if (grow == nullptr)
                continue;
            // Only a forward threshold grow is propagated, and only when there is a source mask to
            // propagate from. Reverse and tolerance grows run as ordinary requests.
            count = target->sourceMask != nullptr && !grow->reverse && !grow->useTolerance
                        ? PropagateSeed(target, grow)
                        : ExecuteGrow(target, grow);
        } else if (item->kind == SEG_KIND_ROI) {
            count = ExecuteROI(target, dynamic_cast<SEG_INFO_ROI*>(item));
        } else {
            // Other kinds are skipped with their stored result unchanged.
            continue;
        }
        item->result = count;
        sum += count;
    }
    return sum;
}

// Carries a grow over from a source mask to this image. It grows from the old seed positions
// first, then from pixels under the source components that the seeds hit. The request ends up with
// the seeds that proved useful here, and its tracked seeds are freed.
int CVBasicSegment::PropagateSeed(_SEG_INFO_BASIC* t, SEG_INFO_GROW* r)
{
    if (t == nullptr || r == nullptr || t->sourceMask == nullptr || t->mask == nullptr || t->pixels == nullptr ||
        t->width <= 0 || t->height <= 0)
        return 0;
    CPtrArray fresh;
    std::vector<CPoint> seeds;
    for (INT_PTR i = 0; i < r->seeds.GetSize(); ++i)
        if (r->seeds.GetAt(i) != nullptr)
            seeds.push_back(RoundedSegPoint(r->seeds.GetAt(i)));
    // Seeds already on object pixels are kept first, because growing from them may change nothing
    // and growFrom would then not record them. After the grows they could not be told from freshly
    // filled ones.
    for (const CPoint& p : seeds)
        if (SegInsideImage(p, t->width, t->height) && (t->mask[SegPixelIndex(p, t->width)] & SEG_MASK_OBJECT))
            AppendSegPoint(fresh, p.x, p.y, 0);
    int sum = 0;
    // Grows from one point and records it as a seed only if it added pixels.
    auto growFrom = [&](const CPoint& p) {
        const int n = SegmentGrow(t->pixels, t->pixelType, t->mask, t->width, t->height, &p, 1, &r->thresholds,
                                  SEG_MASK_OBJECT, SEG_MASK_PROTECTED);
        if (n > 0)
            AppendSegPoint(fresh, p.x, p.y, 0);
        sum += n;
    };
    for (const CPoint& p : seeds)
        growFrom(p);
    // The scratch bit of the source mask is borrowed to mark the components under the seeds, so it
    // has to start out clear.
    ClearMask(t->sourceMask, t->width, t->height, SEG_MASK_SCRATCH);
    const int marked = seeds.empty() ? 0
                                     : SegmentGrowLabel(t->sourceMask, t->width, t->height, seeds.data(),
                                                        static_cast<int>(seeds.size()), SEG_MASK_OBJECT,
                                                        SEG_MASK_SCRATCH, SEG_MASK_PROTECTED, 1);
    if (marked > 0)
        for (int y = t->height - 1; y >= 0; --y)
            for (int x = 0; x < t->width; ++x) {
                const CPoint p(x, y);
                const std::size_t i = SegPixelIndex(p, t->width);
                // The target mask is tested after every grow, so pixels filled from an earlier
                // start are not tried again. Protected pixels and values outside the thresholds
                // are left out too.
                if ((t->sourceMask[i] & SEG_MASK_SCRATCH) && (t->mask[i] & (SEG_MASK_OBJECT | SEG_MASK_PROTECTED)) == 0 &&
                    checkThreshold(&r->thresholds, getRawValue(t->pixels, t->pixelType, i)))
                    growFrom(p);
            }
    // Comes after the last grow, when both the mask and the list of fresh seeds are complete.
    RemoveOverlapSeed(t->mask, t->width, t->height, &fresh, SEG_MASK_OBJECT, SEG_MASK_SCRATCH, SEG_MASK_PROTECTED);
    SegFreePoints(r->seeds);
    // The points move to the request, which owns them from here on. RemoveAll then drops the
    // pointers without deleting; SegFreePoints in its place would leave the request with dangling
    // seeds.
    for (INT_PTR i = 0; i < fresh.GetSize(); ++i)
        r->seeds.Add(fresh.GetAt(i));
    fresh.RemoveAll();
    SegFreePoints(r->trackedSeeds);
    return sum;
}

// Clears the given bits and keeps the others: bits 0x04 give keep 0xFB. A null mask or an empty
// size is ignored, so callers can pass the slices of a stack without checking them.
void CVBasicSegment::ClearMask(unsigned char* mask, int width, int height, unsigned char bits)
{
    if (mask == nullptr || width <= 0 || height <= 0)
        return;
    const unsigned char keep = static_cast<unsigned char>(~bits);
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < n; ++i)
        mask[i] &= keep;
}

// Both ends of a range belong to it: with 100 to 200, the value 200 passes and 201 does not. One
// matching range is enough, so ranges may overlap. A null or empty list accepts nothing.
int CVBasicSegment::checkThreshold(const CPtrArray* thresholds, int value)
{
    if (thresholds == nullptr)
        return 0;
    for (INT_PTR i = 0; i < thresholds->GetSize(); ++i) {
        const auto* r = static_cast<const SEG_THRESHOLD*>(thresholds->GetAt(i));
        if (r != nullptr && r->low <= value && value <= r->high)
            return 1;
    }
    return 0;
}

// Type 0 is read as unsigned 8-bit and type 1 as signed 16-bit, so the result can be negative.
// Null pixels and other types read as 0, which a range containing 0 still accepts. The index is
// not checked.
int CVBasicSegment::getRawValue(const void* pixels, unsigned int pixelType, std::size_t index)
{
    if (pixels == nullptr)
        return 0;
    if (pixelType == 0)
        return static_cast<const unsigned char*>(pixels)[index];
    if (pixelType == 1)
        return static_cast<const short*>(pixels)[index];
    return 0;
}

// The coordinates are narrowed to short, so they have to be at most 32767.
CVBasicSegment::POINT3D CVBasicSegment::GetPOINT3D(int x, int y, int z)
{
    return POINT3D{static_cast<short>(x), static_cast<short>(y), static_cast<short>(z)};
}

// The volume is packed as one run of bits, without padding between rows or slices, highest bit
// first. For width 10 and height 4, the voxel (3, 2, 1) has i = 3 + 10 * (2 + 4) = 63, which is
// byte 7 and mask 0x01. The answer is the masked bit, so test it for nonzero, not for 1.
int CVBasicSegment::GetVOIBit(const unsigned char* voi, int x, int y, int z, int width, int height)
{
    if (voi == nullptr)
        return 0;
    const std::size_t i = static_cast<std::size_t>(x) +
                          static_cast<std::size_t>(width) *
                              (static_cast<std::size_t>(y) + static_cast<std::size_t>(height) * z);
    return voi[i / 8] & (0x80 >> (i % 8));
}

// Clamps each edge by itself and does not swap reversed edges. A rectangle outside the image lands
// on its border: for width 100, left 120 and right 150 both become 99. The max with 0 keeps the
// upper bound from falling below the lower one when a size is 0, which std::clamp requires.
void CVBasicSegment::checkROIValid(CRect& rect, int width, int height)
{
    rect.left = std::clamp<int>(rect.left, 0, std::max(0, width - 1));
    rect.right = std::clamp<int>(rect.right, 0, std::max(0, width - 1));
    rect.top = std::clamp<int>(rect.top, 0, std::max(0, height - 1));
    rect.bottom = std::clamp<int>(rect.bottom, 0, std::max(0, height - 1));
}
