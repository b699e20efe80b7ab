/*
 * Runs a tab that owns a caption window and a list of child tabs of the same class. RecalcLayout
 * places them from the stored sizes and flags and decides whether the scroll arrows show; painting
 * and arrow clicks rely on that result. PreTranslateMessage picks mouse messages off the tab and
 * its caption and posts them one or two windows up, where a parent tab turns a click into a
 * message with the child's key. Caption colours, font, key and text are kept only once OnCreate
 * has made the caption.
 */
#include "Ylvane/XTreeTab.h"

#include "Ylvane/XBufferDC.h"
#include "Ylvane/XClientRect.h"
#include "Ylvane/XTreeTabDraw.h"
#include "Ylvane/XTreeTabMain.h"
#include "Ylvane/XWindowRect.h"
#include "ui/PaintDC.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CXTreeTab, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(XTREETAB_MSG_SCROLLED, OnScrolled)
    ON_MESSAGE(XTREETAB_MSG_CLICKED, OnClicked)
    ON_MESSAGE(XTREETAB_MSG_CHILD_DROPPED, OnDropped)
END_MESSAGE_MAP()

namespace xtreetab {

constexpr UINT kCaptionId = 10;

// Screen coordinates can be negative left of or above the primary monitor. The low 16 bits carry
// them: -5 travels as 0xFFFB and GET_X_LPARAM in OnClicked reads -5 again.
LPARAM PackPoint(POINT p)
{
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Clamps to zero because callers subtract margins: a caption height of 4 less 6 gives 0, not -2.
void Place(CWnd& window, int x, int y, int cx, int cy)
{
    window.SetWindowPos(nullptr, x, y, std::max(0, cx), std::max(0, cy), SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace xtreetab

CXTreeTab::CXTreeTab() = default;

// The window has to go here, while the object is still a CXTreeTab, so that WM_DESTROY reaches
// OnDestroy. The resets after it do the work for a tab without a window.
CXTreeTab::~CXTreeTab()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    m_pMain.reset();
    m_children.clear();
}

int CXTreeTab::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_pMain = std::make_unique<CXTreeTabMain>();
    m_pMain->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, xtreetab::kCaptionId);
    m_pMain->m_fRatio = m_fRatio;
    return 0;
}

void CXTreeTab::OnDestroy()
{
    if (m_pMain != nullptr) {
        m_pMain->DestroyWindow();
        m_pMain.reset();
    }
    for (std::unique_ptr<CXTreeTab>& child : m_children) {
        child->DestroyWindow();
        child.reset();
    }
    m_children.clear();
    CWnd::OnDestroy();
}

void CXTreeTab::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (cx > 0 && cy > 0)
        RecalcLayout();
}

void CXTreeTab::SetTabSize(CSize caption, CSize child)
{
    m_captionSize = caption;
    m_childSize = child;
}

void CXTreeTab::SetResRatio(float ratio)
{
    m_fRatio = ratio;
    if (m_pMain != nullptr)
        m_pMain->m_fRatio = ratio;
}

// The tab keeps c1 to c3 for its own frame; c4 to c8 become the caption's colours 0 to 4 and are
// dropped when there is no caption. Expand also copies c3 into the caption.
void CXTreeTab::SetExpandColor(COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4, COLORREF c5, COLORREF c6,
                               COLORREF c7, COLORREF c8)
{
    m_expand[0] = c1;
    m_expand[1] = c2;
    m_expand[2] = c3;
    if (m_pMain != nullptr) {
        const COLORREF rest[5] = {c4, c5, c6, c7, c8};
        std::copy(rest, rest + 5, m_pMain->m_expand);
    }
}

// c1 is the tab's own background; c2 to c6 become the caption's colours 0 to 4, which a leaf and
// the arrow boxes use too.
void CXTreeTab::SetCollapseColor(COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4, COLORREF c5, COLORREF c6)
{
    m_collapse1 = c1;
    if (m_pMain != nullptr) {
        const COLORREF rest[5] = {c2, c3, c4, c5, c6};
        std::copy(rest, rest + 5, m_pMain->m_collapse);
    }
}

