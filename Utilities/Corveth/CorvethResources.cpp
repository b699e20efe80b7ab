/*
 * Builds the about box in code and registers it together with the frame's accelerators and the
 * program's bitmaps. RegisterCorvethResources is the way in and lets Register complete only once.
 * It has to run before the about box, an accelerator or a bitmap is looked up by its id.
 */
#include "Corveth/CorvethResources.h"

#include "Corveth/CorvethIds.h"
#include "Res/UtilStandardKeys.h"

#include "ui/DialogTemplate.h"
#include "ui/FrameworkIds.h"
#include "ui/ResourceModule.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <mutex>

namespace corveth_resources {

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
    RegisterStandardAccelerators(corveth::IDR_MAINFRAME);
    std::size_t count = 0;
    const ResourceBitmap* bitmaps = CorvethBitmaps(count);
    AfxRegisterResourceModule(programPath, bitmaps, count);
}

} // namespace corveth_resources

void RegisterCorvethResources(const CString& programPath)
{
    // Later calls do nothing, even with another path; callers on other threads wait until the
    // first has finished.
    static std::once_flag once;
    std::call_once(once, &corveth_resources::Register, programPath);
}
