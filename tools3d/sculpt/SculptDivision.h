// What the region tools share: the view divided along an outline into the outline's region and
// the rest of a rectangle that holds the whole view and the projected volume; the region under
// the pointer picked and hatched; the byte mask of the picked region; the cut request.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CDC;
class CRgn;
class CVSculptFrame;

class GORVANE_EXPORT CVSculptDivision {
public:
    CVSculptDivision();
    ~CVSculptDivision();
    CVSculptDivision(const CVSculptDivision&) = delete;
    CVSculptDivision& operator=(const CVSculptDivision&) = delete;

    // The division rectangle from the view and the projected volume; 0, changing nothing,
    // without the relation manager or the view's parameter.
    int ComputeRectangle(const CVSculptFrame& frame);
    // Region 0 the outline's, region 1 the rest of the division rectangle; no pick unless kept.
    void SetRegions(std::unique_ptr<CRgn> outline, bool keepPick = false);
    // Both of the above.
    int Divide(const CVSculptFrame& frame, std::unique_ptr<CRgn> outline);
    // Picks the region under the point: 1 when the pick changed (the hatch must be redrawn).
    int ChangeMaskPlane(POINT point);
    // Hatches the picked region.
    void DrawSlantingLine(CDC* dc) const;
    // The mask of the region picked under the point: 0 inside, 255 elsewhere, on the division
    // rectangle raised to multiples of 32. 0 without the relation manager or a rectangle.
    int StartSculpt(const CVSculptFrame& frame, POINT point);
    // Hands the mask to the sculpt manager for the view: 1 when sent.
    int SendCut(const CVSculptFrame& frame) const;
    // Frees the mask and both regions, no pick, an empty rectangle (at the origin when asked).
    void Clear(bool resetOrigin = false);
    // Frees the mask and empties the rectangle.
    void DropMask();

    int GetPick() const { return m_pick; }
    const std::vector<BYTE>& GetMask() const { return m_mask; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    POINT GetOrigin() const { return m_origin; }
    // The division rectangle: left, top, right (left + width) and bottom.
    RECT GetRectangle() const { return {m_origin.x, m_origin.y, m_origin.x + m_width, m_origin.y + m_height}; }
    const CRgn* GetRegion(int index) const { return index == 0 ? m_regions[0].get() : m_regions[1].get(); }

private:
    POINT m_origin{0, 0};
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<CRgn> m_regions[2];
    int m_pick = -1;
    std::vector<BYTE> m_mask; // m_width x m_height, rows first
};
