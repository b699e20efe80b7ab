// Toolbar buttons: a grid of square icons, one row (side-by-side strips) or column (stacked
// strips) per icon set, copied with the button's transparent colour at their own size.
#pragma once

#include "Ylvane/XButtonTheme.h"

class YLVANE_EXPORT CXButtonThemeTB : public CXButtonTheme {
public:
    explicit CXButtonThemeTB(int iconSet) : m_nIconSet(iconSet) {}
    CXButtonThemeTB(const CXButtonThemeTB&) = default;
    CXButtonThemeTB& operator=(const CXButtonThemeTB&) = default;

    int DrawButtonIcon(CDC* dc, UINT itemState, CRect& rect, CXButtonBmp* button) override;

    int GetIconSet() const { return m_nIconSet; }

private:
    int m_nIconSet;
};
