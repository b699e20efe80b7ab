/*
 * Binds the engine to the caller's volume and offset tables, which must outlive the runs because
 * AverageVoxel reads through them on each call.
 */
#include "pathgen/ColonEngin.h"

#include <cstring>

cvColonEngin::cvColonEngin(cvColonPath* owner) : m_owner(owner) {}

cvColonEngin::~cvColonEngin() = default;

void cvColonEngin::SetVolume(int nx, int ny, int nz, int k, const unsigned char* base, const int* zTable,
                             const int* yTable, const int* xTable)
{
    m_nx = nx > 0 ? nx : 0;
    m_ny = ny > 0 ? ny : 0;
    m_nz = nz > 0 ? nz : 0;
    m_k = k > 0 ? k : 1;
    m_base = base;
    m_zTable = zTable;
    m_yTable = yTable;
    m_xTable = xTable;
    m_distance.assign(static_cast<std::size_t>(m_nx) * m_ny * m_nz, 0);
}

int cvColonEngin::AverageVoxel(int x, int y, int z) const
{
    // Summed in 32 bits: eight metal voxels would wrap a 16-bit sum to air.
    int sum = 0;
    for (int c = 0; c < 2; ++c)
        for (int b = 0; b < 2; ++b)
            for (int a = 0; a < 2; ++a) {
                const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(m_xTable[2 * x + a]) + m_yTable[2 * y + b] +
                                              m_zTable[2 * z + c];
                std::int16_t voxel;
                // The offsets count bytes, so the address need not be aligned for a direct 16-bit
                // load.
                std::memcpy(&voxel, m_base + offset, sizeof voxel);
                sum += voxel;
            }
    // The cast truncates towards zero: eight voxels of 100 give 800.5 / 8 = 100.06 and so 1124,
    // eight of -1000 give -999.94 and so 25.
    return static_cast<int>((sum + 0.5) * 0.125) + 1024;
}

// Labels, distance map, histogram and patch are kept; only the per-segment results go.
void cvColonEngin::ClearSegments()
{
    m_segmentCount = 0;
    m_start.clear();
    m_end.clear();
    m_sparse.clear();
    m_refined.clear();
    m_forward.clear();
    m_backward.clear();
}
