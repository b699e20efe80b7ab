/*
 * Converts text between wide strings and the toolkit's narrow ones in the calling thread's ANSI
 * code page, taking null pointers as empty text.
 */
#include "Ambrel/TextConvert.h"

#include "base/CodePage.h"

namespace ambrel {

std::string ToToolkit(const CString& text)
{
    return base::ToNarrow(std::wstring_view(text.GetString(), text.GetLength()), CP_THREAD_ACP);
}

std::string ToToolkit(const wchar_t* text)
{
    return text ? base::ToNarrow(text, CP_THREAD_ACP) : std::string();
}

CString FromToolkit(const char* text)
{
    return text ? CString(base::ToWide(text, CP_THREAD_ACP)) : CString();
}

} // namespace ambrel
