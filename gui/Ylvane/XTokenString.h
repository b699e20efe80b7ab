// Builds a separator-joined list: every token added is followed by the separator, and the
// tokens can be sorted by character code.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"

class YLVANE_EXPORT CXTokenString {
public:
    CXTokenString() : CXTokenString(L'|') {}
    explicit CXTokenString(wchar_t separator) : m_strSeparator(separator) {}
    virtual ~CXTokenString() = default;

    // An empty token is skipped only while skip empty is set.
    void Add(LPCWSTR token);
    void Add(const CString& token) { Add(token.GetString()); }
    // "%04d" with zeroPad, else "%d"; any int.
    void Add(int value, int zeroPad);
    // Appends "|" whatever the separator.
    void Complete() { m_strText += L"|"; }
    void Empty() { m_strText.Empty(); }
    int GetLength() const { return m_strText.GetLength(); }
    operator LPCWSTR() const { return m_strText.GetString(); }
    // Takes the other's text; separator and skip flag stay.
    void AttatchToken(const CXTokenString& other) { m_strText = other.m_strText; }
    // Ascending by character code, each token followed by the separator again. The argument
    // is not consulted.
    void Sort(int order = 0);
    void SetSkipEmpty(int skip) { m_nSkipEmpty = skip; }

private:
    CString m_strText;
    CString m_strSeparator;
    int m_nSkipEmpty = 0;
};
