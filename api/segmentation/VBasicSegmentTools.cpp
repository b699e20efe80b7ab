// Regions, brush strokes, 2D morphology, subtraction and hole filling.
#include "api/segmentation/VBasicSegment.h"
#include "imaging/Morphology.h"
#include "ui/Rgn.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Keeps the order of the outline and drops z. Null entries are skipped, so the result can be
// shorter than the list, and callers have to test its size rather than the list's.
std::vector<CPoint> RoundedOutlinePixels(const CPtrArray& list)
{
    std::vector<CPoint> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (const auto* p = static_cast<const CVPoint3D<double>*>(list.GetAt(i)))
            out.emplace_back(SegRoundCoordinate(p->x), SegRoundCoordinate(p->y));
    return out;
}

bool MakeSegRegion(CRgn& region, int tool, const std::vector<CPoint>& points)
{
    // The first two points are opposite corners in either order; further points are ignored.
    if (tool == SEG_TOOL_RECTANGLE || tool == SEG_TOOL_ELLIPSE) {
        if (points.size() < 2)
            return false;
        const int l = std::min(points[0].x, points[1].x), r = std::max(points[0].x, points[1].x);
        const int t = std::min(points[0].y, points[1].y), b = std::max(points[0].y, points[1].y);
        // GDI leaves out the right and bottom edges: corners (2,3) and (5,7) give a rectangle of
        // columns 2 to 4 and rows 3 to 6. Two corners on the same row or column give an empty
        // region, for which VisitRegionBox returns 0.
        return tool == SEG_TOOL_RECTANGLE ? region.CreateRectRgn(l, t, r, b) : region.CreateEllipticRgn(l, t, r, b);
    }
    // GDI closes the outline from the last point to the first. WINDING also fills the parts a
    // self-crossing outline encloses more than once in the same direction, which an alternating
    // fill would leave open.
    if (tool == SEG_TOOL_FREEHAND || tool == SEG_TOOL_POLYGON || tool == SEG_TOOL_CURVE)
        return region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING) != 0;
    return false;
}

// Visits the pixels of the region's box, clamped to the image, that lack the stop bit and
// whose membership equals inside.
template <typename Visit>
int VisitRegionBox(const CRgn* region, int width, int height, unsigned char* mask, int inside, unsigned char stopBit,
                Visit visit)
{
    CRect box;
    if (region->GetRgnBox(&box) == NULLREGION || box.IsRectEmpty())
        return 0;
    // The region box excludes its right and bottom edges, but the loops below include theirs. A
    // box from 2 to 5 becomes 2 to 4.
    box.right -= 1;
    box.bottom -= 1;
    // A box wholly off the image is turned away before the clamp, as it shares no pixel with the
    // image.
    if (box.right < 0 || box.bottom < 0 || box.left >= width || box.top >= height)
        return 0;
    CVBasicSegment::checkROIValid(box, width, height);
    int count = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
            // With inside equal to 0 this takes the pixels of the box that lie outside the shape,
            // such as the corners around an ellipse, not the rest of the image. The visitor runs
            // last, so it sees just the pixels that passed, and its result decides whether a pixel
            // counts.
            if ((mask[i] & stopBit) == 0 && (region->PtInRegion(x, y) != 0) == (inside != 0) && visit(i))
                ++count;
        }
    return count;
}

// Squared distance from a point to a segment, which spares the caller a square root. The point is
// projected onto the line and t is clamped to the ends: for a = (0,0), b = (4,0) and the point
// (6,1), t is 24/16 = 1.5, clamped to 1, and the result is 4 + 1 = 5.
double SegmentDistance2(double px, double py, const CPoint& a, const CPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A segment of zero length would divide by zero; t = 0 measures the distance to its single
    // point instead.
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
    return ex * ex + ey * ey;
}

