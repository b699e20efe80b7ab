// The scan-line fill behind every grow: one queue push per run start, 4-connected in a single
// slice and 6-connected through a stack of slices. Internal to the engine.
#pragma once

#include "api/segmentation/VBasicSegment.h"
#include "api/segmentation/VStack.h"

#include <cstddef>
#include <vector>

namespace segfill {

struct Voxel {
    int x;
    int y;
    int z;
};

struct Grid {
    int width;
    int height;
    int depth;
    bool Inside(const Voxel& v) const
    {
        return v.x >= 0 && v.y >= 0 && v.z >= 0 && v.x < width && v.y < height && v.z < depth;
    }
};

inline CPoint Pack(const Voxel& v, CPoint*) { return CPoint(v.x, v.y); }
inline CVBasicSegment::POINT3D Pack(const Voxel& v, CVBasicSegment::POINT3D*)
{
    return CVBasicSegment::GetPOINT3D(v.x, v.y, v.z);
}
inline Voxel Unpack(const CPoint& p) { return Voxel{p.x, p.y, 0}; }
inline Voxel Unpack(const CVBasicSegment::POINT3D& p) { return Voxel{p.x, p.y, p.z}; }

// The fill asks its policy for a row once (Bind) and then tests and marks pixels of that row:
// Policy::Row Bind(y, z); bool Qualifies(const Row&, x); void Mark(const Row&, x);
// bool SeedOk(x, y, z).

// Pushes the first pixel of every stretch of qualifying pixels of row (y, z) over [x0, x1].
template <typename Pt, typename Policy>
bool PushStretches(CVStack<Pt>& queue, int x0, int x1, int y, int z, Policy& policy)
{
    const typename Policy::Row row = policy.Bind(y, z);
    int x = x0;
    while (x <= x1) {
        while (x <= x1 && !policy.Qualifies(row, x))
            ++x;
        if (x > x1)
            break;
        if (!queue.Push(Pack(Voxel{x, y, z}, static_cast<Pt*>(nullptr))))
            return false;
        while (x <= x1 && policy.Qualifies(row, x))
            ++x;
    }
    return true;
}

// Seeds the policy accepts are pushed and counted; every pixel of every run is marked and
// counted. Answers 0 when the queue has no storage.
template <typename Pt, typename Policy>
int Fill(const Grid& grid, std::size_t capacity, const std::vector<Voxel>& seeds, Policy& policy)
{
    CVStack<Pt> queue(capacity);
    if (!queue.IsUsable())
        return 0;
    long long count = 0;
    for (const Voxel& s : seeds) {
        if (grid.Inside(s) && policy.SeedOk(s.x, s.y, s.z)) {
            if (!queue.Push(Pack(s, static_cast<Pt*>(nullptr))))
                break;
            ++count;
        }
    }
    while (!queue.IsEmpty()) {
        const Voxel p = Unpack(queue.Pop());
        const typename Policy::Row row = policy.Bind(p.y, p.z);
        int left = p.x;
        while (left >= 0 && policy.Qualifies(row, left))
            policy.Mark(row, left--);
        int right = p.x + 1;
        while (right < grid.width && policy.Qualifies(row, right))
            policy.Mark(row, right++);
        const int x0 = left + 1, x1 = right - 1;
        if (x1 < x0)
            continue;
        count += x1 - x0 + 1;
        bool ok = true;
        if (p.y > 0)
            ok = ok && PushStretches(queue, x0, x1, p.y - 1, p.z, policy);
        if (p.y + 1 < grid.height)
            ok = ok && PushStretches(queue, x0, x1, p.y + 1, p.z, policy);
        if (p.z > 0)
            ok = ok && PushStretches(queue, x0, x1, p.y, p.z - 1, policy);
        if (p.z + 1 < grid.depth)
            ok = ok && PushStretches(queue, x0, x1, p.y, p.z + 1, policy);
        if (!ok)
            break; // out of memory: what was reached stays marked
    }
    return count > 0x7fffffff ? 0x7fffffff : static_cast<int>(count);
}

inline std::size_t Capacity2D(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}
inline std::size_t Capacity3D(int width, int height, int depth)
{
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height),
                      d = static_cast<std::size_t>(depth);
    return w * h + w * d + h * d;
}

// The accepted values of a threshold list, looked up per pixel type: a table over the whole
// 8-bit or 16-bit range, so that the fill does not walk the list per pixel.
class ValueTable {
public:
    ValueTable(const CPtrArray* thresholds, unsigned int pixelType);
    bool Passes(int value) const
    {
        const int i = value - m_offset;
        return i >= 0 && i < static_cast<int>(m_table.size()) && m_table[static_cast<std::size_t>(i)] != 0;
    }
    bool IsEmpty() const { return m_empty; }
    // Entry v - Offset() for every value v of the pixel type.
    const unsigned char* Data() const { return m_table.data(); }
    int Offset() const { return m_offset; }

private:
    std::vector<unsigned char> m_table;
    int m_offset = 0;
    bool m_empty = true;
};

// Reads pixels of a stack of slices (one slice for 2D) by pixel type; 0 for a null slice.
class PixelReader {
public:
    PixelReader(void* const* slices, unsigned int pixelType, int width) : m_slices(slices), m_type(pixelType),
                                                                          m_width(width) {}
    int At(int x, int y, int z) const
    {
        const void* s = m_slices ? m_slices[z] : nullptr;
        if (s == nullptr)
            return 0;
        const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(m_width) * y;
        if (m_type == 0)
            return static_cast<const unsigned char*>(s)[i];
        if (m_type == 1)
            return static_cast<const short*>(s)[i];
        return 0;
    }

private:
    void* const* m_slices;
    unsigned int m_type;
    int m_width;
};

// Mask bytes of a stack of slices.
class MaskStack {
public:
    MaskStack(unsigned char* const* masks, int width) : m_masks(masks), m_width(width) {}
    unsigned char& At(int x, int y, int z) const
    {
        return m_masks[z][static_cast<std::size_t>(x) + static_cast<std::size_t>(m_width) * y];
    }
    bool HasSlices(int depth) const
    {
        if (m_masks == nullptr)
            return false;
        for (int z = 0; z < depth; ++z)
            if (m_masks[z] == nullptr)
                return false;
        return true;
    }

private:
    unsigned char* const* m_masks;
    int m_width;
};

inline bool ValidSize(int width, int height, int depth)
{
    return width > 0 && height > 0 && depth > 0 && width <= 32767 && height <= 32767 && depth <= 32767;
}

} // namespace segfill
