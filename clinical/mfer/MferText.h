// Number texts of the MFER tag sets, with a point whatever the process locale.
#pragma once

#include "base/CString.h"

namespace quorra {

// "%0.9f" with trailing zeros and then a trailing point removed.
CString TrimmedFixed(double value);
// Truncated toward zero into the int range; 0 for a value that is not a number.
int TruncatedInt(double value);
// The leading decimal integer of a text (a sign, then digits); 0 when there is none.
int LeadingInt(const CString& text);

} // namespace quorra
