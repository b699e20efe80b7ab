// The two string forms of the XML document's operations as one text (null is empty).
#pragma once

#include "utility/SaltrekExport.h"

#include "base/Bstr.h"
#include "base/CString.h"

namespace vyxxml_text {

inline CString Text(const wchar_t* text) { return CString(text ? text : L""); }

inline CString Text(const _bstr_t& text)
{
    const wchar_t* chars = static_cast<const wchar_t*>(text);
    return CString(chars ? chars : L"");
}

} // namespace vyxxml_text
