// Resource modules: named sets of bitmaps selected by numeric id. A module is either built
// into a library (embedded PNG or BMP bytes, see EmbedBitmaps.cmake) or a folder on disk
// holding <id>.png or <id>.bmp files.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

#include <cstddef>

struct PLATFORM_UI_EXPORT ResourceBitmap {
    UINT id;
    const unsigned char* data;
    std::size_t size;
};

// Registers built-in bitmaps under a module file name ("Relvane.dll"); an empty or null name
// adds them to the program's own module. Returns the module's handle.
PLATFORM_UI_EXPORT HINSTANCE AfxRegisterResourceModule(LPCWSTR name, const ResourceBitmap* bitmaps, std::size_t count);

// Loads a resource module by file name: built-in bitmaps registered under that name, or a
// folder of bitmap files. Null when neither exists.
PLATFORM_UI_EXPORT HINSTANCE AfxLoadResourceModule(LPCWSTR fileName);
PLATFORM_UI_EXPORT BOOL AfxFreeResourceModule(HINSTANCE module);
PLATFORM_UI_EXPORT HINSTANCE AfxGetInstanceHandle();
PLATFORM_UI_EXPORT HINSTANCE AfxGetResourceHandle();
PLATFORM_UI_EXPORT void AfxSetResourceHandle(HINSTANCE module);
// The module to load resource name from: the current resource module, then the program's.
PLATFORM_UI_EXPORT HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);
PLATFORM_UI_EXPORT HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
#define LoadBitmap LoadBitmapW
