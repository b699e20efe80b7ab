// The themed main frame: once a derived frame has set its theme (before the window is made),
// the frame draws its whole non-client area itself and carries out its system buttons.
// Without a theme it is the plain frame window.
#pragma once

#include "Wendril/NcFramePainter.h"
#include "Wendril/WendrilExport.h"
#include "ui/FrameWnd.h"

class CEXFrameWndTheme;

class WENDRIL_EXPORT CEXFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CEXFrameWnd)
public:
    ~CEXFrameWnd() override;

    void OnNcLButtonDown(UINT hitTest, CPoint point);
    CRect GetCaptionRect() const { return m_elements.caption; }
    CRect GetMinButtonRect() const { return m_elements.minimize; }
    CRect GetMaxButtonRect() const { return m_elements.maximize; }
    CRect GetCloseButtonRect() const { return m_elements.close; }

protected:
    CEXFrameWnd();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawNcFrame();
    void CalcElementPos();
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcPaint();

    CEXFrameWndTheme* m_pTheme = nullptr; // assigned by the derived frame, not owned

private:
    SNcFrameLook Look() const;
    void PostButtonCommand(UINT hitTest, CPoint point);

    SNcElements m_elements;
    bool m_locked = false;
};
