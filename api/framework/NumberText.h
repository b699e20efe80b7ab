// Numbers read from texts exactly as wcstol (base 10) and wcstod read them: leading blanks
// skipped, an optional sign, as much of the text as forms a number; 0 for a text that is none.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

namespace corbant {

// The leading integer, cut to int as a cast of wcstol's long would cut it.
CORBANT_EXPORT int ToInt(const wchar_t* text);
CORBANT_EXPORT int ToInt(const CString& text);
// The leading decimal number, bit for bit wcstod's.
CORBANT_EXPORT double ToDouble(const wchar_t* text);
CORBANT_EXPORT double ToDouble(const CString& text);

} // namespace corbant
