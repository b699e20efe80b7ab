// Two-state buttons: off and on images, each normal and selected, at fixed strip positions.
#pragma once

#include "Ylvane/XButtonTheme.h"

class YLVANE_EXPORT CXButtonThemeToggle : public CXButtonTheme {
public:
    int DrawButtonIcon(CDC* dc, UINT itemState, CRect& rect, CXButtonBmp* button) override;
};
