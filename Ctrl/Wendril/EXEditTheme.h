// The theme of the themed edit field: colours, font and a border of its own width.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CRFont;
class IImage;

class WENDRIL_EXPORT CEXEditTheme : public ITheme {
public:
    CEXEditTheme() = default;
    CEXEditTheme(const CEXEditTheme&) = default;
    CEXEditTheme& operator=(const CEXEditTheme&) = default;
    ~CEXEditTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    COLORREF m_crText = RGB(0, 0, 0); // text
    COLORREF m_crBk = RGB(171, 176, 202); // background of an enabled, editable field
    COLORREF m_crReadOnlyBk = RGB(171, 176, 202); // background of a disabled or read-only field
    COLORREF m_crBorder = RGB(255, 255, 255); // border area under the border image
    CRFont*  m_pFont = nullptr; // the field's font
    IImage*  m_pImageBorder = nullptr; // over the whole window, one picture per state
    int      m_nBorderWidth = 3; // left and right border
    int      m_nBorderHeight = 3; // top and bottom border
};
