/*
 * Hosts a drop-down list of function units at the left of a bar and a tool window in the space
 * beside it. The list is filled from the manager's start-up names and those of the group set for
 * the pane's image set. A chosen name goes to the owning pane; state comes in through SetValue,
 * which keeps what concerns the bar and hands other commands to the tool window. The bar owns the
 * list, but neither the pane nor the tool window.
 */
#include "viewer/module/VWndFUBar.h"

#include "Wendril/EXComboBox.h"
#include "Wendril/EXResMngr.h"
#include "api/framework/FUBarCommands.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VWndFUToolBase.h"
#include "ui/PaintDC.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <memory>

namespace vwndfubar {

// Told to the tool window when the bar has been emptied.
constexpr UINT kToolWindowCleared = 1011;

} // namespace vwndfubar

BEGIN_MESSAGE_MAP(CVWndFUBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CVWndFUBar::CVWndFUBar(CVWindowPane* owner) : m_pOwner(owner) {}

CVWndFUBar::~CVWndFUBar()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVWndFUBar::Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return FALSE;
    return CreateEx(0, AfxRegisterWndClass(0), name, style, rect, parent, id);
}

int CVWndFUBar::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    m_zoom = vmonitorlookups::ZoomPercentOf(GetParent());
    const double r = m_zoom / 100.0;
    // At zoom 150 this is (1, 1, 133, 30). OnSize places the list by it, and PlaceToolWindow
    // starts the tool area at its right edge.
    m_listRect = CRect(static_cast<int>(r), static_cast<int>(r), static_cast<int>(89 * r), static_cast<int>(20 * r));
    m_pList = std::make_unique<CEXComboBox>();
    m_pList->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_HASSTRINGS | CBS_DROPDOWNLIST, CRect(), this, kListId);
    // The theme of the units' own lists, from the resources of the zoom's band.
    if (CEXResMngr* resources = toolbox::BandResManager(m_zoom))
        if (ITheme* theme = resources->GetTheme(kListTheme))
            m_pList->SetTheme(theme);
    // The drop list keeps the box's width: the automatic width follows the last name added,
    // which cuts the longer ones.
    m_pList->SetAutoDroppedWidth(FALSE);
    m_pList->UseMouseWheelAtEdit(FALSE);
    FillList();
    return 0;
}

void CVWndFUBar::OnDestroy()
{
    if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr)
        m_pList->DestroyWindow();
    m_pList.reset();
    CWnd::OnDestroy();
}

void CVWndFUBar::FillList()
{
    FillEntries();
    CString names;
    for (int i = 0; m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr && i < m_pList->GetCount(); ++i) {
        CString name;
        m_pList->GetLBText(i, name);
        names += L" " + name;
    }
    ZeltoTraceEx(L"Function-unit list of pane %d:%s\n", m_pOwner != nullptr ? m_pOwner->GetPaneID() : -1,
                 names.GetString());
}

// The start-up names stay even if the pane record or its group is missing; the early returns after
// them just leave out the second part. Start-up names A and B with group names B and C give A, B,
// C.
void CVWndFUBar::FillEntries()
{
    if (m_pList == nullptr || m_pList->GetSafeHwnd() == nullptr)
        return;
    m_pList->ResetContent();
    CVFUManager* manager = vmonitorlookups::FUManager();
    if (manager == nullptr)
        return;
    int count = 0;
    // The unique_ptr takes over the returned array and frees it with delete[]. The call sets
    // count, which is used again for the group below.
    std::unique_ptr<CString[]> startup(manager->GetStartUpFUNames(count));
    for (int i = 0; i < count; ++i)
        m_pList->AddString(startup[i]);
    CVParamLayout* layout = vmonitorlookups::ParamLayout();
    _WINDOWPANE_INFO record;
    int key = m_pOwner != nullptr ? m_pOwner->GetPaneID() : -1;
    if (layout == nullptr || layout->GetParam(CVParamLayout::kPaneRecord, &record, &key) != 2)
        return;
    CString group;
    int set = record.ImageSetIndex;
    if (layout->GetParam(CVParamLayout::kDedicatedSOLName, &set, &group) != 2 || group.IsEmpty())
        return;
    std::unique_ptr<CString[]> grouped(manager->GetFUNamesByModality(group, count));
    // FindStringExact ignores case, so a name that differs only in case counts as present.
    for (int i = 0; i < count; ++i)
        if (m_pList->FindStringExact(-1, grouped[i]) < 0)
            m_pList->AddString(grouped[i]);
}

CString CVWndFUBar::GetSelectedName() const
{
    CString text;
    if (m_pList == nullptr || m_pList->GetSafeHwnd() == nullptr)
        return text;
    const int selected = m_pList->GetCurSel();
    if (selected >= 0)
        m_pList->GetLBText(selected, text);
    return text;
}

// FindString gives -1 when no entry begins with the name, which clears the selection just as an
// empty name does. Selecting from code sends no CBN_SELCHANGE, so the pane is not asked to show
// the unit again.
void CVWndFUBar::SelectName(const CString& name)
{
    if (m_pList == nullptr || m_pList->GetSafeHwnd() == nullptr)
        return;
    if (name.IsEmpty()) {
        m_pList->SetCurSel(-1);
    } else if (name != GetSelectedName()) {
        // The first entry that begins with the name, whatever its case.
        m_pList->SetCurSel(m_pList->FindString(-1, name));
    } else {
        return;
    }
    m_pList->Invalidate(FALSE);
}

