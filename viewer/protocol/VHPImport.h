// The naming dialog of an imported protocol: a fixed prefix and a typed name that must be
// checked (valid for a file, not taken) before OK accepts it.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVHPImport : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6357;
    static constexpr UINT kNameLabel = 7290;
    static constexpr UINT kCheckLabel = 7291;
    static constexpr UINT kPrefix = 7292;
    static constexpr UINT kName = 7293;
    static constexpr UINT kCheck = 7294;

    explicit CVHPImport(CWnd* parent = nullptr);
    ~CVHPImport() override;

    // Preset by the creator with the protocol's current name; after OK the name accepted.
    CString m_strName;
    // With no preset name, the prefix is this source and the monitor count ("%s-%d").
    CString m_strPrefixSource;
    int IsChecked() const { return m_nChecked; }
    // "A-2-Chest" gives the prefix "A-2" and the name "Chest"; with fewer than two "-" the
    // prefix is empty.
    static void SplitName(const CString& name, CString& prefix, CString& typed);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnNameChange();
    afx_msg void OnCheckName();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyThemes();
    int ShowMessage(UINT text, int type);

    int m_nChecked = 0;
    CEXButton m_ok;
    CEXButton m_cancel;
    CEXStatic m_nameLabel;
    CEXStatic m_checkLabel;
    CEXEdit m_prefix;
    CEXEdit m_name;
    CEXButton m_check;
};
