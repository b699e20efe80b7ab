/*
 * Keeps a row of panes and paints them in a child window along the parent's bottom edge. The
 * setters check the index through PaneAt, change the pane and invalidate if a window exists;
 * WM_PAINT then leads to PaintPlain, which asks GetItemRect where each pane lies. Positions are
 * not stored but worked out from styles, widths and the client size, so a changed width needs no
 * layout step. SetIndicators has to come before the other setters, which ignore an index that has
 * no pane.
 */
#include "ui/StatusBar.h"

#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

namespace status_bar {

constexpr int kBorder = 2;     // above, below and at the left of the panes
constexpr int kPaneGap = 2;    // between neighbouring panes
constexpr int kDefaultWidth = 100;

} // namespace status_bar

CStatusBar::CStatusBar() = default;

CStatusBar::~CStatusBar() = default;

// Measures the font on the screen's device context, so it works before the bar has a window;
// Create relies on that. A font height of 16 gives 16 + 2 * 2 + 4 = 24 pixels.
int CStatusBar::GetBarHeight() const
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return static_cast<int>(tm.tmHeight) + 2 * status_bar::kBorder + 4;
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!parent) return FALSE;
    RECT client{};
    parent->GetClientRect(&client);
    const int height = GetBarHeight();
    // In a client area 300 high, a bar of 24 runs from 276 to 300. In a parent lower than the bar
    // the top stays at 0 instead of going negative.
    const RECT r{0, std::max<LONG>(0, client.bottom - height), client.right, client.bottom};
    // CBRS_BOTTOM is taken out so that it doesn't reach the window as a style bit, and WS_CHILD is
    // added even if the caller left it out.
    if (!CWnd::CreateEx(0, L"AfxWnd", L"", (style & ~CBRS_BOTTOM) | WS_CHILD, r, parent, id)) return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    if (count < 0 || (count > 0 && !ids)) return FALSE;
    // Replaces the whole row, so earlier texts, styles and widths are lost, as are pointers got
    // from PaneAt. A count of 0 empties the bar, and ids may then be null.
    m_panes.assign(static_cast<std::size_t>(count), Pane{});
    for (int i = 0; i < count; ++i) {
        Pane& p = m_panes[static_cast<std::size_t>(i)];
        p.id = ids[i];
        p.width = status_bar::kDefaultWidth;
        p.style = i == 0 ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NORMAL;
    }
    if (m_hWnd) Invalidate();
    return TRUE;
}

// The one bounds check the index-taking methods share; null means there is no such pane.
const CStatusBar::Pane* CStatusBar::PaneAt(int index) const
{
    return index >= 0 && index < GetCount() ? &m_panes[static_cast<std::size_t>(index)] : nullptr;
}

// With duplicate ids the leftmost pane wins; -1 means none has the id.
int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
}

UINT CStatusBar::GetItemID(int index) const
{
    const Pane* p = PaneAt(index);
    // ID_SEPARATOR is 0, which a real pane may also carry, so this result alone doesn't prove the
    // index wrong.
    return p ? p->id : ID_SEPARATOR;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (!PaneAt(index)) return;
    Pane& p = m_panes[static_cast<std::size_t>(index)];
    p.id = id;
    p.style = style;
    p.width = std::max(0, width);
    if (m_hWnd) Invalidate();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    const Pane* p = PaneAt(index);
    // All three outputs are written even for a bad index, so the caller doesn't read uninitialised
    // values.
    id = p ? p->id : 0;
    style = p ? p->style : 0;
    width = p ? p->width : 0;
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    const Pane* p = PaneAt(index);
    return p ? p->style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (!PaneAt(index)) return;
    m_panes[static_cast<std::size_t>(index)].style = style;
    if (m_hWnd) Invalidate();
}

BOOL CStatusBar::SetPaneText(int index, LPCWSTR text, BOOL update)
{
    if (!PaneAt(index)) return FALSE;
    m_panes[static_cast<std::size_t>(index)].text = text ? text : L"";
    // Without update the text is stored but shows at the next repaint. Repainting this pane's
    // rectangle is enough, because a text doesn't affect any pane's width.
    if (update && m_hWnd) {
        RECT r{};
        GetItemRect(index, &r);
        InvalidateRect(&r, TRUE);
    }
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    const Pane* p = PaneAt(index);
    return p ? p->text : CString();
}

// Panes run from the left; a stretching pane takes what the others leave of the width.
void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    if (!PaneAt(index) || !m_hWnd) return;
    RECT client{};
    GetClientRect(&client);
    // Space taken whatever the stretching pane gets: the left border, the fixed widths and a gap
    // after each pane. For a client width of 500, one stretching pane and two of 100 this is 2 + 2
    // + 102 + 102 = 208, leaving 292 spare. The panes then lie at 2 to 294, 296 to 396 and 398 to
    // 498, the last gap serving as right margin.
    int fixed = status_bar::kBorder;
    for (const Pane& p : m_panes)
        fixed += ((p.style & SBPS_STRETCH) ? 0 : p.width) + status_bar::kPaneGap;
    const int spare = std::max(0, static_cast<int>(client.right) - fixed);
    int x = status_bar::kBorder;
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& p = m_panes[static_cast<std::size_t>(i)];
        // A stretching pane doesn't shrink below its own width; in a narrow bar it pushes the
        // later panes to the right instead.
        const int width = (p.style & SBPS_STRETCH) ? std::max(p.width, spare) : p.width;
        if (i == index) {
            *rect = RECT{x, status_bar::kBorder, std::min<LONG>(x + width, client.right),
                         std::max<LONG>(status_bar::kBorder, client.bottom - status_bar::kBorder)};
            return;
        }
        x += width + status_bar::kPaneGap;
    }
}

void CStatusBar::PaintPlain(CDC& dc)
{
    RECT client{};
    GetClientRect(&client);
    // Covers the whole client area, which is needed because WindowProc answers WM_ERASEBKGND
    // without painting.
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    const CSelectedObject fontScope(dc.GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& p = m_panes[static_cast<std::size_t>(i)];
        RECT r{};
        GetItemRect(i, &r);
        // The right edge is cut at the client width, so a pane pushed beyond it comes out with
        // right at or before left and is skipped, like one of width 0.
        if (r.right <= r.left) continue;
        if (!(p.style & SBPS_NOBORDERS)) {
            const bool out = (p.style & SBPS_POPOUT) != 0;
            const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
            // Light above and shadow below look raised; the reverse looks sunken.
            dc.Draw3dRect(&r, out ? light : shadow, out ? shadow : light);
        }
        RECT text = r;
        text.left += 3;
        if (!(p.style & SBPS_DISABLED))
            dc.DrawText(p.text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.SetBkMode(oldMode);
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        PaintPlain(dc);
        return 0;
    }
    // Nonzero claims the background is erased, which avoids a flash before PaintPlain fills it.
    if (message == WM_ERASEBKGND) return 1;
    return CWnd::WindowProc(message, wParam, lParam);
}
