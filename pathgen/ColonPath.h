// The colon path interface that the colon fly-through unit loads: from a 16-bit CT volume,
// one centre line per air segment with direction vectors per point, and bit masks of the lumen
// and of the surface of chosen segments. Everything runs on the caller's thread.
#pragma once

#include "pathgen/LisandrExport.h"

#include <functional>
#include <memory>
#include <vector>

class CWnd;
class cvColonEngin;
struct cvDirection;
struct cvPoint3s;

class LISANDR_EXPORT cvColonPath {
public:
    cvColonPath();
    // Copies would share the caller's volume and the engine's state: the class is not copyable.
    cvColonPath(const cvColonPath&) = delete;
    cvColonPath& operator=(const cvColonPath&) = delete;
    virtual ~cvColonPath();

    // Tables: two byte offsets per half-resolution index (full-resolution 2i and 2i + 1);
    // voxel (x, y, z) is the 16-bit value at volume + x offset + y offset + z offset. The
    // volume and the tables must stay valid until the next Initialize, Reset or destruction.
    void Initialize(CWnd* first, CWnd* second, unsigned char* volume, float sliceFactor, int endFlag, int* xTable,
                    int* yTable, int* zTable, int width, int height, int depth, int unused1, int unused2);
    // 1 on success, 0 when no body is found (then there are no paths). The body mask is
    // overwritten; the region mask only gets bits set.
    int RunColonPath(unsigned char* regionMask, unsigned char* bodyMask);
    // After a run: a path through the air piece at full-resolution voxel (x, y, z) that the run
    // left out (in the body, not yet in the region mask, which gets its bits). 1 when added.
    int AddColonPath(unsigned char* regionMask, unsigned char* bodyMask, int x, int y, int z);
    // The connecting path between two full-resolution points of one segment: 1, or 0 when they
    // do not lie in one labelled segment (the previous patch is answered again).
    int MakePathPatch(int x1, int y1, int z1, int x2, int y2, int z2);
    int GetSelectedSurface(int* flags, unsigned char* surfaceMask, unsigned char* selectionMask);
    void MakePathInfo();
    void DrawProgressStatus(int percent);
    void Reset();

    int GetSegmentNumber() const { return m_segmentNumber; }
    // Outside 0 .. segment number - 1 these answer 0 or null.
    int GetPathNumber(int index) const;
    int* GetPathX(int index);
    int* GetPathY(int index);
    int* GetPathZ(int index);
    float* GetForwardDirectionX(int index);
    float* GetForwardDirectionY(int index);
    float* GetForwardDirectionZ(int index);
    float* GetBackwardDirectionX(int index);
    float* GetBackwardDirectionY(int index);
    float* GetBackwardDirectionZ(int index);
    int GetPathPatchNumber() const { return m_patchNumber; }
    // Null before the first patch.
    int* GetPathPatchX() { return m_patch.x.empty() ? nullptr : m_patch.x.data(); }
    int* GetPathPatchY() { return m_patch.y.empty() ? nullptr : m_patch.y.data(); }
    int* GetPathPatchZ() { return m_patch.z.empty() ? nullptr : m_patch.z.data(); }

    // The engine of the last Initialize (null before and after Reset).
    const cvColonEngin* GetEngine() const { return m_engine.get(); }
    int GetHalfWidth() const { return m_halfWidth; }
    int GetHalfHeight() const { return m_halfHeight; }
    int GetHalfDepth() const { return m_halfDepth; }
    int GetSliceFactor() const { return m_sliceFactor; }

private:
    struct Path {
        std::vector<int> x, y, z;
        std::vector<float> fx, fy, fz, bx, by, bz;
    };
    Path* PathAt(int index);
    // Draws the progress, then runs the work while the earlier steps succeeded (ok); a failed
    // allocation fails the step with a trace line. The step's result.
    int Step(int percent, int ok, const std::function<int()>& work, const char* failure);
    // Whether the full-resolution voxel's bit is set in a mask of the half grid.
    bool MaskBit(const unsigned char* mask, int x, int y, int z) const;
    static void Export(Path& path, const std::vector<cvPoint3s>& points, const std::vector<cvDirection>& forward,
                       const std::vector<cvDirection>& backward);
    void DrawProgressInto(CWnd* window, int percent) const;

    int m_halfWidth = 0;
    int m_halfHeight = 0;
    int m_halfDepth = 0;
    int m_segmentNumber = 0;
    std::vector<Path> m_paths;
    int m_patchNumber = 0;
    Path m_patch;
    int m_endFlag = 0;
    int m_sliceFactor = 1;
    std::unique_ptr<cvColonEngin> m_engine;
    CWnd* m_first = nullptr;
    CWnd* m_second = nullptr;
};
