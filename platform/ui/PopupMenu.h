// Popup (context) menus tracked at a screen point. The chosen command is posted to the owner
// window as WM_COMMAND (id in the low word, 0 in the high word), or, with TPM_RETURNCMD,
// returned instead. Where nobody can choose (tests), a hook set here answers in place of the
// menu; without a hook the offscreen platforms dismiss the menu.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// Answers the command id chosen from the menu at (x, y), 0 for a dismissed menu. The menu
// can be read (texts, ids, check marks) while the hook runs.
using PopupMenuHook = UINT (*)(HMENU menu, UINT flags, int x, int y, HWND owner, void* user);

// Null hook: menus are shown again.
PLATFORM_UI_EXPORT void SetPopupMenuHook(PopupMenuHook hook, void* user);

// FALSE for a menu or owner that is no longer valid. Otherwise the command id with
// TPM_RETURNCMD (0 when nothing was chosen) and TRUE without it.
PLATFORM_UI_EXPORT BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                       LPCRECT rect);

// Closes the popup menus being tracked, as a dismissal; FALSE when none was open.
PLATFORM_UI_EXPORT BOOL EndMenu();
