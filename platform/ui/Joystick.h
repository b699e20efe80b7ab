// The joystick functions of the multimedia services, with Windows' names and results, over the
// kernel's joystick devices (PELIDOR_JOYSTICK_FOLDER when set, else /dev/input: js0, js1 ...).
// Joystick 1 is js0. A captured joystick's button changes reach the window as
// MM_JOY1BUTTONDOWN / MM_JOY1BUTTONUP (joystick 2: MM_JOY2...), posted from a reader thread.
#pragma once

#include "base/Types.h"
#include "ui/UiExport.h"
#include "ui/WinDef.h"

using MMRESULT = UINT;

constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT JOYERR_NOCANDO = 166;
constexpr MMRESULT JOYERR_UNPLUGGED = 167;

constexpr UINT JOYSTICKID1 = 0;
constexpr UINT JOYSTICKID2 = 1;

constexpr UINT MM_JOY1BUTTONDOWN = 0x3B5;
constexpr UINT MM_JOY2BUTTONDOWN = 0x3B6;
constexpr UINT MM_JOY1BUTTONUP = 0x3B7;
constexpr UINT MM_JOY2BUTTONUP = 0x3B8;

// The buttons held (wParam's low bits) and the one that changed (its high byte).
constexpr WPARAM JOY_BUTTON1 = 0x0001;
constexpr WPARAM JOY_BUTTON2 = 0x0002;
constexpr WPARAM JOY_BUTTON3 = 0x0004;
constexpr WPARAM JOY_BUTTON4 = 0x0008;
constexpr WPARAM JOY_BUTTON1CHG = 0x0100;
constexpr WPARAM JOY_BUTTON2CHG = 0x0200;
constexpr WPARAM JOY_BUTTON3CHG = 0x0400;
constexpr WPARAM JOY_BUTTON4CHG = 0x0800;

PLATFORM_UI_EXPORT_BEGIN

// How many joysticks the system can have: the number of joystick devices present (0 when the
// folder has none, or is missing).
UINT joyGetNumDevs();
// Sends joystick id's button changes to the window until released or the window goes;
// MMSYSERR_NODRIVER when there is no joystick folder, JOYERR_UNPLUGGED when the device is
// missing, JOYERR_NOCANDO when it cannot be read or another window holds it (the holder asking
// again keeps its capture). Period and the
// changed-only switch are kept for the callers' sake: only changes are ever sent.
MMRESULT joySetCapture(HWND hwnd, UINT id, UINT period, BOOL changed);
// MMSYSERR_INVALPARAM for a joystick that is not captured.
MMRESULT joyReleaseCapture(UINT id);

PLATFORM_UI_EXPORT_END
