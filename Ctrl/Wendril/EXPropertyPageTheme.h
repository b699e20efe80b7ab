// The theme of the themed option page: its colour and the themes of its plain children.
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
    ITheme*  m_pStaticTheme = nullptr; // a label theme for every subclassed static text
    ITheme*  m_pButtonTheme = nullptr; // a button theme for every subclassed button
};
