#include "viewer/toolbox/VToolboxMorePage.h"

#include "Ylvane/XBufferDC.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XButtonGroup.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XTooltipWnd.h"
#include "Ylvane/XWindowRect.h"
#include "api/config/ButtonInfo.h"
#include "api/config/VGUIDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/framework/WindowHelpers.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/options/VToolbarConfigPage.h"
#include "viewer/protocol/VDlgMammoHPSeqConfig.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolboxMoreDlg.h"
#include "viewer/module/ViewerTooltipTimes.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CVToolboxMorePage, CDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVToolboxMorePage::CVToolboxMorePage(int zoomPercent, int commandMode, CWnd* parent)
    : CDialog(kTemplate, parent), m_zoomPercent(zoomPercent), m_commandMode(commandMode)
{
    toolbox::RegisterToolboxTemplates();
}

CVToolboxMorePage::~CVToolboxMorePage()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVToolboxMorePage::CreatePage(CWnd* tabControl)
{
    return Create(kTemplate, tabControl);
}

int CVToolboxMorePage::OnCreate(LPCREATESTRUCT cs)
{
    (void)cs;
    if (static_cast<int>(Default()) == -1)
        return -1;
    m_buttons = std::make_unique<CXButtonGroup>();
    const int side = toolbox::Scaled(40, m_zoomPercent);
    m_images.Create(side, side, 255, 0, 1);
    return 0;
}

BOOL CVToolboxMorePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tooltip = std::make_unique<CXTooltipWnd>();
    if (m_tooltip->CreateWithResRatio(this, 0, m_zoomPercent))
        m_tooltip->SetDelayTime(viewer_tooltip::kShowMs, viewer_tooltip::kHideMs);
    return TRUE;
}

void CVToolboxMorePage::OnClose()
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    Default();
}

void CVToolboxMorePage::OnDestroy()
{
    if (m_dragging) {
        ImageList_DragLeave(nullptr);
        ImageList_EndDrag();
        m_dragging = false;
    }
    m_buttons.reset();
    m_images.DeleteImageList();
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->DestroyWindow();
    m_tooltip.reset();
    Default();
}

int CVToolboxMorePage::AddButton(HINSTANCE module, UINT toolId)
{
    if (m_buttons == nullptr)
        return 1;
    std::unique_ptr<CXButtonBmp> made = toolbox::MakeToolButton(this, module, toolId, m_zoomPercent, true);
    CXButtonBmp* button = made.get();
    if (button == nullptr)
        return 1;
    m_buttons->AddButton(made.release()); // the group takes the button
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr) {
        CString caption;
        button->GetWindowText(caption);
        m_tooltip->AddTool(button, caption);
    }
    return 1;
}

int CVToolboxMorePage::GetButtonCount() const
{
    return m_buttons != nullptr ? m_buttons->GetCount() : 0;
}

CWnd* CVToolboxMorePage::GetButton(int index) const
{
    return m_buttons != nullptr ? m_buttons->GetButton(index) : nullptr;
}

int CVToolboxMorePage::CheckRadioTool(HINSTANCE module, UINT toolId)
{
    if (m_buttons == nullptr)
        return 1;
    m_buttons->SetCheckAllButton(0);
    for (int i = 0; i < m_buttons->GetCount(); ++i) {
        CXButtonBase* button = m_buttons->GetButton(i);
        if (button != nullptr && toolbox::IsRadioToolButton(button) && button->GetHInstance() == module &&
            static_cast<UINT>(button->GetDlgCtrlID()) == toolId) {
            button->SetCheck(1, 1);
            break;
        }
    }
    return 1;
}

int CVToolboxMorePage::EnableTool(HINSTANCE module, UINT toolId, int enable)
{
    (void)module;
    if (m_buttons != nullptr)
        if (CXButtonBase* button = m_buttons->GetButton(toolId); button != nullptr && button->GetSafeHwnd() != nullptr)
            button->EnableWindow(enable != 0 ? TRUE : FALSE);
    return 1;
}

