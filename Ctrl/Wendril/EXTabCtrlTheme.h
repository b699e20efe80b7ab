// The theme of the themed tab control: background, fonts of the tabs, frame and tab pictures
// and margins.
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
    CRFont*  m_pFontNormal = nullptr; // tabs not selected; the window font
    CRFont*  m_pFontSelected = nullptr; // the selected tab
    IImage*  m_pImageBk = nullptr; // over the whole control
    IImage*  m_pImageFrame = nullptr; // over the page frame
    int      m_nTabExtension = 2; // how far tab pictures reach beyond the tabs
    IImage*  m_pImageTab = nullptr; // column the tab position, row the state
    int      m_nMarginX = 4; // picture to content, left and right
    int      m_nMarginY = 4; // picture to content, top and bottom
};
