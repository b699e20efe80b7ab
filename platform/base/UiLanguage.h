// Language ids with the Windows layout (primary language in the low 10 bits, sub-language
// above): the user's default from the locale of the environment, and the language the
// calling thread shows its texts in.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

using LANGID = WORD;

constexpr WORD PRIMARYLANGID(LANGID id) { return static_cast<WORD>(id & 0x3ff); }
constexpr WORD SUBLANGID(LANGID id) { return static_cast<WORD>(id >> 10); }

// From LC_ALL, LC_MESSAGES or LANG (the first set); English (United States) for "C",
// "POSIX", an unset locale or a language without an id here.
PLATFORM_BASE_EXPORT LANGID GetUserDefaultLangID();
// The thread's language; the user's default until the thread sets one.
PLATFORM_BASE_EXPORT LANGID GetThreadUILanguage();
// Answers the id set.
PLATFORM_BASE_EXPORT LANGID SetThreadUILanguage(LANGID id);

namespace base {
// A locale name such as "de_DE.UTF-8" or "zh_TW" as a language id; 0 when unknown.
PLATFORM_BASE_EXPORT LANGID LangIdFromLocaleName(const char* name);
} // namespace base
