// The catalogue's UTF-8 texts to and from the wide texts of the lists and documents.
#pragma once

#include "base/CString.h"

#include <string>

namespace wlutf8 {

std::string FromWide(const CString& text);
CString ToWide(const std::string& text);

} // namespace wlutf8
