// Dilation and erosion of object bits with the 3 x 3 x 3 cube. The cube is separable: each
// slice's neighbourhood in x, then in y, is a plane kept in a ring of three, and each output
// slice combines the planes of the slices around it as they were before the operation. OR and
// AND work on all eight bits of a voxel at once, so they run eight voxels to a 64-bit word and
// the selected bits are taken out only at the end. Both are idempotent: a missing neighbour at
// the border is replaced by the voxel itself, which is what outside counting as outside
// (dilation) or inside (erosion) gives, so neither grows or shrinks at the border.
#include "api/render3d/VVolumeObject.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VObjectInfo.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/segmentation/VMapper.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

using Word = std::uint64_t;
constexpr std::size_t kWordBytes = sizeof(Word);
constexpr Word kEveryByte = 0x0101010101010101ull;

Word LoadWord(const unsigned char* p)
{
    Word w;
    std::memcpy(&w, p, kWordBytes);
    return w;
}

void StoreWord(unsigned char* p, Word w)
{
    std::memcpy(p, &w, kWordBytes);
}

template <bool Dilate, typename T>
T Op(T a, T b)
{
    return static_cast<T>(Dilate ? a | b : a & b);
}

// out[i] := a[i] op b[i] op c[i] (out apart from the inputs).
template <bool Dilate>
void Combine3(unsigned char* out, const unsigned char* a, const unsigned char* b, const unsigned char* c, std::size_t n)
{
    std::size_t i = 0;
    for (; i + kWordBytes <= n; i += kWordBytes)
        StoreWord(out + i, Op<Dilate>(Op<Dilate>(LoadWord(a + i), LoadWord(b + i)), LoadWord(c + i)));
    for (; i < n; ++i)
        out[i] = Op<Dilate>(Op<Dilate>(a[i], b[i]), c[i]);
}

// rows := each voxel with its left and right neighbours. The slice is combined as one run and
// then the two ends of every row, which took a voxel of the next or previous row, are redone.
template <bool Dilate>
void RowPass(unsigned char* rows, const unsigned char* src, std::size_t width, std::size_t height)
{
    const std::size_t all = width * height;
    if (all >= 3)
        Combine3<Dilate>(rows + 1, src, src + 1, src + 2, all - 2);
    for (std::size_t o = 0; o < all; o += width) {
        const std::size_t last = o + width - 1;
        rows[o] = width > 1 ? Op<Dilate>(src[o], src[o + 1]) : src[o];
        rows[last] = width > 1 ? Op<Dilate>(src[last - 1], src[last]) : src[last];
    }
}

// plane := each row with the rows above and below.
template <bool Dilate>
void ColumnPass(unsigned char* plane, const unsigned char* rows, std::size_t width, std::size_t height)
{
    const std::size_t all = width * height;
    if (height == 1) {
        std::memcpy(plane, rows, all);
        return;
    }
    Combine3<Dilate>(plane, rows, rows, rows + width, width);
    Combine3<Dilate>(plane + width, rows, rows + width, rows + 2 * width, all - 2 * width);
    Combine3<Dilate>(plane + all - width, rows + all - 2 * width, rows + all - width, rows + all - width, width);
}

template <bool Dilate>
void PlanePass(unsigned char* plane, std::vector<unsigned char>& rows, const unsigned char* slice, int width, int height)
{
    RowPass<Dilate>(rows.data(), slice, static_cast<std::size_t>(width), static_cast<std::size_t>(height));
    ColumnPass<Dilate>(plane, rows.data(), static_cast<std::size_t>(width), static_cast<std::size_t>(height));
}

// slice := its other bits, with the selected bits of below op here op above; forced bits of
// the selection come out set (erosion treats bits 6 and 7 as always inside).
template <bool Dilate>
void BlendSlice(unsigned char* slice, const unsigned char* below, const unsigned char* here, const unsigned char* above,
                std::size_t n, unsigned char selected, unsigned char forced)
{
    const Word pick = kEveryByte * selected, keep = ~pick, force = kEveryByte * forced;
    std::size_t i = 0;
    for (; i + kWordBytes <= n; i += kWordBytes) {
        const Word v = Op<Dilate>(Op<Dilate>(LoadWord(below + i), LoadWord(here + i)), LoadWord(above + i)) | force;
        StoreWord(slice + i, (LoadWord(slice + i) & keep) | (v & pick));
    }
    const unsigned char keepByte = static_cast<unsigned char>(~selected);
    for (; i < n; ++i) {
        const unsigned char v = static_cast<unsigned char>(Op<Dilate>(Op<Dilate>(below[i], here[i]), above[i]) | forced);
        slice[i] = static_cast<unsigned char>((slice[i] & keepByte) | (v & selected));
    }
}

template <bool Dilate>
void MorphStep(CVScatteredVolume<unsigned char>& mask, int width, int height, int depth, unsigned char selected,
               std::vector<std::vector<unsigned char>>& ring, std::vector<unsigned char>& rows)
{
    const std::size_t bytes = static_cast<std::size_t>(width) * height;
    const unsigned char forced = Dilate ? 0 : static_cast<unsigned char>(selected & 0xC0);
    unsigned char* planes[3] = {ring[0].data(), ring[1].data(), ring[2].data()};
    PlanePass<Dilate>(planes[1], rows, mask.GetSlice(0), width, height);
    for (int z = 0; z < depth; ++z) {
        const bool next = z + 1 < depth;
        if (next)
            PlanePass<Dilate>(planes[2], rows, mask.GetSlice(z + 1), width, height);
        BlendSlice<Dilate>(mask.GetSlice(z), z > 0 ? planes[0] : planes[1], planes[1], next ? planes[2] : planes[1], bytes,
                           selected, forced);
        std::swap(planes[0], planes[1]);
        std::swap(planes[1], planes[2]);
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
        std::vector<std::vector<unsigned char>> ring(3, std::vector<unsigned char>(bytes));
        std::vector<unsigned char> rows(bytes);
        for (int step = 0; step < count; ++step) {
            if (dilate)
                MorphStep<true>(*m_pMask, width, height, depth, selected, ring, rows);
            else
                MorphStep<false>(*m_pMask, width, height, depth, selected, ring, rows);
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    MarkMaskChanged();
    UpdateObjectInfo(0);
    return m_pMapper->GetCount();
}
