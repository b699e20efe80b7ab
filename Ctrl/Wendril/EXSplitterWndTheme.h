// The theme of the themed splitter: the bar and border metrics of its layout and the colours
// of its bars and borders.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class WENDRIL_EXPORT CEXSplitterWndTheme : public ITheme {
public:
    CEXSplitterWndTheme() = default;
    CEXSplitterWndTheme(const CEXSplitterWndTheme&) = default;
    CEXSplitterWndTheme& operator=(const CEXSplitterWndTheme&) = default;
    ~CEXSplitterWndTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    int      m_cxSplitter = 5;      // width of a vertical bar
    int      m_cySplitter = 5;      // height of a horizontal bar
    int      m_cxBorderShare = 0;   // space on either side of a vertical bar
    int      m_cyBorderShare = 0;   // space on either side of a horizontal bar
    int      m_cxBorder = 2;        // border of the panes, left and right
    int      m_cyBorder = 2;        // border of the panes, top and bottom
    int      m_cxSplitterGap = 5;   // between two panes side by side
    int      m_cySplitterGap = 5;   // between two panes one above the other
    COLORREF m_crSplitter = 0;      // bars, boxes and intersections
    COLORREF m_crBorderTopLeft = 0;
    COLORREF m_crBorderBottomRight = 0;
};
