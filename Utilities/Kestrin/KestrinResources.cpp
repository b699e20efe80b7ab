/*
 * Builds the viewer's dialog templates in code and registers them with the framework under the ids
 * of KestrinIds.h. One function per template fills a CDialogTemplate with controls and returns it;
 * Register hands the results over along with the up-down class, the accelerators and the icons.
 * RegisterKestrinResources is the entry point, to be called before a window that needs one of
 * these ids is created. Positions and sizes are in dialog units, so they scale with the template's
 * font.
 */
#include "Kestrin/KestrinResources.h"

#include "Kestrin/KestrinIds.h"
#include "Res/UtilStandardKeys.h"

#include "ui/DialogTemplate.h"
#include "ui/FrameworkIds.h"
#include "ui/SpinButtonCtrl.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <mutex>

namespace kestrin_resources {

using namespace kestrin;

// DS_CONTROL lets the Tab key move between the parent's controls and those inside the child bar.
constexpr DWORD kBarStyle = WS_CHILD | DS_CONTROL;
// Owner-drawn buttons paint nothing themselves; the parent has to draw them when it gets
// WM_DRAWITEM.
constexpr DWORD kIconButton = BS_OWNERDRAW | WS_TABSTOP;

CDialogTemplate ControlBar()
{
    CDialogTemplate t(L"", kBarStyle, 0, 0, 470, 24, L"Arial", 10);
    t.PushButton(L"", IDC_OPEN, 4, 2, 21, 20, kIconButton | WS_VISIBLE);
    t.PushButton(L"", IDC_CLOSE, 27, 2, 21, 20, kIconButton | WS_VISIBLE);
    // Separators and fixed captions share IDC_STATIC, so none of them can be looked up singly.
    t.Control(L"", IDC_STATIC, L"Static", SS_GRAYRECT | WS_VISIBLE, 52, 2, 1, 20);
    t.PushButton(L"", IDC_3CHANNEL, 57, 2, 21, 20, kIconButton | WS_VISIBLE);
    t.PushButton(L"", IDC_6CHANNEL, 80, 2, 21, 20, kIconButton | WS_VISIBLE);
    t.PushButton(L"", IDC_12CHANNEL, 103, 2, 21, 20, kIconButton | WS_VISIBLE);
    t.PushButton(L"", IDC_USER_SELECT, 126, 2, 21, 20, kIconButton | WS_VISIBLE);
    t.Control(L"", IDC_STATIC, L"Static", SS_GRAYRECT | WS_VISIBLE, 151, 2, 1, 20);
    t.ComboBox(IDC_GAIN_LIST, 156, 6, 48, 14, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE);
    t.LText(L"/ unit", IDC_UNIT, 206, 8, 32, 10, WS_VISIBLE);
    t.ComboBox(IDC_SPEED_LIST, 240, 6, 62, 14, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE);
    t.Control(L"", IDC_PAGE_SLIDER, L"msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP | WS_VISIBLE, 306, 1,
              80, 11);
    // Centred under the slider: 306 + 80 / 2 and 331 + 30 / 2 both give 346. No buddy style is set
    // here, so the template itself ties the spin to no other control.
    t.Control(L"", IDC_PAGE_SPIN, UPDOWN_CLASSW, UDS_HORZ | UDS_ARROWKEYS | WS_VISIBLE, 331, 13, 30, 10);
    t.PushButton(L"", IDC_INFORMATION, 390, 2, 21, 20, kIconButton | WS_VISIBLE);
    t.Control(L"", IDC_STATIC, L"Static", SS_GRAYRECT | WS_VISIBLE, 415, 2, 1, 20);
    t.PushButton(L"", IDC_EXIT, 420, 2, 21, 20, kIconButton | WS_VISIBLE);
    // Present but never shown.
    t.PushButton(L"", IDC_PRINT, 444, 2, 21, 20, kIconButton);
    // The hidden controls overlap at x = 444, so showing more than one needs new positions.
    t.PushButton(L"", IDC_ZOOM, 444, 2, 21, 20, kIconButton);
    t.PushButton(L"", IDC_SETTING, 444, 2, 21, 20, kIconButton);
    t.ComboBox(IDC_RHYTHM_LIST, 444, 6, 20, 14, CBS_DROPDOWNLIST | WS_VSCROLL);
    return t;
}

CDialogTemplate InfoBar()
{
    // LBS_NOTIFY is left out so that, of the six lists in the row, just IDC_INDEX_LIST reports
    // selection changes to the parent. LBS_NOINTEGRALHEIGHT keeps their height at exactly 130
    // instead of shrinking it to whole rows.
    constexpr DWORD kPoints = LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_VISIBLE;
    CDialogTemplate t(L"", kBarStyle, 0, 0, 150, 420, L"Arial", 10);
    t.LText(L"Annotation Item", IDC_STATIC, 4, 4, 142, 10, WS_VISIBLE);
    t.ListBox(IDC_ANNOTATION_LIST, 4, 16, 142, 110,
              LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    // One caption heads all six lists, lined up by its spacing alone; moving or resizing a list
    // means adjusting this text too.
    t.LText(L"idx.  Pon : Poff : Qon : Qoff : Toff  ", IDC_STATIC, 4, 130, 142, 10, WS_VISIBLE);
    t.ListBox(IDC_INDEX_LIST, 4, 142, 22, 130, kPoints | LBS_NOTIFY | WS_TABSTOP);
    t.ListBox(IDC_P_ONSET, 28, 142, 23, 130, kPoints);
    t.ListBox(IDC_P_OFFSET, 52, 142, 23, 130, kPoints);
    t.ListBox(IDC_QRS_ONSET, 76, 142, 23, 130, kPoints);
    t.ListBox(IDC_QRS_OFFSET, 100, 142, 23, 130, kPoints);
    t.ListBox(IDC_T_OFFSET, 124, 142, 22, 130, kPoints);
    t.PushButton(L"DICOM Information", IDC_DICOM_INFO, 4, 276, 70, 14, WS_VISIBLE);
    t.PushButton(L"Bit Line On/Off", IDC_BIT_LINE, 76, 276, 70, 14, WS_VISIBLE);
    t.EditText(IDC_DETAILS, 4, 294, 142, 122,
               ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_VISIBLE);
    return t;
}

CDialogTemplate UserSelect()
{
    CDialogTemplate t(L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 150, 200, L"Arial",
                      10);
    t.LText(L"Select Channels...", IDC_STATIC, 7, 7, 136, 10, WS_VISIBLE);
    t.ListBox(IDC_CHANNEL_LIST, 7, 20, 136, 150,
              LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    t.DefPushButton(L"&Select", IDOK, 20, 176, 50, 14, WS_VISIBLE);
    t.PushButton(L"&Cancel", IDCANCEL, 80, 176, 50, 14, WS_VISIBLE);
    return t;
}

CDialogTemplate Dump()
{
    CDialogTemplate t(L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 320, 260, L"Arial",
                      10);
    t.LText(L"DICOM Waveform Information", IDC_STATIC, 7, 7, 120, 10, WS_VISIBLE);
    t.LText(L"", IDC_SUMMARY, 130, 7, 183, 10, WS_VISIBLE);
    t.LText(L"Acquisiton Context Code", IDC_STATIC, 7, 20, 120, 10, WS_VISIBLE);
    t.LText(L"", IDC_CONTEXT, 130, 20, 183, 10, WS_VISIBLE);
    // ES_AUTOHSCROLL turns word wrap off, so a long line stays whole here, while IDC_DETAILS on
    // the information bar wraps.
    t.EditText(IDC_LISTING, 7, 34, 306, 200,
               ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY | WS_VSCROLL | WS_BORDER |
                   WS_VISIBLE);
    t.DefPushButton(L"OK", IDOK, 135, 240, 50, 14, WS_VISIBLE);
    return t;
}

void Register()
{
    // The control bar template names the up-down class for IDC_PAGE_SPIN, and a control of an
    // unregistered class can't be created.
    AfxRegisterUpDownClass();
    AfxRegisterDialogTemplate(IDD_CONTROL_BAR, ControlBar());
    AfxRegisterDialogTemplate(IDD_INFO_BAR, InfoBar());
    AfxRegisterDialogTemplate(IDD_USER_SELECT, UserSelect());
    AfxRegisterDialogTemplate(IDD_DUMP, Dump());
    // Undo, cut, copy, paste and the pane keys are in the table but have no handler.
    RegisterStandardAccelerators(IDR_MAINFRAME);
    RegisterKestrinIcons();
}

} // namespace kestrin_resources

void RegisterKestrinResources()
{
    // Later calls do nothing and concurrent ones wait for the first to finish. If Register throws,
    // the flag stays unset and the next call runs it again from the start.
    static std::once_flag once;
    std::call_once(once, &kestrin_resources::Register);
}
