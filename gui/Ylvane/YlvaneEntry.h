// Entry of the common GUI library: the host's global-object lookup, the library's own
// resource module and its string table.
#pragma once

#include "Ylvane/HostObjectIds.h"
#include "Ylvane/YlvaneExport.h"
#include "base/Module.h"

// The same function type the imaging library takes, so that the host hands both one lookup.
using GlobalObjectLookupGUI = void* (*)(int id);

extern "C" {
// Loads the string table and stores the lookup (every call replaces the one before).
YLVANE_EXPORT void SetGlobalObjectInterfaceGUI(GlobalObjectLookupGUI lookup);
}

// The stored lookup's answer; null before the host set one.
YLVANE_EXPORT void* GetGlobalObjectGUI(int id);
// The library's resource module: its bitmaps, pictures and dialog templates.
YLVANE_EXPORT HINSTANCE GetModuleHandleGUI();
