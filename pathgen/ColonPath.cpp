/*
 * Drives a cvColonEngin on a half-resolution grid and hands its centre lines, directions and masks
 * back in full-resolution voxels. Initialize builds the engine; without one, a run still draws its
 * progress but yields no paths. RunColonPath and AddColonPath send their work through Step, where
 * one failed stage stops those after it. MakePathInfo then copies the engine's segments into
 * m_paths, which the getters point into.
 */
#include "pathgen/ColonPath.h"

#include "pathgen/BlockMask.h"
#include "pathgen/ColonEngin.h"
#include "pathgen/ScanFill.h"

#include "base/DebugOutput.h"

#include <exception>
#include <functional>

namespace {

constexpr int kBodyThreshold = 600;
constexpr int kAirLow = 0;
constexpr int kAirHigh = 250;

} // namespace

cvColonPath::cvColonPath() = default;

cvColonPath::~cvColonPath() { Reset(); }

// Starts from Reset, so a refused or failed set-up leaves no engine of the volume before. Depth
// loses one before halving: 101 and 102 slices both give 50, and a depth of 2 gives 0 and no
// engine.
void cvColonPath::Initialize(CWnd* first, CWnd* second, unsigned char* volume, float sliceFactor, int endFlag,
                             int* xTable, int* yTable, int* zTable, int width, int height, int depth, int, int)
{
    Reset();
    m_first = first;
    m_second = second;
    m_endFlag = endFlag;
    m_halfWidth = width / 2;
    m_halfHeight = height / 2;
    m_halfDepth = (depth - 1) / 2;
    // A factor that is not a number or out of all reason steps z like x and y.
    const int k = sliceFactor > -1e6f && sliceFactor < 1e6f ? static_cast<int>(sliceFactor + 0.5f) : 1;
    // The cast drops the fraction after 0.5 was added: 2.5 gives 3 and 2.4 gives 2, while 0.3
    // gives 0 and is raised to 1.
    m_sliceFactor = k <= 0 ? 1 : k;
    if (volume == nullptr || xTable == nullptr || yTable == nullptr || zTable == nullptr || m_halfWidth <= 0 ||
        m_halfHeight <= 0 || m_halfDepth <= 0)
        return; // nothing to work on: every run finds no body
    try {
        m_engine = std::make_unique<cvColonEngin>(this);
        // The tables go in as z, y, x, the reverse of the parameter order; all three are int*, so
        // a swap would still compile.
        m_engine->SetVolume(m_halfWidth, m_halfHeight, m_halfDepth, m_sliceFactor, volume, zTable, yTable, xTable);
    } catch (const std::exception&) { // bad_alloc, or a length no vector can hold
        OutputDebugStringA("cvColonPath: no memory for the half-resolution volumes\n");
        m_engine.reset();
    }
}

// The answer is that of the body step alone, so a nonzero result does not prove that the later
// steps succeeded.
int cvColonPath::RunColonPath(unsigned char* regionMask, unsigned char* bodyMask)
{
    // Each step runs only while the earlier ones succeeded; the progress is drawn all the same.
    int ok = m_engine != nullptr ? 1 : 0;
    int result = 0;
    auto step = [&](int percent, const std::function<int()>& work) {
        ok = Step(percent, ok, work, "cvColonPath: memory allocation failed, no paths\n");
    };
    step(2, [&] { return result = m_engine->ExtractBody(bodyMask, kBodyThreshold); });
    step(20, [&] { return m_engine->SelectAir(kAirLow, kAirHigh, m_endFlag); });
    step(30, [&] { return m_engine->FindSegments(); });
    step(50, [&] { return m_engine->ComputeDistanceMap(); });
    step(70, [&] { return m_engine->TraceSegments(); });
    // The region mask is first handed over here, so a failure in an earlier step leaves it
    // untouched.
    step(90, [&] {
        m_engine->RefineSegments();
        m_engine->WriteRegionMask(regionMask);
        return 1;
    });
    // Must come before MakePathInfo, which would otherwise export the segments of a half-finished
    // run.
    if (m_engine != nullptr && !ok)
        m_engine->ClearSegments();
    DrawProgressStatus(100);
    MakePathInfo();
    return result;
}

