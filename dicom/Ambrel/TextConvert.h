// The library's text convention: wide texts go to the toolkit in the thread's ANSI
// code page and come back the same way. Internal to the library.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "base/CString.h"

#include <string>

namespace ambrel {

AMBREL_EXPORT std::string ToToolkit(const CString& text);
AMBREL_EXPORT std::string ToToolkit(const wchar_t* text);
AMBREL_EXPORT CString FromToolkit(const char* text);

} // namespace ambrel
