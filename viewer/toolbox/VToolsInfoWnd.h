// The tool-information window of a toolbox: the same tabs as the pop-up as a child of the
// toolbox, with vertical tabs while it is wider than tall.
#pragma once

#include "Ylvane/XTabCtrl.h"
#include "base/Module.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVToolsInfoWnd : public CWnd {
public:
    static constexpr UINT kWindowId = 1120;
    static constexpr UINT kTabControl = 1000;

    explicit CVToolsInfoWnd(int zoomPercent);
    ~CVToolsInfoWnd() override;

    int RemoveProtocolTab();
    int AddProtocolTab(HINSTANCE module);
    int EnableTools(int enable);
    CXTabCtrl& GetTabCtrl() { return m_tab; }
    CSize GetTabItemSize() const { return m_tabItemSize; }
    int GetFirstHeight() const { return m_firstHeight; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void RecalcLayout();

    CXTabCtrl m_tab;
    int m_zoomPercent;
    int m_firstHeight = 0;
    CSize m_tabItemSize;
};
