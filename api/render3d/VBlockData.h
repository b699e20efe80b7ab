// The value range of every block of 4 x 4 x 4 voxels of a volume: the smallest and largest
// sample that a sample inside the block can be interpolated from (each block folds the 5
// voxels it touches along each axis), so that a renderer skips blocks that the transfer
// function leaves transparent. Rows and columns are padded to multiples of 8 voxels.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render3d/VBlockOctree.h"

#include <cstdint>
#include <memory>
#include <vector>

class CVVolumeData;

class CORBANT_EXPORT CVBlockData {
public:
    CVBlockData() = default;
    ~CVBlockData();
    CVBlockData(const CVBlockData&) = delete;
    CVBlockData& operator=(const CVBlockData&) = delete;

    // 2 built, 0 without a volume or its samples, -1 when the blocks cannot be made (the block
    // data stays empty).
    int Initialize(CVVolumeData* volume);
    // The pair of the block of voxel (x, y, z): 8-bit volumes as low byte minimum, high byte
    // maximum; 16-bit ones as low half minimum, high half maximum. The coordinates may run 4
    // voxels past either end of the padded extent.
    std::uint16_t GetIsoMinmax(int x, int y, int z) const;
    std::uint32_t GetIsoMinmaxWORD(int x, int y, int z) const;

    // The block of voxel (x, y, z) as X[x] + Y[y] + Z[z]; each table reads from -4 on.
    const int* GetXBlockTable() const { return m_tableX.empty() ? nullptr : m_tableX.data() + 4; }
    const int* GetYBlockTable() const { return m_tableY.empty() ? nullptr : m_tableY.data() + 4; }
    const int* GetZBlockTable() const { return m_tableZ.empty() ? nullptr : m_tableZ.data() + 4; }
    const void* GetBlocks() const { return m_blocks.get(); }
    int GetBlockCountX() const { return m_blocksX; }
    int GetBlockCountY() const { return m_blocksY; }
    int GetBlockCountZ() const { return m_blocksZ; }
    int GetPaddedX() const { return m_paddedX; }
    int GetPaddedY() const { return m_paddedY; }
    int GetBytesPerVoxel() const { return m_bytesPerVoxel; }
    const CVBlockOctree& GetOctree() const { return m_octree; }

protected:
    void ReleaseBlocks();
    void IsoIndexTableInit(int blockSize);
    // 1, or 0 when memory runs out.
    int CreateIsoBlock(const unsigned char* samples, const long long* sliceOffsets, int minValue, int maxValue);

private:
    template <typename T>
    int CreateIsoBlockOf(const unsigned char* samples, const long long* sliceOffsets, int minValue, int maxValue);

    std::unique_ptr<unsigned char[]> m_blocks;
    std::size_t m_blockBytes = 0;
    std::vector<int> m_tableX;
    std::vector<int> m_tableY;
    std::vector<int> m_tableZ;
    int m_volX = 0;
    int m_volY = 0;
    int m_slices = 0;
    int m_blocksX = 0;
    int m_blocksY = 0;
    int m_blocksZ = 0;
    int m_paddedX = 0;
    int m_paddedY = 0;
    int m_bytesPerVoxel = 2;
    CVBlockOctree m_octree;
};
