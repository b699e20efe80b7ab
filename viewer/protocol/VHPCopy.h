// The group chooser shown before the editor copies a protocol: a drop-down of the site group
// and the single user; the chosen text is read back after OK.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXStatic.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVHPCopy : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6367;
    static constexpr UINT kLabel = 7299;
    static constexpr UINT kGroups = 7298;
    // The entries: the site group, then the single user.
    static constexpr UINT kSiteText = 1271;
    static constexpr UINT kUserText = 1272;

    explicit CVHPCopy(CWnd* parent = nullptr);
    ~CVHPCopy() override;

    // The group current in the editor before the run; the chosen one after OK.
    void SetSelection(const CString& text) { m_selection = text; }
    CString GetSelection() const { return m_selection; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CDialogTemplate m_template;
    CEXButton m_cancel;
    CEXButton m_ok;
    CEXStatic m_label;
    CEXComboBox m_groups;
    CString m_selection;
};
