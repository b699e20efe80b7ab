#include "Ylvane/XStrTokenizer.h"

CXStrTokenizer::CXStrTokenizer(const CString& text, const CString& delimiters, BOOL)
    : m_strText(text), m_strDelimiters(delimiters)
{
}

bool CXStrTokenizer::IsDelimiter(wchar_t c) const { return c != 0 && m_strDelimiters.Find(c) >= 0; }

int CXStrTokenizer::GetTokenCount() const
{
    int count = 0;
    for (int i = m_nPos; i < m_strText.GetLength(); ++i)
        if (IsDelimiter(m_strText[i]))
            ++count;
    return count;
}

int CXStrTokenizer::GetNext(CString& token, wchar_t, wchar_t, int)
{
    token.Empty();
    const int length = m_strText.GetLength();
    if (m_nPos < length && IsDelimiter(m_strText[m_nPos]))
        ++m_nPos;
    if (m_nPos >= length)
        return 0;
    int end = m_nPos;
    while (end < length && !IsDelimiter(m_strText[end]))
        ++end;
    token = m_strText.Mid(m_nPos, end - m_nPos);
    m_nPos = end;
    return 1;
}
