// The working object behind the colon path interface: it reads the caller's 16-bit volume
// through three offset tables on a half-resolution grid of averaged voxels and holds every
// intermediate volume and path of a run.
#pragma once

#include "pathgen/LisandrExport.h"
#include "pathgen/Point3s.h"

#include <cstdint>
#include <vector>

class cvColonPath;

// A direction per path point: x, y, z in half-resolution voxels, not normalised.
struct cvDirection {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct cvVector3d {
    double x = 0;
    double y = 0;
    double z = 0;
};

class LISANDR_EXPORT cvColonEngin {
public:
    static constexpr int kIsoLevel = 250;
    static constexpr int kLevels = 32768;
    static constexpr int kMaxRefined = 1000;

    explicit cvColonEngin(cvColonPath* owner = nullptr);
    cvColonEngin(const cvColonEngin&) = delete;
    cvColonEngin& operator=(const cvColonEngin&) = delete;
    virtual ~cvColonEngin();

    // Tables: one pair of byte offsets (index 2i, 2i + 1 of the full resolution) per
    // half-resolution index. The volume and the tables stay the caller's.
    void SetVolume(int nx, int ny, int nz, int k, const unsigned char* base, const int* zTable, const int* yTable,
                   const int* xTable);
    // The mean of the eight voxels of a half-resolution voxel plus 1024.
    int AverageVoxel(int x, int y, int z) const;

    int ExtractBody(unsigned char* bodyMask, int threshold);
    int SelectAir(int low, int high, int endFlag);
    int FindSegments();
    int ComputeDistanceMap();
    int TraceSegments();
    int RefineSegments();
    int ComputeDirections();
    void WriteRegionMask(unsigned char* regionMask) const;
    void SelectSurface(const int* flags, unsigned char* surface, unsigned char* selection) const;

    std::vector<cvPoint3s> ResamplePath(const std::vector<cvPoint3s>& traced) const;
    double CastRay(const cvVector3d& p, const cvVector3d& d) const;
    cvVector3d FindOpenDirection(const cvVector3d& p, const cvVector3d& d) const;
    cvVector3d ProbeAhead(const cvVector3d& p, const cvVector3d& d) const;
    // The refined points of a sparse path, at most its own count.
    std::vector<cvPoint3s> RefinePath(const std::vector<cvPoint3s>& sparse) const;

    int GetNX() const { return m_nx; }
    int GetNY() const { return m_ny; }
    int GetNZ() const { return m_nz; }
    int GetSegmentCount() const { return m_segmentCount; }
    const unsigned char* GetLabelVolume() const { return m_label.empty() ? nullptr : m_label.data(); }
    const std::int16_t* GetDistanceMap() const { return m_distance.empty() ? nullptr : m_distance.data(); }
    int GetMaxLevel() const { return m_maxLevel; }
    const cvPoint3s& GetStartPoint(int i) const { return m_start[static_cast<std::size_t>(i)]; }
    const cvPoint3s& GetEndPoint(int i) const { return m_end[static_cast<std::size_t>(i)]; }
    const std::vector<cvPoint3s>& GetSparsePath(int i) const { return m_sparse[static_cast<std::size_t>(i)]; }
    const std::vector<cvPoint3s>& GetRefinedPath(int i) const { return m_refined[static_cast<std::size_t>(i)]; }
    const std::vector<cvDirection>& GetForward(int i) const { return m_forward[static_cast<std::size_t>(i)]; }
    const std::vector<cvDirection>& GetBackward(int i) const { return m_backward[static_cast<std::size_t>(i)]; }
    // Drops every result, as a run that cannot go on leaves zero segments.
    void ClearSegments();

    // A segment grown from a seed the run left out, labelled, traced and refined as the others
    // (the steps of an added path, each 1 when it succeeded); the count grows when it is done.
    int GrowAddedRegion(int low, int high, const cvPoint3s& seed);
    int LabelAddedRegion();
    int TraceAddedSegment();
    int RefineAddedSegment();
    void CountAddedSegment() { ++m_segmentCount; }
    // The connecting path between two points of one segment: 0, keeping the last, when their
    // labels differ or either is unlabelled.
    int TracePatch(const cvPoint3s& from, const cvPoint3s& to);
    int RefinePatch();
    const std::vector<cvPoint3s>& GetPatch() const { return m_patch; }
    const std::vector<cvDirection>& GetPatchForward() const { return m_patchForward; }
    const std::vector<cvDirection>& GetPatchBackward() const { return m_patchBackward; }
    static void Directions(const std::vector<cvPoint3s>& path, std::vector<cvDirection>& forward,
                           std::vector<cvDirection>& backward);

private:
    std::size_t Index(int x, int y, int z) const
    {
        return (static_cast<std::size_t>(z) * m_ny + y) * m_nx + x;
    }
    int Distance(const cvPoint3s& p) const { return m_distance[Index(p.x, p.y, p.z)]; }
    double Interpolate(int xi, int yi, int zi, double fx, double fy, double fz) const;
    bool Inside(const cvPoint3s& p) const { return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x < m_nx && p.y < m_ny && p.z < m_nz; }
    // The box of every labelled voxel grown by one and kept in the volume.
    void UpdateBounds();
    // The deepest-first flood from start through voxels of the label (0: any label): the
    // largest cost reached, and where.
    int Flood(const cvPoint3s& start, int label, std::vector<int>& cost, std::vector<unsigned char>& back,
              cvPoint3s& end) const;
    // The voxels from the flood's start to `from`, by the back steps.
    std::vector<cvPoint3s> Backtrack(const cvPoint3s& from, const std::vector<unsigned char>& back) const;

    const unsigned char* m_base = nullptr;
    int m_nx = 0;
    int m_ny = 0;
    int m_nz = 0;
    const int* m_zTable = nullptr;
    const int* m_yTable = nullptr;
    const int* m_xTable = nullptr;
    std::vector<unsigned char> m_label;
    int m_segmentCount = 0;
    int m_xMin = -1, m_xMax = -1, m_yMin = -1, m_yMax = -1, m_zMin = -1, m_zMax = -1;
    int m_k = 1;
    std::vector<std::int16_t> m_distance;
    std::vector<unsigned int> m_histogram;
    int m_maxLevel = -1;
    std::vector<cvPoint3s> m_start;
    std::vector<cvPoint3s> m_end;
    std::vector<std::vector<cvPoint3s>> m_sparse;
    std::vector<std::vector<cvPoint3s>> m_refined;
    std::vector<std::vector<cvDirection>> m_forward;
    std::vector<std::vector<cvDirection>> m_backward;
    std::vector<cvPoint3s> m_patch;
    std::vector<cvDirection> m_patchForward;
    std::vector<cvDirection> m_patchBackward;
    // Back pointer to the path that made the engine; no step of a run reads it.
    [[maybe_unused]] cvColonPath* m_owner;
};
