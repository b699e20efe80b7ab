// Fence cuts, pixel lines and the minimum-cost path search; the 0/1 mask morphology.
#include "api/segmentation/VBasicSegment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <list>
#include <memory>
#include <vector>

namespace {

// Cuts objects in a mask along a fence, traces pixel lines and low-cost paths, and thickens or
// thins 0/1 masks. A fence request is rounded to pixels, findshortcut turns its points into a cut
// line, and MakeFence erases that line and regrows the object from the keep points. The line and
// path functions collect pixels in a vector and hand them out as a new[] array that the caller
// must release with delete[]; an empty result is a null pointer with count 0. The morphology works
// in place, through a separate output buffer.
CPoint* NewPointArray(const std::vector<CPoint>& points, int* outCount)
{
    if (outCount != nullptr)
        *outCount = static_cast<int>(points.size());
    if (points.empty())
        return nullptr;
    auto* out = new CPoint[points.size()];
    for (std::size_t i = 0; i < points.size(); ++i)
        out[i] = points[i];
    return out;
}

// Adds the pixels from a up to but not including b, so joined segments do not repeat their common
// point; if a equals b, just a is added. From (0,0) to (4,2) it adds (0,0), (1,0), (2,0) and
// (3,1).
void AppendLinePixels(std::vector<CPoint>& out, CPoint a, CPoint b)
{
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int ax = std::abs(dx), ay = std::abs(dy);
    int x = a.x, y = a.y;
    out.emplace_back(x, y);
    if (ay < ax) {
        int sum = 0;
        for (int i = 1; i < ax; ++i) {
            sum += ay;
            // The minor axis moves once the accumulated steps exceed ax; at exact equality it
            // waits one more pixel.
            if (sum > ax) {
                y += sy;
                sum -= ax;
            }
            x += sx;
            out.emplace_back(x, y);
        }
        return;
    }
    // Steep and diagonal lines step in y, with f carrying the remainder for x: (0,0) to (2,4)
    // gives (0,0), (1,1), (1,2), (2,3).
    int f = 0;
    for (int i = 1; i < ay && y != b.y; ++i) {
        const int g = ax + f;
        if (g > 0) {
            x += sx;
            f = g - ay;
        } else {
            f = g;
        }
        y += sy;
        out.emplace_back(x, y);
    }
}

// Tests the bounds before reading, so a pixel beyond the image counts as off the object and rays
// may run over the edge.
bool IsObjectPixel(const unsigned char* mask, int width, int height, const CPoint& p)
{
    return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height &&
           (mask[static_cast<std::size_t>(p.x) + static_cast<std::size_t>(width) * p.y] & SEG_MASK_OBJECT) != 0;
}

// The index along the ray at which more than two pixels in a row lie off the object; -1 when
// the ray ends first.
int ChordRayLength(const unsigned char* mask, int width, int height, const std::vector<CPoint>& ray)
{
    int off = 0;
    for (std::size_t i = 0; i < ray.size(); ++i) {
        // Returning to the object resets the run, so gaps of one or two pixels are bridged. If
        // pixels 10, 11 and 12 are the first three in a row off the object, the result is 12.
        off = IsObjectPixel(mask, width, height, ray[i]) ? 0 : off + 1;
        if (off > 2)
            return static_cast<int>(i);
    }
    return -1;
}

// Tries 36 lines through p, 5 degrees apart, and keeps the one that leaves the object soonest on
// both sides. Half a turn is enough because each line is followed in both directions. The first of
// equal lines wins.
std::vector<CPoint> ShortestChord(const unsigned char* mask, int width, int height, CPoint p)
{
    int best = 1000;
    std::vector<CPoint> cut;
    for (int degrees = 0; degrees < 180; degrees += 5) {
        const float radians = static_cast<float>(degrees) * 0.017453292f;
        // Sets the reach of a ray: 70 to 100 pixels along its longer axis, depending on the angle.
        const int dx = static_cast<int>(100.0f * std::cos(radians)), dy = static_cast<int>(100.0f * std::sin(radians));
        std::vector<CPoint> a, b;
        AppendLinePixels(a, p, CPoint(p.x + dx, p.y + dy));
        AppendLinePixels(b, p, CPoint(p.x - dx, p.y - dy));
        int la = ChordRayLength(mask, width, height, a), lb = ChordRayLength(mask, width, height, b);
        // A ray that never left the object takes the current best as its length, so the sum test
        // below rejects this direction.
        if (la < 0)
            la = best;
        if (lb < 0)
            lb = best;
        if (la + lb >= best)
            continue;
        best = la + lb;
        cut.clear();
        // Runs from the far end of a back to p, then out along b from index 1, as p is index 0 of
        // both rays.
        for (int i = la; i >= 0; --i)
            if (i < static_cast<int>(a.size()))
                cut.push_back(a[static_cast<std::size_t>(i)]);
        for (int i = 1; i <= lb && i < static_cast<int>(b.size()); ++i)
            cut.push_back(b[static_cast<std::size_t>(i)]);
    }
    // 1000 is more than two rays can add up to, so it still means that no direction fitted.
    // Otherwise la + lb + 1 pixels were collected and the last two, off the object at the end of
    // b, are dropped: 12 and 7 give 20 pixels, cut to 18.
    if (best >= 1000)
        cut.clear();
    else if (cut.size() > static_cast<std::size_t>(best - 1))
        cut.resize(static_cast<std::size_t>(std::max(0, best - 1)));
    return cut;
}

} // namespace

