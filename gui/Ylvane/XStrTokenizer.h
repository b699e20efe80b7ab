// Walks a text token by token at any of a set of delimiter characters; a section between an
// opening and a closing character may be kept in one token, quotes included. Two delimiters
// in a row give an empty token, a delimiter at the very end none.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"

class YLVANE_EXPORT CXStrTokenizer {
public:
    // The delimiters are copied; the text only when copy is non-zero, otherwise the caller's
    // text must outlive the tokenizer.
    CXStrTokenizer(LPCWSTR text, LPCWSTR delimiters, int copy);
    CXStrTokenizer(const CXStrTokenizer&) = delete;
    CXStrTokenizer& operator=(const CXStrTokenizer&) = delete;
    virtual ~CXStrTokenizer();

    void SetDelimeters(LPCWSTR delimiters) { m_strDelimiters = delimiters != nullptr ? delimiters : L""; }
    CString GetDelimeters() const { return m_strDelimiters; }
    int HasNext() const { return m_pPosition != nullptr && *m_pPosition != L'\0' ? 1 : 0; }
    // 1 with the next token in out (possibly empty), 0 at the end with out emptied. The
    // buffer length is accepted for callers of the fixed-buffer form; the token is never cut.
    int GetNext(CString* out, wchar_t open = 0, wchar_t close = 0, int bufferLength = 0);
    // Delimiters in the remaining text: one less than the tokens left.
    int GetTokenCount() const;
    LPCWSTR GetRemainString() const { return m_pPosition; }
    operator LPCWSTR() const { return m_pText; }

private:
    bool IsDelimiter(wchar_t c) const { return c != L'\0' && m_strDelimiters.Find(c) >= 0; }

    CString m_strOwnText;
    LPCWSTR m_pText = nullptr;
    LPCWSTR m_pPosition = nullptr;
    // Whether m_strOwnText holds the text; the CString frees it either way.
    [[maybe_unused]] int m_nOwnsText = 0;
    CString m_strDelimiters;
};
