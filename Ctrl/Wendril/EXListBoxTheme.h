// The theme of the themed list box: item colours, plain and selected.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"


class WENDRIL_EXPORT CEXListBoxTheme : public ITheme {
public:
    CEXListBoxTheme() = default;
    CEXListBoxTheme(const CEXListBoxTheme&) = default;
    CEXListBoxTheme& operator=(const CEXListBoxTheme&) = default;
    ~CEXListBoxTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    COLORREF m_crText = RGB(0, 0, 0); // text of an unselected item
    COLORREF m_crBk = RGB(255, 255, 255); // background of an unselected item
    COLORREF m_crSelText = RGB(255, 255, 255); // text of the selected item
    COLORREF m_crSelBk = RGB(49, 106, 197); // background of the selected item
};
