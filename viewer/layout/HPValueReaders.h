// Values of a hanging protocol as the layout steps read them: protocol-wide or of one screen,
// image set, display set or box; counts held to what a screen can hold.
#pragma once

#include "base/CString.h"

class CVHP;

namespace vlayoutmanagerhp {

CString Text(const CVHP* protocol, int code);
int Number(const CVHP* protocol, int code);
CString Text(const CVHP* protocol, int code, int index);
int Number(const CVHP* protocol, int code, int index);
int Count(const CVHP* protocol, int code);
int Count(const CVHP* protocol, int code, int index);

} // namespace vlayoutmanagerhp
