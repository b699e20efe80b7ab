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

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
// A bitmap (IMAGE_BITMAP only): with LR_LOADFROMFILE the BMP or PNG file at the path name, a
// size of 0 keeping the picture's own and another stretching it; else the module's bitmap
// resource at its own size. LR_CREATEDIBSECTION makes a 32-bit bottom-up section, as a BMP
// file's rows lie. Null when nothing loads.
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags);

PLATFORM_UI_EXPORT_END
