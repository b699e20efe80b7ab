// The strip's window: its life, layout, notifications and painting.
#include "viewer/vmonitor/VPatientTabWnd.h"

#include "viewer/vmonitor/PatientTabServices.h"

#include "Ylvane/XBufferDC.h"
#include "Ylvane/XTooltipWnd.h"
#include "Ylvane/XTreeTab.h"
#include "api/framework/ApiHelpers.h"
#include "ui/Brush.h"
#include "ui/Pen.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "viewer/module/ViewerTooltipTimes.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"

#include <algorithm>

// The tabs report clicks, drops and wheel turns to the strip as messages. The menu commands lie in
// the range 1000 to 1100 and share OnTabCommand, which ignores ids it has no case for.
BEGIN_MESSAGE_MAP(CVPatientTabWnd, CVStripWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(XTREETAB_MSG_SCROLLED, OnTabsScrolled)
    ON_MESSAGE(XTREETAB_MSG_CLICKED, OnMainTabClick)
    ON_MESSAGE(XTREETAB_MSG_CHILD_CLICKED, OnSubTabClick)
    ON_MESSAGE(XTREETAB_MSG_CHILD_DROPPED, OnDropTab)
    ON_MESSAGE(XTREETAB_MSG_RCLICK, OnMainTabMenu)
    ON_MESSAGE(XTREETAB_MSG_LEAF_RCLICK, OnSubTabMenu)
    ON_MESSAGE(kMainTabWheel, OnWheel)
    ON_MESSAGE(XTREETAB_MSG_LEAF_WHEEL, OnSubTabWheel)
    ON_MESSAGE(XTREETAB_MSG_MCLICK, OnMainTabMiddleClick)
    ON_MESSAGE(XTREETAB_MSG_LEAF_MCLICK, OnSubTabMiddleClick)
    ON_COMMAND_RANGE(kMainTabId, kMainTabLastId, OnTabCommand)
END_MESSAGE_MAP()

CVPatientTabWnd::CVPatientTabWnd() : CVStripWnd(kDesignHeight, 1, RGB(0, 0, 0))
{
    m_nMaxTabCount = PatientTabSlots::MaxTabsOf(patienttab::MaxTabCount());
    // Integer half of the slots: 10 give 5 sub tabs, 7 give 3.
    m_nMaxSubTabCount = m_nMaxTabCount / 2;
    m_nMainTabCount = m_nMaxTabCount;
    m_nSubTabCount = m_nMaxSubTabCount;
}

CVPatientTabWnd::~CVPatientTabWnd()
{
    // The window is destroyed while the object still is of this class, so its own message map
    // still leads to OnDestroy. In a base destructor the derived handlers would no longer be
    // reached.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    DropAllMainTabs();
}

int CVPatientTabWnd::OnCreate(LPCREATESTRUCT cs)
{
    // A failed base creation ends here, before a tooltip is made for a window that will not exist.
    if (CVStripWnd::OnCreate(cs) == -1)
        return -1;
    m_pTooltip = std::make_unique<CXTooltipWnd>();
    m_pTooltip->Create(this, 0);
    m_pTooltip->SetDelayTime(viewer_tooltip::kShowMs, viewer_tooltip::kHideMs);
    return 0;
}

void CVPatientTabWnd::OnDestroy()
{
    // Tabs and tooltip go before the base class handles the message, while the strip's handle
    // still exists. Resetting the tooltip pointer also stops PreTranslateMessage from relaying
    // events to it.
    DropAllMainTabs();
    if (m_pTooltip != nullptr) {
        if (m_pTooltip->GetSafeHwnd() != nullptr)
            m_pTooltip->DestroyWindow();
        m_pTooltip.reset();
    }
    CVStripWnd::OnDestroy();
}

void CVPatientTabWnd::OnSize(UINT type, int cx, int cy)
{
    CVStripWnd::OnSize(type, cx, cy);
    // A minimised window reports a size of 0, which leaves no room to lay tabs out in.
    if (cx > 0 && cy > 0)
        RecalcTabs();
}

void CVPatientTabWnd::SetVisible(int show)
{
    // Stored as 0 or 1 even without a window, because the frame asks IsInUse when it reserves
    // room.
    m_bVisible = show != 0 ? 1 : 0;
    if (GetSafeHwnd() != nullptr)
        ShowWindow(m_bVisible != 0 ? SW_SHOW : SW_HIDE);
}

float CVPatientTabWnd::Ratio() const
{
    CRect rect;
    if (GetSafeHwnd() != nullptr)
        GetWindowRect(&rect);
    return GetResRatio(rect.CenterPoint());
}

RECT* CVPatientTabWnd::CalcLayout(RECT* result, RECT* area)
{
    if (result == nullptr || area == nullptr)
        return result;
    // The height follows the ratio: at 1.5 the strip takes 60 * 1.5 = 90 pixels, and the top of
    // area moves down by the same 90.
    const int height = static_cast<int>(kDesignHeight * Ratio());
    *result = RECT{area->left, area->top, area->right, area->top + height};
    area->top += height;
    CRect current;
    if (GetSafeHwnd() != nullptr && GetParent() != nullptr) {
        GetWindowRect(&current);
        GetParent()->ScreenToClient(&current);
        // A window that keeps its place and size gets no WM_SIZE, so OnSize would not lay out the
        // tabs.
        if (current == CRect(*result))
            RecalcTabs();
    }
    return result;
}

int CVPatientTabWnd::Update(CVSubject* subject, std::uint64_t code)
{
    (void)subject;
    switch (code) {
    case halvex::kToolboxPatientTabMoved: {
        // The slot count is read again before CalcStartIndex, so that the start and the rebuilt
        // tabs rest on the current setting.
        m_nMaxTabCount = PatientTabSlots::MaxTabsOf(patienttab::MaxTabCount());
        const int start = CalcStartIndex();
        CVDataManager* data = patienttab::Data();
        if (data != nullptr && data->GetOpenedStudyCount() > 0) {
            RebuildTabs(start, CString());
        } else {
            DropAllMainTabs();
            Repaint();
        }
        break;
    }
    case halvex::kToolboxPatientTabsScrolledBack:
    case halvex::kToolboxPatientTabsScrolledOn:
        // The sender stored the new start before it notified. The code goes along because
        // ApplyScroll shares out the slots differently for each direction.
        ApplyScroll(StoredStart(), code);
        break;
    case halvex::kToolboxSubTabStatesChanged:
        UpdateSubTabStates();
        break;
    case halvex::kToolboxPatientTabsPaged:
        if (CVTBContainerData* container = patienttab::Container()) {
            // PageCommand left the sub-tab count and the start in the container. The main tabs
            // take the rest: 10 slots with 3 sub tabs leave 7.
            m_nSubTabCount = container->GetPatientTabSubCount();
            m_nMainTabCount = m_nMaxTabCount - m_nSubTabCount;
            RebuildTabs(StoredStart(), CString());
        }
        break;
    case halvex::kToolboxSubTabTextsChanged:
        UpdateSubTabTexts();
        break;
    default:
        break;
    }
    return 1;
}

BOOL CVPatientTabWnd::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && m_pTooltip != nullptr && m_pTooltip->GetSafeHwnd() != nullptr)
        m_pTooltip->RelayEvent(msg);
    // The wheel message is consumed here and scrolls the main tabs; returning TRUE keeps it from
    // being dispatched as well.
    if (msg != nullptr && msg->message == WM_MOUSEWHEEL) {
        OnWheel(msg->wParam, msg->lParam);
        return TRUE;
    }
    return CVStripWnd::PreTranslateMessage(msg);
}

