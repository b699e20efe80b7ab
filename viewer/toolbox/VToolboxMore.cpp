#include "viewer/toolbox/VToolboxMore.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XBufferDC.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XButtonGroup.h"
#include "Ylvane/XButtonTheme.h"
#include "Ylvane/XTooltipWnd.h"
#include "Ylvane/XWindowRect.h"
#include "api/config/ToolboxItem.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "ui/PaintDC.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolboxMoreDlg.h"
#include "viewer/toolbox/VToolboxRecentMore.h"
#include "viewer/module/ViewerTextIds.h"
#include "viewer/module/ViewerTooltipTimes.h"

namespace vtoolboxmore {

constexpr UINT kMoreToolsTheme = 901000012;

CVToolboxDataManager* ToolboxData()
{
    return static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager));
}

void NotifyToolboxes(int code)
{
    CVToolboxDataManager* data = ToolboxData();
    if (CVTBContainerData* container = data != nullptr ? data->GetTBContainerData() : nullptr)
        container->Notify(static_cast<std::uint64_t>(code));
}

void SelectedRadioTool(HINSTANCE& module, UINT& toolId)
{
    module = nullptr;
    toolId = 0;
    CVToolboxDataManager* data = ToolboxData();
    if (CVTBContainerData* container = data != nullptr ? data->GetTBContainerData() : nullptr) {
        unsigned int id = 0;
        container->GetSelectRadioBtn(&module, &id);
        toolId = id;
    }
}

// The window of the last monitor: the parent of the strip's pop-ups.
CWnd* LastMonitorWindow()
{
    auto* monitors = static_cast<IXMonitorManager*>(GetViewerObject(corbant::kGlobalMonitorManager));
    const int count = monitors != nullptr ? monitors->GetMonitorCount() : 0;
    IXMonitor* last = count > 0 ? monitors->GetMonitor(count - 1) : nullptr;
    return last != nullptr ? last->GetFrame() : nullptr;
}

void EndIfVisible(CDialog* dialog)
{
    if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr && dialog->IsWindowVisible())
        dialog->EndDialog(IDOK);
}

} // namespace vtoolboxmore

BEGIN_MESSAGE_MAP(CVToolboxMore, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVToolboxMore::CVToolboxMore(int type, int position, int zoomPercent)
    : m_type(type), m_position(position), m_zoomPercent(zoomPercent)
{
}

CVToolboxMore::~CVToolboxMore()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CVToolboxMore::CreatePopups()
{
    CWnd* owner = vtoolboxmore::LastMonitorWindow();
    m_popup = std::make_unique<CVToolboxRecentMore>(m_zoomPercent, owner);
    m_popup->Create(CVToolboxRecentMore::kTemplate, owner);
    m_dialog = std::make_unique<CVToolboxMoreDlg>(m_zoomPercent, 1, owner);
    if (m_dialog->Create(CVToolboxMoreDlg::kTemplate, owner)) {
        CRect window;
        m_dialog->GetWindowRect(&window);
        m_dialog->MoveWindow(0, 0, 0, 0, FALSE);
        const float z = static_cast<float>(m_zoomPercent) / 100.0f;
        m_dialogWidth = static_cast<int>(static_cast<float>(window.Width()) * z);
        m_dialogHeight = static_cast<int>(static_cast<float>(window.Height()) * z);
    }
}

void CVToolboxMore::CreateButtons()
{
    const int p = m_zoomPercent;
    m_more = std::make_unique<CXButtonBmp>(-1);
    m_more->Create(L"", WS_CHILD | WS_VISIBLE | BS_ICON | BS_VCENTER, CRect(), this, kMoreButton);
    m_more->LoadBitmaps(
        toolbox::ViewerResources(),
        toolbox::BandImage(p, toolbox::kMoreImage, toolbox::kMoreImageHigh, toolbox::kMoreImageVeryHigh),
        CSize(toolbox::Scaled(12, p), toolbox::Scaled(40, p)), toolbox::kToolMask, 0xFFFD);
    auto theme = std::make_unique<CXButtonTheme>();
    theme->SetBkColor(toolbox::kBackground);
    m_more->SetTheme(theme.release()); // the button takes its theme
    m_moreTools = std::make_unique<CEXButton>();
    m_moreTools->Create(CVViewerMLSupport::GetString(viewer_texts::kTextMoreTools),
                        WS_CHILD | WS_VISIBLE | BS_ICON | BS_VCENTER, CRect(), this, kMoreToolsButton);
    if (CEXResMngr* resources = toolbox::BandResManager(p))
        m_moreTools->SetTheme(resources->GetTheme(vtoolboxmore::kMoreToolsTheme));
    m_moreTools->SetBkColor(toolbox::kBackground, TRUE);
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr) {
        m_tooltip->AddTool(m_more.get(), CVViewerMLSupport::GetString(viewer_texts::kTextRecentTools));
        m_tooltip->AddTool(m_moreTools.get(), CVViewerMLSupport::GetString(viewer_texts::kTextAllToolsByGroup));
    }
}

