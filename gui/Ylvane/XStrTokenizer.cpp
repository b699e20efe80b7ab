#include "Ylvane/XStrTokenizer.h"

#include <string>

CXStrTokenizer::CXStrTokenizer(LPCWSTR text, LPCWSTR delimiters, int copy)
    : m_nOwnsText(copy != 0 ? 1 : 0), m_strDelimiters(delimiters != nullptr ? delimiters : L"")
{
    if (copy != 0) {
        m_strOwnText = text != nullptr ? text : L"";
        m_pText = m_strOwnText.GetString();
    } else {
        m_pText = text;
    }
    m_pPosition = m_pText;
}

CXStrTokenizer::~CXStrTokenizer() = default;

int CXStrTokenizer::GetNext(CString* out, wchar_t open, wchar_t close, int /*bufferLength*/)
{
    if (out != nullptr)
        out->Empty();
    if (m_pPosition == nullptr)
        return 0;
    if (IsDelimiter(*m_pPosition))
        ++m_pPosition;
    if (*m_pPosition == L'\0')
        return 0;
    const wchar_t closing = close != 0 ? close : open;
    std::wstring token;
    if (open != 0 && *m_pPosition == open) {
        token += *m_pPosition++;
        while (*m_pPosition != L'\0' && *m_pPosition != closing)
            token += *m_pPosition++;
    }
    while (*m_pPosition != L'\0' && !IsDelimiter(*m_pPosition))
        token += *m_pPosition++;
    if (out != nullptr)
        *out = CString(token.c_str());
    return 1;
}

int CXStrTokenizer::GetTokenCount() const
{
    int count = 0;
    for (LPCWSTR p = m_pPosition; p != nullptr && *p != L'\0'; ++p)
        count += IsDelimiter(*p) ? 1 : 0;
    return count;
}
