#include "viewer/toolbox/VToolbox.h"

#include "Ylvane/XBufferDC.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XButtonGroup.h"
#include "Ylvane/XPenDC.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "ui/Brush.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/module/ViewerTooltipTimes.h"

namespace vtoolbox {

constexpr COLORREF kInnerFrame = RGB(76, 77, 97);

int PerLineOfKind(int kind)
{
    return kind == 1 ? 2 : (kind == 2 ? 4 : 1);
}

void DrawGroupLine(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

} // namespace vtoolbox

BEGIN_MESSAGE_MAP(CVToolbox, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVToolbox::CVToolbox(int layoutKind, int arrangement, int sizePercent, int commandMode)
    : m_arrangement(arrangement), m_sizePercent(sizePercent), m_commandMode(commandMode),
      m_perLine(vtoolbox::PerLineOfKind(layoutKind))
{
}

CVToolbox::CVToolbox(int perLine, int sizePercent) : m_sizePercent(sizePercent), m_perLine(perLine) {}

CVToolbox::~CVToolbox()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

int CVToolbox::OnCreate(LPCREATESTRUCT cs)
{
    (void)cs;
    if (static_cast<int>(Default()) == -1)
        return -1;
    m_buttons = std::make_unique<CXButtonGroup>();
    m_tooltip = std::make_unique<CXTooltipWnd>();
    CWnd* owner = m_commandMode != 0 && GetParent() != nullptr ? GetParent() : this;
    if (m_tooltip->Create(owner, 0))
        m_tooltip->SetDelayTime(viewer_tooltip::kShowMs, viewer_tooltip::kHideMs);
    return 0;
}

void CVToolbox::OnDestroy()
{
    m_buttons.reset();
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->DestroyWindow();
    m_tooltip.reset();
    Default();
}

int CVToolbox::PlaceButton(int index, HINSTANCE module, UINT toolId)
{
    if (m_buttons == nullptr)
        return 0;
    std::unique_ptr<CXButtonBmp> made = toolbox::MakeToolButton(this, module, toolId, m_sizePercent, true);
    CXButtonBmp* button = made.get();
    if (button == nullptr)
        return 0;
    if (index >= 0 && m_buttons->InsertButton(index, button) == -1) {
        button->DestroyWindow();
        return 0;
    }
    // The group takes the button.
    if (index < 0)
        m_buttons->AddButton(button);
    static_cast<void>(made.release());
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr) {
        CString caption;
        button->GetWindowText(caption);
        m_tooltip->AddTool(button, caption);
    }
    return 1;
}

int CVToolbox::AddButton(HINSTANCE module, UINT toolId)
{
    return PlaceButton(-1, module, toolId);
}

int CVToolbox::InsertButton(int index, HINSTANCE module, UINT toolId)
{
    return index < 0 ? 0 : PlaceButton(index, module, toolId);
}

void CVToolbox::RemoveButton(int index)
{
    CXButtonBase* button = m_buttons != nullptr ? m_buttons->GetButton(index) : nullptr;
    if (button == nullptr || button->GetSafeHwnd() == nullptr)
        return;
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->DelTool(button);
    m_buttons->RemoveButton(index);
}

int CVToolbox::RemoveAllButtons()
{
    if (m_buttons == nullptr)
        return 1;
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        for (int i = 0; i < m_buttons->GetCount(); ++i)
            if (CXButtonBase* button = m_buttons->GetButton(i))
                m_tooltip->DelTool(button);
    m_buttons->RemoveAll();
    return 1;
}

int CVToolbox::GetButtonCount() const
{
    return m_buttons != nullptr ? m_buttons->GetCount() : 0;
}

CRect CVToolbox::GetButtonRect(int index) const
{
    CRect rect;
    CXButtonBase* button = m_buttons != nullptr ? m_buttons->GetButton(index) : nullptr;
    if (button != nullptr && button->GetSafeHwnd() != nullptr)
        button->GetWindowRect(&rect);
    return rect;
}

void CVToolbox::GetButtonInfo(int index, HINSTANCE& module, UINT& toolId) const
{
    CXButtonBase* button = m_buttons != nullptr ? m_buttons->GetButton(index) : nullptr;
    if (button == nullptr || button->GetSafeHwnd() == nullptr)
        return;
    module = button->GetHInstance();
    toolId = static_cast<UINT>(button->GetDlgCtrlID());
}

int CVToolbox::HitTestButton(int x, int y) const
{
    for (int i = 0; i < GetButtonCount(); ++i)
        if (GetButtonRect(i).PtInRect(CPoint(x, y)))
            return i;
    return -1;
}

int CVToolbox::CheckRadioTool(HINSTANCE module, UINT toolId)
{
    if (m_buttons == nullptr)
        return 1;
    m_buttons->SetCheckAllButton(0);
    for (int i = 0; i < m_buttons->GetCount(); ++i) {
        CXButtonBase* button = m_buttons->GetButton(i);
        if (button != nullptr && button->GetHInstance() == module &&
            static_cast<UINT>(button->GetDlgCtrlID()) == toolId && toolbox::IsRadioToolButton(button)) {
            button->SetCheck(1, 1);
            break;
        }
    }
    return 1;
}

int CVToolbox::EnableTool(HINSTANCE module, UINT toolId, int enable)
{
    if (toolId == toolbox::kRefreshTool)
        if (auto* data = static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager)))
            data->SetEnableRefreshBtn(enable);
    for (int i = 0; i < GetButtonCount(); ++i) {
        CXButtonBase* button = m_buttons->GetButton(i);
        if (button != nullptr && button->GetSafeHwnd() != nullptr && button->GetHInstance() == module &&
            static_cast<UINT>(button->GetDlgCtrlID()) == toolId)
            button->EnableWindow(enable != 0 ? TRUE : FALSE);
    }
    return 1;
}

