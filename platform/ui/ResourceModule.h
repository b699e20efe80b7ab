// Resource modules: named sets of bitmaps selected by numeric id. A module is either built
// into a library (embedded PNG or BMP bytes, see EmbedBitmaps.cmake) or a folder on disk
// holding <id>.png or <id>.bmp files.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

#include <cstddef>

PLATFORM_UI_EXPORT_BEGIN

struct ResourceBitmap {
    UINT id;
    const unsigned char* data;
    std::size_t size;
};

// Registers built-in bitmaps under a module file name ("Relvane.dll"); an empty or null name
// adds them to the program's own module. Returns the module's handle.
HINSTANCE AfxRegisterResourceModule(LPCWSTR name, const ResourceBitmap* bitmaps, std::size_t count);

// Loads a resource module by file name: built-in bitmaps registered under that name, or a
// folder of bitmap files. Null when neither exists.
HINSTANCE AfxLoadResourceModule(LPCWSTR fileName);
BOOL AfxFreeResourceModule(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
// The module to load resource name from: the current resource module, then the program's.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
#define LoadBitmap LoadBitmapW

PLATFORM_UI_EXPORT_END
