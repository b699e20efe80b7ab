// The context-toolbar dialog: shows the text of the toolbar it is about and asks whether to
// keep that toolbar hidden.
#pragma once

#include "base/CString.h"
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVDlgContextToolbar : public CDialog {
public:
    enum { kTextId = 1001, kHideId = 1002 };

    explicit CVDlgContextToolbar(const CString& text, CWnd* parent = nullptr);
    ~CVDlgContextToolbar() override;

    // The hide choice as it stood when the dialog closed (1 checked).
    int GetHideChoice() const { return m_hide; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    static CDialogTemplate MakeTemplate();

    CDialogTemplate m_template;
    CString m_text;
    int m_hide = 0;
};
