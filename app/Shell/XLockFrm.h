// The black, borderless window that covers a monitor while the monitors are locked.
#pragma once

#include "ui/FrameWnd.h"

class CXLockFrm : public CFrameWnd {
    DECLARE_DYNCREATE(CXLockFrm)
public:
    CXLockFrm() = default;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT OnPaintLock(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroyLock(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
