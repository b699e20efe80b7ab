// The themed dialog of the control library under this library's name, creatable by class.
#pragma once

#include "Wendril/EXDialog.h"
#include "Ylvane/YlvaneExport.h"

class YLVANE_EXPORT CXDialog : public CEXDialog {
    DECLARE_DYNCREATE(CXDialog)
public:
    CXDialog();
    CXDialog(LPCWSTR templateName, CWnd* parent);
    CXDialog(UINT templateId, CWnd* parent);
    ~CXDialog() override;
};
