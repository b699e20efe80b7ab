// Hot keys of a window. Here they hold while the program has the keyboard focus (window-level
// shortcuts): a registered combination reaches its window as WM_HOTKEY instead of a key press.
#pragma once

#include "base/Types.h"
#include "ui/UiExport.h"
#include "ui/WinDef.h"

constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;
constexpr UINT MOD_WIN = 0x0008;

// FALSE when the window is not one, or the id or the combination is taken already.
PLATFORM_UI_EXPORT BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey);
PLATFORM_UI_EXPORT BOOL UnregisterHotKey(HWND hwnd, int id);