// An exception becomes 0, which the callers keep in ok, so the later stages are skipped while the
// bar still advances.
int cvColonPath::Step(int percent, int ok, const std::function<int()>& work, const char* failure)
{
    DrawProgressStatus(percent);
    if (!ok)
        return 0;
    try {
        return work();
    } catch (const std::exception&) { // bad_alloc, or a length no vector can hold
        OutputDebugStringA(failure);
        return 0;
    }
}

// Bits run along x, then y, then z, the highest bit of a byte first. Rows are twice the half
// width, so an odd width loses its last column. With both halves at 256, voxel (10, 1, 0) is bit
// 522: byte 65, mask 0x80 >> 2.
bool cvColonPath::MaskBit(const unsigned char* mask, int x, int y, int z) const
{
    const std::size_t p = static_cast<std::size_t>(x) +
                          2 * static_cast<std::size_t>(m_halfWidth) *
                              (static_cast<std::size_t>(y) + 2 * static_cast<std::size_t>(m_halfHeight) * z);
    return (mask[p / 8] & (0x80 >> (p % 8))) != 0;
}

int cvColonPath::AddColonPath(unsigned char* regionMask, unsigned char* bodyMask, int x, int y, int z)
{
    // Each step runs only while the earlier ones succeeded; the progress is drawn all the same.
    const bool seedInGrid = x >= 0 && y >= 0 && z >= 0 && x < 2 * m_halfWidth && y < 2 * m_halfHeight &&
                            z < 2 * m_halfDepth;
    // The range must be settled here, because MaskBit reads the masks unchecked.
    int ok = m_engine != nullptr && regionMask != nullptr && bodyMask != nullptr && seedInGrid ? 1 : 0;
    auto step = [&](int percent, const std::function<int()>& work) {
        ok = Step(percent, ok, work, "cvColonPath: memory allocation failed, no path added\n");
    };
    step(2, [&] {
        // Air already traced, or outside the body, is no seed.
        if (MaskBit(regionMask, x, y, z) || !MaskBit(bodyMask, x, y, z))
            return 0;
        // Seed (101, 60, 33) becomes (50, 30, 16) on the half grid.
        return m_engine->GrowAddedRegion(kAirLow, kAirHigh, cvPoint(x / 2, y / 2, z / 2));
    });
    step(10, [&] { return m_engine->LabelAddedRegion(); });
    step(30, [&] { return m_engine->ComputeDistanceMap(); });
    step(60, [&] { return m_engine->TraceAddedSegment(); });
    step(95, [&] {
        if (!m_engine->RefineAddedSegment())
            return 0;
        // MakePathInfo reads the engine's segment count, so it follows CountAddedSegment. When
        // refinement or an earlier stage fails, m_paths keeps the paths it had.
        m_engine->WriteRegionMask(regionMask);
        m_engine->CountAddedSegment();
        MakePathInfo();
        return 1;
    });
    DrawProgressStatus(100);
    return ok;
}

int cvColonPath::MakePathPatch(int x1, int y1, int z1, int x2, int y2, int z2)
{
    int result = 0;
    if (m_engine != nullptr) {
        try {
            result = m_engine->TracePatch(cvPoint(x1 / 2, y1 / 2, z1 / 2), cvPoint(x2 / 2, y2 / 2, z2 / 2));
            if (result)
                m_engine->RefinePatch();
        } catch (const std::exception&) {
            OutputDebugStringA("cvColonPath: memory allocation failed, no patch\n");
            result = 0;
        }
    }
    // Rebuilt whatever the result, so pointers from GetPathPatchX and its siblings are stale after
    // each call.
    m_patch = {};
    if (m_engine != nullptr)
        Export(m_patch, m_engine->GetPatch(), m_engine->GetPatchForward(), m_engine->GetPatchBackward());
    m_patchNumber = static_cast<int>(m_patch.x.size());
    return result;
}