void CXTreeTab::SetMaskColor(COLORREF colour)
{
    if (m_pMain != nullptr)
        m_pMain->m_crBk = colour;
}

void CXTreeTab::SetFontSize(int size)
{
    if (m_pMain != nullptr)
        m_pMain->m_nFontSize = size;
}

void CXTreeTab::SetLogFont(int italic)
{
    if (m_pMain != nullptr)
        m_pMain->m_bItalic = italic;
}

void CXTreeTab::SetKey(LPCTSTR key)
{
    if (m_pMain != nullptr)
        m_pMain->m_strKey = key;
}

// The pointer leads into the caption's own string, so it holds until SetKey changes the key or the
// caption is destroyed.
LPCTSTR CXTreeTab::GetKey() const
{
    return m_pMain != nullptr ? m_pMain->m_strKey.GetString() : nullptr;
}

void CXTreeTab::SetMainTabText(LPCTSTR text)
{
    if (m_pMain != nullptr)
        m_pMain->SetWindowText(text);
}

CString CXTreeTab::GetMainTabText() const
{
    CString text;
    if (m_pMain != nullptr)
        m_pMain->GetWindowText(text);
    return text;
}

CWnd* CXTreeTab::GetMainTab() const
{
    return m_pMain.get();
}

// Changes only flags and the caption's background colour; the children appear and the arrows
// update at the next RecalcLayout.
void CXTreeTab::Expand()
{
    m_bExpand = 1;
    if (m_pMain != nullptr) {
        m_pMain->m_bExpand = 1;
        m_pMain->m_crBk = m_expand[2];
    }
}

void CXTreeTab::Collapse()
{
    m_bExpand = 0;
    if (m_pMain != nullptr) {
        m_pMain->m_bExpand = 0;
        m_pMain->m_crBk = m_collapse1;
    }
}

void CXTreeTab::Leaf()
{
    m_bLeaf = 1;
    if (m_pMain != nullptr)
        m_pMain->m_bLeaf = 1;
}

// The list deletes what it holds, so child must come from new and be added only once. Null is
// ignored.
void CXTreeTab::AddTab(CXTreeTab* child)
{
    if (child == nullptr)
        return;
    child->SetResRatio(m_fRatio);
    m_children.emplace_back(child);
}

// The child leaves the list before its window is destroyed, so code run by the destruction cannot
// find it there. The object dies on return, and the others keep their places until the next
// RecalcLayout.
int CXTreeTab::RemoveChildTab(int index)
{
    if (index < 0 || index >= GetNumOfChildTab())
        return 0;
    const std::unique_ptr<CXTreeTab> child = std::move(m_children[static_cast<size_t>(index)]);
    m_children.erase(m_children.begin() + index);
    child->DestroyWindow();
    return 1;
}

CXTreeTab* CXTreeTab::GetChildTab(int index) const
{
    return index >= 0 && index < GetNumOfChildTab() ? m_children[static_cast<size_t>(index)].get() : nullptr;
}

CXTreeTab* CXTreeTab::GetChildTab(CPoint screenPoint) const
{
    for (const std::unique_ptr<CXTreeTab>& child : m_children)
        if (child->GetSafeHwnd() != nullptr && CXWindowRect(child.get()).PtInRect(screenPoint))
            return child.get();
    return nullptr;
}

// Posts rather than sends, so the receiver runs after the current message is finished here and not
// in the middle of it.
void CXTreeTab::PostToParent(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (CWnd* parent = GetParent(); parent != nullptr && parent->GetSafeHwnd() != nullptr)
        parent->PostMessage(message, wParam, lParam);
}

void CXTreeTab::PostToGrandparent(UINT message, WPARAM wParam, LPARAM lParam) const
{
    CWnd* parent = GetParent();
    CWnd* grandparent = parent != nullptr ? parent->GetParent() : nullptr;
    if (grandparent != nullptr && grandparent->GetSafeHwnd() != nullptr)
        grandparent->PostMessage(message, wParam, lParam);
}