// The stroke of a solid round pen of the given width through the path: pixels whose centre
// lies within half the width of a segment. A single point draws nothing.
std::vector<unsigned char> StrokeSurface(int width, int height, const CPoint* path, int count, int penWidth)
{
    std::vector<unsigned char> lit(static_cast<std::size_t>(width) * height, 0);
    // A pen of width 1 has r2 = 0.25, which still lights the pixels the path runs through.
    const double r = std::max(1, penWidth) / 2.0, r2 = std::max(r * r, 0.25);
    // A path with the same point twice does draw: its zero-length segment lights a round dot.
    for (int s = 0; s + 1 < count; ++s) {
        const CPoint a = path[s], b = path[s + 1];
        // Limits the scan to the segment's box widened by r and cut to the image. A segment far
        // outside gives a start beyond its end, so nothing is scanned. For width 3 from (10,10) to
        // (14,10), rows 8 to 12 are scanned and rows 9 to 11 are lit, as a distance of 2 squares
        // to 4, above 2.25.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r)));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r)));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (SegmentDistance2(x, y, a, b) <= r2)
                    lit[static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y] = 1;
    }
    return lit;
}

// Shared by painting and erasing: the change callback edits one pixel and tells whether it counts.
// It runs for lit pixels of the box that lack the stop bit.
template <typename Change>
int PaintStroke(unsigned char* mask, int width, int height, const CPoint* path, int count, int penWidth,
          unsigned char stopBit, Change change)
{
    if (mask == nullptr || path == nullptr || count < 2 || width <= 0 || height <= 0)
        return 0;
    // A pen wider than the image covers it all; wider ones would only overflow the box.
    penWidth = std::clamp(penWidth, 1, 2 * std::max(width, height) + 2);
    // The whole stroke is drawn into its own image first, so a pixel covered by several segments
    // is changed and counted once.
    const std::vector<unsigned char> lit = StrokeSurface(width, height, path, count, penWidth);
    // Box around all the path points. Widening it by the full pen width leaves room to spare,
    // since the stroke reaches half that far from a segment.
    int l = path[0].x, r = path[0].x, t = path[0].y, b = path[0].y;
    for (int i = 1; i < count; ++i) {
        l = std::min(l, path[i].x);
        r = std::max(r, path[i].x);
        t = std::min(t, path[i].y);
        b = std::max(b, path[i].y);
    }
    // Rows and columns up to but excluding the widened box's clamped bottom and right.
    CRect box(l - penWidth, t - penWidth, r + penWidth, b + penWidth);
    CVBasicSegment::checkROIValid(box, width, height);
    int changed = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
            if (lit[i] && (mask[i] & stopBit) == 0 && change(i))
                ++changed;
        }
    return changed;
}

// 1 where the mask has the object bit and not the protected bit.
std::vector<unsigned char> MorphologyWorkImage(const unsigned char* mask, std::size_t n, unsigned char objectBit,
                                     unsigned char protectedBit)
{
    std::vector<unsigned char> work(n);
    // A protected object pixel becomes 0 like background. Dilation therefore does not spread from
    // it, and erosion wears away the unprotected object next to it.
    for (std::size_t i = 0; i < n; ++i)
        work[i] = (mask[i] & objectBit) && !(mask[i] & protectedBit) ? 1 : 0;
    return work;
}

