#include "viewer/toolbox/VToolboxMoreDlg.h"

#include "Wendril/EXResMngr.h"
#include "api/config/ButtonInfo.h"
#include "api/config/VGUIDataManager.h"
#include "api/host/ObjectIds.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolboxMorePage.h"

#include <algorithm>
#include <memory>

namespace vtoolboxmoredlg {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kTabTheme = 914000021;

CVGUIDataManager* ToolRegistry()
{
    return static_cast<CVGUIDataManager*>(GetViewerObject(corbant::kViewerGUIDataManager));
}

// The whole buttons a page of that width shows in a row (a page sets its buttons 4 pixels in),
// leaving room for the scroll bar where the rows run past the page's height.
int ColumnsFor(const CRect& page, int side, int buttons)
{
    const auto fit = [side](int room) { return std::max(1, (room - 4) / std::max(1, side)); };
    const int columns = fit(page.Width());
    const int rows = (buttons + columns - 1) / columns;
    return rows * side + 1 > page.Height() ? fit(page.Width() - ::GetSystemMetrics(SM_CXVSCROLL)) : columns;
}

} // namespace vtoolboxmoredlg

BEGIN_MESSAGE_MAP(CVToolboxMoreDlg, CEXDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVToolboxMoreDlg::CVToolboxMoreDlg(int zoomPercent, int commandMode, CWnd* parent)
    : CEXDialog(kTemplate, parent), m_zoomPercent(zoomPercent), m_commandMode(commandMode), m_parent(parent),
      m_resources(toolbox::ViewerResources())
{
    toolbox::RegisterToolboxTemplates();
}

CVToolboxMoreDlg::~CVToolboxMoreDlg()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVToolboxMoreDlg::Create(UINT templateId, CWnd* parent)
{
    toolbox::RegisterToolboxTemplates();
    m_parent = parent;
    return CEXDialog::Create(templateId, parent);
}

BOOL CVToolboxMoreDlg::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    m_tab.SubclassDlgItem(kTabControl, this);
    if (CEXResMngr* resources = toolbox::BandResManager(m_zoomPercent)) {
        SetTheme(resources->GetTheme(vtoolboxmoredlg::kDialogTheme));
        if (m_tab.GetSafeHwnd() != nullptr)
            m_tab.SetTheme(resources->GetTheme(vtoolboxmoredlg::kTabTheme));
    }
    return TRUE;
}

void CVToolboxMoreDlg::BuildPages()
{
    CVGUIDataManager* registry = vtoolboxmoredlg::ToolRegistry();
    if (registry == nullptr)
        return;
    // The tab control places its pages 5 pixels inside its frame.
    CRect area = m_tab.GetFrameRect();
    area.DeflateRect(5, 5);
    const int side = toolbox::Scaled(40, m_zoomPercent);
    for (int g = 0; g < registry->GetToolsCount(); ++g) {
        CString caption = registry->GetToolsCaption(g);
        if (caption.IsEmpty())
            continue;
        auto page = std::make_unique<CVToolboxMorePage>(m_zoomPercent, m_commandMode, &m_tab);
        if (!page->CreatePage(&m_tab))
            continue;
        CString group = caption;
        const int count = registry->GetBtnCount(group);
        for (int i = 0; i < count; ++i) {
            int index = i;
            // A button registered with its page flag clear is offered by no page.
            if (_BUTTON_INFO* info = registry->GetBtnInfo(group, &index); info != nullptr && info->State != 0)
                page->AddButton(toolbox::ModuleOfToolFile(info->moduleFileName), info->CommandID);
        }
        page->SetColumns(vtoolboxmoredlg::ColumnsFor(area, side, page->GetButtonCount()));
        CString name;
        name.Format(L" %s ", static_cast<LPCWSTR>(caption));
        if (m_tab.AddItem(name, page.get()) >= 0)
            (void)page.release(); // the tab control owns the pages it shows
    }
    m_pagesBuilt = 1;
}

void CVToolboxMoreDlg::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    if (cx <= 0 || cy <= 0 || m_tab.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_tab.MoveWindow(&client, FALSE);
    // The pages' columns follow the frame the tab control now has.
    if (m_pagesBuilt == 0)
        BuildPages();
    m_tab.Reposition(-1);
    m_tab.SetCurItem(0);
}

void CVToolboxMoreDlg::OnDestroy()
{
    if (m_tab.GetSafeHwnd() != nullptr)
        m_tab.DestroyWindow();
    CEXDialog::OnDestroy();
}

CVToolboxMorePage* CVToolboxMoreDlg::GetPage(const CString& group) const
{
    return m_tab.GetSafeHwnd() != nullptr ? dynamic_cast<CVToolboxMorePage*>(m_tab.GetItemWnd(group)) : nullptr;
}

int CVToolboxMoreDlg::CheckRadioTool(HINSTANCE module, UINT toolId)
{
    CVGUIDataManager* registry = vtoolboxmoredlg::ToolRegistry();
    if (registry == nullptr || registry->GetBtnInfo(module, toolId) == nullptr)
        return 1;
    for (int g = 0; g < registry->GetToolsCount(); ++g) {
        const CString caption = registry->GetToolsCaption(g);
        if (CVToolboxMorePage* page = caption.IsEmpty() ? nullptr : GetPage(caption);
            page != nullptr && page->GetSafeHwnd() != nullptr)
            page->CheckRadioTool(module, toolId);
    }
    return 1;
}

int CVToolboxMoreDlg::EnableTool(HINSTANCE module, UINT toolId, int enable)
{
    CVGUIDataManager* registry = vtoolboxmoredlg::ToolRegistry();
    _BUTTON_INFO* info = registry != nullptr ? registry->GetBtnInfo(module, toolId) : nullptr;
    if (info == nullptr)
        return 1;
    if (CVToolboxMorePage* page = GetPage(info->Group); page != nullptr && page->GetSafeHwnd() != nullptr)
        page->EnableTool(module, toolId, enable);
    return 1;
}

void CVToolboxMoreDlg::EndWithParent(int result)
{
    EndDialog(result);
    if (result == IDOK)
        if (auto* dialog = dynamic_cast<CDialog*>(m_parent); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
            dialog->EndDialog(result);
}

BOOL CVToolboxMoreDlg::PreTranslateMessage(MSG* msg)
{
    // Escape closes the palette as its close box does; Return has no default tool to run.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        EndWithParent(IDCANCEL);
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        return TRUE;
    return CEXDialog::PreTranslateMessage(msg);
}
