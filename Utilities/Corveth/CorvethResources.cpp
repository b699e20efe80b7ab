#include "Corveth/CorvethResources.h"

#include "Corveth/CorvethIds.h"

#include "ui/Accelerator.h"
#include "ui/DialogTemplate.h"
#include "ui/FrameworkIds.h"
#include "ui/ResourceModule.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <mutex>

namespace corveth_resources {

constexpr UINT kF6 = 0x75;

CDialogTemplate AboutBox()
{
    CDialogTemplate t(L"Kestrin 정보", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 170, 62,
                      L"MS Shell Dlg", 8);
    t.Control(L"", IDC_STATIC, L"Static", SS_ICON | WS_VISIBLE, 14, 14, 21, 20);
    t.LText(L"Kestrin, 버전 2.0", IDC_STATIC, 42, 14, 114, 8, WS_VISIBLE | SS_NOPREFIX);
    t.DefPushButton(L"확인", IDOK, 113, 41, 50, 14, WS_VISIBLE | WS_GROUP);
    return t;
}

void Register(const CString& programPath)
{
    AfxRegisterDialogTemplate(corveth::IDD_ABOUTBOX, AboutBox());
    // The application wizard's keys; only New, Open and Print have handlers.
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
    AfxRegisterAccelerators(corveth::IDR_MAINFRAME, keys, static_cast<int>(sizeof(keys) / sizeof(keys[0])));
    std::size_t count = 0;
    const ResourceBitmap* bitmaps = CorvethBitmaps(count);
    AfxRegisterResourceModule(programPath, bitmaps, count);
}

} // namespace corveth_resources

void RegisterCorvethResources(const CString& programPath)
{
    static std::once_flag once;
    std::call_once(once, &corveth_resources::Register, programPath);
}