CPoint* CVBasicSegment::interpolate(CPoint a, CPoint b, int* outCount)
{
    std::vector<CPoint> out;
    AppendLinePixels(out, a, b);
    return NewPointArray(out, outCount);
}

// Each segment stops before its end, so every inner point appears once and the last point is not
// in the result. Fewer than two points give null.
CPoint* CVBasicSegment::interpolate(const CPoint* points, int count, int* outCount)
{
    std::vector<CPoint> out;
    for (int i = 0; points != nullptr && i + 1 < count; ++i)
        AppendLinePixels(out, points[i], points[i + 1]);
    return NewPointArray(out, outCount);
}

CPoint* CVBasicSegment::findshortcut(const unsigned char* mask, int width, int height, const CPoint* points,
                                     int count, int* outCount)
{
    if (outCount != nullptr)
        *outCount = 0;
    if (mask == nullptr || points == nullptr || count < 1 || width <= 0 || height <= 0)
        return nullptr;
    // Two or more points are the cut line themselves; a single point has no direction, so the
    // shortest chord through it is searched.
    if (count >= 2)
        return interpolate(points, count, outCount);
    return NewPointArray(ShortestChord(mask, width, height, points[0]), outCount);
}

int CVBasicSegment::ExecuteFence(_SEG_INFO_BASIC* t, SEG_INFO_FENCE* r)
{
    if (t == nullptr || r == nullptr || t->pixels == nullptr || t->mask == nullptr)
        return 0;
    std::vector<CPoint> fence, keep;
    auto rounded = [](const CPtrArray& list, std::vector<CPoint>& out) {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (const auto* p = static_cast<const CVPoint3D<double>*>(list.GetAt(i)))
                out.emplace_back(SegRoundCoordinate(p->x), SegRoundCoordinate(p->y));
    };
    rounded(r->fencePoints, fence);
    rounded(r->keepPoints, keep);
    // Keep points are optional, but without a fence point there is nothing to cut and the mask
    // stays as it is.
    if (fence.empty())
        return 0;
    return MakeFence(t->mask, t->width, t->height, fence.data(), static_cast<int>(fence.size()), keep.data(),
                     static_cast<int>(keep.size()));
}