// Runs the 3x3 filter in place, pass after pass. A false result can leave the work image half
// filtered, so callers drop it and leave the mask alone.
bool FilterMorphologyWork(std::vector<unsigned char>& work, int width, int height, int iterations, bool dilate)
{
    // Each pass moves the border one pixel: past width + height passes nothing changes.
    iterations = std::clamp(iterations, 0, width + height);
    if (width < 3 || height < 3)
        return true; // no inner area: the filter leaves every pixel as it was
    for (int k = 0; k < iterations; ++k) {
        // Starts at pixel (1,1) and covers the inner area, so the 3x3 window stays within the
        // buffer. A 10 by 8 image starts at index 11 and filters 8 by 6 pixels. The outer rows and
        // columns are read but not written: dilation does not enter them and erosion does not
        // remove from them.
        std::uint8_t* roi = work.data() + width + 1;
        const bool ok = dilate ? imaging::Dilate3x3_8u_C1IR(roi, width, width - 2, height - 2)
                               : imaging::Erode3x3_8u_C1IR(roi, width, width - 2, height - 2);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// Turns the outline into a GDI region and sets or clears the object bit in it. An outline without
// points, or one that gives no region, returns 0 with the mask unchanged.
int CVBasicSegment::ExecuteROI(_SEG_INFO_BASIC* t, SEG_INFO_ROI* r)
{
    if (t == nullptr || r == nullptr || t->pixels == nullptr || t->mask == nullptr || t->width <= 0 ||
        t->height <= 0)
        return 0;
    const std::vector<CPoint> points = RoundedOutlinePixels(r->outline);
    CRgn region;
    if (points.empty() || !MakeSegRegion(region, r->tool, points))
        return 0;
    // Erasing ignores the thresholds: the region and the protected bit alone decide.
    if (r->reverse)
        return ReverseROI(t->mask, t->width, t->height, &region, r->inside, SEG_MASK_OBJECT, SEG_MASK_PROTECTED);
    return SegmentROI(t->pixels, t->pixelType, t->mask, t->width, t->height, &region, &r->thresholds, r->inside,
                      SEG_MASK_OBJECT, SEG_MASK_PROTECTED);
}

int CVBasicSegment::SegmentROI(const void* pixels, unsigned int pixelType, unsigned char* mask, int width, int height,
                               const CRgn* region, const CPtrArray* thresholds, int inside, unsigned char setBit,
                               unsigned char stopBit)
{
    if (mask == nullptr || region == nullptr || width <= 0 || height <= 0)
        return 0;
    // An empty list means no value test, so each pixel the region offers is accepted and pixels
    // may be null.
    const bool test = thresholds != nullptr && !thresholds->IsEmpty();
    if (test && pixels == nullptr)
        return 0;
    // The count covers each accepted pixel, including those that already had the set bit. Running
    // the same call twice returns the same number.
    return VisitRegionBox(region, width, height, mask, inside, stopBit, [&](std::size_t i) {
        if (test && !checkThreshold(thresholds, getRawValue(pixels, pixelType, i)))
            return false;
        mask[i] |= setBit;
        return true;
    });
}

int CVBasicSegment::ReverseROI(unsigned char* mask, int width, int height, const CRgn* region, int inside,
                               unsigned char clearedBit, unsigned char stopBit)
{
    if (mask == nullptr || region == nullptr || width <= 0 || height <= 0)
        return 0;
    // Pixels that did not have the bit are counted too, so the result is the size of the visited
    // area, not the number of pixels erased.
    return VisitRegionBox(region, width, height, mask, inside, stopBit, [&](std::size_t i) {
        mask[i] &= static_cast<unsigned char>(~clearedBit);
        return true;
    });
}

// Size and path length are not checked here; PaintStroke returns 0 for an image without area or a
// path of one point.
int CVBasicSegment::ExecutePaint(_SEG_INFO_BASIC* t, SEG_INFO_PAINT* r)
{
    if (t == nullptr || r == nullptr || r->tool != SEG_TOOL_BRUSH || t->mask == nullptr)
        return 0;
    const bool test = !r->thresholds.IsEmpty();
    if (t->pixels == nullptr && test)
        return 0;
    const std::vector<CPoint> path = RoundedOutlinePixels(r->outline);
    if (path.empty())
        return 0;
    const int n = static_cast<int>(path.size());
    return r->reverse ? ReversePaint(t->pixels, t->pixelType, t->mask, t->width, t->height, path.data(), n,
                                     &r->thresholds, r->penWidth, SEG_MASK_OBJECT, SEG_MASK_PROTECTED)
                      : SegmentPaint(t->pixels, t->pixelType, t->mask, t->width, t->height, path.data(), n,
                                     &r->thresholds, r->penWidth, SEG_MASK_OBJECT, SEG_MASK_PROTECTED);
}

int CVBasicSegment::SegmentPaint(const void* pixels, unsigned int pixelType, unsigned char* mask, int width,
                                 int height, const CPoint* path, int count, const CPtrArray* thresholds, int penWidth,
                                 unsigned char objectBit, unsigned char stopBit)
{
    const bool test = thresholds != nullptr && !thresholds->IsEmpty();
    if (test && pixels == nullptr)
        return 0;
    // As in SegmentROI, pixels that already had the object bit are counted again.
    return PaintStroke(mask, width, height, path, count, penWidth, stopBit, [&](std::size_t i) {
        if (test && !checkThreshold(thresholds, getRawValue(pixels, pixelType, i)))
            return false;
        mask[i] |= objectBit;
        return true;
    });
}

// Takes the same arguments as SegmentPaint, but the unnamed pixels, type and thresholds play no
// part: erasing clears the object bit whatever the pixel value.
int CVBasicSegment::ReversePaint(const void*, unsigned int, unsigned char* mask, int width, int height,
                                 const CPoint* path, int count, const CPtrArray*, int penWidth,
                                 unsigned char objectBit, unsigned char stopBit)
{
    return PaintStroke(mask, width, height, path, count, penWidth, stopBit, [&](std::size_t i) {
        mask[i] &= static_cast<unsigned char>(~objectBit);
        return true;
    });
}

// Maps the tool to its operation with the shared object, scratch and protected bits. Iterations
// matter to dilate and erode, thresholds to dilate and subtract. An unknown tool returns 0 and
// leaves the mask as it was.
int CVBasicSegment::ExecuteTool(_SEG_INFO_BASIC* t, SEG_INFO_TOOL* r)
{
    if (t == nullptr || r == nullptr || t->mask == nullptr)
        return 0;
    switch (r->tool) {
    case SEG_TOOL_FILL_HOLES:
        // The final 0 means no required bit, here and in the subtract call.
        return FillHole(t->mask, t->width, t->height, SEG_MASK_OBJECT, SEG_MASK_SCRATCH, SEG_MASK_PROTECTED, 0);
    case SEG_TOOL_DILATE:
        return Dilate(t->pixels, t->pixelType, t->mask, t->width, t->height, &r->thresholds, r->iterations,
                      SEG_MASK_OBJECT, SEG_MASK_SCRATCH, SEG_MASK_PROTECTED);
    case SEG_TOOL_ERODE:
        return Erode(t->mask, t->width, t->height, r->iterations, SEG_MASK_OBJECT, SEG_MASK_SCRATCH,
                     SEG_MASK_PROTECTED);
    case SEG_TOOL_SUBTRACT:
        return Subtract(t->pixels, t->pixelType, t->mask, t->width, t->height, &r->thresholds, SEG_MASK_OBJECT,
                        SEG_MASK_SCRATCH, SEG_MASK_PROTECTED, 0);
    default: return 0;
    }
}

// Grows a separate 0/1 copy and then merges it into the mask, so the scratch bit argument is left
// unnamed and unused. If the filter fails, the mask has not been touched yet.
int CVBasicSegment::Dilate(const void* pixels, unsigned int pixelType, unsigned char* mask, int width, int height,
                           const CPtrArray* thresholds, int iterations, unsigned char objectBit, unsigned char,
                           unsigned char protectedBit)
{
    if (mask == nullptr || width <= 0 || height <= 0)
        return 0;
    const bool test = thresholds != nullptr && !thresholds->IsEmpty();
    if (test && pixels == nullptr)
        return 0;
    const std::size_t n = static_cast<std::size_t>(width) * height;
    std::vector<unsigned char> work = MorphologyWorkImage(mask, n, objectBit, protectedBit);
    if (!FilterMorphologyWork(work, width, height, iterations, true))
        return 0;
    int count = 0;
    // Thresholds are applied after all passes, so growth passes through pixels they reject. With
    // the object at column 5, a rejected column 6 and two iterations, column 7 can be set while 6
    // stays clear. Pixels that were object before are skipped, so the count is of new ones.
    for (std::size_t i = 0; i < n; ++i)
        if (work[i] && (mask[i] & (objectBit | protectedBit)) == 0 &&
            (!test || checkThreshold(thresholds, getRawValue(pixels, pixelType, i)))) {
            mask[i] |= objectBit;
            ++count;
        }
    return count;
}

// Shrinks a separate copy and clears the object bit where the copy went to 0. A lone 3x3 block
// away from the image edge keeps its centre after one iteration, and the result is 8.
int CVBasicSegment::Erode(unsigned char* mask, int width, int height, int iterations, unsigned char objectBit,
                          unsigned char, unsigned char protectedBit)
{
    if (mask == nullptr || width <= 0 || height <= 0)
        return 0;
    const std::size_t n = static_cast<std::size_t>(width) * height;
    std::vector<unsigned char> work = MorphologyWorkImage(mask, n, objectBit, protectedBit);
    if (!FilterMorphologyWork(work, width, height, iterations, false))
        return 0;
    int count = 0;
    // Protected object pixels are 0 in the work image from the start, so the protected bit has to
    // be tested again here or they would all be erased.
    for (std::size_t i = 0; i < n; ++i)
        if (!work[i] && (mask[i] & objectBit) && !(mask[i] & protectedBit)) {
            mask[i] &= static_cast<unsigned char>(~objectBit);
            ++count;
        }
    return count;
}

int CVBasicSegment::Subtract(const void* pixels, unsigned int pixelType, unsigned char* mask, int width, int height,
                             const CPtrArray* thresholds, unsigned char targetBit, unsigned char scratchBit,
                             unsigned char protectedBit, unsigned char requiredBit)
{
    // Without a VOI the slice number is not used, so 0 serves as a filler.
    return Subtract_VOI(nullptr, 0, pixels, pixelType, mask, width, height, thresholds, targetBit, scratchBit,
                        protectedBit, requiredBit);
}

// Toggles the target bit on each pixel that passes the protected, required, VOI and threshold
// tests. Within the accepted values, object turns to background and background to object; without
// thresholds the whole permitted area is inverted.
int CVBasicSegment::Subtract_VOI(const unsigned char* voi, int slice, const void* pixels, unsigned int pixelType,
                                 unsigned char* mask, int width, int height, const CPtrArray* thresholds,
                                 unsigned char targetBit, unsigned char, unsigned char protectedBit,
                                 unsigned char requiredBit)
{
    if (mask == nullptr || width <= 0 || height <= 0)
        return 0;
    const bool test = thresholds != nullptr && !thresholds->IsEmpty();
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
            const unsigned char m = mask[i];
            if ((m & protectedBit) || (requiredBit && !(m & requiredBit)))
                continue;
            if (voi != nullptr && !GetVOIBit(voi, x, y, slice, width, height))
                continue;
            if (test && !checkThreshold(thresholds, getRawValue(pixels, pixelType, i)))
                continue;
            // With target 1, a mask byte of 5 becomes 4 and 4 becomes 5. Both directions count, so
            // the result is the number of pixels flipped.
            mask[i] ^= targetBit;
            ++count;
        }
    return count;
}

int CVBasicSegment::FillHole(unsigned char* mask, int width, int height, unsigned char objectBit,
                             unsigned char scratchBit, unsigned char protectedBit, unsigned char requiredBit)
{
    return FillHole_VOI(nullptr, 0, mask, width, height, objectBit, scratchBit, protectedBit, requiredBit);
}

// Finds holes by exclusion: the background is flooded from the image border and marked with the
// scratch bit, and whatever is then neither marked nor object cannot reach the border. The scratch
// marks stay in the mask after the call.
int CVBasicSegment::FillHole_VOI(const unsigned char* voi, int slice, unsigned char* mask, int width, int height,
                                 unsigned char objectBit, unsigned char scratchBit, unsigned char protectedBit,
                                 unsigned char requiredBit)
{
    if (mask == nullptr || width <= 0 || height <= 0)
        return 0;
    // Old scratch marks would block the flood and later pass for outside background, so they have
    // to go first.
    ClearMask(mask, width, height, scratchBit);
    std::vector<CPoint> seeds;
    for (int x = 0; x < width; ++x) {
        seeds.emplace_back(x, 0);
        seeds.emplace_back(x, height - 1);
    }
    // The corner rows are left out, as the loop above has covered them. A 5 by 4 image gets 10 + 4
    // = 14 seeds, one for each border pixel.
    for (int y = 1; y <= height - 2; ++y) {
        seeds.emplace_back(0, y);
        seeds.emplace_back(width - 1, y);
    }
    // Mode 0 grows where the object bit is missing, so border seeds on the object are refused. The
    // stop bit of 0 lets the flood cross protected background, which means protected pixels do not
    // close off a hole.
    SegmentGrowLabel(mask, width, height, seeds.data(), static_cast<int>(seeds.size()), objectBit, scratchBit, 0, 0);
    int count = 0;
    // Any of these bits rules a pixel out: it is outside, already object, or protected. The
    // required bit and the VOI limit which hole pixels are filled, not how far the flood runs.
    const unsigned char none = static_cast<unsigned char>(scratchBit | objectBit | protectedBit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
            if ((mask[i] & none) || (requiredBit && !(mask[i] & requiredBit)))
                continue;
            if (voi != nullptr && !GetVOIBit(voi, x, y, slice, width, height))
                continue;
            mask[i] |= objectBit;
            ++count;
        }
    return count;
}
