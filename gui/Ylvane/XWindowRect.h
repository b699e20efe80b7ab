// A window's rectangle on the screen.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Rect.h"
#include "ui/WinDef.h"

class CWnd;

class YLVANE_EXPORT CXWindowRect : public CRect {
public:
    explicit CXWindowRect(HWND window);
    explicit CXWindowRect(const CWnd* window);
};
