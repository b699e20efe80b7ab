#include "viewer/toolbox/VToolsInfoWnd.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XWindowRect.h"
#include "api/framework/ApiHelpers.h"
#include "viewer/toolbox/ToolsInfoTabs.h"

namespace vtoolsinfownd {

constexpr UINT kTabTheme = 914000021;

} // namespace vtoolsinfownd

BEGIN_MESSAGE_MAP(CVToolsInfoWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVToolsInfoWnd::CVToolsInfoWnd(int zoomPercent) : m_zoomPercent(zoomPercent) {}

CVToolsInfoWnd::~CVToolsInfoWnd()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

int CVToolsInfoWnd::OnCreate(LPCREATESTRUCT cs)
{
    (void)cs;
    if (static_cast<int>(Default()) == -1)
        return -1;
    const CPoint centre = CXWindowRect(this).CenterPoint();
    auto* resources = static_cast<CEXResMngr*>(GetResManager(centre));
    const float ratio = GetResRatio(centre);
    if (m_tab.Create(WS_CHILD | WS_VISIBLE, CRect(), this, kTabControl)) {
        m_tab.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        m_tabItemSize = CSize(static_cast<int>(55 * ratio), static_cast<int>(20 * ratio));
        if (resources != nullptr)
            m_tab.SetTheme(resources->GetTheme(vtoolsinfownd::kTabTheme));
        toolsinfo::AddGeneralTab(m_tab, m_zoomPercent, true);
    }
    RecalcLayout();
    return 0;
}

void CVToolsInfoWnd::RecalcLayout()
{
    if (m_tab.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.Width() > client.Height())
        m_tab.ModifyStyle(0, TCS_VERTICAL);
    else
        m_tab.ModifyStyle(TCS_VERTICAL, 0);
    m_tab.MoveWindow(&client, FALSE);
    m_tab.Reposition(-1);
    if (m_firstHeight == 0)
        m_firstHeight = client.Height();
}

void CVToolsInfoWnd::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    if (cx > 0 && cy > 0)
        RecalcLayout();
}

void CVToolsInfoWnd::OnDestroy()
{
    if (m_tab.GetSafeHwnd() != nullptr)
        m_tab.DestroyWindow();
    Default();
}

int CVToolsInfoWnd::RemoveProtocolTab()
{
    return m_tab.GetSafeHwnd() != nullptr ? toolsinfo::RemoveProtocolTab(m_tab) : 1;
}

int CVToolsInfoWnd::AddProtocolTab(HINSTANCE module)
{
    return m_tab.GetSafeHwnd() != nullptr ? toolsinfo::AddProtocolTab(m_tab, module, m_zoomPercent) : 0;
}

int CVToolsInfoWnd::EnableTools(int enable)
{
    return m_tab.GetSafeHwnd() != nullptr ? toolsinfo::EnableTabTools(m_tab, enable) : 1;
}
