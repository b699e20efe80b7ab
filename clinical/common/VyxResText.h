// Texts and menus of a resource module, shared by the two resource-library objects.
#pragma once

#include "base/CString.h"
#include "ui/WinDef.h"

#include <cstdarg>

class CMenu;

namespace vyxrestext {
CString Load(HINSTANCE module, UINT id);
CString FormatV(HINSTANCE module, UINT id, va_list args);
CString FormatIds(HINSTANCE module, UINT id, va_list ids);
int LoadMenuResource(HINSTANCE module, UINT id, CMenu& menu);
} // namespace vyxrestext
