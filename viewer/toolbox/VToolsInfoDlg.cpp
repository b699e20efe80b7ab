#include "viewer/toolbox/VToolsInfoDlg.h"

#include "Wendril/EXResMngr.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/ToolsInfoTabs.h"

namespace vtoolsinfodlg {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kTabTheme = 914000021;

} // namespace vtoolsinfodlg

BEGIN_MESSAGE_MAP(CVToolsInfoDlg, CEXDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVToolsInfoDlg::CVToolsInfoDlg(int zoomPercent, CWnd* parent) : CEXDialog(kTemplate, parent), m_zoomPercent(zoomPercent)
{
    toolbox::RegisterToolboxTemplates();
}

CVToolsInfoDlg::~CVToolsInfoDlg()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVToolsInfoDlg::Create(UINT templateId, CWnd* parent)
{
    toolbox::RegisterToolboxTemplates();
    return CEXDialog::Create(templateId, parent);
}

BOOL CVToolsInfoDlg::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    m_tab.SubclassDlgItem(kTabControl, this);
    CEXResMngr* resources = toolbox::BandResManager(m_zoomPercent);
    if (resources != nullptr)
        SetTheme(resources->GetTheme(vtoolsinfodlg::kDialogTheme));
    if (m_tab.GetSafeHwnd() == nullptr)
        return TRUE;
    if (resources != nullptr)
        m_tab.SetTheme(resources->GetTheme(vtoolsinfodlg::kTabTheme));
    m_tab.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    const float p = static_cast<float>(m_zoomPercent);
    m_tabItemSize = CSize(static_cast<int>(p * 55 * 0.01f), static_cast<int>(p * 20 * 0.01f));
    toolsinfo::AddGeneralTab(m_tab, m_zoomPercent, false);
    if (m_zoomPercent < 120) {
        RecalcLayout();
    } else {
        CRect client;
        GetClientRect(&client);
        const float ratio = p / 100.0f;
        MoveWindow(0, 0, static_cast<int>(static_cast<float>(client.Width()) * ratio),
                   static_cast<int>(static_cast<float>(client.Height()) * ratio), TRUE);
    }
    return TRUE;
}

void CVToolsInfoDlg::RecalcLayout()
{
    if (m_tab.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_tab.MoveWindow(&client, FALSE);
    m_tab.Reposition(-1);
}

void CVToolsInfoDlg::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    if (cx > 0 && cy > 0)
        RecalcLayout();
}

void CVToolsInfoDlg::OnDestroy()
{
    if (m_tab.GetSafeHwnd() != nullptr)
        m_tab.DestroyWindow();
    CEXDialog::OnDestroy();
}

int CVToolsInfoDlg::RemoveProtocolTab()
{
    return m_tab.GetSafeHwnd() != nullptr ? toolsinfo::RemoveProtocolTab(m_tab) : 1;
}

int CVToolsInfoDlg::AddProtocolTab(HINSTANCE module)
{
    return m_tab.GetSafeHwnd() != nullptr ? toolsinfo::AddProtocolTab(m_tab, module, m_zoomPercent) : 0;
}

int CVToolsInfoDlg::EnableTools(int enable)
{
    return m_tab.GetSafeHwnd() != nullptr ? toolsinfo::EnableTabTools(m_tab, enable) : 1;
}