void CVToolboxMorePage::RecalcLayout()
{
    if (m_buttons == nullptr || GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int side = toolbox::Scaled(40, m_zoomPercent);
    const int columns = std::max(1, m_columns);
    m_rows = 0;
    m_visibleRows = 0;
    int x = client.left + 4;
    int y = client.top + 1;
    const int count = m_buttons->GetCount();
    for (int i = 0; i < count; ++i) {
        if (CXButtonBase* button = m_buttons->GetButton(i); button != nullptr && button->GetSafeHwnd() != nullptr)
            button->MoveWindow(x, y, side, side, TRUE);
        if (i % columns == columns - 1) {
            ++m_rows;
            y += side;
            if (y + side < client.bottom)
                ++m_visibleRows;
            x = client.left + 4;
        } else {
            x += side;
        }
    }
    if (count > 0)
        y += side;
    // Not one row that fits whole still counts as one, so the page count stays defined.
    const int visible = std::max(1, m_visibleRows);
    m_scrollMax = static_cast<int>(static_cast<float>(m_rows) / static_cast<float>(visible) + 0.5f);
    if (client.bottom < y) {
        ShowScrollBar(SB_VERT, TRUE);
        SetScrollRange(SB_VERT, 0, m_scrollMax, TRUE);
    } else {
        ShowScrollBar(SB_VERT, FALSE);
    }
}

void CVToolboxMorePage::PlaceFromRow(int firstRow)
{
    if (m_buttons == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int side = toolbox::Scaled(40, m_zoomPercent);
    const int columns = std::max(1, m_columns);
    int x = client.left + 4;
    int y = client.top + 1;
    for (int i = 0; i < m_buttons->GetCount(); ++i) {
        CXButtonBase* button = m_buttons->GetButton(i);
        const bool hidden = i / columns < firstRow;
        if (button != nullptr && button->GetSafeHwnd() != nullptr)
            button->MoveWindow(hidden ? 0 : x, hidden ? 0 : y, hidden ? 0 : side, hidden ? 0 : side, TRUE);
        if (hidden)
            continue;
        if (i % columns == columns - 1) {
            x = client.left + 4;
            y += side;
        } else {
            x += side;
        }
    }
}

void CVToolboxMorePage::ScrollToPage(int page)
{
    const int visible = std::max(1, m_visibleRows);
    const int first = std::max(0, std::min(page * visible, m_rows - visible));
    PlaceFromRow(first);
}

void CVToolboxMorePage::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    (void)bar;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(SB_VERT, &info, SIF_ALL);
    int pos = info.nPos;
    const int page = std::max(1, static_cast<int>(info.nPage));
    switch (code) {
    case SB_LINEUP:
        pos -= 1;
        break;
    case SB_LINEDOWN:
        pos += 1;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = static_cast<int>(position);
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        pos = m_scrollMax;
        break;
    default:
        return;
    }
    pos = std::clamp(pos, 0, m_scrollMax);
    SetScrollPos(SB_VERT, pos, TRUE);
    ScrollToPage(pos);
}

void CVToolboxMorePage::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    if (cx > 0 && cy > 0)
        RecalcLayout();
}

void CVToolboxMorePage::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CXBufferDC dc(paint.GetSafeHdc(), client);
    dc.FillSolidRect(&client, toolbox::kBackground);
}

BOOL CVToolboxMorePage::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}

