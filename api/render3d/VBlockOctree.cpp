/*
 * Builds a pyramid of minimum and maximum pairs over a block buffer and looks up the pair that
 * holds a given voxel. CreateOctree points the finest level at the caller's buffer, then merges
 * each coarser level from the one beneath it, so the levels have to be made from the finest
 * upward. Lookups by voxel go through EntryOffset, which adds one entry from each of three
 * per-axis tables. The coarser levels own their pairs but the finest does not, so the block buffer
 * must live as long as its lookups.
 */
#include "api/render3d/VBlockOctree.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// T has to be the real sample type, since its sign decides the comparisons: CreateUpperLevel uses
// unsigned bytes for 8-bit volumes and signed shorts for 16-bit ones.
template <typename T>
void MergeLevel(const T* below, int bx, int by, int bz, T* above, int nx, int ny, int nz)
{
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                // Missing neighbours at an odd edge are neutral.
                T lo = std::numeric_limits<T>::max();
                T hi = std::numeric_limits<T>::lowest();
                for (int c = 0; c < 8; ++c) {
                    // The three bits of c pick the child: entry (1, 0, 2) with c = 5 reads (3, 0,
                    // 5) below.
                    const int x = 2 * i + (c & 1), y = 2 * j + ((c >> 1) & 1), z = 2 * k + (c >> 2);
                    if (x >= bx || y >= by || z >= bz)
                        continue;
                    const T* pair = below + 2 * ((static_cast<size_t>(z) * by + y) * bx + x);
                    lo = std::min(lo, pair[0]);
                    hi = std::max(hi, pair[1]);
                }
                T* out = above + 2 * ((static_cast<size_t>(k) * ny + j) * nx + i);
                out[0] = lo;
                out[1] = hi;
            }
}

} // namespace

int CVBlockOctree::CreateOctree(const void* blocks, int blocksX, int blocksY, int blocksZ, int paddedX, int paddedY,
                                int slices, int bytesPerVoxel)
{
    // The old levels go before the sizes are checked, so a call with a null buffer serves to empty
    // the octree; CVBlockData::ReleaseBlocks relies on this.
    for (Level& level : m_levels)
        level = Level();
    if (blocks == nullptr || blocksX < 1 || blocksY < 1 || blocksZ < 1 || (bytesPerVoxel != 1 && bytesPerVoxel != 2))
        return 0;
    m_paddedX = paddedX;
    m_paddedY = paddedY;
    m_slices = slices;
    m_bytesPerVoxel = bytesPerVoxel;
    Level& finest = m_levels[kLevels - 1];
    finest.pairs = static_cast<const unsigned char*>(blocks);
    finest.nx = blocksX;
    finest.ny = blocksY;
    finest.nz = blocksZ;
    CreateIndex(kLevels - 1);
    for (int level = kLevels - 2; level >= 0; --level)
        CreateUpperLevel(level);
    return 1;
}

void CVBlockOctree::CreateIndex(int level)
{
    Level& l = m_levels[level];
    // The edge in voxels doubles with each coarser level: 4, 8, 16 and 32 for levels 3 to 0.
    const int edge = 4 << (kLevels - 1 - level);
    const int bx = (m_paddedX + edge - 1) / edge;
    const int by = (m_paddedY + edge - 1) / edge;
    l.x.resize(static_cast<size_t>(m_paddedX));
    l.y.resize(static_cast<size_t>(m_paddedY));
    l.z.resize(static_cast<size_t>(m_slices));
    // The y and z tables are already multiplied by the row and plane sizes, so a plain sum gives
    // the entry. With 40 x 24 padded pixels at level 2, bx is 5 and by is 3, and voxel (17, 9, 20)
    // gives 2 + 5 + 30 = 37.
    for (int i = 0; i < m_paddedX; ++i)
        l.x[static_cast<size_t>(i)] = i / edge;
    for (int i = 0; i < m_paddedY; ++i)
        l.y[static_cast<size_t>(i)] = bx * (i / edge);
    for (int i = 0; i < m_slices; ++i)
        l.z[static_cast<size_t>(i)] = by * (i / edge) * bx;
}

void CVBlockOctree::CreateUpperLevel(int level)
{
    const Level& below = m_levels[level + 1];
    Level& l = m_levels[level];
    l.nx = (below.nx + 1) / 2;
    l.ny = (below.ny + 1) / 2;
    l.nz = (below.nz + 1) / 2;
    l.owned.resize(static_cast<size_t>(l.nx) * l.ny * l.nz * 2 * m_bytesPerVoxel);
    l.pairs = l.owned.data();
    if (m_bytesPerVoxel == 1)
        MergeLevel(below.pairs, below.nx, below.ny, below.nz, l.owned.data(), l.nx, l.ny, l.nz);
    else
        MergeLevel(reinterpret_cast<const short*>(below.pairs), below.nx, below.ny, below.nz,
                   reinterpret_cast<short*>(l.owned.data()), l.nx, l.ny, l.nz);
    CreateIndex(level);
}

long long CVBlockOctree::EntryOffset(int x, int y, int z, int level) const
{
    if (level < 0 || level >= kLevels)
        return -1;
    const Level& l = m_levels[level];
    if (l.pairs == nullptr || x < 0 || y < 0 || z < 0 || x >= m_paddedX || y >= m_paddedY || z >= m_slices)
        return -1;
    const long long entry = static_cast<long long>(l.x[static_cast<size_t>(x)]) + l.y[static_cast<size_t>(y)] +
                            l.z[static_cast<size_t>(z)];
    return entry * 2 * m_bytesPerVoxel;
}

std::uint32_t CVBlockOctree::GetMinMax(int x, int y, int z, int level) const
{
    const long long at = EntryOffset(x, y, z, level);
    if (at < 0)
        return 0;
    const unsigned char* pair = m_levels[level].pairs + at;
    if (m_bytesPerVoxel == 1)
        return static_cast<std::uint32_t>(pair[0]) | static_cast<std::uint32_t>(pair[1]) << 8;
    // Unsigned halves keep a negative minimum from spreading its sign into the maximum: -1000 is
    // packed as 0xFC18.
    unsigned short halves[2];
    std::memcpy(halves, pair, sizeof(halves));
    return static_cast<std::uint32_t>(halves[0]) | static_cast<std::uint32_t>(halves[1]) << 16;
}

const short* CVBlockOctree::GetMinMaxPtr(int x, int y, int z, int level) const
{
    const long long at = EntryOffset(x, y, z, level);
    return at < 0 || m_bytesPerVoxel != 2 ? nullptr : reinterpret_cast<const short*>(m_levels[level].pairs + at);
}

const void* CVBlockOctree::GetMinMaxOctreeLevel(int level) const
{
    return level >= 0 && level < kLevels ? m_levels[level].pairs : nullptr;
}

void CVBlockOctree::GetLevelSize(int level, int& nx, int& ny, int& nz) const
{
    const bool valid = level >= 0 && level < kLevels;
    nx = valid ? m_levels[level].nx : 0;
    ny = valid ? m_levels[level].ny : 0;
    nz = valid ? m_levels[level].nz : 0;
}
