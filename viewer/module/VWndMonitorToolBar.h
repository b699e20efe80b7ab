// The monitor toolbar across the top of a viewer frame (control id 1004): its show state
// and its synchronise-other-exams button state.
#pragma once

#include "viewer/module/VStripWnd.h"

class HALVEX_EXPORT CVWndMonitorToolBar : public CVStripWnd {
public:
    static constexpr int kDesignHeight = 20;

    CVWndMonitorToolBar();
    void Refresh();
    void UncheckSync() { m_syncChecked = 0; }
    void UpdateSync(int checked) { m_syncChecked = checked; }
    int IsSyncChecked() const { return m_syncChecked; }

private:
    int m_syncChecked = 0;
};
