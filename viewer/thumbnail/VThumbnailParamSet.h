// The root parameter of a thumbnail view's relation: the grid of visible cells, the first
// thumbnail shown (the scroll position), the viewport of one cell and one child parameter per
// thumbnail. Ids it does not handle go to the child whose index the packed id carries.
#pragma once

#include "api/framework/VMultiParam.h"
#include "ui/Rect.h"
#include "viewer/module/HalvexExport.h"

#include <cstdint>

class CVThumbnailParameter;

class HALVEX_EXPORT CVThumbnailParamSet : public CVMultiParam {
public:
    static constexpr unsigned int kGrid = 10000;
    static constexpr unsigned int kAppend = 10001;
    static constexpr unsigned int kScroll = 10002;
    static constexpr unsigned int kViewport = 10104;
    static constexpr unsigned int kRedrawAfter = 10414;
    static constexpr unsigned int kFirstIndex = 10419;

    CVThumbnailParamSet();
    ~CVThumbnailParamSet() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    // -1 rebuilds the children from the data unit, 1 enables exactly those of the grid.
    int Reset(int mode) override;
    IVParameter* Duplicate() override;
    CVParameter& operator=(const CVParameter& source) override;

    // One new thumbnail per instance record of the relation's data unit; -1 without one.
    int CreateChildParam();
    CVThumbnailParameter* GetThumbnail(int index);
    int GetThumbnailCount() { return GetComponentCount(); }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    int GetFirstIndex() const { return m_firstIndex; }
    CRect GetViewport() const { return m_viewport; }
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int GetSizeFactor() const { return m_sizeFactor; }
    void SetSizeFactor(int factor) { m_sizeFactor = factor; }

private:
    int Scroll(int delta);
    int RedrawCellsAfter(int index);

    int m_rows = 0;
    int m_columns = 0;
    int m_firstIndex = 0;
    CRect m_viewport;
    // A word of the parameter set that no id reads or writes.
    [[maybe_unused]] int m_reserved = 0;
    int m_mode = 0;
    int m_sizeFactor = 1;
};