int CVToolboxMore::OnCreate(LPCREATESTRUCT cs)
{
    (void)cs;
    if (static_cast<int>(Default()) == -1)
        return -1;
    m_recent = std::make_unique<CXButtonGroup>();
    m_tooltip = std::make_unique<CXTooltipWnd>();
    if (m_tooltip->Create(this, 0))
        m_tooltip->SetDelayTime(viewer_tooltip::kShowMs, viewer_tooltip::kHideMs);
    CreatePopups();
    CreateButtons();
    return 0;
}

void CVToolboxMore::OnDestroy()
{
    m_recent.reset();
    m_popup.reset();
    m_dialog.reset();
    m_more.reset();
    m_moreTools.reset();
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->DestroyWindow();
    m_tooltip.reset();
    Default();
}

void CVToolboxMore::SetToolboxType(int type)
{
    m_type = type;
    RebuildRecentButtons();
}

int CVToolboxMore::GetRecentButtonCount() const
{
    return m_recent != nullptr ? m_recent->GetCount() : 0;
}

CWnd* CVToolboxMore::GetRecentButton(int index) const
{
    return m_recent != nullptr ? m_recent->GetButton(index) : nullptr;
}

void CVToolboxMore::AddRecentButton(HINSTANCE module, UINT toolId, int checked)
{
    std::unique_ptr<CXButtonBmp> made = toolbox::MakeToolButton(this, module, toolId, m_zoomPercent, false);
    CXButtonBmp* button = made.get();
    if (button == nullptr)
        return;
    button->SetCheck(checked, 1);
    m_recent->AddButton(made.release()); // the group takes the button
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr) {
        CString caption;
        button->GetWindowText(caption);
        m_tooltip->AddTool(button, caption);
    }
}

void CVToolboxMore::RebuildRecentButtons()
{
    if (m_recent == nullptr)
        return;
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        for (int i = 0; i < m_recent->GetCount(); ++i)
            if (CXButtonBase* button = m_recent->GetButton(i))
                m_tooltip->DelTool(button);
    m_recent->RemoveAll();
    const int n = m_type == 1 ? 2 : (m_type == 2 ? 4 : 0);
    HINSTANCE selectedModule = nullptr;
    UINT selectedId = 0;
    vtoolboxmore::SelectedRadioTool(selectedModule, selectedId);
    CVToolboxDataManager* data = vtoolboxmore::ToolboxData();
    for (int i = 0; data != nullptr && i < n; ++i) {
        const _TOOLBOXITEM* item = data->GetRecentBtn(i);
        if (item == nullptr)
            continue;
        const HINSTANCE module = toolbox::ModuleOfToolFile(item->module);
        AddRecentButton(module, item->id, module == selectedModule && item->id == selectedId ? 1 : 0);
    }
    RecalcLayout();
    if (GetSafeHwnd() != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CVToolboxMore::RecalcLayout()
{
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    if (parent == nullptr || parent->GetParent() == nullptr)
        return;
    const int p = m_zoomPercent;
    const int s = toolbox::Scaled(40, p);
    const int perRow = m_type == 2 && (m_position == 0 || m_position == 2) ? 4 : 2;
    CRect client;
    GetClientRect(&client);
    int x = client.left + 1;
    int y = client.top + 1;
    for (int i = 0; m_recent != nullptr && i < m_recent->GetCount(); ++i) {
        if (CXButtonBase* button = m_recent->GetButton(i); button != nullptr && button->GetSafeHwnd() != nullptr)
            button->MoveWindow(x, y, s, s, TRUE);
        if (i % perRow == perRow - 1) {
            x = 1;
            y += s;
        } else {
            x += s + 1;
        }
    }
    const int narrow = toolbox::Scaled(12, p);
    if (m_more != nullptr && m_more->GetSafeHwnd() != nullptr)
        m_more->MoveWindow(client.right - narrow - 1, client.top + 1, narrow, s, TRUE);
    const bool twoRows = m_type == 2 && (m_position == 1 || m_position == 3);
    if (m_moreTools != nullptr && m_moreTools->GetSafeHwnd() != nullptr)
        m_moreTools->MoveWindow(client.left + 1, client.top + (twoRows ? 2 * s : s) + 2, client.Width() - 1,
                                toolbox::Scaled(25, p), TRUE);
}

int CVToolboxMore::CheckRadioTool(HINSTANCE module, UINT toolId)
{
    if (m_recent != nullptr) {
        m_recent->SetCheckAllButton(0);
        for (int i = 0; i < m_recent->GetCount(); ++i) {
            CXButtonBase* button = m_recent->GetButton(i);
            if (button != nullptr && button->GetHInstance() == module &&
                static_cast<UINT>(button->GetDlgCtrlID()) == toolId && toolbox::IsRadioToolButton(button)) {
                button->SetCheck(1, 1);
                break;
            }
        }
    }
    if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr)
        m_dialog->CheckRadioTool(module, toolId);
    return 1;
}

int CVToolboxMore::EnableTool(HINSTANCE module, UINT toolId, int enable)
{
    for (int i = 0; i < GetRecentButtonCount(); ++i) {
        CXButtonBase* button = m_recent->GetButton(i);
        if (button != nullptr && button->GetSafeHwnd() != nullptr && button->GetHInstance() == module &&
            static_cast<UINT>(button->GetDlgCtrlID()) == toolId)
            button->EnableWindow(enable != 0 ? TRUE : FALSE);
    }
    if (toolId == toolbox::kRefreshTool && m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr)
        m_dialog->EnableTool(module, toolId, enable);
    return 1;
}

int CVToolboxMore::EnableAllTools(int enable)
{
    for (int i = 0; i < GetRecentButtonCount(); ++i)
        if (CXButtonBase* button = m_recent->GetButton(i); button != nullptr && button->GetSafeHwnd() != nullptr)
            button->EnableWindow(enable != 0 ? TRUE : FALSE);
    return 1;
}

int CVToolboxMore::CloseMoreDialog()
{
    if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr && m_dialog->IsWindowVisible())
        m_dialog->EndWithParent(IDOK);
    return 1;
}

