// The borderless frame window over one monitor: the parent of what the viewer and the study
// list show there. It hands size changes to the monitor's viewer window and system commands
// to the program's main window.
#pragma once

#include "ui/FrameWnd.h"

#include <memory>

class CXMonitorSetFrmTheme;
class CXMonitor;

class CXMonitorSetFrm : public CFrameWnd {
    DECLARE_DYNCREATE(CXMonitorSetFrm)
public:
    CXMonitorSetFrm() = default;
    ~CXMonitorSetFrm() override;

    // Takes ownership; deleted with the window.
    void SetTheme(std::unique_ptr<CXMonitorSetFrmTheme> theme);

    // The main window's message for the list of dropped files.
    static constexpr UINT kMsgDroppedFiles = 5025;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    LRESULT OnCreateFrame(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroyFrame(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcPaintFrame(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcCalcSizeFrame(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTestFrame(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonDownFrame(WPARAM wParam, LPARAM lParam);
    LRESULT OnSysCommandFrame(WPARAM wParam, LPARAM lParam);
    LRESULT OnDropFilesFrame(WPARAM wParam, LPARAM lParam);
    LRESULT OnSizeFrame(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The first monitor of the manager's list whose frame this is.
    CXMonitor* OwnMonitor() const;
    void PostMouseMoveToViewer(WPARAM wParam, LPARAM lParam) const;

    std::unique_ptr<CXMonitorSetFrmTheme> m_pTheme;
    // Two words of the frame that nothing reads.
    [[maybe_unused]] int m_nReserved1 = 0;
    [[maybe_unused]] int m_nReserved2 = 0;
};
