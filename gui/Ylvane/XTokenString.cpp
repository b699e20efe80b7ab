#include "Ylvane/XTokenString.h"

#include "Ylvane/XStrTokenizer.h"

#include <algorithm>
#include <cwchar>
#include <vector>

void CXTokenString::Add(LPCWSTR token)
{
    const bool empty = token == nullptr || *token == L'\0';
    if (empty && m_nSkipEmpty == 1)
        return;
    if (!empty)
        m_strText += token;
    m_strText += m_strSeparator;
}

void CXTokenString::Add(int value, int zeroPad)
{
    CString text;
    text.Format(zeroPad != 0 ? L"%04d" : L"%d", value);
    Add(text);
}

void CXTokenString::Sort(int /*order*/)
{
    std::vector<CString> tokens;
    CXStrTokenizer tokenizer(m_strText.GetString(), m_strSeparator.GetString(), 1);
    CString token;
    while (tokenizer.GetNext(&token) != 0)
        tokens.push_back(token);
    std::sort(tokens.begin(), tokens.end(),
              [](const CString& a, const CString& b) { return std::wcscmp(a.GetString(), b.GetString()) < 0; });
    CString sorted;
    for (const CString& each : tokens)
        sorted += each + m_strSeparator;
    m_strText = sorted;
}
