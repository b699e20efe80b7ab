/*
 * Builds a fixed table of shortcut keys and registers it under the caller's id. Several commands
 * appear twice, once for each of their key combinations.
 */
#include "Res/UtilStandardKeys.h"

#include "ui/Accelerator.h"
#include "ui/FrameworkIds.h"
#include "ui/WinUserConst.h"

void RegisterStandardAccelerators(UINT id)
{
    // The virtual-key code of F6. FVIRTKEY makes each key field such a code, so the capital
    // letters below name keys, whatever Caps Lock says.
    constexpr WORD kF6 = 0x75;
    const ACCEL keys[] = {
        {FVIRTKEY | FCONTROL, 'N', static_cast<WORD>(ID_FILE_NEW)},
        {FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(ID_FILE_OPEN)},
        {FVIRTKEY | FCONTROL, 'S', static_cast<WORD>(ID_FILE_SAVE)},
        {FVIRTKEY | FCONTROL, 'P', static_cast<WORD>(ID_FILE_PRINT)},
        {FVIRTKEY | FCONTROL, 'Z', static_cast<WORD>(ID_EDIT_UNDO)},
        {FVIRTKEY | FCONTROL, 'X', static_cast<WORD>(ID_EDIT_CUT)},
        {FVIRTKEY | FCONTROL, 'C', static_cast<WORD>(ID_EDIT_COPY)},
        {FVIRTKEY | FCONTROL, 'V', static_cast<WORD>(ID_EDIT_PASTE)},
        {FVIRTKEY | FALT, VK_BACK, static_cast<WORD>(ID_EDIT_UNDO)},
        {FVIRTKEY | FSHIFT, VK_DELETE, static_cast<WORD>(ID_EDIT_CUT)},
        {FVIRTKEY | FCONTROL, VK_INSERT, static_cast<WORD>(ID_EDIT_COPY)},
        {FVIRTKEY | FSHIFT, VK_INSERT, static_cast<WORD>(ID_EDIT_PASTE)},
        {FVIRTKEY, kF6, static_cast<WORD>(ID_NEXT_PANE)},
        {FVIRTKEY | FSHIFT, kF6, static_cast<WORD>(ID_PREV_PANE)},
    };
    // The count comes from the array, so a row added above is registered without further change.
    AfxRegisterAccelerators(id, keys, static_cast<int>(sizeof(keys) / sizeof(keys[0])));
}
