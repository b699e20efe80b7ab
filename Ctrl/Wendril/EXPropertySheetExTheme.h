// The theme of the property sheet with a page list: its dialog, tab, button and page-list
// themes and the width of the list.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CEXButtonTheme;
class CEXDialogTheme;
class CEXListCtrlTheme;
class CEXTabCtrlTheme;

class WENDRIL_EXPORT CEXPropertySheetExTheme : public ITheme {
public:
    CEXPropertySheetExTheme() = default;
    CEXPropertySheetExTheme(const CEXPropertySheetExTheme&) = default;
    CEXPropertySheetExTheme& operator=(const CEXPropertySheetExTheme&) = default;
    ~CEXPropertySheetExTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    CEXDialogTheme*   m_pDialogTheme = nullptr; // as the sheet theme's
    CEXTabCtrlTheme*  m_pTabTheme = nullptr; // the collapsed tab strip
    CEXButtonTheme*   m_pButtonTheme = nullptr; // the standard buttons
    CEXListCtrlTheme* m_pPageListTheme = nullptr; // the page list
    int               m_nPageListWidth = 120;
};
