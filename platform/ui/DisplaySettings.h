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
} DEVMODEW;

// The current mode of the monitor with that device name ("\\.\DISPLAY1" ...); FALSE for an
// unknown name or a mode other than the current one.
PLATFORM_UI_EXPORT BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD mode, DEVMODEW* settings);
// Width and height in millimetres; 0 when the screen does not tell.
PLATFORM_UI_EXPORT BOOL GetMonitorPhysicalSize(HMONITOR monitor, SIZE* millimetres);

#define EnumDisplaySettings EnumDisplaySettingsW
