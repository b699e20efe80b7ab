// The start-up splash window with its progress bar. It comes with its own work; until then
// it shows nothing and only keeps the bar's position.
#pragma once

#include "base/CString.h"

class CSplashWnd {
public:
    BOOL Create() { return FALSE; }
    void UpdateProgress(int step, const CString&) { m_nProgress += step; }
    void CloseSplash() {}
    int GetProgress() const { return m_nProgress; }

private:
    int m_nProgress = 0;
};
