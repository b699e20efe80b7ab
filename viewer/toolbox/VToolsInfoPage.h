// One tab page of the tool-information hosts: the function units' tool-information windows
// stacked one after the other, down a tall page or across a wide one. The page ends them.
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class HALVEX_EXPORT CVToolsInfoPage : public CWnd {
public:
    static constexpr UINT kPageId = 1000;

    CVToolsInfoPage() = default;
    ~CVToolsInfoPage() override;

    BOOL CreatePage(CWnd* tabControl);
    // Appends unless the page holds the window already; 1.
    int AddWindow(CWnd* window);
    int GetWindowCount() const { return static_cast<int>(m_windows.size()); }
    CWnd* GetWindowAt(int index) const;
    void RecalcLayout();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ReleaseWindows();

    std::vector<CWnd*> m_windows;
    CRect m_last;
};
