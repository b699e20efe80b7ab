// The ECG grid and the matrix of lead segments, with the rhythm strips under it, that every
// stock report layout builds the same way with its own geometry (millimetres of the page).
#pragma once

#include "ecg/DraskenExport.h"
#include "gdi/Tolvask_Object.h"

class VyxREPage;
class VyxREOBJ_Wave;

// What a layout type decides: where the grid lies and how its leads are laid out.
struct __VYX_RE_LEAD_GEOMETRY {
    float fGridTop = 0;
    float fGridHeight = 0;
    float fFirstRowY = 0;
    float fRowPitch = 0;
    int nRows = 0;
    int nColumns = 0;
    int nRhythmCount = 0;
    int nSegmentType = 0;  // of the wave objects: 0 whole, 1 quarter, 2 half
    int nLeadOffset = 0;
    int bExtraPage = 0;    // continuation pages carry the grid alone
};

// What a layout class decides, the same for all of its types.
struct __VYX_RE_LEAD_STYLE {
    float fGridX = 0;
    float fGridWidth = 0;
    float fWaveX = 0;  // column 0
    float fRhythmX = 0;
    float fLabelX = 0;
    float fLabelY = 0;
    unsigned nFirstAdjust = 0;  // of column 0 and of the rhythm strips
    int bGainPos = 0;
    float fGainX = 0;
    float fGainY = 0;
    TOLVASK_ALIGNMENT nGainAlign = TOLVASK_ALIGN_NEAR;
    float fGainWidth = 0;
    int bRulers = 0;  // rulers on the top and bottom sides
    float fRulerInner = 0;
    float fRulerOuter = 0;
};

// One row of a layout's type table: the lead matrix, its rhythm strips, the first row's y on
// the page and the pitch, and the first lead of the page.
struct __VYX_RE_LEAD_ROWS {
    int nRows;
    int nColumns;
    int nSegmentType;
    int nRhythmCount;
    float fFirstRowY;
    float fRowPitch;
    int nLeadOffset;
};

class DRASKEN_EXPORT VyxRELeadArrangement {
public:
    // The row's matrix into the geometry; grid and extra page flag stay.
    static void ApplyRows(__VYX_RE_LEAD_GEOMETRY& geometry, const __VYX_RE_LEAD_ROWS& rows);
    // Adds the grid and, unless the page is a continuation page, the leads and rhythm strips.
    static void Build(VyxREPage& page, const __VYX_RE_LEAD_GEOMETRY& geometry, const __VYX_RE_LEAD_STYLE& style);

private:
    static void StyleWave(VyxREOBJ_Wave& wave, const __VYX_RE_LEAD_STYLE& style);
    static unsigned AddSegment(VyxREPage& page, const __VYX_RE_LEAD_GEOMETRY& geometry,
                               const __VYX_RE_LEAD_STYLE& style, int row, int column, unsigned previous);
    static void AddRhythm(VyxREPage& page, const __VYX_RE_LEAD_GEOMETRY& geometry, const __VYX_RE_LEAD_STYLE& style,
                          int strip);
};
