// Monitors side by side, 1000 pixels wide each, as the monitor manager answers them.
#pragma once

#include "Ylvane/IXMonitorManager.h"

#include <vector>

class Monitor : public IXMonitor {
public:
    explicit Monitor(int ratio) : m_ratio(ratio) {}
    CWnd* GetFrame() override { return nullptr; }
    int GetDpiRatio() override { return m_ratio; }
    // The bands are half-open: a ratio of 119 answers 100, 120 to 159 answers 120, and 160 or more
    // answers 160.
    int GetDpiClass() override { return m_ratio < 120 ? 100 : m_ratio < 160 ? 120 : 160; }
    RECT* GetMonitorRect(RECT* rect) override { return rect; }
    void GetPixelPitch(double* x, double* y) override {}

private:
    int m_ratio;
};

class MonitorManager : public IXMonitorManager {
public:
    IXMonitor* GetMonitorAtPoint(int x, int y) override
    {
        // The index falls back to 0, so only the empty test keeps this from reading an element
        // that is not there.
        return monitors.empty() ? nullptr : &monitors[static_cast<size_t>(GetMonitorIndexAtPoint(x, y, 0))];
    }
    IXMonitor* GetMonitor(int index) override
    {
        return index >= 0 && index < GetMonitorCount() ? &monitors[static_cast<size_t>(index)] : nullptr;
    }
    int GetMonitorCount() override { return static_cast<int>(monitors.size()); }
    int GetMonitorIndexAtPoint(int x, int y, int framesOnly) override
    {
        const int index = x / 1000;
        // Division truncates toward zero, so x = -1500 gives -1, which passes the upper bound; the
        // sign test sends it to monitor 0. With three monitors, 2500 gives 2 and 3000 falls back
        // to 0.
        return x >= 0 && index < GetMonitorCount() ? index : 0;
    }
    void EnableViewerKeys(int enable) override { hotKeys.push_back(enable); }

    // Callers receive pointers into this vector, so growing it after a lookup can leave them
    // dangling.
    std::vector<Monitor> monitors;
    std::vector<int> hotKeys;
};
