/*
 * Builds the byte label volume that the later steps of a run work on. ExtractBody fills the body
 * from a seed and leaves 1 inside and 0 outside, SelectAir narrows those labels to a range of
 * values, and UpdateBounds boxes what is left. These steps edit m_label in place, so SelectAir
 * needs ExtractBody's result. The two writers at the end only read the labels, one for a
 * full-resolution bit mask and one for half-resolution byte volumes.
 */
#include "pathgen/BlockMask.h"
#include "pathgen/ColonEngin.h"
#include "pathgen/PointQueue.h"
#include "pathgen/ScanFill.h"

#include "imaging/Morphology.h"

#include <algorithm>

namespace {

constexpr int kBodyMark = 0x40;
constexpr int kOutsideMark = 0x10;

} // namespace

int cvColonEngin::ExtractBody(unsigned char* bodyMask, int threshold)
{
    if (m_base == nullptr || m_nx < 3 || m_ny < 3 || m_nz < 3)
        return 0;
    const int sx = m_nx / 2;
    const int sy = m_ny / 2;
    // The seed is sought on the line through the middle of x and y: z goes down until 11 averages
    // in a row exceed the threshold, and the last of them is taken, so a short bright run does not
    // start the fill.
    int sz = std::min({m_nx, m_ny, m_nz}) / 2 - 1;
    for (int run = 0; sz > 0; --sz) {
        run = static_cast<std::int16_t>(AverageVoxel(sx, sy, sz)) > threshold ? run + 1 : 0;
        if (run > 10)
            break;
    }
    if (sz <= 0)
        return 0;

    m_label.assign(static_cast<std::size_t>(m_nx) * m_ny * m_nz, 0);
    const int ceiling = threshold + 4096;
    cvPointQueue queue;
    queue.Push(cvPoint(sx, sy, sz));
    cvScanFill(
        queue, m_nx, m_ny, m_nz, true,
        [&](int x, int y, int z) {
            if (m_label[Index(x, y, z)] & kBodyMark)
                return false;
            // Read as unsigned, a negative average turns huge, -1 into 65535, which a ceiling such
            // as 500 + 4096 = 4596 rejects. The seed is exempt from the ceiling, or a very bright
            // one would end the fill at once.
            const int v = static_cast<std::uint16_t>(AverageVoxel(x, y, z));
            return v >= threshold && (v < ceiling || (x == sx && y == sy && z == sz));
        },
        [&](int x, int y, int z) { m_label[Index(x, y, z)] |= kBodyMark; });

    // Per slice: what the corners reach around the body is outside; cavities stay inside.
    const int corners[4][2] = {{0, 0}, {m_nx - 1, 0}, {0, m_ny - 1}, {m_nx - 1, m_ny - 1}};
    for (int z = 0; z < m_nz; ++z)
        for (const auto& corner : corners) {
            if (m_label[Index(corner[0], corner[1], z)] != 0)
                continue;
            queue.Push(cvPoint(corner[0], corner[1], z));
            cvScanFill(
                queue, m_nx, m_ny, m_nz, false, [&](int x, int y, int zz) { return m_label[Index(x, y, zz)] == 0; },
                [&](int x, int y, int zz) { m_label[Index(x, y, zz)] |= kOutsideMark; });
        }
    for (int z = 0; z < m_nz; ++z)
        for (int y = 0; y < m_ny; ++y)
            for (int x = 0; x < m_nx; ++x) {
                unsigned char& v = m_label[Index(x, y, z)];
                const bool border = x == 0 || y == 0 || z == 0 || x == m_nx - 1 || y == m_ny - 1 || z == m_nz - 1;
                // Cavities carry neither mark and still become 1, which keeps the air inside the
                // body for SelectAir.
                v = (!border && !(v & kOutsideMark)) ? 1 : 0;
            }
    // The region starts at (1, 1) to leave out the cleared border, while its rows stay m_nx bytes
    // apart.
    for (int z = 0; z < m_nz; ++z)
        for (int pass = 0; pass < 3; ++pass)
            imaging::Erode3x3_8u_C1IR(&m_label[Index(1, 1, z)], m_nx, m_nx - 2, m_ny - 2);
    if (bodyMask != nullptr)
        for (int z = 0; z < m_nz; ++z)
            for (int y = 0; y < m_ny; ++y)
                for (int x = 0; x < m_nx; ++x)
                    cvWriteBlock(bodyMask, m_nx, m_ny, x, y, z, m_label[Index(x, y, z)] != 0);
    return 1;
}

