#include "Ylvane/YlvaneResources.h"

#include "Ylvane/XDlgPropertySheet.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XSelectMonitor.h"

#include "ui/DialogTemplate.h"

namespace ylvane {

void RegisterResources(HINSTANCE)
{
    // The transient message: a visible popup without caption or controls.
    AfxRegisterDialogTemplate(IDD_XTIME_MSG,
                              CDialogTemplate(L"", WS_POPUP | WS_VISIBLE, 0, 0, 310, 39, L"Tahoma", 9));
    // The message box: OK and Cancel below the text, which the box is sized to.
    CDialogTemplate box(L"Information", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 139, 21, L"Tahoma", 9);
    box.DefPushButton(L"OK", IDOK, 15, 3, 50, 14);
    box.PushButton(L"Cancel", IDCANCEL, 72, 3, 50, 14);
    AfxRegisterDialogTemplate(IDD_XMSGBOX, box);
    // The monitor choice: the prompt above, OK below; the radio buttons are made by the dialog.
    CDialogTemplate monitors(L"Configure Display", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 400, 200, L"Tahoma", 9);
    monitors.DefPushButton(L"OK", IDOK, 165, 179, 70, 14);
    monitors.LText(L"Select the monitor to display Pelidor.", IDC_XSELECT_MONITOR_PROMPT, 7, 7, 386, 8);
    AfxRegisterDialogTemplate(IDD_XSELECT_MONITOR, monitors);
    // The option sheet: the tree of pages, the frame the pages fill, OK, Apply and Cancel.
    CDialogTemplate options(L"", WS_POPUP | WS_SYSMENU, 0, 0, 439, 245, L"Tahoma", 9);
    options.DefPushButton(L"OK", IDOK, 255, 225, 50, 14);
    options.PushButton(L"Cancel", IDCANCEL, 377, 225, 50, 14);
    options.PushButton(L"Apply", IDC_XDLG_APPLY, 316, 225, 50, 14);
    options.Control(L"", IDC_XDLG_OPTIONS_TREE, L"SysTreeView32", WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 5, 5, 95, 206);
    options.Control(L"", IDC_XDLG_PAGE_FRAME, L"Static", SS_BLACKFRAME, 111, 5, 315, 206);
    AfxRegisterDialogTemplate(IDD_XDLG_PROPERTY_SHEET, options);
}

} // namespace ylvane
