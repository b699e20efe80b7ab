// Splits a text at any of a set of delimiter characters, token by token.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"

class YLVANE_EXPORT CXStrTokenizer {
public:
    // The tokenizer always reads its own copy; the flag is kept for the callers' sake.
    CXStrTokenizer(const CString& text, const CString& delimiters, BOOL copy = TRUE);

    // The delimiters in what is not yet consumed (one less than the tokens left).
    int GetTokenCount() const;
    // 0 when nothing is left; else the characters up to the next delimiter (maybe none).
    int GetNext(CString& token, wchar_t openQuote = 0, wchar_t closeQuote = 0, int length = 0);

private:
    bool IsDelimiter(wchar_t c) const;

    CString m_strText;
    CString m_strDelimiters;
    int m_nPos = 0;
};
