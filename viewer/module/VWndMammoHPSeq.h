// The mammography sequence window of a toolbox: the list of the mammography hanging-protocol
// sequences. Its list comes with the mammography work; until then it keeps its type and
// paints its place.
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVWndMammoHPSeq : public CWnd {
public:
    CVWndMammoHPSeq(int type, int zoomPercent) : m_type(type), m_zoomPercent(zoomPercent) {}
    ~CVWndMammoHPSeq() override;

    BOOL CreateSequence(CWnd* parent, UINT id);
    int GetType() const { return m_type; }
    void Refresh();

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    int m_type;
    // The zoom of the monitor that holds the bar, for the sizes of what the bar draws.
    [[maybe_unused]] int m_zoomPercent;
};
