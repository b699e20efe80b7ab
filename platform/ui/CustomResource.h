// Resources of custom types ("JPG" and the like): raw bytes by type and id in a resource
// module, found and read with Windows' resource calls. The bytes stay owned by whoever
// registered them (normally static data built into a library).
#pragma once

#include "base/GlobalMemory.h"
#include "ui/UiExport.h"
#include "ui/WinDef.h"

#include <cstddef>

struct HRSRC__;
using HRSRC = HRSRC__*;

struct ResourceData {
    UINT id;
    const unsigned char* data;
    std::size_t size;
};

// Adds resources of one type (compared exactly, as Windows compares names) to a module.
PLATFORM_UI_EXPORT BOOL AfxRegisterCustomResources(HINSTANCE module, LPCWSTR type, const ResourceData* items,
                                                   std::size_t count);
// Forgets every custom resource of the module (a library that goes away).
PLATFORM_UI_EXPORT void AfxUnregisterCustomResources(HINSTANCE module);

// Null when the module has no resource of that type and id (string names are not kept).
PLATFORM_UI_EXPORT HRSRC FindResourceW(HINSTANCE module, LPCWSTR name, LPCWSTR type);
PLATFORM_UI_EXPORT HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
PLATFORM_UI_EXPORT DWORD SizeofResource(HINSTANCE module, HRSRC resource);
PLATFORM_UI_EXPORT LPVOID LockResource(HGLOBAL loaded);
inline BOOL FreeResource(HGLOBAL) { return FALSE; }
#define FindResource FindResourceW
#define RT_BITMAP MAKEINTRESOURCEW(2)
