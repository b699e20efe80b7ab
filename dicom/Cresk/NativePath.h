// File names reach the crypto library as the system takes them: UTF-8.
#pragma once

#include "base/CString.h"
#include "base/CodePage.h"

#include <string>
#include <string_view>

namespace cresk {

inline std::string NativePath(const CString& path)
{
    return base::ToNarrow(std::wstring_view(path.GetString(), static_cast<size_t>(path.GetLength())), CP_UTF8);
}

} // namespace cresk
