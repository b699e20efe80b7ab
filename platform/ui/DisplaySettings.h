// The display mode of a monitor (the fields of DEVMODEW that callers read) and its physical
// size, from the window layer's screens.
#pragma once

#include "base/Types.h"
#include "ui/UiExport.h"
#include "ui/WinDef.h"

constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;

typedef struct _devicemodeW {
    WCHAR dmDeviceName[32];
    WORD dmSize;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;  // Hz; 60 when the screen does not tell
    POINT dmPosition;
    // Printer settings (dmFields tells which ones hold).
    short dmOrientation;   // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
    short dmPaperSize;     // DMPAPER_...
    short dmPaperLength;   // tenths of a millimetre, the portrait height
    short dmPaperWidth;    // tenths of a millimetre, the portrait width
    short dmCopies;
    short dmPrintQuality;  // dots per inch when positive
} DEVMODEW;
using LPDEVMODEW = DEVMODEW*;

constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_A3 = 8;
constexpr short DMPAPER_A4 = 9;

// The current mode of the monitor with that device name ("\\.\DISPLAY1" ...); FALSE for an
// unknown name or a mode other than the current one.
PLATFORM_UI_EXPORT BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD mode, DEVMODEW* settings);
// Width and height in millimetres; 0 when the screen does not tell.
PLATFORM_UI_EXPORT BOOL GetMonitorPhysicalSize(HMONITOR monitor, SIZE* millimetres);

#define EnumDisplaySettings EnumDisplaySettingsW