// What the pointers refer to depends on the command: a CString for the name, an int for the enable
// state, two CStrings for the texts. For these, null counts as empty text or as off. The result is
// 1 when the command was taken, 0 when there is no tool window of the right class to pass it to.
int CVWndFUBar::SetValue(int command, void* first, void* second)
{
    switch (command) {
    case corbant::kFUBarName:
        m_strName = first != nullptr ? *static_cast<CString*>(first) : CString();
        SelectName(m_strName);
        if (GetSafeHwnd() != nullptr)
            Invalidate(FALSE);
        return 1;
    case corbant::kFUBarEnableButtons:
        m_bButtonsEnabled = first != nullptr && *static_cast<int*>(first) != 0 ? 1 : 0;
        if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr)
            m_pList->EnableWindow(m_bButtonsEnabled != 0 ? TRUE : FALSE);
        return 1;
    case corbant::kFUBarToolTexts:
        m_strToolText[0] = first != nullptr ? *static_cast<CString*>(first) : CString();
        m_strToolText[1] = second != nullptr ? *static_cast<CString*>(second) : CString();
        return 1;
    default:
        if (auto* tool = dynamic_cast<CVWndFUToolBase*>(m_pToolWnd)) {
            tool->Process(command, first, second);
            return 1;
        }
        return 0;
    }
}

// Clears the texts and the selection but keeps the list entries, the enable state and the tool
// window. SendMessage returns only after the tool window has handled the notice.
void CVWndFUBar::Reset()
{
    m_strName.Empty();
    m_strToolText[0].Empty();
    m_strToolText[1].Empty();
    SelectName(CString());
    if (m_pToolWnd != nullptr && m_pToolWnd->GetSafeHwnd() != nullptr)
        m_pToolWnd->SendMessage(WM_COMMAND, vwndfubar::kToolWindowCleared, 0);
}

BOOL CVWndFUBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // An lParam of 0 means the command does not come from a control. With m_bRefill off it is
    // consumed without effect.
    if (LOWORD(wParam) == kRefillCommand && lParam == 0) {
        if (m_bRefill != 0 && m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) {
            FillList();
            m_pList->SetCurSel(0);
            if (m_pList->GetCount() > 0)
                m_pList->ShowDropDown(TRUE);
        }
        return TRUE;
    }
    if (LOWORD(wParam) == kListId) {
        // The list's other notices stay here: the frame above would take them for its commands.
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            CString name = GetSelectedName();
            if (!name.IsEmpty() && m_pOwner != nullptr)
                m_pOwner->SetValue(corbant::kLayoutShowNamedUnit, &name, nullptr);
        }
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Passing null only hides the old window. Setting the same window again returns at once, without
// placing it anew.
void CVWndFUBar::SetToolWindow(CWnd* tool)
{
    if (tool == m_pToolWnd)
        return;
    // The previous tool window belongs to its unit: it only leaves the bar's view.
    if (m_pToolWnd != nullptr && m_pToolWnd->GetSafeHwnd() != nullptr)
        m_pToolWnd->ShowWindow(SW_HIDE);
    m_pToolWnd = tool;
    PlaceToolWindow();
}

void CVWndFUBar::PlaceToolWindow()
{
    if (m_pToolWnd == nullptr || m_pToolWnd->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    // One pixel stays free at the right and bottom for the edge lines drawn in OnPaint. With the
    // list ending at 89 and a client of 400 by 28, the tool window covers (90, 1) to (399, 27).
    const CRect place(m_listRect.right + 1, 1, client.right - 1, client.bottom - 1);
    m_pToolWnd->MoveWindow(&place, FALSE);
    m_pToolWnd->ShowWindow(SW_SHOW);
}

void CVWndFUBar::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    if (cx <= 0 || cy <= 0)
        return;
    if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) {
        const double r = m_zoom / 100.0;
        CRect dropped = m_listRect;
        // The height covers the opened list as well, so at zoom 150 it is 150 rather than the 29
        // of m_listRect.
        dropped.bottom = dropped.top + static_cast<int>(100 * r);
        m_pList->MoveWindow(&dropped, TRUE);
        m_pList->SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(dropped.Width()));
        // The difference must stay positive, as a negative value cast to UINT would become huge. A
        // height of 28 gives items of 20; at 8 or less the former item height stays.
        if (cy > 8) {
            m_pList->SetItemHeight(-1, static_cast<UINT>(cy - 8));
            m_pList->SetItemHeight(0, static_cast<UINT>(cy - 8));
        }
    }
    PlaceToolWindow();
}

// Disabling a window blocks input to its children but does not mark them as disabled, so the list
// is switched too.
void CVWndFUBar::OnEnable(BOOL enable)
{
    if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr)
        m_pList->EnableWindow(enable);
}

void CVWndFUBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kColour);
    dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, kEdgeColour);
    dc.FillSolidRect(client.right - 1, client.top, 1, client.Height(), kEdgeColour);
}
