// The band at the bottom of the screen's tab page for the report's speed, gains and layout:
// for now only its place, until its controls are built.
#pragma once

#include "ui/Wnd.h"

class VyxRECtrlOption;

class ZeltoECGDesignTool : public CWnd {
public:
    static constexpr int kHeight = 30;

    BOOL Create(CWnd* parent, UINT id);
    void Initialize(VyxRECtrlOption& option);
    void PlaceInRect(const CRect& rect);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    VyxRECtrlOption* m_pOption = nullptr;
};
