// One display monitor as the monitor manager keeps it: its rectangle and mode, measures,
// number, and its frame and lock windows.
#pragma once

#include "Ylvane/IXMonitorManager.h"
#include "ui/DisplaySettings.h"
#include "ui/WinDef.h"

class CXMonitorSetFrm;
class CXLockFrm;
class CWnd;

class CXMonitor : public IXMonitor {
public:
    CXMonitor();
    CXMonitor(const CXMonitor&) = default;
    CXMonitor& operator=(const CXMonitor&) = default;

    CWnd* GetFrame() override;
    int IsPaletteDisplay() override { return m_displaySettings.dmBitsPerPel <= 8 ? 1 : 0; }
    int GetDpiRatio() override { return m_nDpiRatio; }
    int GetDpiClass() override;
    void SetViewerWindow(HWND hwnd) override { m_hViewerWnd = hwnd; }
    HWND GetViewerWindow() override { return m_hViewerWnd; }
    _devicemodeW* GetDisplaySettings(_devicemodeW* settings) override;
    RECT* GetMonitorRect(RECT* rect) override;
    void SetEnabled(int enabled) override { m_bEnabled = enabled; }
    int IsEnabled() override { return m_bEnabled; }
    void SetMonitorRect(int left, int top, int right, int bottom) override;
    int GetNumber() override { return m_nNumber; }
    void GetPixelPitch(double* x, double* y) override;
    SIZE GetPhysicalSize() override { return m_physicalSize; }
    SIZE GetResolution() override { return m_resolution; }
    RECT GetCreationRect() override { return m_creationRect; }
    // The zoom the viewer draws this monitor at: the class of its resolution ratio (100, 120
    // or 160), so that a monitor of three megapixels or more takes the larger bitmaps and sizes.
    int GetZoomPercent() override { return GetDpiClass(); }

    // The frame and the lock window over the monitor rectangle, both hidden unless the
    // parent is visible and show is set (the lock window always hidden).
    int CreateFrames(CWnd* parent, int show);
    HWND GetLockWindow() const;
    CXLockFrm* GetLockFrame() const { return m_pLockFrm; }
    int EnableFrame(int enable);

    // Filled by the manager's measuring.
    CXMonitorSetFrm* m_pFrame = nullptr;
    CXLockFrm* m_pLockFrm = nullptr;
    HWND m_hViewerWnd = nullptr;
    MONITORINFOEXW m_monitorInfo{};
    DEVMODEW m_displaySettings{};
    int m_bEnabled = 1;
    int m_nDpiRatio = 100;
    int m_nNumber = -1;
    double m_dPitchX = 1.0;
    double m_dPitchY = 1.0;
    SIZE m_physicalSize{0, 0};
    SIZE m_resolution{0, 0};
    RECT m_creationRect{0, 0, 0, 0};
};
