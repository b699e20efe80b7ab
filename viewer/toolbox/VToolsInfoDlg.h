// The tool-information pop-up of a toolbox: a small modeless dialog with the tabs of the
// function units' tool-information windows, opened at the cursor from the context menu.
#pragma once

#include "Wendril/EXDialog.h"
#include "Ylvane/XTabCtrl.h"
#include "base/Module.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVToolsInfoDlg : public CEXDialog {
public:
    static constexpr UINT kTemplate = 1010;
    static constexpr UINT kTabControl = 1011;

    CVToolsInfoDlg(int zoomPercent, CWnd* parent);
    ~CVToolsInfoDlg() override;

    BOOL Create(UINT templateId, CWnd* parent) override;
    int RemoveProtocolTab();
    int AddProtocolTab(HINSTANCE module);
    int EnableTools(int enable);
    CXTabCtrl& GetTabCtrl() { return m_tab; }
    // The tab item size the pop-up asks for: 55 by 20 pixels scaled by the zoom.
    CSize GetTabItemSize() const { return m_tabItemSize; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void RecalcLayout();

    CXTabCtrl m_tab;
    int m_zoomPercent;
    CSize m_tabItemSize;
};
