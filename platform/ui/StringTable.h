// String tables of resource modules. A module folder holds them in "strings.json", an object
// from the decimal string id to its text: {"26601": "The path or name is not valid"}.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

// Copies the string into the buffer (cut to size - 1 characters, terminated) and returns its
// length; 0 when the module has no such string. A size of 0 stores a pointer to the module's
// own read-only copy in the buffer (taken as a LPCWSTR*) and returns the full length.
PLATFORM_UI_EXPORT int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size);
#define LoadString LoadStringW
