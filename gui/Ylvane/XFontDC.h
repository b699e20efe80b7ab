// Selects a font into a context for one scope.
#pragma once

#include "Ylvane/YlvaneExport.h"

class CDC;
class CFont;

class YLVANE_EXPORT CXFontDC {
public:
    CXFontDC(CDC* dc, CFont* font);
    CXFontDC(const CXFontDC& other) = default;
    CXFontDC& operator=(const CXFontDC& other) = default;
    virtual ~CXFontDC();

    // Puts the remembered font back, then selects this one.
    void SetFont(CFont* font);

private:
    CDC* m_dc;
    CFont* m_oldFont = nullptr;
};
