// A plain button that carries a colour.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Button.h"

class YLVANE_EXPORT CXColorPicker : public CButton {
public:
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color = 0;
};