void CXTreeTab::SetStart(int start, bool always)
{
    const bool changed = start != m_nStart;
    m_nStart = start;
    if (changed || always)
        PostToParent(XTREETAB_MSG_SCROLLED, 0, 0);
}

void CXTreeTab::MoveHome()
{
    m_nStart = 0;
}

void CXTreeTab::MoveEnd()
{
    m_nStart = m_nMax - m_nDisplayed;
}

void CXTreeTab::MovePrev()
{
    if (m_nStart <= 0)
        return;
    SetStart(m_nStart - 1, false);
}

// With a maximum of 10 and 4 children held, start 5 goes to 6 and 6 stays. The second test matters
// when no children are held: it stops the index at 9.
void CXTreeTab::MoveNext()
{
    if (m_nStart + GetNumOfChildTab() >= m_nMax || m_nStart >= m_nMax - 1)
        return;
    SetStart(m_nStart + 1, false);
}

void CXTreeTab::MovePageUp()
{
    SetStart(std::max(0, m_nStart - m_nDisplayed), true);
}

// Pulls the last page back so that it is full: with a maximum of 10 and 4 displayed, 4 goes to 6
// instead of 8.
void CXTreeTab::MovePageDown()
{
    int start = m_nStart + m_nDisplayed;
    if (start + m_nDisplayed > m_nMax)
        start = m_nMax - m_nDisplayed;
    SetStart(start, true);
}

void CXTreeTab::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr || m_pMain == nullptr)
        return;
    const CXClientRect client(this);
    const int n = GetNumOfChildTab();
    if (m_bLeaf != 0)
        xtreetab::Place(*m_pMain, client.left, client.top, client.Width(), client.Height());
    else if (m_bExpand != 0)
        xtreetab::Place(*m_pMain, client.left + 3, client.top + 3, m_captionSize.cx, m_captionSize.cy - 6);
    else
        xtreetab::Place(*m_pMain, client.left, client.top + 2, m_captionSize.cx, m_captionSize.cy - 9);
    if (m_bExpand == 0) {
        m_bNavigator = 0;
        for (const std::unique_ptr<CXTreeTab>& child : m_children)
            xtreetab::Place(*child, 0, 0, 0, 0);
        return;
    }
    m_bNavigator = n > 0 && m_nDisplayed < m_nMax ? 1 : 0;
    const int arrow = m_bNavigator != 0 ? static_cast<int>(m_fRatio * 10) : 0;
    // Shares what caption, arrows and gaps leave over. Client 600, caption 100, 4 children and
    // ratio 1 with arrows: (600 - 100 - 20 - 12 - 6) / 4 = 115, so children start at 116, 234, 352
    // and 470 and end at 585. The test on n avoids dividing by zero.
    const int width = n > 0 ? (client.Width() - m_captionSize.cx - 2 * arrow - 3 * n - 6) / n : m_childSize.cx - 6;
    CRect caption;
    m_pMain->GetWindowRect(&caption);
    ScreenToClient(&caption);
    int x = caption.right + arrow + 3;
    for (int i = 0; i < n; ++i) {
        CXTreeTab& child = *m_children[static_cast<size_t>(i)];
        if (i < m_nDisplayed) {
            xtreetab::Place(child, x, client.bottom - m_childSize.cy - 3, width, m_childSize.cy - 3);
            x += width + 3;
        } else {
            xtreetab::Place(child, 0, 0, 0, 0);
        }
    }
}

int CXTreeTab::CaptionTextWidth() const
{
    return m_pMain != nullptr && m_pMain->GetSafeHwnd() != nullptr ? m_pMain->TextWidth() : 0;
}

int CXTreeTab::ChildTextWidth() const
{
    int widest = 0;
    for (const std::unique_ptr<CXTreeTab>& child : m_children)
        widest = std::max(widest, child->CaptionTextWidth());
    return widest;
}

