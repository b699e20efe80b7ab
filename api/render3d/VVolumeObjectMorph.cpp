// Dilation and erosion of object bits with the 3 x 3 x 3 cube: a ring of three slices' nine
// shifted copies, each output slice built from the copies of the slices around it as they were
// before the operation. Outside the volume counts as outside for dilation and as inside for
// erosion, so neither grows or shrinks at the border.
#include "api/render3d/VVolumeObject.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/segmentation/VMapper.h"
#include "api/segmentation/VObjectInfo.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The 3 x 3 neighbourhood of one slice's working copy (dilation: the selected bits; erosion:
// every other bit set, bits 6 and 7 too), OR (dilation) or AND (erosion) of each voxel's nine
// neighbours, places outside the slice counting as 0 (dilation) or 0xFF (erosion). The cube
// is separable, so the rows are combined first and then the columns of the row result.
void Morph2D3x3(unsigned char* out, std::vector<unsigned char>& rows, const unsigned char* slice, int width, int height,
                unsigned char selected, bool dilate)
{
    const unsigned char others = static_cast<unsigned char>(~selected | 0xC0);
    const unsigned char fill = dilate ? 0x00 : 0xFF;
    // One row of the working copy between two places of fill, then three neighbours at once.
    std::vector<unsigned char> padded(static_cast<size_t>(width) + 2, fill);
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = slice + static_cast<size_t>(y) * width;
        unsigned char* row = rows.data() + static_cast<size_t>(y) * width;
        unsigned char* p = padded.data() + 1;
        if (dilate) {
            for (int x = 0; x < width; ++x)
                p[x] = static_cast<unsigned char>(src[x] & selected);
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<unsigned char>(p[x - 1] | p[x] | p[x + 1]);
        } else {
            for (int x = 0; x < width; ++x)
                p[x] = static_cast<unsigned char>(src[x] | others);
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<unsigned char>(p[x - 1] & p[x] & p[x + 1]);
        }
    }
    const size_t all = static_cast<size_t>(width) * height, w = static_cast<size_t>(width);
    std::copy(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(all), out);
    // Rows above and below; the first and last rows have fill (the neutral value) beyond them.
    if (dilate) {
        for (size_t i = w; i < all; ++i)
            out[i] |= rows[i - w];
        for (size_t i = 0; i + w < all; ++i)
            out[i] |= rows[i + w];
    } else {
        for (size_t i = w; i < all; ++i)
            out[i] &= rows[i - w];
        for (size_t i = 0; i + w < all; ++i)
            out[i] &= rows[i + w];
    }
}

// slice := its other bits, with the selected bits of the three neighbourhoods combined.
void CombineMorphSlice(unsigned char* slice, size_t bytes, const unsigned char* const* planes, int count,
                       unsigned char selected, bool dilate, std::vector<unsigned char>& acc)
{
    const unsigned char keep = static_cast<unsigned char>(~selected);
    std::copy(planes[0], planes[0] + bytes, acc.begin());
    for (int p = 1; p < count; ++p) {
        const unsigned char* src = planes[p];
        if (dilate)
            for (size_t i = 0; i < bytes; ++i)
                acc[i] |= src[i];
        else
            for (size_t i = 0; i < bytes; ++i)
                acc[i] &= src[i];
    }
    for (size_t i = 0; i < bytes; ++i)
        slice[i] = static_cast<unsigned char>((slice[i] & keep) | (acc[i] & selected));
}

} // namespace

int CVVolumeObject::GetDefaultMorphCnt() const
{
    // The tools information of the toolbox data manager is not built: no default count.
    return 0;
}

int CVVolumeObject::DilateObject(int position)
{
    return Morphology(position, 1, true);
}

int CVVolumeObject::ErodeObject(int position)
{
    return Morphology(position, 1, false);
}

int CVVolumeObject::Morphology(int position, int count, bool dilate)
{
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(width, height, depth) || PrepareObjectMask(0, 0) == 0)
        return -1;
    unsigned char selected = 0;
    if (position >= 0) {
        const int slot = SlotOf(position);
        if (slot < 0)
            return -1;
        selected = static_cast<unsigned char>(1u << slot);
    } else if (dilate) {
        selected = ShownBits(true);
    } else {
        selected = 0xFF;
        for (int p = 0; p < m_pMapper->GetCount(); ++p)
            if (Record(SlotOf(p)).m_nShow != 0)
                selected = static_cast<unsigned char>(1u << SlotOf(p));
    }
    const size_t bytes = static_cast<size_t>(width) * height;
    try {
        // A ring of three slices' neighbourhoods: each output slice is made from the slices
        // around it as they were before the operation.
        std::vector<std::vector<unsigned char>> ring(3, std::vector<unsigned char>(bytes));
        std::vector<unsigned char> rows(bytes);
        for (int step = 0; step < count; ++step) {
            unsigned char* planes[3] = {ring[0].data(), ring[1].data(), ring[2].data()};
            Morph2D3x3(planes[1], rows, m_pMask->GetSlice(0), width, height, selected, dilate);
            for (int z = 0; z < depth; ++z) {
                const bool next = z + 1 < depth;
                if (next)
                    Morph2D3x3(planes[2], rows, m_pMask->GetSlice(z + 1), width, height, selected, dilate);
                const unsigned char* around[3] = {planes[1], z > 0 ? planes[0] : nullptr, next ? planes[2] : nullptr};
                const unsigned char* used[3];
                int n = 0;
                for (const unsigned char* p : around)
                    if (p != nullptr)
                        used[n++] = p;
                CombineMorphSlice(m_pMask->GetSlice(z), bytes, used, n, selected, dilate, rows);
                std::swap(planes[0], planes[1]);
                std::swap(planes[1], planes[2]);
            }
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    MarkMaskChanged();
    UpdateObjectInfo(0);
    return m_pMapper->GetCount();
}