bool CVToolboxMore::IsMoreDialogShown() const
{
    return m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr && m_dialog->IsWindowVisible();
}

int CVToolboxMore::CloseRecentPopup()
{
    vtoolboxmore::EndIfVisible(m_popup.get());
    return 1;
}

void CVToolboxMore::OpenRecentPopup()
{
    if (m_popup == nullptr || m_popup->GetSafeHwnd() == nullptr)
        return;
    if (m_popup->IsWindowVisible()) {
        m_popup->EndDialog(IDOK);
        return;
    }
    vtoolboxmore::NotifyToolboxes(151);
    m_popup->RemoveAllButtons();
    HINSTANCE selectedModule = nullptr;
    UINT selectedId = 0;
    vtoolboxmore::SelectedRadioTool(selectedModule, selectedId);
    CVToolboxDataManager* data = vtoolboxmore::ToolboxData();
    for (int i = 0; data != nullptr && i < 10; ++i) {
        const _TOOLBOXITEM* item = data->GetRecentBtn(i);
        if (item == nullptr)
            continue;
        const HINSTANCE module = toolbox::ModuleOfToolFile(item->module);
        m_popup->AddButton(module, item->id, module == selectedModule && item->id == selectedId ? 1 : 0);
    }
    const CXWindowRect at(m_more.get());
    switch (m_position) {
    case 0:
    case 3:
        m_popup->PlaceAt(at.right, at.bottom, m_position);
        break;
    case 1:
        m_popup->PlaceAt(at.right, at.top, m_position);
        break;
    case 2:
        m_popup->PlaceAt(at.left, at.bottom, m_position);
        break;
    default:
        break;
    }
}

void CVToolboxMore::OpenMoreDialog()
{
    if (m_dialog == nullptr || m_dialog->GetSafeHwnd() == nullptr)
        return;
    if (m_dialog->IsWindowVisible()) {
        m_dialog->EndWithParent(IDOK);
        return;
    }
    vtoolboxmore::NotifyToolboxes(150);
    HINSTANCE selectedModule = nullptr;
    UINT selectedId = 0;
    vtoolboxmore::SelectedRadioTool(selectedModule, selectedId);
    m_dialog->CheckRadioTool(selectedModule, selectedId);
    const CXWindowRect at(m_moreTools.get());
    const int w = m_dialogWidth;
    const int h = m_dialogHeight;
    switch (m_position) {
    case 0:
        m_dialog->MoveWindow(at.right, at.bottom - h, w, h, TRUE);
        break;
    case 1:
        m_dialog->MoveWindow(at.left - w, at.top, w, h, TRUE);
        break;
    case 2:
    case 3:
        m_dialog->MoveWindow(at.left - w, at.bottom - h, w, h, TRUE);
        break;
    default:
        break;
    }
    m_dialog->ShowWindow(SW_SHOW);
    // The keys go to the palette at once, so that Escape closes it.
    m_dialog->SetFocus();
}

BOOL CVToolboxMore::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == 0) {
        const UINT id = LOWORD(wParam);
        if (id == kMoreButton && m_more != nullptr && reinterpret_cast<HWND>(lParam) == m_more->GetSafeHwnd()) {
            OpenRecentPopup();
        } else if (id == kMoreToolsButton && m_moreTools != nullptr &&
                   reinterpret_cast<HWND>(lParam) == m_moreTools->GetSafeHwnd()) {
            OpenMoreDialog();
        } else if (auto* sender =
                       dynamic_cast<CXButtonBase*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)))) {
            toolbox::RunToolboxTool(this, sender->GetHInstance(), id, toolbox::IsRadioToolButton(sender));
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CVToolboxMore::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

void CVToolboxMore::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    if (cx > 0 && cy > 0)
        RecalcLayout();
}

void CVToolboxMore::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CXBufferDC dc(paint.GetSafeHdc(), client);
    dc.FillSolidRect(&client, toolbox::kBackground);
}

BOOL CVToolboxMore::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}
