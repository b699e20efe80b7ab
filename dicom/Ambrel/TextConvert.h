// The library's text convention: wide texts go to the toolkit in the thread's ANSI
// code page and come back the same way. Internal to the library.
#pragma once

#include "base/CString.h"

#include <string>

namespace ambrel {

std::string ToToolkit(const CString& text);
std::string ToToolkit(const wchar_t* text);
CString FromToolkit(const char* text);

} // namespace ambrel