// With keep points, an object they reach retains the part still connected to them after the cut.
// Without any, just the pixels of the line are erased and both sides stay.
int CVBasicSegment::MakeFence(unsigned char* mask, int width, int height, const CPoint* fence, int fenceCount,
                              const CPoint* keep, int keepCount)
{
    if (mask == nullptr || fence == nullptr || fenceCount < 1 || width <= 0 || height <= 0)
        return 0;
    int cutCount = 0;
    // Must come before the mask is changed, because the chord search reads the object bit. No line
    // means return 0 with the mask untouched.
    std::unique_ptr<CPoint[]> cut(findshortcut(mask, width, height, fence, fenceCount, &cutCount));
    if (!cut || cutCount <= 0)
        return 0;
    // Old scratch bits would otherwise be taken for part of the grown region below.
    ClearMask(mask, width, height, SEG_MASK_SCRATCH);
    if (keep != nullptr && keepCount > 0)
        SegmentGrowLabel(mask, width, height, keep, keepCount, SEG_MASK_OBJECT, SEG_MASK_SCRATCH, SEG_MASK_PROTECTED,
                         1);
    const std::size_t n = static_cast<std::size_t>(width) * height;
    // The grown region now lives in the scratch bit alone, so what the second growth does not
    // reach remains removed from the object.
    for (std::size_t i = 0; i < n; ++i)
        if (mask[i] & SEG_MASK_SCRATCH)
            mask[i] &= static_cast<unsigned char>(~SEG_MASK_OBJECT);
    for (int i = 0; i < cutCount; ++i) {
        const CPoint p = cut[static_cast<std::size_t>(i)];
        // 0xF9 clears bits 0x02 and 0x04 and leaves the others. This has to happen between the two
        // growths, so that the line acts as a barrier for the second.
        if (p.x >= 0 && p.y >= 0 && p.x < width && p.y < height)
            mask[static_cast<std::size_t>(p.x) + static_cast<std::size_t>(width) * p.y] &= 0xF9;
    }
    // Grows from the same points over the scratch region and gives the object bit back on the near
    // side of the line.
    if (keep != nullptr && keepCount > 0)
        SegmentGrowLabel(mask, width, height, keep, keepCount, SEG_MASK_SCRATCH, SEG_MASK_OBJECT, SEG_MASK_PROTECTED,
                         1);
    return 1;
}

