// A device context for painting a window: BeginPaint and EndPaint.
#pragma once

#include "ui/UiExport.h"
#include "ui/Wnd.h"

class PLATFORM_UI_EXPORT CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};
