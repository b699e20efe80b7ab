// A grip's picture: the point of the cell given by the hit spot sits on the grip's position.
#pragma once

#include "Pandrel/IImage.h"

namespace pandrel {

class PANDREL_EXPORT CRGrip : public IImage {
public:
    CRGrip() = default;
    CRGrip(const CRGrip&) = default;
    CRGrip& operator=(const CRGrip&) = default;
    ~CRGrip() override = default;

    // As the image's, with the hit spot at the middle of the cell.
    void SetResource(const CString& moduleName, UINT id, CSize cell, int column, int row, COLORREF mask) override;
    // 1 when the spot lies within the cell (edges included), else 0 and nothing changes.
    int SetHitspot(int x, int y);
    CPoint GetHitspot() const { return m_hitspot; }
    // 1 when neither coordinate is negative, else 0 and nothing changes.
    int SetPosition(int x, int y);
    CPoint GetPosition() const { return m_position; }
    CRect GetGripRect() const;
    BOOL PtInGrip(CPoint point) const { return GetGripRect().PtInRect(point); }
    // Draws at the grip's rectangle; the rectangle given only has to be non-empty.
    int Draw(CDC* dc, const CRect& target, int column, int row) override;

private:
    CPoint m_hitspot{0, 0};
    CPoint m_position{0, 0};
};

} // namespace pandrel
