// A window's client rectangle.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Rect.h"
#include "ui/WinDef.h"

class CWnd;

class YLVANE_EXPORT CXClientRect : public CRect {
public:
    explicit CXClientRect(HWND window);
    explicit CXClientRect(const CWnd* window);
};
