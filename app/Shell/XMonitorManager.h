// The monitor manager (global object 1002): the display monitors left to right, each with a
// borderless frame and a lock window; where the study list and the viewer windows show; the
// user's numbering and the monitors' physical sizes in Monitor.ini.
#pragma once

#include "Shell/XMonitor.h"
#include "Ylvane/IXMonitorManager.h"
#include "base/StringArray.h"
#include "ui/ScreenWindows.h"
#include "xml/XMLDOMNode.h"

#include <memory>

class IXSettingManager;
#include <vector>

class CXMonitorManager : public IXMonitorManager {
public:
    CXMonitorManager() = default;
    ~CXMonitorManager() override;
    CXMonitorManager(const CXMonitorManager&) = delete;
    CXMonitorManager& operator=(const CXMonitorManager&) = delete;

    int GetWorklistMonitor() override { return m_nWorklistMonitor; }
    void SelectMonitor() override;
    IXMonitor* GetMonitorAtPoint(int x, int y) override;
    // The viewer frame of the monitor under the cursor, else of the first monitor that has one;
    // the main window while no viewer frame exists.
    CWnd* GetDialogParent() override;
    IXMonitor* GetMonitor(int position) override;
    IXMonitor* GetEnabledMonitor(int n) override;
    int GetEnabledMonitorPosition(int n) override;
    int GetMonitorIndexAtPoint(int x, int y, int enabledOnly) override;
    int GetMonitorCount() override { return static_cast<int>(m_monitors.size()); }
    void SetWorklistWindow(HWND hwnd) override { m_hWorklistWnd = hwnd; }
    int ShowWorklist(int update) override;
    int ShowWorklistOnMonitor(int position, int showCommand, int update) override;
    int SuspendWorklist(int suspend) override;
    HWND GetWorklistWindow() override { return m_hWorklistWnd; }
    int HideWorklist(int update) override;
    int ShowViewerWindow() override;
    RECT GetMonitorsRect(int enabledOnly) override;
    int GetMonitorShare(int index, float* width, float* height, float* aspect, int enabledOnly) override;
    int LockMonitors(int lock, int update) override;
    int EnableMonitorFrames(int enable) override;
    int GetEnabledMonitorCount() override;
    void EnableViewerKeys(int enable) override;
    CWnd* GetLastMonitorFrame() override;
    int GetScreenRectCount() override { return static_cast<int>(m_screenRects.size()); }
    RECT GetScreenRectAtPoint(POINT point) override;
    RECT GetScreenRect(int index) override;
    IXMonitor* GetHiddenMonitorAtPoint(int x, int y) override;
    void SetAutoHideViewer(int flag) override { m_bAutoHideViewer = flag; }
    void SetMonitorNumberAndSize(int rectIndex, int number, int widthMm, int heightMm) override;
    int InitializeTotokuLib() override;
    HMODULE GetTotokuLib() override { return m_hTotokuLib; }
    int GetMonitorPositionAtPoint(POINT point) override;
    void SetMergePattern(CString pattern) override { m_strMergePattern = pattern; }
    int GetEnabledMonitorPositionAtPoint(POINT point) override;
    void SetSelectedMonitor(int position) override { m_nSelectedMonitor = position; }
    int GetMergeFlag() override { return 0; }
    // Every frame back on its own monitor, shown and in use; the current pattern emptied.
    void RestoreMergedMonitors() override;
    void PlaceMonitorFrames() override { RestoreMergedMonitors(); }
    // One frame over the monitors first to last (the target's when it lies in the range); the
    // others of the range out of use and hidden.
    void MergeMonitors(int first, int last) override;
    void MergeMonitorsInto(int first, int last, int target) override;
    // The pattern at that place of the list; empty outside it.
    CString GetNextMergePattern(int index, int in, int out) override;
    // The stored pattern, else the one the monitors in use show, its digits joined by "-".
    CString GetMergePattern() override;
    // Mode 1: the text reads as 1; any other mode: the text is one of the patterns the monitors
    // allow, exactly.
    int IsMergePatternAvailable(int mode, CString pattern) override;
    void MoveWorklistAndViewer(RECT rect, int repaint) override;

