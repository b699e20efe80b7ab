// The more-tools dialog: one tab per tool group, each a page of every tool of the group. The
// pages are built on the first size with a positive extent and never rebuilt.
#pragma once

#include "Wendril/EXDialog.h"
#include "Ylvane/XTabCtrl.h"
#include "base/Module.h"
#include "viewer/module/HalvexExport.h"

class CVToolboxMorePage;

class HALVEX_EXPORT CVToolboxMoreDlg : public CEXDialog {
public:
    static constexpr UINT kTemplate = 1000;
    static constexpr UINT kTabControl = 1002;

    CVToolboxMoreDlg(int zoomPercent, int commandMode, CWnd* parent);
    ~CVToolboxMoreDlg() override;

    // From the viewer library's templates.
    BOOL Create(UINT templateId, CWnd* parent) override;
    int CheckRadioTool(HINSTANCE module, UINT toolId);
    int EnableTool(HINSTANCE module, UINT toolId, int enable);
    // Ends the dialog and, for OK with a dialog as parent, the parent as well.
    void EndWithParent(int result);

    CXTabCtrl& GetTabCtrl() { return m_tab; }
    int ArePagesBuilt() const { return m_pagesBuilt; }
    CVToolboxMorePage* GetPage(const CString& group) const;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void BuildPages();

    int m_zoomPercent;
    int m_commandMode;
    CWnd* m_parent;
    HINSTANCE m_resources = nullptr;
    int m_pagesBuilt = 0;
    CXTabCtrl m_tab;
};