void CVPatientTabWnd::OnMouseMove(UINT flags, CPoint point)
{
    // Windows sends wheel messages to the focus window, so the strip takes the focus when the
    // mouse moves over it. If the strip or one of its children has it already, the focus stays
    // where it is.
    CWnd* focus = CWnd::GetFocus();
    const bool ours = focus != nullptr && (focus == this || IsChild(focus));
    if (!ours && CWnd::GetForegroundWindow() != nullptr)
        SetFocus();
    CVStripWnd::OnMouseMove(flags, point);
}

int CVPatientTabWnd::MonitorIndex() const
{
    IXMonitorManager* monitors = patienttab::Monitors();
    if (monitors == nullptr || GetSafeHwnd() == nullptr)
        return 0;
    CRect rect;
    GetWindowRect(&rect);
    const CPoint centre = rect.CenterPoint();
    // A negative answer becomes 0, so callers can use the result as an index.
    return std::max(monitors->GetMonitorIndexAtPoint(centre.x, centre.y, 1), 0);
}

CString CVPatientTabWnd::MonitorStudyKey() const
{
    CVLayoutManager* layout = patienttab::Layout();
    return layout != nullptr ? layout->GetMonitorStudyKey(MonitorIndex()) : CString();
}

int CVPatientTabWnd::StoredStart() const
{
    CVTBContainerData* container = patienttab::Container();
    return container != nullptr ? container->GetPatientTabStartIndex(MonitorIndex()) : 0;
}

