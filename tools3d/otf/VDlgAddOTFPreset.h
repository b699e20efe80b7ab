// The name dialog of a preset: one name field that never holds a character a file name cannot
// take, however the text gets there.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "ui/ToolTipCtrl.h"

class GORVANE_EXPORT CVDlgAddOTFPreset : public CEXDialog {
public:
    static constexpr UINT kTemplate = 12345;
    static constexpr UINT kName = 6238;
    static constexpr UINT kLabel = 6239;
    static constexpr int kTipLength = 80;

    CVDlgAddOTFPreset(const CString& name, CWnd* parent);
    ~CVDlgAddOTFPreset() override;

    CString GetName() const { return m_name; }
    // 0 for a character a preset name cannot hold (\ / : * ? " < > |), else 1.
    static int OnCheckSpecialChar(wchar_t c);
    // The text without the refused characters.
    static CString Filtered(const CString& text);
    // The tool tip of a control: the name field's rule, nothing for the others.
    static CString ToolTipText(UINT controlId);
    BOOL PreTranslateMessage(MSG* msg) override;
    const CToolTipCtrl& GetToolTips() const { return m_tips; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnNameChange();
    DECLARE_MESSAGE_MAP()

private:
    CString m_name;
    CToolTipCtrl m_tips;
    bool m_filtering = false;
    CEXEdit m_field;
    CEXStatic m_label;
    CEXButton m_ok;
    CEXButton m_cancel;
};
