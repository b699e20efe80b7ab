// Accelerator tables: keys that become commands of a window before the focused control sees
// them. Tables are registered by resource id, as the resource compiler would store them.
#pragma once

#include "base/Types.h"
#include "ui/UiExport.h"
#include "ui/WinDef.h"

struct HACCEL__;
using HACCEL = HACCEL__*;

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// The program's accelerator resources.
PLATFORM_UI_EXPORT void AfxRegisterAccelerators(UINT id, const ACCEL* entries, int count);
// The registered table of a MAKEINTRESOURCE id; null when none.
PLATFORM_UI_EXPORT HACCEL LoadAcceleratorsW(HINSTANCE module, LPCWSTR name);
PLATFORM_UI_EXPORT HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
// Frees a table made by CreateAcceleratorTableW; registered tables stay.
PLATFORM_UI_EXPORT BOOL DestroyAcceleratorTable(HACCEL table);
// A key-down message matching an entry (virtual key with the same Ctrl, Shift and Alt state)
// is sent to the window as WM_COMMAND with the entry's command and code 1; nonzero when so.
PLATFORM_UI_EXPORT int TranslateAcceleratorW(HWND hwnd, HACCEL table, MSG* msg);

#define LoadAccelerators LoadAcceleratorsW
#define TranslateAccelerator TranslateAcceleratorW