void CVPatientTabWnd::StoreStart(int start)
{
    CVTBContainerData* container = patienttab::Container();
    CVLayoutManager* layout = patienttab::Layout();
    // The last argument is 1 in layout mode 0 or without a layout manager, else 0. Broadcast
    // applies the same test, so a change to one concerns the other.
    if (container != nullptr)
        container->SetPatientTabStartIndex(MonitorIndex(), start, layout == nullptr || layout->GetMode() == 0 ? 1 : 0);
}

// Layout mode 0 tells every strip; mode 1 keeps each monitor's strip to itself.
void CVPatientTabWnd::Broadcast(std::uint64_t code)
{
    CVTBContainerData* container = patienttab::Container();
    CVLayoutManager* layout = patienttab::Layout();
    // With no container the strip updates only itself. Update does not use its subject, so a null
    // one does no harm there.
    if (container != nullptr && (layout == nullptr || layout->GetMode() == 0))
        container->Notify(code);
    else
        Update(container, code);
}

CXTreeTab* CVPatientTabWnd::GetMainTab(int index) const
{
    // The negative case is tested before the cast to size_t, which would turn -1 into a huge
    // index.
    return index >= 0 && index < GetMainTabCount() ? m_listTab[static_cast<size_t>(index)].get() : nullptr;
}

void CVPatientTabWnd::SetSelectedKeys(const CString& mainKey, const CString& subKey)
{
    m_strMainKey = mainKey;
    m_strSubKey = subKey;
}

CXTreeTab* CVPatientTabWnd::FirstExpandedTab() const
{
    for (const auto& tab : m_listTab)
        if (tab->IsExpand())
            return tab.get();
    return nullptr;
}

CXTreeTab* CVPatientTabWnd::MainTabAt(CPoint screenPoint) const
{
    for (const auto& tab : m_listTab) {
        CRect rect;
        tab->GetWindowRect(&rect);
        if (rect.PtInRect(screenPoint))
            return tab.get();
    }
    return nullptr;
}

