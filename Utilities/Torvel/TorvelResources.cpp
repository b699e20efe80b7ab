/*
 * Builds the dialog templates and registers them, with the accelerators, under the program's
 * resource ids. The public function may be called repeatedly, since a once-flag lets the
 * registration run a single time.
 */
#include "Torvel/TorvelResources.h"

#include "Torvel/TorvelIds.h"
#include "Res/UtilStandardKeys.h"

#include "ui/DialogTemplate.h"
#include "ui/WinStyles.h"

#include <mutex>

namespace torvel_resources {

CDialogTemplate AboutBox()
{
    CDialogTemplate t(L"About Torvel", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 235, 55,
                      L"MS Shell Dlg", 8);
    t.Control(L"", -1, L"Static", SS_ICON, 11, 17, 20, 20);
    t.LText(L"Torvel Version 1.0", -1, 40, 10, 119, 8);
    t.LText(L"The structured-report manager", -1, 40, 25, 119, 8);
    t.DefPushButton(L"OK", IDOK, 178, 7, 50, 14, WS_GROUP);
    return t;
}

void Register()
{
    AfxRegisterDialogTemplate(torvel::IDD_ABOUTBOX, AboutBox());
    // This template has no controls of its own; it gives the strip its style, font and size.
    AfxRegisterDialogTemplate(torvel::IDD_TOOL_STRIP,
                              CDialogTemplate(L"", WS_CHILD | DS_CONTROL, 0, 0, 300, 14, L"MS Shell Dlg", 8));
    RegisterStandardAccelerators(torvel::IDR_MAINFRAME);
}

} // namespace torvel_resources

void RegisterTorvelResources()
{
    // Threads that call at the same time wait until the first registration has finished.
    static std::once_flag once;
    std::call_once(once, &torvel_resources::Register);
}