BOOL CVToolboxMorePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_commandMode != 0 && HIWORD(wParam) == 0) {
        if (auto* sender = dynamic_cast<CXButtonBase*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)))) {
            CWnd* tab = GetParent();
            CWnd* owner = tab != nullptr ? tab->GetParent() : nullptr;
            if (auto* more = dynamic_cast<CVToolboxMoreDlg*>(owner))
                more->EndWithParent(IDOK);
            else if (auto* dialog = dynamic_cast<CDialog*>(owner))
                dialog->EndDialog(IDOK);
            const HINSTANCE module = sender->GetHInstance();
            const UINT toolId = LOWORD(wParam);
            toolbox::RecordRecentTool(module, toolId);
            toolbox::RunToolboxTool(this, module, toolId, toolbox::IsRadioToolButton(sender));
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

bool CVToolboxMorePage::PrepareDragImage(int index)
{
    CXButtonBase* button = m_buttons != nullptr ? m_buttons->GetButton(index) : nullptr;
    auto* registry = static_cast<CVGUIDataManager*>(GetViewerObject(corbant::kViewerGUIDataManager));
    _BUTTON_INFO* info = button != nullptr && registry != nullptr
                             ? registry->GetBtnInfo(button->GetHInstance(), static_cast<UINT>(button->GetDlgCtrlID()))
                             : nullptr;
    if (info == nullptr)
        return false;
    return toolbox::MakeToolDragImage(m_images, *info, m_zoomPercent, toolbox::Scaled(40, m_zoomPercent));
}

void CVToolboxMorePage::DropPressedTool(CPoint point)
{
    CXButtonBase* button = m_buttons != nullptr ? m_buttons->GetButton(m_pressed) : nullptr;
    CWnd* tab = GetParent();
    CWnd* owner = tab != nullptr ? tab->GetParent() : nullptr;
    int result = 0;
    if (button != nullptr) {
        const HINSTANCE module = button->GetHInstance();
        const UINT toolId = static_cast<UINT>(button->GetDlgCtrlID());
        if (auto* config = dynamic_cast<CVToolbarConfigPage*>(owner))
            result = config->DropTool(point.x, point.y, module, toolId);
        else if (auto* sequence = dynamic_cast<CVDlgMammoHPSeqConfig*>(owner))
            result = sequence->DropButton(point.x, point.y, module, toolId);
    }
    m_pressed = -1;
    if (result >= 1 && result <= 3) {
        const UINT texts[] = {1081, 1082, 1188};
        CXMsgBox box(CVViewerMLSupport::GetString(texts[result - 1]), 2, nullptr);
        box.DoModal();
    }
}

bool CVToolboxMorePage::HandleDragMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_LBUTTONDOWN: {
        m_mouseDown = 1;
        for (int i = 0; i < GetButtonCount(); ++i)
            if (m_buttons->GetButton(i) != nullptr && m_buttons->GetButton(i)->GetSafeHwnd() == msg->hwnd) {
                m_pressed = i;
                if (!PrepareDragImage(i))
                    m_pressed = -1;
                break;
            }
        return false;
    }
    case WM_MOUSEMOVE: {
        if (m_mouseDown == 0 || m_pressed < 0)
            return false;
        POINT cursor{};
        ::GetCursorPos(&cursor);
        if (!m_dragging) {
            const int hot = toolbox::Scaled(20, m_zoomPercent);
            ImageList_BeginDrag(m_images, 0, hot, hot);
            ImageList_DragEnter(::GetDesktopWindow(), cursor.x, cursor.y);
            m_dragging = true;
        }
        ImageList_DragMove(cursor.x, cursor.y);
        ImageList_DragShowNolock(TRUE);
        return false;
    }
    case WM_LBUTTONUP: {
        m_mouseDown = 0;
        POINT cursor{};
        ::GetCursorPos(&cursor);
        if (!m_dragging) {
            m_pressed = -1;
            return false;
        }
        ImageList_DragLeave(::GetDesktopWindow());
        ImageList_EndDrag();
        m_dragging = false;
        CDialog::PreTranslateMessage(msg);
        DropPressedTool(CPoint(cursor));
        return true;
    }
    default:
        return false;
    }
}

BOOL CVToolboxMorePage::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->RelayEvent(msg);
    // Escape and Return never close or default the page itself; Escape closes the more-tools
    // dialog that holds it, as pressed on the dialog.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
        CWnd* tabs = GetParent();
        auto* holder = dynamic_cast<CVToolboxMoreDlg*>(tabs != nullptr ? tabs->GetParent() : nullptr);
        if (msg->wParam == VK_ESCAPE && holder != nullptr)
            holder->EndWithParent(IDCANCEL);
        return TRUE;
    }
    if (m_commandMode == 0 && m_dragEnabled != 0 && HandleDragMessage(msg))
        return TRUE;
    if (msg->message == WM_MOUSEMOVE) {
        const CPoint centre = CXWindowRect(this).CenterPoint();
        CHANGECURSOR(centre, toolbox::kToolboxCursor, toolbox::ViewerResources());
    }
    return CDialog::PreTranslateMessage(msg);
}
