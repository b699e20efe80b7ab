// The theme of the themed property page: background and the themes of its texts and buttons.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class WENDRIL_EXPORT CEXPropertyPageTheme : public ITheme {
public:
    CEXPropertyPageTheme() = default;
    CEXPropertyPageTheme(const CEXPropertyPageTheme&) = default;
    CEXPropertyPageTheme& operator=(const CEXPropertyPageTheme&) = default;
    ~CEXPropertyPageTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    COLORREF m_crBk = 0x00856F6C; // page background
    ITheme*  m_pStaticTheme = nullptr; // a static-text theme, for the subclassed texts
    ITheme*  m_pButtonTheme = nullptr; // a button theme, for the subclassed buttons
};
