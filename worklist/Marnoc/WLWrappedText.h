// A box's text in lines broken at blanks only, so that a file's path stays whole and the box
// grows as wide as its widest line.
#pragma once

#include "base/CString.h"

namespace wltext {

// Lines of about 60 characters, broken at blanks; a longer word gets a line of its own.
CString Wrapped(const CString& text);

} // namespace wltext
