#include "viewer/toolbox/VToolboxRecentMore.h"

#include "Ylvane/XBufferDC.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XButtonGroup.h"
#include "Ylvane/XTooltipWnd.h"
#include "ui/PaintDC.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/module/ViewerTooltipTimes.h"

BEGIN_MESSAGE_MAP(CVToolboxRecentMore, CXDlgCommon)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CVToolboxRecentMore::CVToolboxRecentMore(int zoomPercent, CWnd* parent)
    : CXDlgCommon(kTemplate, parent), m_resources(toolbox::ViewerResources()), m_zoomPercent(zoomPercent)
{
    toolbox::RegisterToolboxTemplates();
}

CVToolboxRecentMore::~CVToolboxRecentMore()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

int CVToolboxRecentMore::OnCreate(LPCREATESTRUCT cs)
{
    (void)cs;
    if (static_cast<int>(Default()) == -1)
        return -1;
    m_buttons = std::make_unique<CXButtonGroup>();
    m_tooltip = std::make_unique<CXTooltipWnd>();
    if (m_tooltip->Create(this, 0))
        m_tooltip->SetDelayTime(viewer_tooltip::kShowMs, viewer_tooltip::kHideMs);
    return 0;
}

void CVToolboxRecentMore::OnDestroy()
{
    m_buttons.reset();
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->DestroyWindow();
    m_tooltip.reset();
    Default();
}

void CVToolboxRecentMore::AddButton(HINSTANCE module, UINT toolId, int checked)
{
    if (m_buttons == nullptr)
        return;
    std::unique_ptr<CXButtonBmp> made = toolbox::MakeToolButton(this, module, toolId, m_zoomPercent, true);
    CXButtonBmp* button = made.get();
    if (button == nullptr)
        return;
    button->SetCheck(checked, 1);
    m_buttons->AddButton(made.release()); // the group takes the button
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr) {
        CString caption;
        button->GetWindowText(caption);
        m_tooltip->AddTool(button, caption);
    }
}

void CVToolboxRecentMore::RemoveAllButtons()
{
    if (m_buttons == nullptr)
        return;
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        for (int i = 0; i < m_buttons->GetCount(); ++i)
            if (CXButtonBase* button = m_buttons->GetButton(i))
                m_tooltip->DelTool(button);
    m_buttons->RemoveAll();
}

int CVToolboxRecentMore::GetButtonCount() const
{
    return m_buttons != nullptr ? m_buttons->GetCount() : 0;
}

void CVToolboxRecentMore::PlaceAt(int x, int y, int position)
{
    if (GetSafeHwnd() == nullptr)
        return;
    const float z = static_cast<float>(m_zoomPercent) / 100.0f;
    const int h = static_cast<int>(z * static_cast<float>(40 * GetButtonCount() + 30));
    const int w = static_cast<int>(56 * z);
    CRect rect;
    switch (position) {
    case 0:
    case 3:
        rect = CRect(x, y - h, x + w, y);
        break;
    case 1:
        rect = CRect(x, y, x + w, y + h);
        break;
    case 2:
        rect = CRect(x - w, y - h, x, y);
        break;
    default:
        break;
    }
    ::SetWindowPos(m_hWnd, HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW);
    RecalcLayout();
}

void CVToolboxRecentMore::RecalcLayout()
{
    if (m_buttons == nullptr || GetSafeHwnd() == nullptr)
        return;
    const int side = toolbox::Scaled(40, m_zoomPercent);
    CRect client;
    GetClientRect(&client);
    int y = client.top + 2;
    for (int i = 0; i < m_buttons->GetCount(); ++i) {
        if (CXButtonBase* button = m_buttons->GetButton(i); button != nullptr && button->GetSafeHwnd() != nullptr)
            button->MoveWindow(client.left + 2, y, side, side, TRUE);
        y += side;
    }
}

BOOL CVToolboxRecentMore::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->RelayEvent(msg);
    return CXDlgCommon::PreTranslateMessage(msg);
}

BOOL CVToolboxRecentMore::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == 0 && m_buttons != nullptr) {
        if (auto* sender = dynamic_cast<CXButtonBase*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)))) {
            const HINSTANCE module = sender->GetHInstance();
            const UINT toolId = LOWORD(wParam);
            toolbox::RecordRecentTool(module, toolId);
            if (toolbox::RunToolboxTool(this, module, toolId, toolbox::IsRadioToolButton(sender)) == 1)
                EndDialog(IDOK);
        }
    }
    return CXDlgCommon::OnCommand(wParam, lParam);
}

void CVToolboxRecentMore::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CXBufferDC dc(paint.GetSafeHdc(), client);
    dc.FillSolidRect(&client, toolbox::kBackground);
}

BOOL CVToolboxRecentMore::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}

void CVToolboxRecentMore::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    if (cx > 0 && cy > 0)
        RecalcLayout();
}
