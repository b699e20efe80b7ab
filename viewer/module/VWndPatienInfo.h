// The patient information window of a toolbox: the current study's exam information on the
// navigation band. Its texts and drop-down list of studies come with the exam-information work;
// until then it keeps its type and the direction its list opens in, and paints the band.
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVWndPatienInfo : public CWnd {
public:
    static constexpr COLORREF kBand = RGB(77, 78, 98);

    CVWndPatienInfo(int type, int zoomPercent) : m_type(type), m_zoomPercent(zoomPercent) {}
    ~CVWndPatienInfo() override;

    BOOL CreateInfo(CWnd* parent, UINT id);
    void SetType(int type) { m_type = type; }
    int GetType() const { return m_type; }
    // Non-zero: the list opens from the window's base.
    void SetDropDirection(int fromBase) { m_dropFromBase = fromBase; }
    int GetDropDirection() const { return m_dropFromBase; }
    void Refresh();

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    int m_type;
    // The zoom of the monitor that holds the bar, for the sizes of what the bar draws.
    [[maybe_unused]] int m_zoomPercent;
    int m_dropFromBase = 1;
};
