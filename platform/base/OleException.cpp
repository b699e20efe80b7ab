#include "base/OleException.h"

#include <cstdio>

std::wstring COleException::Description() const
{
    wchar_t text[48];
    std::swprintf(text, 48, L"OLE error 0x%08X", static_cast<unsigned int>(m_sc));
    return text;
}

void AfxThrowOleException(SCODE sc)
{
    throw COleException(sc);
}