int CVToolbox::EnableAllTools(int enable)
{
    for (int i = 0; i < GetButtonCount(); ++i)
        if (CXButtonBase* button = m_buttons->GetButton(i); button != nullptr && button->GetSafeHwnd() != nullptr)
            button->EnableWindow(enable != 0 ? TRUE : FALSE);
    return 1;
}

int CVToolbox::IsShowingToolbox(const CVToolboxData* data) const
{
    if (data == nullptr || GetSafeHwnd() == nullptr)
        return 0;
    CString caption;
    GetWindowText(caption);
    const int count = GetButtonCount();
    if (caption != data->GetCaption() || data->GetColCount() != m_perLine || count == 0 ||
        count != data->GetToolboxItemCount())
        return 0;
    for (int i = 0; i < count; ++i) {
        const _TOOLBOXITEM* item = data->GetToolboxItem(i);
        CXButtonBase* button = m_buttons->GetButton(i);
        if (item == nullptr || button == nullptr)
            continue;
        if (button->GetHInstance() != toolbox::ModuleOfToolFile(item->module) ||
            static_cast<UINT>(button->GetDlgCtrlID()) != item->id)
            return 0;
    }
    return 1;
}

CSize CVToolbox::CalcGroupSize(int sizePercent, int count, int vertical) const
{
    const float s = static_cast<float>(sizePercent) / 100.0f;
    if (count == -1)
        count = std::max(1, GetButtonCount());
    const int perLine = std::max(1, m_perLine);
    const int lines = std::max(0, (count + perLine - 1) / perLine);
    const float p = static_cast<float>(perLine);
    const float l = static_cast<float>(lines);
    if (vertical != 0)
        return CSize(static_cast<int>((p * s - 1) * 4 + p * 40 * s + 14) + 2, static_cast<int>(l * 40 * s + 10));
    return CSize(static_cast<int>(l * 40 * s + (l - 1) + 8), static_cast<int>(p * 40 * s + p * s - 1 + 8) + 2);
}

