// The theme of the themed property sheet: its dialog, tab-strip and button themes.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CEXButtonTheme;
class CEXDialogTheme;
class CEXTabCtrlTheme;

class WENDRIL_EXPORT CEXPropertySheetTheme : public ITheme {
public:
    CEXPropertySheetTheme() = default;
    CEXPropertySheetTheme(const CEXPropertySheetTheme&) = default;
    CEXPropertySheetTheme& operator=(const CEXPropertySheetTheme&) = default;
    ~CEXPropertySheetTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    CEXDialogTheme*  m_pDialogTheme = nullptr; // frame, caption, system buttons and background
    CEXTabCtrlTheme* m_pTabTheme = nullptr; // the tab strip
    CEXButtonTheme*  m_pButtonTheme = nullptr; // the standard buttons
};