// Children count only while expanded, up to the displayed number: caption 100, child width 80, 3
// children and 5 displayed give 340.
CRect CXTreeTab::SubRect(CRect& rect) const
{
    int width = m_captionSize.cx;
    if (m_bExpand != 0)
        width += m_childSize.cx * std::min(GetNumOfChildTab(), m_nDisplayed);
    const CRect part(rect.left, rect.top, rect.left + width, rect.bottom);
    rect.left = part.right;
    return part;
}

// Sits in the gap RecalcLayout leaves between caption and first child, and ends 6 pixels above the
// bottom as the children do. Change the two together.
CRect CXTreeTab::PrevBox() const
{
    const CXWindowRect tab(this);
    const CXWindowRect caption(m_pMain.get());
    const int side = static_cast<int>(m_fRatio * 10);
    const int left = tab.left + caption.Width() + 5;
    return CRect(left, tab.bottom - m_childSize.cy - 3, left + side, tab.bottom - 6);
}

CRect CXTreeTab::NextBox() const
{
    const CXWindowRect tab(this);
    const int side = static_cast<int>(m_fRatio * 10);
    return CRect(tab.right - 3 - side, tab.bottom - m_childSize.cy - 3, tab.right - 3, tab.bottom - 6);
}

// Wheel messages normally go to the focus window, so the tab under the mouse takes the focus. It
// stays put when already inside the tab, or in an edit field; a class such as RichEdit20W matches
// by its first 8 letters.
void CXTreeTab::TakeFocusFor(HWND)
{
    const HWND focus = ::GetFocus();
    if (focus == m_hWnd || (focus != nullptr && ::IsChild(m_hWnd, focus)))
        return;
    wchar_t kind[32] = {};
    if (focus != nullptr && ::GetClassNameW(focus, kind, 32) > 0) {
        const CString name(kind);
        if (name.CompareNoCase(L"Edit") == 0 || name.Left(8).CompareNoCase(L"RichEdit") == 0)
            return;
    }
    // Only while the program is in front: its windows are all this process's.
    if (::GetForegroundWindow() == nullptr)
        return;
    SetFocus();
}

BOOL CXTreeTab::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || m_pMain == nullptr)
        return CWnd::PreTranslateMessage(msg);
    // MFC offers a message to the parents of its target window in turn, so a click in a child tab
    // comes by here too. Acting only on this tab and its own caption avoids handling it twice.
    const bool forTab = msg->hwnd == m_hWnd;
    const bool forCaption = msg->hwnd == m_pMain->GetSafeHwnd();
    if (!forTab && !forCaption)
        return CWnd::PreTranslateMessage(msg);
    const LPARAM point = xtreetab::PackPoint(msg->pt);
    switch (msg->message) {
    case WM_LBUTTONUP:
        if (forCaption) {
            PostToParent(XTREETAB_MSG_CLICKED, msg->wParam, point);
        } else if (m_bNavigator != 0) {
            if (PrevBox().PtInRect(msg->pt))
                MovePrev();
            else if (NextBox().PtInRect(msg->pt))
                MoveNext();
        }
        // FALSE lets the release go on to the caption, whose OnLButtonUp has to end a drag.
        return FALSE;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const bool right = msg->message == WM_RBUTTONUP;
        if (m_bLeaf != 0)
            PostToGrandparent(right ? XTREETAB_MSG_LEAF_RCLICK : XTREETAB_MSG_LEAF_MCLICK, msg->wParam, point);
        else
            PostToParent(right ? XTREETAB_MSG_RCLICK : XTREETAB_MSG_MCLICK, msg->wParam, point);
        ::DefWindowProcW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        // TRUE stops the normal dispatch, which is why the default procedure is called by hand
        // first.
        return TRUE;
    }
    case WM_MOUSEWHEEL:
        if (m_bLeaf == 0)
            return FALSE;
        PostToGrandparent(XTREETAB_MSG_LEAF_WHEEL, msg->wParam, msg->lParam);
        return TRUE;
    case WM_MOUSEMOVE:
        TakeFocusFor(msg->hwnd);
        return FALSE;
    default:
        return CWnd::PreTranslateMessage(msg);
    }
}