CSize CVToolbox::CalcGroupSizeForLength(int sizePercent, int length, int vertical)
{
    for (int i = 0; i < GetButtonCount(); ++i)
        if (CXButtonBase* button = m_buttons->GetButton(i); button != nullptr && button->GetSafeHwnd() != nullptr)
            button->MoveWindow(0, 0, 0, 0, FALSE);
    const float s = static_cast<float>(sizePercent) / 100.0f;
    if (s <= 0.0f)
        return CSize(0, 0);
    const float p = static_cast<float>(std::max(1, m_perLine));
    const int lines = static_cast<int>(static_cast<float>(length - (vertical != 0 ? 10 : 8)) / (40 * s));
    if (lines <= 0)
        return CSize(0, 0);
    const float l = static_cast<float>(lines);
    if (vertical != 0)
        return CSize(static_cast<int>((p * s - 1) * 4 + p * 40 * s + 14), static_cast<int>(l * 40 * s + 10));
    return CSize(static_cast<int>(l * 40 * s + (l - 1) + 8), static_cast<int>(p * s - 1 + p * 40 * s + 8));
}

bool CVToolbox::ParentNarrow() const
{
    CWnd* parent = GetParent();
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return false;
    CRect rect;
    parent->GetClientRect(&rect);
    return rect.Width() < rect.Height();
}

int CVToolbox::RecalcLayout()
{
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    if (parent == nullptr || parent->GetParent() == nullptr || m_buttons == nullptr)
        return 1;
    const int side = static_cast<int>(static_cast<float>(m_sizePercent) / 100.0f * 40);
    CRect r;
    GetClientRect(&r);
    const bool narrow = ParentNarrow();
    const int x0 = r.left + (narrow ? 6 : 4);
    const int y0 = r.top + (narrow ? 5 : 3);
    const int perLine = std::max(1, m_perLine);
    const bool rows = m_arrangement == 0 || m_arrangement == 2;
    int x = x0;
    int y = y0;
    for (int i = 0; i < m_buttons->GetCount(); ++i) {
        if (CXButtonBase* button = m_buttons->GetButton(i); button != nullptr && button->GetSafeHwnd() != nullptr)
            button->MoveWindow(x, y, side, side, FALSE);
        const bool lineEnd = i % perLine == perLine - 1;
        if (rows) {
            if (lineEnd) {
                x = x0;
                y += side;
            } else {
                x += side + 4;
            }
            if (y + side > r.bottom)
                break;
        } else {
            if (lineEnd) {
                y = y0;
                x += side + 1;
            } else {
                y += side + 1;
            }
            if (x + side > r.right)
                break;
        }
    }
    // The buttons moved without repainting: draw them all in their new places.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    return 1;
}

void CVToolbox::RelayTooltipEvent(MSG* msg)
{
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->RelayEvent(msg);
}

void CVToolbox::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CXBufferDC dc(paint.GetSafeHdc(), client);
    dc.FillSolidRect(&client, toolbox::kBackground);
    {
        const CXPenDC black(dc.GetSafeHdc(), RGB(0, 0, 0));
        if (ParentNarrow()) {
            vtoolbox::DrawGroupLine(dc, client.left, client.top, client.left, client.bottom);
            vtoolbox::DrawGroupLine(dc, client.right - 1, client.top, client.right - 1, client.bottom);
        } else {
            vtoolbox::DrawGroupLine(dc, client.left, client.top, client.right + 1, client.top);
            vtoolbox::DrawGroupLine(dc, client.left, client.bottom - 1, client.right + 1, client.bottom - 1);
        }
    }
    CRect inner = client;
    inner.DeflateRect(2, 2);
    CBrush frame(vtoolbox::kInnerFrame);
    dc.FrameRect(&inner, &frame);
}

BOOL CVToolbox::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}

void CVToolbox::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    if (cx > 0 && cy > 0)
        RecalcLayout();
}

BOOL CVToolbox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL result = CWnd::OnCommand(wParam, lParam);
    if (m_commandMode == 0 || HIWORD(wParam) != 0)
        return result;
    auto* sender = dynamic_cast<CXButtonBase*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
    if (sender == nullptr)
        return result;
    const HINSTANCE module = sender->GetHInstance();
    const UINT toolId = LOWORD(wParam);
    toolbox::RecordRecentTool(module, toolId);
    toolbox::RunToolboxTool(this, module, toolId, toolbox::IsRadioToolButton(sender));
    return result;
}
