// A picture cut out of a bitmap of a skin module: the cell at a source origin, with a mask
// colour for its transparent pixels. An empty module name stands for the library's common
// module, so that changing that name switches every such element at once.
#pragma once

#include "Pandrel/DrawHelper.h"

namespace pandrel {

class PANDREL_EXPORT IImage : public CDrawHelper {
public:
    IImage() = default;
    IImage(const IImage&) = default;
    IImage& operator=(const IImage&) = default;
    ~IImage() override = default;

    virtual void SetResource(const CString& moduleName, UINT id, CSize cell, int column, int row, COLORREF mask);
    // The common module's own name is kept as an empty name.
    void SetModuleName(const CString& name);
    CString GetModuleName() const;
    void SetMaskColor(COLORREF mask) { m_mask = mask; }
    COLORREF GetMaskColor() const { return m_mask; }
    CSize GetSize() const { return CSize(m_width, m_height); }
    UINT GetResourceID() const { return m_id; }
    CPoint GetSourceOrigin() const { return CPoint(m_originX, m_originY); }

    // 0 on failure.
    virtual int Draw(CDC* dc, const CRect& target, int column, int row) = 0;

protected:
    CString m_moduleName;
    UINT m_id = 0;
    int m_originX = 0;
    int m_originY = 0;
    int m_width = 0;
    int m_height = 0;
    COLORREF m_mask = 0;
};

} // namespace pandrel
