// Coarser levels over the block value ranges of a volume: level 3 is the blocks themselves (4
// voxels a side), levels 2, 1 and 0 cover 8, 16 and 32 voxels, each entry holding the smallest
// minimum and the largest maximum of the (up to) eight entries below it.
#pragma once

#include "api/host/CorbantExport.h"

#include <cstdint>
#include <vector>

class CORBANT_EXPORT CVBlockOctree {
public:
    static constexpr int kLevels = 4;

    CVBlockOctree() = default;
    // The finest level is borrowed: a copy would point into another object's blocks.
    CVBlockOctree(const CVBlockOctree&) = delete;
    CVBlockOctree& operator=(const CVBlockOctree&) = delete;

    // Builds levels 2 to 0 above the block buffer (pairs of the sample type, borrowed, of
    // blocksX x blocksY x blocksZ entries); 1, or 0 (no levels, as after construction) for sizes that
    // describe none.
    int CreateOctree(const void* blocks, int blocksX, int blocksY, int blocksZ, int paddedX, int paddedY, int slices,
                     int bytesPerVoxel);
    // The pair of the level's entry that holds voxel (x, y, z): minimum in the low half,
    // maximum in the high half (bytes for 8-bit volumes); 0 outside the volume or the levels.
    std::uint32_t GetMinMax(int x, int y, int z, int level) const;
    // The same pair in place as two 16-bit values (16-bit volumes only); null outside.
    const short* GetMinMaxPtr(int x, int y, int z, int level) const;
    // The level's buffer of pairs; null for a level not built.
    const void* GetMinMaxOctreeLevel(int level) const;
    // The entry counts of a level along x, y and z.
    void GetLevelSize(int level, int& nx, int& ny, int& nz) const;

private:
    struct Level {
        std::vector<unsigned char> owned;
        const unsigned char* pairs = nullptr;
        int nx = 0, ny = 0, nz = 0;
        std::vector<int> x, y, z;
    };
    void CreateIndex(int level);
    void CreateUpperLevel(int level);
    // The byte offset of voxel (x, y, z)'s entry in the level, or -1 outside.
    long long EntryOffset(int x, int y, int z, int level) const;

    int m_paddedX = 0;
    int m_paddedY = 0;
    int m_slices = 0;
    int m_bytesPerVoxel = 2;
    Level m_levels[kLevels];
};
