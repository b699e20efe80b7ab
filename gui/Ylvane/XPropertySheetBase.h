// A themed property sheet that switches the viewer's keys off while it runs modally.
#pragma once

#include "Wendril/EXPropertySheet.h"
#include "Ylvane/YlvaneExport.h"

class YLVANE_EXPORT CXPropertySheetBase : public CEXPropertySheet {
    DECLARE_DYNAMIC(CXPropertySheetBase)
public:
    CXPropertySheetBase(UINT captionId, CWnd* parent, UINT selectPage);
    CXPropertySheetBase(LPCWSTR caption, CWnd* parent, UINT selectPage);
    ~CXPropertySheetBase() override;

    INT_PTR DoModal() override;
};
