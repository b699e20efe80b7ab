// The colon path interface that the colon fly-through unit loads: from a 16-bit CT volume,
// one centre line per air segment with direction vectors per point, and bit masks of the lumen
// and of the surface of chosen segments. Everything runs on the caller's thread.
#pragma once

#include "pathgen/LisandrExport.h"

#include <memory>
#include <vector>

class CWnd;
class cvColonEngin;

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
    // Added paths and patches are not computed here: both answer 0 and change nothing.
    int AddColonPath(unsigned char* regionMask, unsigned char* bodyMask, int x, int y, int z);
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
    int* GetPathPatchX() { return nullptr; }
    int* GetPathPatchY() { return nullptr; }
    int* GetPathPatchZ() { return nullptr; }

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
    void DrawProgressInto(CWnd* window, int percent) const;

    int m_halfWidth = 0;
    int m_halfHeight = 0;
    int m_halfDepth = 0;
    int m_segmentNumber = 0;
    std::vector<Path> m_paths;
    int m_patchNumber = 0;
    int m_endFlag = 0;
    int m_sliceFactor = 1;
    std::unique_ptr<cvColonEngin> m_engine;
    CWnd* m_first = nullptr;
    CWnd* m_second = nullptr;
};
