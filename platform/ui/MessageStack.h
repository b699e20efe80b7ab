// The window messages this thread is handling now, one inside the other.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

// TRUE while this thread is inside the handler of a message to a window other than hwnd: code
// further up the stack (a menu's loop, a dialog, a plug-in's handler) is still to return.
PLATFORM_UI_EXPORT BOOL IsInsideOtherWindowsMessage(HWND hwnd);
