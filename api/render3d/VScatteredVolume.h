// A volume kept slice by slice: every slice in its own block, or (contiguous) one buffer shared
// by every slice. Index tables turn (x, y, z) into byte offsets from slice 0's buffer and clamp
// four steps outside the volume to its edge. Only the byte instance exists: the object masks.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <cstddef>
#include <memory>
#include <vector>

class CVPresentationStateAgent;

template <typename T>
class CORBANT_EXPORT CVScatteredVolume {
public:
    enum : unsigned short { kTagBegin = 5927, kTagEnd = 5928 };
    static constexpr int kTableMargin = 4;

    CVScatteredVolume() = default;
    virtual ~CVScatteredVolume();
    CVScatteredVolume(const CVScatteredVolume&) = delete;
    CVScatteredVolume& operator=(const CVScatteredVolume&) = delete;

    // Contents undefined until filled; 0 for sizes below 1 or when memory runs short.
    int Create(int width, int height, int slices, int contiguous);
    // Whether there were buffers.
    int Destroy();
    int MakeIndexTables();

    // The stream form between tags 5927 and 5928 (voxels only while the modified flag is set).
    int SaveParam(CVPresentationStateAgent* agent) const;
    // Entered at the begin tag. A form that does not fit the mask leaves it unchanged: 0.
    int LoadParam(CVPresentationStateAgent* agent);
    // The mask file: flag, count, then per slice a length and its zlib stream. 2, or 0 when
    // the flag is 0 or the file cannot be written.
    int SaveToFile(const CString& path) const;
    // 2, or 0 (the mask unchanged) for a file that cannot be read or does not fit the mask.
    int LoadFromFile(const CString& path);

    T* GetSlice(int z) const { return m_slices[static_cast<size_t>(z)]; }
    T* const* GetSliceTable() const { return m_slices.data(); }
    T* GetFirstSlice() const { return m_slices.empty() ? nullptr : m_slices[0]; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetSliceCount() const { return m_count; }
    std::size_t GetSliceBytes() const { return static_cast<std::size_t>(m_width) * m_height * sizeof(T); }
    int IsContiguous() const { return m_contiguous; }
    int IsModified() const { return m_modified; }
    void SetModified(int flag) { m_modified = flag; }
    // Tables indexed from -4 to size + 3.
    const int* GetXIndexTable() const { return m_xTable.empty() ? nullptr : m_xTable.data() + kTableMargin; }
    const int* GetYIndexTable() const { return m_yTable.empty() ? nullptr : m_yTable.data() + kTableMargin; }
    const std::ptrdiff_t* GetZIndexTable() const { return m_zTable.empty() ? nullptr : m_zTable.data() + kTableMargin; }

private:
    int StoredBlockCount() const { return m_contiguous != 0 ? 1 : m_count; }
    // Puts n decoded slices in: one shared buffer for n = 1, else separate blocks.
    int ApplyDecoded(std::vector<std::vector<T>>& slices);

    std::vector<std::unique_ptr<T[]>> m_blocks;
    std::vector<T*> m_slices;
    int m_contiguous = 0;
    int m_modified = 0;
    int m_width = 0;
    int m_height = 0;
    int m_count = 0;
    std::vector<int> m_xTable;
    std::vector<int> m_yTable;
    std::vector<std::ptrdiff_t> m_zTable;
};

extern template class CORBANT_EXPORT CVScatteredVolume<unsigned char>;
