// The theme of the themed list header: background, column and trailing pictures, fonts and
// the sort mark.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CRFontSet;
class IImage;

class WENDRIL_EXPORT CEXHeaderCtrlTheme : public ITheme {
public:
    CEXHeaderCtrlTheme() = default;
    CEXHeaderCtrlTheme(const CEXHeaderCtrlTheme&) = default;
    CEXHeaderCtrlTheme& operator=(const CEXHeaderCtrlTheme&) = default;
    ~CEXHeaderCtrlTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    COLORREF   m_crBk = RGB(209, 211, 231); // fills the header first
    IImage*    m_pImageTrailing = nullptr; // right of the last column
    IImage*    m_pImageColumn = nullptr; // every column, with its state index
    CRFontSet* m_pFontSet = nullptr; // caption fonts by state
    IImage*    m_pImageSortMark = nullptr; // pictures 0 and 1 for the two directions
    int        m_nTextMargin = 2; // left and right inside a column
};
