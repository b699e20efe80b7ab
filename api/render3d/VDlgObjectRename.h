// The rename dialog of the segmented objects (dialog 30068): six name fields, one per object
// position; a field preset to "!invalid!" (no object there, or a temporary one) reads "none"
// and cannot be edited. On OK the six strings hold the edited names.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"

class CORBANT_EXPORT CVDlgObjectRename : public CDialog {
public:
    static constexpr UINT kTemplateId = 30068;
    static constexpr int kFieldCount = 6;
    enum { kFirstEdit = 30051 };

    explicit CVDlgObjectRename(CWnd* parent = nullptr);
    ~CVDlgObjectRename() override;

    CString m_names[kFieldCount];

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    static CDialogTemplate MakeTemplate();

    CDialogTemplate m_template;
};
