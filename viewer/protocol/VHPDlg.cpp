/*
 * Builds the editor's window, wraps its controls and ties its lifetime to the previews, the view
 * panel and the shared UI parameter object. One control table feeds both the dialog template,
 * registered before the base class needs it, and the later subclassing. CalcDialogRect has to run
 * before the dialog opens, since OnInitDialog takes scale, position and size from the placement it
 * stores. The previews and the panel's trigger observe the UI parameters and are detached before
 * they go, both in WM_DESTROY and in the destructor.
 */
#include "viewer/protocol/VHPDlg.h"

#include "viewer/module/VWndViewParamTrigger.h"

#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/ListCtrl.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPManagerRecords.h"
#include "viewer/protocol/VHPDlgControls.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/VHPMonitorWnd.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/vmonitor/VMonitorLookups.h"

#include <algorithm>

namespace vhpdlg {

constexpr UINT kTitleText = 1204;
constexpr UINT kNoneText = 1086;

DWORD TemplateStyle(vhpdlgcontrols::Kind kind)
{
    using vhpdlgcontrols::Kind;
    switch (kind) {
    case Kind::Label: return WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE;
    case Kind::DropList:
    case Kind::CategoryList: return WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    // CBS_DROPDOWN lets the user type text of his own, while CBS_DROPDOWNLIST above allows the
    // listed entries only.
    case Kind::EditCombo: return WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    case Kind::Button:
    case Kind::IconButton: return WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    case Kind::Check: return WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    case Kind::Edit: return WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    case Kind::List: return WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    case Kind::Group: return WS_VISIBLE | BS_GROUPBOX;
    }
    return WS_VISIBLE;
}

const wchar_t* TemplateClass(vhpdlgcontrols::Kind kind)
{
    using vhpdlgcontrols::Kind;
    switch (kind) {
    case Kind::Label: return L"Static";
    case Kind::DropList:
    case Kind::CategoryList:
    case Kind::EditCombo: return L"ComboBox";
    case Kind::Edit: return L"Edit";
    case Kind::List: return L"SysListView32";
    // Push buttons, check boxes and group boxes share one window class; the BS_ style from
    // TemplateStyle tells them apart.
    default: return L"Button";
    }
}

// Positions in the template do not matter: the form is laid out whenever it is sized.
void RegisterTemplate()
{
    // The static initialiser runs once per process, so further dialogs reuse the registered
    // template.
    static const bool registered = [] {
        CDialogTemplate box(L" Hanging protocol configuration", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                            0, 0, 531, 381, L"Tahoma", 9);
        // SubclassControls walks the same table, so each id it looks up has a control in the
        // template.
        for (const vhpdlgcontrols::Control& c : vhpdlgcontrols::kControls)
            box.Control(c.caption, static_cast<int>(c.id), TemplateClass(c.kind), TemplateStyle(c.kind), 0, 0, 40, 12);
        AfxRegisterDialogTemplate(CVHPDlg::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

using vmonitorlookups::Monitors;

CVLayoutManager* Layout()
{
    return vmonitorlookups::LayoutManager();
}

bool WorksByMonitor()
{
    CVLayoutManager* layout = Layout();
    return layout != nullptr && layout->GetDisplayMode() != 0;
}

} // namespace vhpdlg

// The comma expression registers the template before the base class receives its id; the
// constructor's body would run too late for that.
CVHPDlg::CVHPDlg() : CEXDialog((vhpdlg::RegisterTemplate(), kTemplateId), nullptr) {}

CVHPDlg::~CVHPDlg()
{
    // Members are destroyed in reverse order of declaration, which would free m_pUIParam before
    // the previews. Detaching and clearing here keeps it alive until the observers are gone. After
    // WM_DESTROY the list is already empty and the loop does nothing.
    for (auto& wnd : m_monitorWnds)
        if (wnd != nullptr && m_pUIParam != nullptr)
            m_pUIParam->Detach(wnd->GetObserver());
    m_monitorWnds.clear();
    ResetVPWindow();
    m_pTrigger.reset();
}

// The trigger lets go of the panel before the panel goes.
void CVHPDlg::ResetVPWindow()
{
    // Only the trigger's links are cut; the object itself stays until the destructor frees it.
    if (m_pTrigger != nullptr) {
        if (m_pUIParam != nullptr)
            m_pUIParam->Detach(m_pTrigger.get());
        m_pTrigger->SetViewParamWnd(nullptr);
    }
    m_pVPWnd.reset();
}

void CVHPDlg::Trace(const wchar_t* text) const
{
    if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
        log->WriteLog(3, 2, L"Velorna_Viewer", L"CVHPDlg", text);
}

CComboBox* CVHPDlg::Combo(UINT id) const
{
    // Gives null while the dialog has no window. The cast is unchecked, so the id must belong to a
    // combo box.
    return GetSafeHwnd() != nullptr ? static_cast<CComboBox*>(Item(id)) : nullptr;
}

void CVHPDlg::EnableItem(UINT id, BOOL enable) const
{
    if (CWnd* wnd = GetSafeHwnd() != nullptr ? Item(id) : nullptr)
        wnd->EnableWindow(enable);
}

int CVHPDlg::IsChecked(UINT id) const
{
    CWnd* wnd = GetSafeHwnd() != nullptr ? Item(id) : nullptr;
    // A missing control or window counts as unchecked.
    return wnd != nullptr && static_cast<CButton*>(wnd)->GetCheck() == BST_CHECKED ? 1 : 0;
}

void CVHPDlg::SetCheck(UINT id, int on) const
{
    if (CWnd* wnd = GetSafeHwnd() != nullptr ? Item(id) : nullptr)
        static_cast<CButton*>(wnd)->SetCheck(on != 0 ? BST_CHECKED : BST_UNCHECKED);
}

CString CVHPDlg::SelectedText(UINT id) const
{
    CComboBox* combo = Combo(id);
    CString text;
    // Takes the selected list entry, not the edit field; without a selection the text stays empty.
    if (combo != nullptr && combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), text);
    return text;
}

// Stores the window's rectangle, centred in rect. For 1920 x 1080 the ratio is 0.5625, so the
// height is 1080 and the width 1.25 * 1080 = 1350; left becomes 285 and top 0. A portrait 1200 x
// 1920 starts as a 1200 square, is widened to 1280 and gets left 0 and top 360.
int CVHPDlg::CalcDialogRect(RECT rect)
{
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    int width = w;
    int height = std::min(h, w);
    // A wide monitor takes a dialog of its height and a quarter more in width.
    if (w > 0 && static_cast<double>(h) / w < 0.7) {
        height = h;
        width = std::min(static_cast<int>(1.25 * h), w);
    }
    // A laptop's screen gets the window of the smallest layout, which scrolls there.
    if (w > 0 && h > 0) {
        width = std::max(width, kLayoutWidth);
        height = std::max(height, kLayoutHeight);
    }
    // Where the window is larger than the monitor the margin is held at 0, so it starts at the
    // monitor's top left corner. On 1366 x 768 the size is 1280 x 1024, with left 43 and top 0.
    m_placement.left = rect.left + std::max(0, w - width) / 2;
    m_placement.top = rect.top + std::max(0, h - height) / 2;
    m_placement.right = m_placement.left + width;
    m_placement.bottom = m_placement.top + height;
    return 1;
}

int CVHPDlg::GetEditorMonitorCount()
{
    if (vhpdlg::WorksByMonitor())
        return 1;
    IXMonitorManager* monitors = vhpdlg::Monitors();
    // The count is at least 1, even without a monitor manager.
    return monitors != nullptr ? std::max(1, monitors->GetMonitorCount()) : 1;
}

int CVHPDlg::DialogMonitor() const
{
    IXMonitorManager* monitors = vhpdlg::Monitors();
    if (monitors == nullptr)
        return 0;
    // The planned placement serves until the window exists; afterwards its real rectangle counts,
    // since the user may have moved it.
    RECT area = m_placement;
    if (GetSafeHwnd() != nullptr)
        GetWindowRect(&area);
    return monitors->GetMonitorIndexAtPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2, 0);
}

CVHP* CVHPDlg::GetEditHP() const
{
    CVHPManager* protocols = vhpdlg::Protocols();
    if (protocols == nullptr)
        return nullptr;
    // Any mode other than New, view mode included, works on the protocol selected in the manager.
    return m_nMode == kModeNew ? protocols->GetNewHP() : protocols->GetCurSelHP();
}

int CVHPDlg::ShowMessage(const CString& text, UINT type)
{
    CXMsgBox box(text, static_cast<int>(type), this);
    return static_cast<int>(box.DoModal());
}

CVHPMonitorWnd* CVHPDlg::GetMonitorWnd(int index) const
{
    return index >= 0 && index < GetMonitorWndCount() ? m_monitorWnds[static_cast<size_t>(index)].get() : nullptr;
}

// Each wrapper is allocated on its own because the window handle stays bound to the object's
// address, which must not change when the vectors grow.
void CVHPDlg::SubclassControls()
{
    using vhpdlgcontrols::Kind;
    for (const vhpdlgcontrols::Control& c : vhpdlgcontrols::kControls) {
        switch (c.kind) {
        case Kind::Label:
            m_labels.push_back(std::make_unique<CEXStatic>());
            m_labels.back()->SubclassDlgItem(c.id, this);
            break;
        case Kind::DropList:
        case Kind::CategoryList:
        case Kind::EditCombo:
            m_combos.push_back(std::make_unique<CEXComboBox>());
            m_combos.back()->SubclassDlgItem(c.id, this);
            break;
        case Kind::Edit:
            m_edits.push_back(std::make_unique<CEXEdit>());
            m_edits.back()->SubclassDlgItem(c.id, this);
            break;
        // There is a single list member, and one window object can hold only one handle, so the
        // table may contain only one List entry.
        case Kind::List: m_list.SubclassDlgItem(c.id, this); break;
        default:
            m_buttons.push_back(std::make_unique<CEXButton>());
            m_buttons.back()->SubclassDlgItem(c.id, this);
            break;
        }
    }
}

BOOL CVHPDlg::OnInitDialog()
{
    if (m_pUIParam == nullptr)
        m_pUIParam = std::make_unique<CVHPUIParam>();
    const RECT& p = m_placement;
    // Measured at the centre of the placement because the window has not been moved there yet. A
    // ratio of zero or less falls back to 1.
    m_fScale = GetResRatio(POINT{(p.left + p.right) / 2, (p.top + p.bottom) / 2});
    if (m_fScale <= 0.0f)
        m_fScale = 1.0f;
    CEXDialog::OnInitDialog();
    SetWindowText(CVViewerMLSupport::GetString(vhpdlg::kTitleText));
    SubclassControls();
    InitControlTheme();
    InitMonitor();
    // From here on WM_SIZE lays out the form, so this must follow the subclassing and the scale.
    m_bInitialised = 1;
    EnableItem(kName, FALSE);
    InitProtocol();
    // View mode: the steps are read-only until New, Copy or Edit.
    SetMMatchingEnable(0);
    SetMonitorEnable(0);
    SetSMEnable(0);
    SetVPEnable(0);
    // Without a calculated placement the window keeps the template's size. The explicit
    // RecalcLayout below covers that case too, when no resize triggers it.
    if (p.right > p.left && p.bottom > p.top)
        SetWindowPos(nullptr, p.left, p.top, p.right - p.left, p.bottom - p.top, SWP_NOZORDER | SWP_SHOWWINDOW);
    RecalcLayout();
    RefreshSearchList(1);
    // An empty list offers no protocol to select, so the previews are built from the chosen
    // monitor layout.
    if (m_list.GetItemCount() == 0)
        RearrangeMonitor(GetSelectedMonitorLayout(), 1);
    Invalidate();
    return TRUE;
}

void CVHPDlg::OnCancel()
{
    // Stops the search polling first, then clears the flag so that later size messages no longer
    // lay out the form.
    KillTimer(1);
    ResetVPWindow();
    m_bInitialised = 0;
    CEXDialog::OnCancel();
}

void CVHPDlg::OnPreviewSelection()
{
    // The selection is passed down in the order of the steps: screen layout, image set, then image
    // box.
    RefreshMonitorInfo();
    RefreshSM();
    RefreshVP();
}

LRESULT CVHPDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message does not reach the base class; OnClose alone decides what closing does.
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    if (message == WM_TIMER && wParam == 1) {
        CheckSearchEnd();
        return 0;
    }
    // A zero width or height, as when minimised, is left to the base class. Otherwise the base
    // handles the new size first and the form is laid out after it.
    if (message == WM_SIZE && LOWORD(lParam) > 0 && HIWORD(lParam) > 0 && m_bInitialised != 0) {
        const LRESULT answer = CEXDialog::WindowProc(message, wParam, lParam);
        RecalcLayout();
        return answer;
    }
    // Windows sends this to the parent before its children are destroyed, so the previews and the
    // panel can still be released in order here.
    if (message == WM_DESTROY) {
        KillTimer(1);
        for (auto& wnd : m_monitorWnds)
            if (wnd != nullptr && m_pUIParam != nullptr)
                m_pUIParam->Detach(wnd->GetObserver());
        m_monitorWnds.clear();
        m_previewRects.clear();
        m_vmLayouts.clear();
        m_nameMap.clear();
        ResetVPWindow();
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
