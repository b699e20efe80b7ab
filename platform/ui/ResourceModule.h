// Resource modules: named sets of bitmaps selected by numeric id. A module is either built
// into a library (embedded PNG or BMP bytes, see EmbedBitmaps.cmake) or a folder on disk
// holding <id>.png or <id>.bmp files.
#pragma once

#include "ui/WinDef.h"

#include <cstddef>

struct ResourceBitmap {
    UINT id;
    const unsigned char* data;
    std::size_t size;
};

// Registers built-in bitmaps under a module file name ("Relvane.dll"); an empty or null name
// adds them to the program's own module. Returns the module's handle.
HINSTANCE AfxRegisterResourceModule(LPCWSTR name, const ResourceBitmap* bitmaps, std::size_t count);

HINSTANCE LoadLibraryW(LPCWSTR fileName);
BOOL FreeLibrary(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
// The module to load resource name from: the current resource module, then the program's.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
#define LoadLibrary LoadLibraryW
#define LoadBitmap LoadBitmapW