    // Finds the monitors and builds their frames; 0 (after telling the user) when none is usable.
    int InitMonitors();
    // Stores a copy, numbered by the enumeration order, before the first record further right.
    void AddMonitor(const CXMonitor& monitor);
    // Applies Monitor.ini; 0 without the system information.
    int LoadMonitorIni();
    // Measures one monitor of the enumeration; 0 stops it.
    int MeasureMonitor(HMONITOR monitor, const RECT& rect);
    // Destroys the frame and lock windows still there (those not gone with the main window).
    void DestroyFrames();
    // A frame or lock window that is being destroyed leaves its record.
    void ForgetWindow(CWnd* window);
    int GetSelectedMonitor() const { return m_nSelectedMonitor; }
    // The monitor.ini path: the common folder (key 10013) and "Monitor.ini"; empty without it.
    CString MonitorIniPath();
    // Shrinks the frame under the taskbar so the taskbar stays visible; 1 when that monitor
    // holds the study list.
    int FitToTaskbar();
    // Shrinks the neighbours of the taskbar monitor of its size the same way (top and bottom
    // taskbars only); always 0.
    int MergeWithTaskbar();
    int GetTaskbarMonitor() const { return m_nTaskbarMonitor; }
    // The library folder the calibration library is taken from (the program folder).
    void SetTotokuFolder(const CString& folder) { m_strTotokuFolder = folder; }

protected:
    // The screen's taskbar: the dock that reserves a screen edge.
    virtual bool FindTaskbar(ScreenTaskbar& taskbar) { return FindScreenTaskbar(taskbar); }
    // The setting manager that keeps the viewer configuration.
    virtual IXSettingManager* SettingManager();

private:
    // The chosen monitor as this run's Monitor_Type under the Setting_Monitor copy; `kept` is
    // the first description stored before for as many monitors, or null.
    IXMLDOMNodePtr DescribeSelection(const IXMLDOMNodePtr& setting, IXMLDOMNodePtr& kept);
    // Takes the monitors the description leaves out off the list; the study list's position.
    int ApplySelection(const IXMLDOMNodePtr& monitorType, bool& firstLeftOut);
    void FitFramesToTaskbar(const IXMLDOMNodePtr& setting);
    // The taskbar's rectangle and its edge as dx/dy; false (traced) when there is none.
    bool TaskbarShift(ScreenTaskbar& taskbar, int& dx, int& dy, bool mergeOnly);
    bool FrameContains(CXMonitor* monitor, int x, int y) const;
    void WriteMonitorIni();
    // The patterns of the present monitors, in place of those of an earlier selection.
    void BuildMergePatterns();
    // Moves the frame over the rectangle from the first monitor's top-left corner to the right
    // edge of the last, with the first one's height.
    void SpanFrame(CXMonitor* frameOwner, CXMonitor* first, CXMonitor* last);
    CString PatternOfMonitorsInUse();

    std::vector<std::unique_ptr<CXMonitor>> m_monitors;
    std::vector<std::unique_ptr<CXMonitor>> m_hidden;
    std::vector<RECT> m_screenRects;
    HWND m_hWorklistWnd = nullptr;
    HMODULE m_hTotokuLib = nullptr;
    CString m_strTotokuFolder;
    int m_nWorklistMonitor = -1;
    int m_bWorklistSuspended = 0;
    CStringArray m_mergePatterns;
    CString m_strMergePattern;
    // Always 0: the settings written for the chosen monitor turn it off.
    int m_bUseMonitorIndex = 0;
    int m_bAutoHideViewer = 0;
    // The monitor under the taskbar, -1 while none is known.
    int m_nTaskbarMonitor = -1;
    int m_nSelectedMonitor = 0;
};
