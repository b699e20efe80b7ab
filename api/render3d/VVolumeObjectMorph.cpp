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
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = slice + static_cast<size_t>(y) * width;
        unsigned char* row = rows.data() + static_cast<size_t>(y) * width;
        auto work = [&](int x) {
            if (x < 0 || x >= width)
                return fill;
            return dilate ? static_cast<unsigned char>(src[x] & selected) : static_cast<unsigned char>(src[x] | others);
        };
        if (dilate) {
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<unsigned char>(work(x - 1) | work(x) | work(x + 1));
        } else {
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<unsigned char>(work(x - 1) & work(x) & work(x + 1));
        }
    }
    const size_t w = static_cast<size_t>(width);
    for (int y = 0; y < height; ++y) {
        const unsigned char* mid = rows.data() + y * w;
        const unsigned char* up = y > 0 ? mid - w : nullptr;
        const unsigned char* down = y + 1 < height ? mid + w : nullptr;
        unsigned char* dst = out + y * w;
        for (size_t x = 0; x < w; ++x) {
            unsigned char v = mid[x];
            const unsigned char a = up != nullptr ? up[x] : fill, b = down != nullptr ? down[x] : fill;
            v = dilate ? static_cast<unsigned char>(v | a | b) : static_cast<unsigned char>(v & a & b);
            dst[x] = v;
        }
    }
}

// slice := its other bits, with the selected bits of the three neighbourhoods combined.
void CombineMorphSlice(unsigned char* slice, size_t bytes, const unsigned char* const* planes, int count,
                       unsigned char selected, bool dilate)
{
    const unsigned char keep = static_cast<unsigned char>(~selected);
    for (size_t i = 0; i < bytes; ++i) {
        unsigned char acc = planes[0][i];
        for (int p = 1; p < count; ++p)
            acc = dilate ? static_cast<unsigned char>(acc | planes[p][i]) : static_cast<unsigned char>(acc & planes[p][i]);
        slice[i] = static_cast<unsigned char>((slice[i] & keep) | (acc & selected));
    }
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
                CombineMorphSlice(m_pMask->GetSlice(z), bytes, used, n, selected, dilate);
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
