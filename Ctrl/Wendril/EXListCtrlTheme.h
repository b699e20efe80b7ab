// The theme of the themed list control: header and scroll-bar themes, cell font, colours of
// rows by selection and focus, the check box and the cell margin.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CRFont;
class IImage;

class WENDRIL_EXPORT CEXListCtrlTheme : public ITheme {
public:
    CEXListCtrlTheme() = default;
    CEXListCtrlTheme(const CEXListCtrlTheme&) = default;
    CEXListCtrlTheme& operator=(const CEXListCtrlTheme&) = default;
    ~CEXListCtrlTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    ITheme*  m_pHeaderTheme = nullptr; // a header theme, for the embedded header
    ITheme*  m_pScrollBarTheme = nullptr; // a scroll-bar theme, carried for the programs
    CRFont*  m_pFont = nullptr; // cells are themed only with it
    COLORREF m_crGridLine = 0x00D2BA80;
    IImage*  m_pImageCheckBox = nullptr; // check box of the first column
    COLORREF m_crText = 0x0055524F; // rows not selected
    COLORREF m_crBk = 0x00FDE4D6; // the list and rows not selected
    COLORREF m_crSelText = 0x00FDE4D6; // selected rows, focused
    COLORREF m_crSelBk = 0x0055524F; // selected rows, focused
    COLORREF m_crSelTextNoFocus = 0x00FDE4D6; // selected rows, not focused
    COLORREF m_crSelBkNoFocus = 0x00807B77; // selected rows, not focused
    int      m_nCellMargin = 2; // left and right inside a cell
};