LRESULT CXTreeTab::OnScrolled(WPARAM wParam, LPARAM lParam)
{
    PostToParent(XTREETAB_MSG_SCROLLED, wParam, lParam);
    return 0;
}

LRESULT CXTreeTab::OnDropped(WPARAM wParam, LPARAM lParam)
{
    PostToParent(XTREETAB_MSG_CHILD_DROPPED, wParam, lParam);
    return 0;
}

// A child tab posts here when its caption is clicked, and the point tells which child it was. A
// point over no child, as after a drag released elsewhere, is ignored.
LRESULT CXTreeTab::OnClicked(WPARAM, LPARAM lParam)
{
    const CPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    CXTreeTab* child = GetChildTab(at);
    if (child != nullptr)
        PostToParent(XTREETAB_MSG_CHILD_CLICKED, reinterpret_cast<WPARAM>(child->GetKey()), lParam);
    return 0;
}

void CXTreeTab::OnPaint()
{
    CPaintDC paint(this);
    const CXClientRect client(this);
    // Declared after paint so that it is destroyed first, while the paint DC is still open.
    CXBufferDC dc(paint, client);
    DrawTab(dc, client);
}

void CXTreeTab::DrawTab(CDC& dc, const CRect& client)
{
    const int r = static_cast<int>(m_fRatio * 8);
    dc.FillSolidRect(&client, m_collapse1);
    if (m_bExpand == 0) {
        xtreetab_draw::Line(dc, client.left, client.bottom - 4, client.right, client.bottom - 4, m_expand[0]);
        dc.FillSolidRect(client.left, client.bottom - 3, client.Width(), 3, m_expand[2]);
        return;
    }
    dc.FillSolidRect(client.left, client.bottom - 4, client.Width(), 4, m_expand[2]);
    CRect shape(client.left, client.top, client.right, client.bottom - 4);
    xtreetab_draw::RoundTop(dc, shape, r, m_expand[0], m_expand[1], m_expand[0]);
    CRect inner(shape.left + 1, shape.top + 1, shape.right - 1, shape.bottom);
    xtreetab_draw::RoundTop(dc, inner, std::max(0, r - 1), m_expand[1], m_expand[2], m_expand[1]);
    xtreetab_draw::Line(dc, client.left, client.bottom - 3, client.left + 2, client.bottom - 3, m_expand[1]);
    xtreetab_draw::Line(dc, client.right - 2, client.bottom - 3, client.right, client.bottom - 3, m_expand[1]);
    dc.SetPixel(client.left, client.bottom - 4, m_expand[0]);
    dc.SetPixel(client.right - 1, client.bottom - 4, m_expand[0]);
    if (m_bNavigator == 0)
        return;
    for (const bool next : {false, true}) {
        CRect box = next ? NextBox() : PrevBox();
        ScreenToClient(&box);
        // m_pMain needs no test: m_bNavigator becomes 1 only in RecalcLayout, which returns early
        // without a caption.
        xtreetab_draw::RoundBox(dc, box, r, m_pMain->m_collapse[0], m_pMain->m_collapse[1]);
        int height = (box.Height() + 8) / 9;
        height += height % 2;
        int width = ((box.Width() - 1) / 2 + 1) / 2;
        width += width % 2;
        const int cy = box.top + box.Height() / 2;
        // Each box gets two chevrons 2 pixels apart. In a box 10 wide and 28 high, width is 2 and
        // height 4: the next arrows run from left + 4 to 6 and from 6 to 8, the previous ones from
        // 6 to 4 and from 4 to 2.
        for (const int shift : {0, 2}) {
            const int cx = box.left + (box.Width() - width) / 2 + (next ? shift : -shift) + (next ? 0 : width);
            const int tip = next ? cx + width : cx - width;
            xtreetab_draw::Line(dc, cx, cy - height, tip, cy, RGB(0, 0, 0));
            // LineTo leaves out its end point, so the extra pixel makes the lower stroke match the
            // upper one.
            xtreetab_draw::Line(dc, tip, cy, cx, cy + height + 1, RGB(0, 0, 0));
        }
    }
}
