#include "api/render3d/VBlockData.h"
#include "base/UsableCores.h"

#include "api/framework/ZeltoTrace.h"
#include "api/render3d/VVolumeData.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int kBlockSize = 4;
// A block folds the voxels it touches: one more than its size along each axis.
constexpr int kBlockReach = kBlockSize + 1;

// The running ranges of a row of blocks take a row of samples, 16 bytes at a time: the
// compiler leaves a loop of unknown length with its tail unpacked at this optimisation level.
template <typename T>
struct PackedLanes;
template <>
struct PackedLanes<short> {
    typedef short Type __attribute__((vector_size(16)));
};
template <>
struct PackedLanes<unsigned char> {
    typedef unsigned char Type __attribute__((vector_size(16)));
};

template <typename T>
void FoldRow(const T* row, T* minRow, T* maxRow, int count)
{
    using Lanes = typename PackedLanes<T>::Type;
    constexpr int kLanes = static_cast<int>(sizeof(Lanes) / sizeof(T));
    int x = 0;
    for (; x + kLanes <= count; x += kLanes) {
        Lanes v, lo, hi;
        __builtin_memcpy(&v, row + x, sizeof v);
        __builtin_memcpy(&lo, minRow + x, sizeof lo);
        __builtin_memcpy(&hi, maxRow + x, sizeof hi);
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
        __builtin_memcpy(minRow + x, &lo, sizeof lo);
        __builtin_memcpy(maxRow + x, &hi, sizeof hi);
    }
    for (; x < count; ++x) {
        minRow[x] = std::min(minRow[x], row[x]);
        maxRow[x] = std::max(maxRow[x], row[x]);
    }
}

int PadToEight(int n)
{
    return n % 8 == 0 ? n : n / 8 * 8 + 8;
}

// A table of count real entries and padded - count repeats of the last, with 4 zero guard
// entries before and 4 repeats after.
std::vector<int> BlockTable(int count, int padded, int scale)
{
    std::vector<int> table(static_cast<size_t>(padded) + 8, 0);
    const int last = (count - 1) / kBlockSize * scale;
    for (int i = 0; i < padded + 4; ++i)
        table[static_cast<size_t>(i) + 4] = i < count ? i / kBlockSize * scale : last;
    return table;
}

} // namespace

CVBlockData::~CVBlockData()
{
    ReleaseBlocks();
}

void CVBlockData::ReleaseBlocks()
{
    if (m_blocks != nullptr)
        ZeltoTraceEx(L"[BlockData]CVBlockData::ReleaseBlocks(%p)\n", static_cast<void*>(m_blocks.get()));
    m_blocks.reset();
    m_blockBytes = 0;
    m_tableX.clear();
    m_tableY.clear();
    m_tableZ.clear();
    m_octree.CreateOctree(nullptr, 0, 0, 0, 0, 0, 0, 2);
}

int CVBlockData::Initialize(CVVolumeData* volume)
{
    if (volume == nullptr)
        return 0;
    const unsigned char* samples = volume->GetRawSamples();
    // The 64-bit offsets: the loader's frames may lie further apart than 32 bits reach.
    const long long* sliceOffsets = volume->GetZIndexTable64();
    const int bytes = volume->GetBytePerVoxel();
    if (samples == nullptr || sliceOffsets == nullptr || (bytes != 1 && bytes != 2))
        return 0;
    ReleaseBlocks();
    m_volX = volume->GetVolX();
    m_volY = volume->GetVolY();
    m_slices = volume->GetSliceNum();
    if (m_volX < 1 || m_volY < 1 || m_slices < 1)
        return 0;
    m_bytesPerVoxel = bytes;
    m_paddedX = PadToEight(m_volX);
    m_paddedY = PadToEight(m_volY);
    m_blocksX = m_paddedX / kBlockSize;
    m_blocksY = m_paddedY / kBlockSize;
    m_blocksZ = (m_slices + 3) / kBlockSize;
    IsoIndexTableInit(kBlockSize);
    if (CreateIsoBlock(samples, sliceOffsets, volume->GetMinValue(), volume->GetMaxValue()) == 0) {
        ReleaseBlocks();
        return -1;
    }
    m_octree.CreateOctree(m_blocks.get(), m_blocksX, m_blocksY, m_blocksZ, m_paddedX, m_paddedY, m_slices, bytes);
    return 2;
}

void CVBlockData::IsoIndexTableInit(int blockSize)
{
    (void)blockSize;
    m_tableX = BlockTable(m_volX, m_paddedX, 1);
    m_tableY = BlockTable(m_volY, m_paddedY, m_blocksX);
    m_tableZ = BlockTable(m_slices, m_slices, m_blocksX * m_blocksY);
}

int CVBlockData::CreateIsoBlock(const unsigned char* samples, const long long* sliceOffsets, int minValue, int maxValue)
{
    return m_bytesPerVoxel == 1 ? CreateIsoBlockOf<unsigned char>(samples, sliceOffsets, minValue, maxValue)
                                : CreateIsoBlockOf<short>(samples, sliceOffsets, minValue, maxValue);
}