int cvColonEngin::SelectAir(int low, int high, int endFlag)
{
    if (m_label.empty())
        return 0;
    for (int z = 0; z < m_nz; ++z)
        for (int y = 0; y < m_ny; ++y)
            for (int x = 0; x < m_nx; ++x) {
                unsigned char& v = m_label[Index(x, y, z)];
                if (v == 0)
                    continue;
                const int value = static_cast<std::int16_t>(AverageVoxel(x, y, z));
                if (value < low || value > high)
                    v = 0;
            }
    // Air that reaches the chosen end of the volume is outside the patient.
    const int s = endFlag != 0 ? 1 : m_nz - 2;
    cvPointQueue queue;
    // ExtractBody clears slices 0 and nz - 1, so slice 1 or nz - 2 is the outermost that can hold
    // its labels. A fill zeroes the whole connected piece, so the piece's other voxels in this
    // slice are skipped.
    for (int y = 0; y < m_ny; ++y)
        for (int x = 0; x < m_nx; ++x) {
            if (m_label[Index(x, y, s)] == 0)
                continue;
            queue.Push(cvPoint(x, y, s));
            cvScanFill(
                queue, m_nx, m_ny, m_nz, true, [&](int xx, int yy, int zz) { return m_label[Index(xx, yy, zz)] != 0; },
                [&](int xx, int yy, int zz) { m_label[Index(xx, yy, zz)] = 0; });
        }
    UpdateBounds();
    return 1;
}

// Labels from 10 to 20 give the range 9 to 21. With no label left the range comes out reversed,
// 255 to 0 for a size of 256, and FindSegments takes that as empty.
void cvColonEngin::UpdateBounds()
{
    int lo[3] = {m_nx, m_ny, m_nz};
    int hi[3] = {-1, -1, -1};
    for (int z = 0; z < m_nz; ++z)
        for (int y = 0; y < m_ny; ++y)
            for (int x = 0; x < m_nx; ++x) {
                if (m_label[Index(x, y, z)] == 0)
                    continue;
                const int c[3] = {x, y, z};
                for (int i = 0; i < 3; ++i) {
                    lo[i] = std::min(lo[i], c[i]);
                    hi[i] = std::max(hi[i], c[i]);
                }
            }
    const int size[3] = {m_nx, m_ny, m_nz};
    int* mins[3] = {&m_xMin, &m_yMin, &m_zMin};
    int* maxs[3] = {&m_xMax, &m_yMax, &m_zMax};
    for (int i = 0; i < 3; ++i) {
        *mins[i] = std::max(lo[i] - 1, 0);
        *maxs[i] = std::min(hi[i] + 1, size[i] - 1);
    }
}

void cvColonEngin::WriteRegionMask(unsigned char* regionMask) const
{
    // The bounds are -1 until UpdateBounds has run. Bits are only set below, so the caller's mask
    // keeps what it already held.
    if (regionMask == nullptr || m_label.empty() || m_xMax < 0)
        return;
    for (int z = m_zMin; z < m_zMax; ++z)
        for (int y = m_yMin; y <= m_yMax; ++y)
            for (int x = m_xMin; x < m_xMax; ++x)
                if (m_label[Index(x, y, z)] != 0)
                    cvWriteBlock(regionMask, m_nx, m_ny, x, y, z, true);
}

void cvColonEngin::SelectSurface(const int* flags, unsigned char* surface, unsigned char* selection) const
{
    const std::size_t count = static_cast<std::size_t>(m_nx) * m_ny * m_nz;
    std::fill(surface, surface + count, 0);
    std::fill(selection, selection + count, 0);
    if (m_label.empty())
        return;
    int selected[256] = {};
    for (int i = 1; i <= m_segmentCount && i < 256; ++i)
        selected[i] = flags != nullptr ? flags[i - 1] : 0;
    auto on = [&](std::size_t at) { return selected[m_label[at]] != 0; };
    const std::size_t sy = static_cast<std::size_t>(m_nx);
    const std::size_t sz = sy * m_ny;
    for (int z = 1; z < m_nz - 1; ++z)
        for (int y = 1; y < m_ny - 1; ++y)
            for (int x = 1; x < m_nx - 1; ++x) {
                const std::size_t at = Index(x, y, z);
                const unsigned char label = m_label[at];
                if (label == 0)
                    continue;
                // The two neighbours are compared across the voxel: in a row 0 1 1 1 0 with
                // segment 1 selected, the outer labelled voxels are edges and the middle one is
                // not. A voxel of an unselected segment beside a selected one can be an edge too.
                const bool edge = on(at - 1) != on(at + 1) || on(at - sy) != on(at + sy) || on(at - sz) != on(at + sz);
                if (edge)
                    surface[at] = label;
                // Any nonzero flag counts for the surface, but only a flag of 1 enters the
                // selection.
                if (selected[label] == 1)
                    selection[at] = label;
            }
}
