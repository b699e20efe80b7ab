// The main program's monitor manager (global object 1002) and its monitors, in slot order.
// Bodies answer "nothing there", so that a stand-in names only what it answers.
// It lives with the GUI library, the lowest layer whose windows are placed on monitors.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"
#include "base/Types.h"
#include "ui/WinDef.h"

class CWnd;
struct _devicemodeW;

class YLVANE_EXPORT IXMonitor {
public:
    virtual ~IXMonitor() = default;
    virtual CWnd* GetFrame() = 0;
    virtual int IsPaletteDisplay() { return 0; }
    // Resolution ratio in percent: 100, 120 or 160.
    virtual int GetDpiRatio() = 0;
    // 100 below a ratio of 120, 120 below 160, else 160.
    virtual int GetDpiClass() = 0;
    virtual void SetViewerWindow(HWND) {}
    virtual HWND GetViewerWindow() { return nullptr; }
    virtual _devicemodeW* GetDisplaySettings(_devicemodeW* settings) { return settings; }
    virtual RECT* GetMonitorRect(RECT* rect) = 0;
    virtual void SetEnabled(int) {}
    virtual int IsEnabled() { return 1; }
    virtual void SetMonitorRect(int left, int top, int right, int bottom) {}
    virtual int GetNumber() { return -1; }
    virtual void GetPixelPitch(double* x, double* y) = 0;
    virtual SIZE GetPhysicalSize() { return SIZE{0, 0}; }
    virtual SIZE GetResolution() { return SIZE{0, 0}; }
    virtual RECT GetCreationRect() { return RECT{0, 0, 0, 0}; }
    // The theme of its frames and its work area (the monitor rectangle less the task bar).
    virtual int GetThemeIndex() { return 0; }
    virtual RECT GetWorkRect()
    {
        RECT rect{0, 0, 0, 0};
        GetMonitorRect(&rect);
        return rect;
    }
    // The zoom of the monitor's display in percent.
    virtual int GetZoomPercent() { return 100; }
};

class YLVANE_EXPORT IXMonitorManager {
public:
    virtual ~IXMonitorManager() = default;
    virtual int GetWorklistMonitor() { return -1; }
    virtual void SelectMonitor() {}
    // The first monitor whose frame contains the point, else the first monitor; null when
    // there are none.
    virtual IXMonitor* GetMonitorAtPoint(int x, int y) = 0;
    virtual IXMonitor* GetMonitor(int position) = 0;
    // The window that owns the plug-ins' floating dialogs, so that they stay in front of the
    // viewer and are placed on its monitor; null when there is none.
    virtual CWnd* GetDialogParent() { return nullptr; }
    virtual IXMonitor* GetEnabledMonitor(int n) { return nullptr; }
    virtual int GetEnabledMonitorPosition(int n) { return 0; }
    // 0 when no frame contains the point.
    virtual int GetMonitorIndexAtPoint(int x, int y, int enabledOnly) = 0;
    virtual int GetMonitorCount() = 0;
    // The index of the monitor in use whose frame holds the point; 0 when none (or no point).
    virtual int FindMonitorAtPoint(const POINT* point)
    {
        return point != nullptr ? GetMonitorIndexAtPoint(point->x, point->y, 1) : 0;
    }
    // The monitors in use.
    virtual int GetUsedMonitorCount() { return GetEnabledMonitorCount(); }
    virtual void SetWorklistWindow(HWND) {}
    virtual int ShowWorklist(int update) { return 1; }
    virtual int ShowWorklistOnMonitor(int position, int showCommand, int update) { return 1; }
    virtual int SuspendWorklist(int) { return 1; }
    virtual HWND GetWorklistWindow() { return nullptr; }
    virtual int HideWorklist(int update) { return 1; }
    virtual int ShowViewerWindow() { return 1; }
    virtual RECT GetMonitorsRect(int enabledOnly) { return RECT{0, 0, 0, 0}; }
    virtual int GetMonitorShare(int index, float* width, float* height, float* aspect, int enabledOnly) { return 1; }
    virtual int LockMonitors(int lock, int update) { return 1; }
    virtual int EnableMonitorFrames(int) { return 1; }
    virtual int GetEnabledMonitorCount() { return 0; }
    // Whether the frame windows are to be placed again before a multi-patient layout.
    virtual int GetPlacementFlag() { return 0; }
    // 0 while a modal dialog is open (no key messages to the viewer), 1 to resume.
    virtual void EnableViewerKeys(int enable) = 0;
    virtual CWnd* GetLastMonitorFrame() { return nullptr; }
    virtual void RestoreMergedMonitors() {}
    virtual void MergeMonitorsInto(int first, int last, int target) {}
    virtual void MergeMonitors(int first, int last) {}
    virtual CString GetNextMergePattern(int index, int in, int out) { return CString(); }
    virtual int IsMergePatternAvailable(int mode, CString pattern) { return 0; }
    virtual int GetScreenRectCount() { return 0; }
    virtual RECT GetScreenRectAtPoint(POINT) { return RECT{0, 0, 0, 0}; }
    virtual RECT GetScreenRect(int) { return RECT{0, 0, 0, 0}; }
    virtual IXMonitor* GetHiddenMonitorAtPoint(int x, int y) { return nullptr; }
    virtual void SetAutoHideViewer(int) {}
    virtual void NoOperation() {}
    virtual void SetMonitorNumberAndSize(int rectIndex, int number, int widthMm, int heightMm) {}
    virtual int InitializeTotokuLib() { return 0; }
    virtual HMODULE GetTotokuLib() { return nullptr; }
    virtual int GetMonitorPositionAtPoint(POINT) { return -1; }
    virtual CString GetMergePattern() { return CString(); }
    virtual void SetMergePattern(CString) {}
    virtual int GetEnabledMonitorPositionAtPoint(POINT) { return 0; }
    virtual void SetSelectedMonitor(int) {}
    virtual int GetMergeFlag() { return 0; }
    virtual void MoveWorklistAndViewer(RECT rect, int repaint) {}
    // Places every monitor's frame window on its monitor.
    virtual void PlaceMonitorFrames() {}
    // The layout manager has built its frames; nothing more is needed here.
    virtual void AfterLayoutInit() {}
};