template <typename T>
int CVBlockData::CreateIsoBlockOf(const unsigned char* samples, const long long* sliceOffsets, int minValue, int maxValue)
{
    const size_t blockCount = static_cast<size_t>(m_blocksX) * m_blocksY * m_blocksZ;
    m_blockBytes = blockCount * 2 * sizeof(T);
    m_blocks.reset(new (std::nothrow) unsigned char[m_blockBytes]);
    if (m_blocks == nullptr) {
        m_blockBytes = 0;
        return 0;
    }
    ZeltoTraceEx(L"[BlockData]CVBlockData::CreateIsoBlock(%p, %d)\n", static_cast<void*>(m_blocks.get()),
                 static_cast<int>(m_blockBytes));
    // The running images start at the opposite ends of the range, so that the padding columns
    // never narrow a block's range.
    const T low = static_cast<T>(std::clamp(minValue, int(std::numeric_limits<T>::min()), int(std::numeric_limits<T>::max())));
    const T high = static_cast<T>(std::clamp(maxValue, int(std::numeric_limits<T>::min()), int(std::numeric_limits<T>::max())));
    auto* pairs = reinterpret_cast<T*>(m_blocks.get());
    const size_t rowBytes = static_cast<size_t>(m_volX) * sizeof(T);
    const size_t scratch = static_cast<size_t>(m_paddedX) * m_blocksY;
    // One layer of blocks (4 slices, folding the fifth) into its pairs; the layers are apart.
    auto layer = [&](int zb, T* runMin, T* runMax) {
        std::fill(runMax, runMax + scratch, low);
        std::fill(runMin, runMin + scratch, high);
        const int lastSlice = std::min(zb * kBlockSize + kBlockReach, m_slices);
        for (int yb = 0; yb < m_blocksY; ++yb) {
            T* minRow = runMin + static_cast<size_t>(yb) * m_paddedX;
            T* maxRow = runMax + static_cast<size_t>(yb) * m_paddedX;
            const int lastRow = std::min({yb * kBlockSize + kBlockReach, m_paddedY, m_volY});
            for (int y = yb * kBlockSize; y < lastRow; ++y)
                for (int z = zb * kBlockSize; z < lastSlice; ++z) {
                    const T* row = reinterpret_cast<const T*>(samples + static_cast<size_t>(y) * rowBytes + sliceOffsets[z]);
                    FoldRow(row, minRow, maxRow, m_volX);
                }
            // A minimum and a maximum filter five samples wide from each block's first sample.
            T* out = pairs + 2 * (static_cast<size_t>(zb) * m_blocksY + yb) * m_blocksX;
            for (int xb = 0; xb < m_blocksX; ++xb) {
                const int first = xb * kBlockSize;
                const int end = std::min(first + kBlockReach, m_paddedX);
                out[2 * xb] = *std::min_element(minRow + first, minRow + end);
                out[2 * xb + 1] = *std::max_element(maxRow + first, maxRow + end);
            }
        }
    };
    // On every core: a volume arrives once, and its first picture waits for its blocks. A
    // worker that gets no scratch memory, or no thread, leaves its layers to the others.
    std::atomic<int> next{0};
    auto work = [&]() {
        std::unique_ptr<T[]> runMin(new (std::nothrow) T[scratch]);
        std::unique_ptr<T[]> runMax(new (std::nothrow) T[scratch]);
        if (runMin == nullptr || runMax == nullptr)
            return;
        for (int zb = next.fetch_add(1); zb < m_blocksZ; zb = next.fetch_add(1))
            layer(zb, runMin.get(), runMax.get());
    };
    const int helpers = std::min(UsableCores(), m_blocksZ) - 1;
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
    // Every layer taken was made; one left over means no worker had memory for it.
    if (next.load() < m_blocksZ) {
        m_blocks.reset();
        m_blockBytes = 0;
        return 0;
    }
    return 1;
}

std::uint16_t CVBlockData::GetIsoMinmax(int x, int y, int z) const
{
    if (m_blocks == nullptr || m_bytesPerVoxel != 1)
        return 0;
    const int block = GetXBlockTable()[x] + GetYBlockTable()[y] + GetZBlockTable()[z];
    const unsigned char* pair = m_blocks.get() + 2 * static_cast<size_t>(block);
    return static_cast<std::uint16_t>(pair[0] | pair[1] << 8);
}

std::uint32_t CVBlockData::GetIsoMinmaxWORD(int x, int y, int z) const
{
    if (m_blocks == nullptr || m_bytesPerVoxel != 2)
        return 0;
    const int block = GetXBlockTable()[x] + GetYBlockTable()[y] + GetZBlockTable()[z];
    const auto* pair = reinterpret_cast<const unsigned short*>(m_blocks.get()) + 2 * static_cast<size_t>(block);
    return static_cast<std::uint32_t>(pair[0]) | static_cast<std::uint32_t>(pair[1]) << 16;
}
