// The rich edit control: a multi-line edit whose content can be streamed in, as plain text or
// as RTF with bold, italic and font sizes kept.
#pragma once

#include "ui/Edit.h"
#include "ui/UiExport.h"

// The stream's formats.
constexpr UINT SF_TEXT = 0x0001;
constexpr UINT SF_RTF = 0x0002;

// Fills buffer with up to size bytes and sets *read; non-zero stops the stream with an error.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* read);

struct EDITSTREAM {
    DWORD_PTR dwCookie = 0;
    DWORD dwError = 0;
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};

class PLATFORM_UI_EXPORT CRichEditCtrl : public CEdit {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    {
        return CWnd::Create(L"RichEdit20W", L"", style | ES_MULTILINE, r, parent, id);
    }
    // Replaces the content; the characters read.
    long StreamIn(int format, EDITSTREAM& stream)
    {
        return static_cast<long>(SendMessage(EM_STREAMIN, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&stream)));
    }
};
