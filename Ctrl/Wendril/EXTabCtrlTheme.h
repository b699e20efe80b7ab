// The theme of the themed tab strip: background, page frame, tab pictures by position and state,
// fonts and margins.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CRFont;
class IImage;

class WENDRIL_EXPORT CEXTabCtrlTheme : public ITheme {
public:
    CEXTabCtrlTheme() = default;
    CEXTabCtrlTheme(const CEXTabCtrlTheme&) = default;
    CEXTabCtrlTheme& operator=(const CEXTabCtrlTheme&) = default;
    ~CEXTabCtrlTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    COLORREF m_crBk = RGB(108, 111, 133); // fills the whole control
    CRFont*  m_pFontNormal = nullptr; // tabs not selected; also the window font
    CRFont*  m_pFontSelected = nullptr; // the selected tab
    IImage*  m_pImageBk = nullptr; // over the whole control, cell (0, 0)
    IImage*  m_pImageFrame = nullptr; // over the page frame, cell (0, 0)
    int      m_nTabExtension = 2; // how far tab pictures reach beyond the tab rectangles
    IImage*  m_pImageTab = nullptr; // column: position (top, bottom, left, right); row: selected, normal, selected disabled, disabled
    int      m_nMarginX = 4; // between a tab's picture and its content, left and right
    int      m_nMarginY = 4; // the same, top and bottom
};