void CVPatientTabWnd::Repaint()
{
    // RDW_UPDATENOW paints before the call returns instead of waiting for the next WM_PAINT.
    if (GetSafeHwnd() != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CVPatientTabWnd::RecalcTabs()
{
    if (m_listTab.empty() || GetSafeHwnd() == nullptr)
        return;
    const float ratio = Ratio();
    CRect client;
    GetClientRect(&client);
    CRect running = client;
    // The first tab starts right of the scroll button, which is 20 scaled pixels wide, plus a gap
    // of 3. At ratio 1.5 that is 33 pixels from the left edge.
    running.left = static_cast<int>(ratio * 20 + 3 + client.left);
    for (const auto& tab : m_listTab) {
        const CRect rect = tab->SubRect(running);
        running.left += 3;
        // SWP_NOREDRAW keeps the strip from painting once for each tab it moves.
        tab->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        tab->RecalcLayout();
    }
}

void CVPatientTabWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Drawn into a buffer first: OnEraseBkgnd erases nothing, so the black fill here is the
    // background, and it does not flash before the buttons appear.
    CXBufferDC dc(paint.GetSafeHdc(), client);
    dc.FillSolidRect(&client, RGB(0, 0, 0));
    DrawScrollButtons(dc, client, Ratio());
    DrawBaseline(dc, client);
}

namespace patienttab {

// A button with rounded top corners: the rounded outline, its lower part squared off.
void RoundTopBox(CDC& dc, const CRect& box, int corner, COLORREF brush, COLORREF pen)
{
    CBrush fill(brush);
    CPen line(PS_SOLID, 1, pen);
    // These scopes are declared after the brush and pen, so they end first and the objects are out
    // of the DC before they are deleted.
    const CSelectedObject brushScope(dc.GetSafeHdc(), fill.GetSafeHandle());
    const CSelectedObject penScope(dc.GetSafeHdc(), line.GetSafeHandle());
    dc.RoundRect(box.left, box.top, box.right, box.bottom, corner, corner);
    // This fill squares off the lower corners but also covers the outline there, so the lines
    // below draw the left, bottom and right edges again.
    dc.FillSolidRect(box.left, box.top + corner, box.Width(), box.Height() - corner, brush);
    dc.MoveTo(box.left, box.top + corner);
    dc.LineTo(box.left, box.bottom - 1);
    dc.LineTo(box.right - 1, box.bottom - 1);
    dc.LineTo(box.right - 1, box.top + corner - 1);
}

void Chevrons(CDC& dc, const CRect& box, bool left)
{
    // Both sizes are rounded up and then made even. A box of 20 by 50 gives w = 5, raised to 6,
    // and h = 6; the two left tips then lie at centre - 4 and centre - 2.
    int w = (box.Width() + 3) / 4;
    int h = (box.Height() + 8) / 9;
    w += w % 2;
    h += h % 2;
    CPen line(PS_SOLID, 1, RGB(167, 169, 185));
    const CSelectedObject penScope(dc.GetSafeHdc(), line.GetSafeHandle());
    const CPoint centre = box.CenterPoint();
    for (int k = 0; k < 2; ++k) {
        const int shift = (k == 0 ? -1 : 1) * 1;
        const int tip = left ? centre.x - w / 2 + shift : centre.x + w / 2 + shift;
        const int back = left ? tip + w : tip - w;
        dc.MoveTo(back, centre.y - h);
        dc.LineTo(tip, centre.y);
        // LineTo leaves out its end pixel; the extra 1 makes the lower arm as long as the upper
        // one.
        dc.LineTo(back, centre.y + h + 1);
    }
}

} // namespace patienttab

void CVPatientTabWnd::DrawScrollButtons(CDC& dc, const CRect& client, float ratio)
{
    const int d = static_cast<int>(8 * ratio);
    // OnLButtonDown tests clicks against the same 20 scaled pixels, so the two widths must change
    // together.
    const CRect boxes[2] = {
        CRect(client.left, client.top + 2, static_cast<int>(client.left + 20 * ratio), client.bottom - 8),
        CRect(static_cast<int>(client.right - 20 * ratio), client.top + 2, client.right, client.bottom - 8)};
    for (int i = 0; i < 2; ++i) {
        CRect box = boxes[i];
        // The box is shrunk by 1 on each side twice below; one this small would have no inside
        // left.
        if (box.Width() <= 2 || box.Height() <= 2)
            continue;
        patienttab::RoundTopBox(dc, box, d, RGB(131, 132, 139), RGB(28, 29, 35));
        box.DeflateRect(1, 1);
        patienttab::RoundTopBox(dc, box, std::max(d - 1, 0), RGB(112, 113, 123), RGB(131, 132, 139));
        box.DeflateRect(1, 1);
        // The inside runs from the upper to the lower colour.
        for (int y = box.top + d / 2; y < box.bottom; ++y) {
            // f reaches 1 on the last row. Halfway down, red is 112 - 18 = 94, because the cast
            // cuts 18.5 towards zero.
            const double f = box.Height() > 1 ? double(y - box.top) / (box.Height() - 1) : 0.0;
            const COLORREF c = RGB(112 + static_cast<int>((75 - 112) * f), 113 + static_cast<int>((77 - 113) * f),
                                   123 + static_cast<int>((93 - 123) * f));
            dc.FillSolidRect(box.left, y, box.Width(), 1, c);
        }
        patienttab::Chevrons(dc, boxes[i], i == 0);
    }
}

void CVPatientTabWnd::DrawBaseline(CDC& dc, const CRect& client)
{
    CRect expanded;
    // The tab gives screen coordinates, but drawing needs client ones. With no expanded tab the
    // rectangle stays empty and the light line runs the full width.
    if (CXTreeTab* tab = FirstExpandedTab()) {
        tab->GetWindowRect(&expanded);
        ScreenToClient(&expanded);
    }
    dc.FillSolidRect(client.left, client.bottom - 3, client.Width(), 3, RGB(132, 137, 163));
    const COLORREF light = RGB(177, 179, 190);
    if (expanded.IsRectEmpty()) {
        dc.FillSolidRect(client.left, client.bottom - 4, client.Width(), 1, light);
        return;
    }
    // The light line is broken under the expanded tab. For a client width of 1000 and a tab from
    // 200 to 500, it covers 0 to 201 and 499 to 1000, overlapping the tab's edges by one pixel.
    dc.FillSolidRect(client.left, client.bottom - 4, expanded.left + 1 - client.left, 1, light);
    dc.FillSolidRect(expanded.right - 1, client.bottom - 4, client.right - expanded.right + 1, 1, light);
}
