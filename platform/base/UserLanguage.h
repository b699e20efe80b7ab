// The user's language as a Windows language id, from the locale the session runs in.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

using LANGID = WORD;

// 1041 (Japanese) for a Japanese locale, 1033 (English, United States) otherwise.
PLATFORM_BASE_EXPORT LANGID GetUserDefaultLangID();
