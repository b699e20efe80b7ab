// Draws a bitmap button: fills its background and copies the strip's cell for its state.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Rect.h"

class CDC;
class CXButtonBmp;
struct DRAWITEMSTRUCT;

class YLVANE_EXPORT CXButtonTheme {
public:
    CXButtonTheme();
    CXButtonTheme(const CXButtonTheme&) = default;
    CXButtonTheme& operator=(const CXButtonTheme&) = default;
    virtual ~CXButtonTheme() = default;

    virtual int DrawButtonThemeBackground(DRAWITEMSTRUCT* dis, CXButtonBmp* button);
    virtual int DrawButtonIcon(CDC* dc, UINT itemState, CRect& rect, CXButtonBmp* button);
    virtual int DrawItem(DRAWITEMSTRUCT* dis, CXButtonBmp* button);

    void SetBkColor(COLORREF color) { m_crBk = color; }
    COLORREF GetBkColor() const { return m_crBk; }

protected:
    // Where each state image stands in a strip of the image flags, and how many there are.
    struct ImagePositions {
        int normal, hover, pressed, selected, disabled, count;
    };
    static ImagePositions PositionsOf(UINT flags);
    // Pushed (push button) or checked (check box, radio button).
    static bool IsSelected(UINT itemState, const CXButtonBmp& button);
    // The position of the image that matches the button's state.
    static int ChooseImage(UINT itemState, const CXButtonBmp& button);

private:
    COLORREF m_crBk;
};
