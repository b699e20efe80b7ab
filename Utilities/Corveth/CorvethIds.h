// The EKG viewer's numbers: the view's child windows, the private messages that reach the
// screen through the view, the menu band's buttons and the program's own bitmaps.
#pragma once

#include "ui/WinMessages.h"

namespace corveth {

// Child windows of the view.
constexpr UINT IDC_ECG_MENU = 1001;
constexpr UINT IDC_ECG_TOOLBAR = 1002;
constexpr UINT IDC_ECG_SCREEN = 1003;

// The menu band's buttons.
constexpr UINT IDC_MENU_OPEN = 1020;
constexpr UINT IDC_MENU_CLOSE = 1021;
constexpr UINT IDC_MENU_CLOSE_ALL = 1022;

// Posted to the active view; the view hands them to the screen.
constexpr UINT WM_ECG_LOAD_LIST = WM_USER + 101;
constexpr UINT WM_ECG_OPEN_FILES = WM_USER + 102;
constexpr UINT WM_ECG_CLOSE = WM_USER + 103;
constexpr UINT WM_ECG_CLOSE_ALL = WM_USER + 104;
constexpr UINT WM_ECG_TOOL = WM_USER + 105;
constexpr UINT WM_ECG_SELECT_THUMBNAIL = WM_USER + 106;

// The tool column's buttons, top to bottom, with their tool codes.
constexpr UINT IDC_TOOL_SELECT = 1007;
// The last of the radio group that a mouse tool checks.
constexpr UINT IDC_TOOL_MAGNIFIER = 1012;
// The screen's tab of open records.
constexpr UINT IDC_SCREEN_TABS = 1029;

// Framework resources.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDD_ABOUTBOX = 100;

// Bitmaps of the program's own module (drawn by tools/corveth_bitmaps).
constexpr UINT IDB_MENU_CLOSE = 348;
constexpr UINT IDB_MENU_CLOSE_ALL = 349;
constexpr UINT IDB_MENU_OPEN = 350;
constexpr UINT IDB_MENU_BK_RIGHT = 351;
constexpr UINT IDB_MENU_BUTTON_BK = 352;
constexpr UINT IDB_SCREEN_FRAME = 353;
constexpr UINT IDB_MENU_BK_LEFT = 356;
constexpr UINT IDB_TOOL_BK = 354;
constexpr UINT IDB_TOOL_BUTTON_BK = 355;

} // namespace corveth
