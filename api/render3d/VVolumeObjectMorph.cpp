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

// The nine shifted working copies of one slice: buffer (dy, dx) at (x, y) holds the copy at
// (x - dx, y - dy), places outside the slice holding fill.
void Translate2D3x3(std::vector<unsigned char>* buffers, const unsigned char* slice, int width, int height,
                    unsigned char selected, bool dilate)
{
    const unsigned char fill = dilate ? 0x00 : 0xFF;
    const unsigned char others = static_cast<unsigned char>(~selected | 0xC0);
    const size_t bytes = static_cast<size_t>(width) * height;
    std::vector<unsigned char> work(bytes);
    for (size_t i = 0; i < bytes; ++i)
        work[i] = dilate ? static_cast<unsigned char>(slice[i] & selected) : static_cast<unsigned char>(slice[i] | others);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            std::vector<unsigned char>& out = buffers[(dy + 1) * 3 + dx + 1];
            for (int y = 0; y < height; ++y) {
                unsigned char* row = out.data() + static_cast<size_t>(y) * width;
                const int sy = y - dy;
                if (sy < 0 || sy >= height) {
                    std::memset(row, fill, static_cast<size_t>(width));
                    continue;
                }
                const unsigned char* src = work.data() + static_cast<size_t>(sy) * width;
                const int x0 = std::max(0, dx), x1 = std::min(width, width + dx);
                if (x0 > 0)
                    row[0] = fill;
                if (x1 < width)
                    row[width - 1] = fill;
                std::memcpy(row + x0, src + x0 - dx, static_cast<size_t>(std::max(0, x1 - x0)));
            }
        }
    }
}

// slice := slice AND (or OR) every buffer of the groups given, on the selected bits only.
void CombineMorphSlice(unsigned char* slice, size_t bytes, const std::vector<unsigned char>* const* groups, int count,
                       unsigned char selected, bool dilate)
{
    std::vector<unsigned char> acc(bytes, dilate ? 0x00 : 0xFF);
    for (int g = 0; g < count; ++g)
        for (int b = 0; b < 9; ++b) {
            const unsigned char* src = groups[g][b].data();
            if (dilate)
                for (size_t i = 0; i < bytes; ++i)
                    acc[i] |= src[i];
            else
                for (size_t i = 0; i < bytes; ++i)
                    acc[i] &= src[i];
        }
    const unsigned char keep = static_cast<unsigned char>(~selected);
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
        std::vector<std::vector<unsigned char>> ring(27, std::vector<unsigned char>(bytes, dilate ? 0x00 : 0xFF));
        for (int step = 0; step < count; ++step) {
            // groups[0] oldest (z - 2 when combining slice z - 1), groups[2] newest.
            std::vector<unsigned char>* groups[3] = {&ring[0], &ring[9], &ring[18]};
            for (int g = 0; g < 3; ++g)
                for (int b = 0; b < 9; ++b)
                    std::fill(groups[g][b].begin(), groups[g][b].end(), dilate ? 0x00 : 0xFF);
            Translate2D3x3(groups[2], m_pMask->GetSlice(0), width, height, selected, dilate);
            for (int z = 1; z < depth; ++z) {
                std::vector<unsigned char>* oldest = groups[0];
                groups[0] = groups[1];
                groups[1] = groups[2];
                groups[2] = oldest;
                Translate2D3x3(groups[2], m_pMask->GetSlice(z), width, height, selected, dilate);
                CombineMorphSlice(m_pMask->GetSlice(z - 1), bytes, groups, 3, selected, dilate);
            }
            CombineMorphSlice(m_pMask->GetSlice(depth - 1), bytes, groups + 1, 2, selected, dilate);
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    MarkMaskChanged();
    UpdateObjectInfo(0);
    return m_pMapper->GetCount();
}