// Spreads from start, expanding the cheapest open pixel first, until end is reached, then walks
// the predecessors back. Returns null if the points are equal, lie outside the search box or
// cannot be joined.
CPoint* CVBasicSegment::findminpath(const unsigned char* image, int width, int height, CPoint start, CPoint end,
                                    int* outCount, int limit)
{
    if (outCount != nullptr)
        *outCount = 0;
    if (image == nullptr || start == end || width <= 0 || height <= 0)
        return nullptr;
    auto inImage = [&](const CPoint& p) { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; };
    if (!inImage(start) || !inImage(end))
        return nullptr;
    CRect box(0, 0, width - 1, height - 1);
    if (limit) {
        // Limits the search to the two points plus 50 pixels around them: x 200 and 260 in an
        // image 512 wide give 150 to 310. The adjustments below keep the box within the image,
        // which the index calculations depend on.
        box = CRect(std::min(start.x, end.x) - 50, std::min(start.y, end.y) - 50, std::max(start.x, end.x) + 50,
                    std::max(start.y, end.y) + 50);
        if (box.left < 51) box.left = 0;
        if (box.top < 51) box.top = 0;
        if (box.right >= width - 1) box.right = width - 1;
        if (box.bottom >= height - 1) box.bottom = height - 1;
    }
    // Right and bottom are excluded: with width 100 and no limit, a point at x 99 is refused while
    // x 0 is accepted.
    auto inside = [&](const CPoint& p) { return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom; };
    if (!inside(start) || !inside(end))
        return nullptr;
    const std::size_t n = static_cast<std::size_t>(width) * height;
    std::vector<float> cost(n, 0.0f);
    std::vector<int> from(n, -1);
    std::vector<unsigned char> visited(n, 0);
    auto index = [&](int x, int y) { return static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y; };
    auto onBorder = [&](int x, int y) { return x <= box.left || y <= box.top || x >= box.right || y >= box.bottom; };
    // Straight and diagonal steps must alternate, since the step cost takes odd k as diagonal.
    static const int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    struct Entry {
        float cost;
        int position;
    };
    std::list<Entry> open;
    const int startIndex = static_cast<int>(index(start.x, start.y)), endIndex = static_cast<int>(index(end.x, end.y));
    visited[static_cast<std::size_t>(startIndex)] = 1;
    open.push_back(Entry{0.0f, startIndex});
    bool found = false;
    while (!open.empty() && !found) {
        const Entry e = open.front();
        open.pop_front();
        const int x = e.position % width, y = e.position / width;
        for (int k = 0; k < 8 && !found; ++k) {
            const int nx = x + kDx[k], ny = y + kDy[k];
            if (nx < box.left || ny < box.top || nx > box.right || ny > box.bottom)
                continue;
            const std::size_t ni = index(nx, ny);
            if (visited[ni])
                continue;
            // Marked on first contact, so a pixel enters the list at most once and its cost and
            // predecessor do not change afterwards.
            visited[ni] = 1;
            // Border pixels of the box are not expanded; the end point is exempt because it may
            // lie on the left or top border.
            if (onBorder(nx, ny) && static_cast<int>(ni) != endIndex)
                continue;
            // Entering a pixel costs its own value, times 1.414 on a diagonal: a value of 10 costs
            // 10 or 14.14.
            const float step = static_cast<float>(image[ni]) * (k % 2 == 0 ? 1.0f : 1.414f);
            cost[ni] = e.cost + step;
            from[ni] = e.position;
            if (static_cast<int>(ni) == endIndex) {
                found = true;
                break;
            }
            auto at = open.begin();
            // Keeps the list sorted by rising cost, which taking the front relies on; equal costs
            // stay in order of arrival.
            while (at != open.end() && !(at->cost > cost[ni]))
                ++at;
            open.insert(at, Entry{cost[ni], static_cast<int>(ni)});
        }
    }
    if (!found)
        return nullptr;
    std::vector<CPoint> path;
    // Begins at the predecessor of end, so the path contains start but not end; for adjacent
    // points it is start alone.
    for (int p = from[static_cast<std::size_t>(endIndex)]; p != -1; p = from[static_cast<std::size_t>(p)])
        path.emplace_back(p % width, p / width);
    std::reverse(path.begin(), path.end());
    return NewPointArray(path, outCount);
}

void CVBasicSegment::dilate(unsigned char* mask, int width, int height)
{
    if (mask == nullptr || width < 3 || height < 3)
        return;
    std::vector<unsigned char> out(static_cast<std::size_t>(width) * height, 0);
    // The pixel itself, its four direct neighbours and the two diagonals in row y + 1. A lone 1 at
    // (5,5) becomes seven pixels.
    static const int kCells[7][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}};
    // The outermost pixels do not spread, so the writes stay inside the buffer, though an inner
    // neighbour can set them. Reading mask while writing out stops new pixels from spreading in
    // the same pass.
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x)
            if (mask[static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y] == 1)
                for (const auto& c : kCells)
                    out[static_cast<std::size_t>(x + c[0]) + static_cast<std::size_t>(width) * (y + c[1])] = 1;
    std::copy(out.begin(), out.end(), mask);
}

// Keeps an inner pixel of value 1 only if the six neighbours that dilate would set are all
// non-zero; the outermost pixels become 0. A 3 by 3 block shrinks to its centre.
void CVBasicSegment::erode(unsigned char* mask, int width, int height)
{
    if (mask == nullptr || width < 3 || height < 3)
        return;
    std::vector<unsigned char> out(static_cast<std::size_t>(width) * height, 0);
    static const int kCells[6][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}};
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
            if (mask[i] != 1)
                continue;
            bool all = true;
            for (const auto& c : kCells)
                all = all && mask[static_cast<std::size_t>(x + c[0]) + static_cast<std::size_t>(width) * (y + c[1])];
            out[i] = all ? 1 : 0;
        }
    std::copy(out.begin(), out.end(), mask);
}
