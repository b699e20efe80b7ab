// Numbers and integer lists as the viewer configuration writes them: decimal texts, lists of
// numbers each followed by "/". Texts that are empty or not numeric read as 0.
#pragma once

#include "base/CString.h"

#include <vector>

// Leading blanks and a sign allowed; reading stops at the first other character; values
// beyond the int range are clamped.
int ConfigNumber(const CString& text);
CString ConfigDecimal(int value);
// "0/9/2/" gives 0, 9, 2; a trailing "/" adds nothing; an empty text is an empty list.
std::vector<int> ParseConfigIntList(const CString& text);
CString FormatConfigIntList(const std::vector<int>& values);
