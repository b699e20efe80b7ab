/*
 * Lets the user enter the number of a monitor and the width and height of its screen in
 * millimetres. OnInitDialog calls ReadFrame, which looks the monitor up and fills the three public
 * members, and then shows them; on OK DoDataExchange reads the controls back into the same members
 * and checks their ranges. The caller passes a monitor index and reads the members after OK.
 */
#include "viewer/workflow/VDlgMonitorInfo.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

namespace vdlgmonitorinfo {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kScreenSizeLabel = 7538;
constexpr UINT kWidthLabel = 7539;
constexpr UINT kHeightLabel = 7540;
constexpr UINT kMonitorNumberLabel = 7541;
constexpr UINT kWidthUnitLabel = 7542;
constexpr UINT kHeightUnitLabel = 7544;
// The largest physical screen side accepted, in millimetres.
constexpr UINT kMostMillimetres = 10000;

void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate box(L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 160, 104, L"Tahoma", 9);
        box.LText(L"Physical screen size", kScreenSizeLabel, 8, 8, 144, 10);
        box.LText(L"X:", kWidthLabel, 14, 24, 12, 10);
        box.EditText(CVDlgMonitorInfo::kWidthEdit, 28, 22, 60, 13, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP);
        box.LText(L"mm", kWidthUnitLabel, 92, 24, 20, 10);
        box.LText(L"Y:", kHeightLabel, 14, 42, 12, 10);
        box.EditText(CVDlgMonitorInfo::kHeightEdit, 28, 40, 60, 13, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP);
        box.LText(L"mm", kHeightUnitLabel, 92, 42, 20, 10);
        box.LText(L"Monitor number", kMonitorNumberLabel, 8, 62, 60, 10);
        // The box's face only: its list drops below it when opened, over the buttons rather than
        // in their place.
        box.ComboBox(CVDlgMonitorInfo::kMonitorNumber, 72, 60, 60, 13, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP);
        box.DefPushButton(L"OK", IDOK, 24, 84, 50, 14);
        box.PushButton(L"Cancel", IDCANCEL, 86, 84, 50, 14);
        AfxRegisterDialogTemplate(CVDlgMonitorInfo::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

} // namespace vdlgmonitorinfo

CVDlgMonitorInfo::CVDlgMonitorInfo(int monitorIndex, CWnd* parent)
    : CEXDialog((vdlgmonitorinfo::RegisterTemplate(), kTemplateId), parent), m_nMonitorIndex(monitorIndex)
{
}

// Finds the frame by position: the centre of the indexed monitor's rectangle is looked up among
// the monitors, then among the hidden ones. On failure count and the members stay as they were.
bool CVDlgMonitorInfo::ReadFrame(int& count)
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    IXMonitor* own = monitors != nullptr ? monitors->GetMonitor(m_nMonitorIndex) : nullptr;
    if (own == nullptr)
        return false;
    RECT rect{};
    own->GetMonitorRect(&rect);
    // A rectangle from 1920 to 3840 across and 0 to 1080 down gives the point (2880, 540).
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    IXMonitor* frame = monitors->GetMonitorAtPoint(centre.x, centre.y);
    if (frame == nullptr)
        frame = monitors->GetHiddenMonitorAtPoint(centre.x, centre.y);
    if (frame == nullptr)
        return false;
    count = monitors->GetMonitorCount();
    m_nMonitorNumber = frame->GetNumber();
    const SIZE size = frame->GetPhysicalSize();
    // A negative side becomes 0 before the cast; -1 would otherwise turn into 4294967295.
    m_nWidth = static_cast<UINT>(size.cx > 0 ? size.cx : 0);
    m_nHeight = static_cast<UINT>(size.cy > 0 ? size.cy : 0);
    return true;
}

BOOL CVDlgMonitorInfo::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources != nullptr) {
        SetTheme(resources->GetTheme(vdlgmonitorinfo::kDialogTheme));
        RegChildInfo();
        MoveChildByChildInfo(resources->GetZoom());
    }
    CenterWindow();
    int count = 0;
    // When the monitor is not found the dialog still opens, with nothing filled into the list and
    // the fields.
    if (!ReadFrame(count))
        return TRUE;
    auto* numbers = static_cast<CComboBox*>(GetDlgItem(kMonitorNumber));
    if (numbers == nullptr)
        return TRUE;
    numbers->ResetContent();
    // With a count of 3 the entries are 1, 2 and 3 at the indexes 0, 1 and 2; the member holds the
    // index, not the number shown.
    for (int n = 1; n <= count; ++n) {
        CString text;
        text.Format(L"%d", n);
        numbers->AddString(text);
    }
    numbers->SetCurSel(m_nMonitorNumber);
    CString text;
    text.Format(L"%d", static_cast<int>(m_nWidth));
    SetDlgItemText(kWidthEdit, text);
    text.Format(L"%d", static_cast<int>(m_nHeight));
    SetDlgItemText(kHeightEdit, text);
    return TRUE;
}

void CVDlgMonitorInfo::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    // Read and checked on OK only; the dialog shows its values itself.
    if (!dx->m_bSaveAndValidate)
        return;
    // Each range check follows the exchange of its own field: a failed check throws, which keeps
    // the dialog open and leaves the later fields unread. With no entry chosen the index is -1 and
    // is refused here.
    DDX_CBIndex(dx, kMonitorNumber, m_nMonitorNumber);
    DDV_MinMaxInt(dx, m_nMonitorNumber, 0, 100);
    DDX_Text(dx, kWidthEdit, m_nWidth);
    // A side that ReadFrame gave as 0 has to be filled in before OK is accepted; 1 to 10000
    // passes.
    DDV_MinMaxUInt(dx, m_nWidth, 1, vdlgmonitorinfo::kMostMillimetres);
    DDX_Text(dx, kHeightEdit, m_nHeight);
    DDV_MinMaxUInt(dx, m_nHeight, 1, vdlgmonitorinfo::kMostMillimetres);
}
