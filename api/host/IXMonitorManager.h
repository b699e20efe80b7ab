// What the imaging library asks of the main program's monitor manager (global object 1002)
// and its monitors.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/Types.h"

class CWnd;

class CORBANT_EXPORT IXMonitor {
public:
    virtual ~IXMonitor() = default;
    virtual CWnd* GetFrameWnd() = 0;
    // Resolution ratio in percent: 100 ordinary, 120 and more high, 160 and more very high.
    virtual int GetRatio() = 0;
    // The ratio stepped down to 100, 120 or 160.
    virtual int GetRatioStep() = 0;
    virtual RECT* GetMonitorRect(RECT* rect) = 0;
    virtual void GetPixelPitch(double* x, double* y) = 0;
};

class CORBANT_EXPORT IXMonitorManager {
public:
    virtual ~IXMonitorManager() = default;
    // The first monitor whose frame contains the point, else the first monitor; null when
    // there are none.
    virtual IXMonitor* GetMonitorFromPoint(int x, int y) = 0;
    virtual IXMonitor* GetMonitor(int index) = 0;
    virtual int GetMonitorCount() = 0;
    // 0 when no frame contains the point.
    virtual int GetMonitorIndexFromPoint(int x, int y, int framesOnly) = 0;
    // 0 while a modal dialog is open (no key messages to the hot-key dispatch), 1 to resume.
    virtual void EnableHotKeys(int enable) = 0;
};
