// A virtual monitor's panes and toolbars: building them from the pane records, laying them out,
// the commands and value queries the layout manager sends, and the small operations over all
// panes and toolbars.
#pragma once

#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include <map>
#include <memory>
#include <vector>

class CMemFile;
class CVCineTimer;
class CVDataInstanceInfo;
class CVDataStudyInfo;
class CVDataUnit;
class CVFunctionUnit;
class CVPresentationMap;
class CVPresentationStateAgent;
class CVWindowPane;
class CVWndVMToolBar;
class CWnd;
struct _REBIND_FU_INFO;
struct _WINDOWPANE_INFO;

class HALVEX_EXPORT CVMonitorPanes {
public:
    CVMonitorPanes(CVVirtualMonitor& monitor, CVMonitorCore& core) : m_monitor(monitor), m_core(core) {}
    CVMonitorPanes(const CVMonitorPanes&) = delete;
    CVMonitorPanes& operator=(const CVMonitorPanes&) = delete;

    // The display slots.
    int Create(CWnd* parent);
    int Destroy();
    void ShowToolbars(int show);
    int SetValue(UINT id, void* in, void* extra);
    int GetValue(UINT id, void* out, void* in);
    void SetActive(int active);
    // Units, panes and toolbars anew from the monitor's pane records.
    void RebuildPanes();
    void CreateToolbars(CWnd* parent);
    // Pane layout.
    // 0 without layout info.
    int BuildPaneLayout(CWnd* parent);
    int RebuildPaneLayout() { return m_monitor.BuildPaneLayout(nullptr); }
    void RecalcLayout(int redraw);
    CVWindowPane* GetPane(int index);
    CVWindowPane* FindPaneOf(int paneKey);
    // The first pane whose unit has exactly that name.
    CVWindowPane* FindPaneByFUName(CString name);
    // x, y in the client coordinates of the viewer frame with that frame id.
    int HitTest(int x, int y, int frame);
    void MovePanes(const RECT* rect);
    void ResetPanes();
    int RedrawPanes();
    int SetPanesBusy(int busy);
    int IsLoadingFinished();
    void SetLoadingStatus(int status);
    // Toolbars.
    void EnableToolbars(int enable);
    int RedrawToolbars();
    void UpdateToolbars();
    void UpdateSequenceList(CString sequenceUID);
    // Empty for an index outside the toolbars.
    CString GetToolbarName(int index);
    CVWndVMToolBar* GetToolbar(int index) const;
    int Has3DFU();
    void ResetFULayoutInfo();
    // The cell columns this monitor gets of a layout meant for its whole physical monitor (rows
    // pass through unchanged).
    int FitCellColumns(int rows, int columns);
    void SetCurrentTool(int tool, int setSelected, int extra);
    void ResetDisplayParams();
    void DestroyPanes();
    std::unique_ptr<CVWindowPane> NewPane(int paneKey, CWnd* parent, int frame);
    CWnd* FrameOf(CWnd* parent, int frame) const;

    void DestroyToolbars();
    // Commands 8200 and 8201, on the user-interface thread.
    void LoadingProgress(UINT id, int loadID, bool hasLoadID, int progress);

private:
    void MoveExpanded(CVWindowPane* pane, int redraw);
    // Commands 8303 (store set) and 8312.
    void SetExpandedPane(const void* record, int expand, bool store);
    // Commands 8211 (another key, through CreateData) and 8213 (another sequence).
    void ReopenForKey(const CString& key, const void* imageIndex, bool sequenceOnly);

    CVVirtualMonitor& m_monitor;
    CVMonitorCore& m_core;
};
