#include "Ylvane/XFontDC.h"

#include "ui/DC.h"

CXFontDC::CXFontDC(CDC* dc, CFont* font) : m_dc(dc)
{
    if (m_dc != nullptr)
        m_oldFont = m_dc->SelectObject(font);
}

CXFontDC::~CXFontDC()
{
    if (m_dc != nullptr && m_oldFont != nullptr)
        m_dc->SelectObject(m_oldFont);
}

void CXFontDC::SetFont(CFont* font)
{
    if (m_dc == nullptr)
        return;
    if (m_oldFont != nullptr)
        m_dc->SelectObject(m_oldFont);
    m_oldFont = m_dc->SelectObject(font);
}