int cvColonPath::GetSelectedSurface(int* flags, unsigned char* surfaceMask, unsigned char* selectionMask)
{
    if (m_engine == nullptr || surfaceMask == nullptr || selectionMask == nullptr)
        return 0;
    const int nx = m_engine->GetNX(), ny = m_engine->GetNY(), nz = m_engine->GetNZ();
    const std::size_t count = static_cast<std::size_t>(nx) * ny * nz;
    std::vector<unsigned char> surface(count), selection(count);
    m_engine->SelectSurface(flags, surface.data(), selection.data());
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                // With nx 4 and ny 3, voxel (1, 2, 1) sits at (3 + 2) * 4 + 1 = 21.
                const std::size_t at = (static_cast<std::size_t>(z) * ny + y) * nx + x;
                cvWriteBlock(surfaceMask, nx, ny, x, y, z, surface[at] != 0);
                cvWriteBlock(selectionMask, nx, ny, x, y, z, selection[at] != 0);
            }
    return 1;
}

// Destroys the old vectors, so pointers handed out earlier by GetPathX and its siblings end here.
void cvColonPath::MakePathInfo()
{
    m_paths.clear();
    m_segmentNumber = m_engine != nullptr ? m_engine->GetSegmentCount() : 0;
    m_paths.resize(static_cast<std::size_t>(m_segmentNumber));
    for (int i = 0; i < m_segmentNumber; ++i)
        Export(m_paths[static_cast<std::size_t>(i)], m_engine->GetRefinedPath(i), m_engine->GetForward(i),
               m_engine->GetBackward(i));
}

// Appends, so the path passed in must be empty. Half-grid point 50 becomes voxel 100, hence
// exported coordinates are even; directions stay unscaled. Both direction lists need an entry for
// each point.
void cvColonPath::Export(Path& path, const std::vector<cvPoint3s>& points, const std::vector<cvDirection>& forward,
                         const std::vector<cvDirection>& backward)
{
    for (std::size_t j = 0; j < points.size(); ++j) {
        path.x.push_back(2 * points[j].x);
        path.y.push_back(2 * points[j].y);
        path.z.push_back(2 * points[j].z);
        path.fx.push_back(forward[j].x);
        path.fy.push_back(forward[j].y);
        path.fz.push_back(forward[j].z);
        path.bx.push_back(backward[j].x);
        path.by.push_back(backward[j].y);
        path.bz.push_back(backward[j].z);
    }
}

// The window pointers are kept, so a run after Reset still draws into them.
void cvColonPath::Reset()
{
    m_paths.clear();
    m_engine.reset();
    m_halfWidth = m_halfHeight = m_halfDepth = 0;
    m_segmentNumber = 0;
    m_patchNumber = 0;
    m_patch = {};
}

cvColonPath::Path* cvColonPath::PathAt(int index)
{
    if (index < 0 || index >= m_segmentNumber || index >= static_cast<int>(m_paths.size()))
        return nullptr;
    return &m_paths[static_cast<std::size_t>(index)];
}

int cvColonPath::GetPathNumber(int index) const
{
    return const_cast<cvColonPath*>(this)->PathAt(index) != nullptr
               ? static_cast<int>(m_paths[static_cast<std::size_t>(index)].x.size())
               : 0;
}

// Null means a bad index or a path without points.
#define PATH_GETTER(type, name, member)                                                                                \
    type* cvColonPath::name(int index)                                                                                 \
    {                                                                                                                  \
        Path* path = PathAt(index);                                                                                    \
        return path != nullptr && !path->member.empty() ? path->member.data() : nullptr;                               \
    }
PATH_GETTER(int, GetPathX, x)
PATH_GETTER(int, GetPathY, y)
PATH_GETTER(int, GetPathZ, z)
PATH_GETTER(float, GetForwardDirectionX, fx)
PATH_GETTER(float, GetForwardDirectionY, fy)
PATH_GETTER(float, GetForwardDirectionZ, fz)
PATH_GETTER(float, GetBackwardDirectionX, bx)
PATH_GETTER(float, GetBackwardDirectionY, by)
PATH_GETTER(float, GetBackwardDirectionZ, bz)
#undef PATH_GETTER
