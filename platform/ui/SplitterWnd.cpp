/*
 * Divides a window into a grid of panes with draggable bars between them. CreateStatic sets the
 * grid and CreateView fills its cells with child windows, found again by a control id made from
 * row and column. nIdealSize holds the size asked for and nCurSize the size LayoutAxis grants;
 * painting and hit tests read the granted one, so RecalcLayout must follow a change of ideal
 * sizes. A drag runs from OnLButtonDown through OnMouseMove to OnLButtonUp, which stores a new
 * ideal size and lays out again.
 */
#include "ui/SplitterWnd.h"

#include "ui/ClientDC.h"
#include "ui/CreateContext.h"
#include "ui/PaintDC.h"

#include <algorithm>
#include <exception>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() = default;

// Fails without side effects for a null parent, counts outside 1 to MAX_PANES, or a splitter that
// already has its window.
BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id)
{
    if (!parent || rows < 1 || cols < 1 || rows > MAX_PANES || cols > MAX_PANES || m_hWnd) return FALSE;
    // The counts and size vectors are filled before CreateEx, because creation can send WM_SIZE,
    // and OnSize lays out from them.
    m_nMaxRows = m_nRows = rows;
    m_nMaxCols = m_nCols = cols;
    m_pRowInfo.assign(static_cast<std::size_t>(rows), CRowColInfo{});
    m_pColInfo.assign(static_cast<std::size_t>(cols), CRowColInfo{});
    RECT client{};
    parent->GetClientRect(&client);
    return CreateEx(0, nullptr, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, client, parent, id, nullptr);
}

// Puts one pane into an empty cell; an occupied cell fails. The pane starts with no extent and
// gets its place at the next RecalcLayout.
BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initSize, CCreateContext* context)
{
    if (!m_hWnd || !viewClass || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols || GetPane(row, col)) return FALSE;
    CObject* made = nullptr;
    try {
        // An exception from the view's construction becomes a plain FALSE here.
        made = viewClass->CreateObject();
    } catch (const std::exception&) {
        return FALSE;
    }
    // A class that is not a window ends here, and so does a null object: the cast gives null for
    // both, and deleting null does nothing.
    auto* pane = dynamic_cast<CWnd*>(made);
    if (!pane) {
        delete made;
        return FALSE;
    }
    // A width belongs to the whole column and a height to the whole row, so the view created last
    // in either decides it.
    m_pColInfo[static_cast<std::size_t>(col)].nIdealSize = initSize.cx;
    m_pRowInfo[static_cast<std::size_t>(row)].nIdealSize = initSize.cy;
    if (!pane->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                        static_cast<UINT>(IdFromRowCol(row, col)), context)) {
        delete pane; // no window: PostNcDestroy never ran
        return FALSE;
    }
    return TRUE;
}

// A row out of range leaves both outputs as they were, so the caller should initialise them.
void CSplitterWnd::GetRowInfo(int row, int& cur, int& min) const
{
    if (row < 0 || row >= m_nMaxRows) return;
    cur = m_pRowInfo[static_cast<std::size_t>(row)].nCurSize;
    min = m_pRowInfo[static_cast<std::size_t>(row)].nMinSize;
}

// Only records the numbers; nothing moves before RecalcLayout.
void CSplitterWnd::SetRowInfo(int row, int ideal, int min)
{
    if (row < 0 || row >= m_nMaxRows) return;
    m_pRowInfo[static_cast<std::size_t>(row)].nIdealSize = ideal;
    m_pRowInfo[static_cast<std::size_t>(row)].nMinSize = min;
}

void CSplitterWnd::GetColumnInfo(int col, int& cur, int& min) const
{
    if (col < 0 || col >= m_nMaxCols) return;
    cur = m_pColInfo[static_cast<std::size_t>(col)].nCurSize;
    min = m_pColInfo[static_cast<std::size_t>(col)].nMinSize;
}

// The minimum takes effect when a drag ends; LayoutAxis works from the ideal size alone.
void CSplitterWnd::SetColumnInfo(int col, int ideal, int min)
{
    if (col < 0 || col >= m_nMaxCols) return;
    m_pColInfo[static_cast<std::size_t>(col)].nIdealSize = ideal;
    m_pColInfo[static_cast<std::size_t>(col)].nMinSize = min;
}

// Looks the child up by id each time, so no pane pointer can outlive its window. An empty cell
// gives null.
CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (!m_hWnd || row < 0 || col < 0 || row >= MAX_PANES || col >= MAX_PANES) return nullptr;
    return GetDlgItem(IdFromRowCol(row, col));
}

// Each earlier pane adds its size, a border on both sides of the bar, and the bar's gap. With a
// border of 2, a gap of 3 and a first pane of 100, the second starts at 2 + 100 + 4 + 3 = 109.
int CSplitterWnd::PaneStart(const std::vector<CRowColInfo>& info, int index, int border, int gap) const
{
    int start = border;
    for (int i = 0; i < index; ++i) start += info[static_cast<std::size_t>(i)].nCurSize + 2 * border + gap;
    return start;
}

// The area of the pane's window itself, without the border around it; an index outside the grid
// gives an empty rectangle.
CRect CSplitterWnd::GetPaneRect(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return CRect();
    const int left = PaneStart(m_pColInfo, col, m_cxBorder, m_cxSplitterGap);
    const int top = PaneStart(m_pRowInfo, row, m_cyBorder, m_cySplitterGap);
    return CRect(left, top, left + m_pColInfo[static_cast<std::size_t>(col)].nCurSize,
                 top + m_pRowInfo[static_cast<std::size_t>(row)].nCurSize);
}

// Each pane but the last gets its ideal size as far as there is room; the last takes the rest.
void CSplitterWnd::LayoutAxis(std::vector<CRowColInfo>& info, int count, int clientLength, int border, int gap)
{
    int start = border;
    for (int i = 0; i < count; ++i) {
        CRowColInfo& one = info[static_cast<std::size_t>(i)];
        // Keeps the closing border free and never goes negative, which std::clamp needs. With a
        // client of 200, a border of 2, a gap of 3 and an ideal size of 150, the first pane gets
        // 150, the next starts at 159, and the last gets 200 - 2 - 159 = 39.
        const int room = std::max(0, clientLength - border - start);
        // The ideal size stays as asked even when less is granted, so a pane squeezed by a small
        // window grows back with it.
        one.nCurSize = i + 1 < count ? std::clamp(one.nIdealSize, 0, room) : room;
        start += one.nCurSize + 2 * border + gap;
    }
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // Both axes are settled before any pane moves, because GetPaneRect reads sizes from both.
    LayoutAxis(m_pColInfo, m_nCols, client.Width(), m_cxBorder, m_cxSplitterGap);
    LayoutAxis(m_pRowInfo, m_nRows, client.Height(), m_cyBorder, m_cySplitterGap);
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (CWnd* pane = GetPane(r, c)) {
                const CRect place = GetPaneRect(r, c);
                pane->MoveWindow(place.left, place.top, place.Width(), place.Height(), TRUE);
            }
    // The bars and borders moved along with the panes, so the splitter's own area is repainted as
    // well.
    CWnd::Invalidate(TRUE);
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

// Paints bars first, then the crossings over them, then a border around each cell. The rectangles
// come from the current layout, so painting needs no state of its own.
void CSplitterWnd::PaintParts(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    std::vector<CRect> columnBars, rowBars;
    // There is one bar fewer than columns. Each begins beyond the border of the pane before it and
    // runs the full client height.
    for (int c = 0; c + 1 < m_nCols; ++c) {
        const int end = GetPaneRect(0, c).right + m_cxBorder;
        columnBars.emplace_back(end, client.top, end + m_cxSplitterGap, client.bottom);
    }
    for (int r = 0; r + 1 < m_nRows; ++r) {
        const int end = GetPaneRect(r, 0).bottom + m_cyBorder;
        rowBars.emplace_back(client.left, end, client.right, end + m_cySplitterGap);
    }
    for (const CRect& bar : columnBars) OnDrawSplitter(&dc, splitBar, bar);
    for (const CRect& bar : rowBars) OnDrawSplitter(&dc, splitBar, bar);
    for (const CRect& across : columnBars)
        for (const CRect& along : rowBars) OnDrawSplitter(&dc, splitIntersection, CRect(across.left, along.top, across.right, along.bottom));
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c) {
            CRect border = GetPaneRect(r, c);
            // Growing the pane's rectangle by the border puts the frame just outside the child
            // window.
            border.InflateRect(m_cxBorder, m_cyBorder);
            OnDrawSplitter(&dc, splitBorder, border);
        }
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    PaintParts(dc);
}

void CSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect)
{
    // A null context asks for a repaint of the area instead of drawing it.
    if (!dc) {
        CWnd::InvalidateRect(&rect, TRUE);
        return;
    }
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), frame = ::GetSysColor(COLOR_WINDOWFRAME);
    CRect r = rect;
    switch (type) {
    // Two nested one-pixel frames with the dark colours at the top left, which looks sunken. The
    // inside is left alone, as the pane covers it.
    case splitBorder:
        dc->Draw3dRect(&r, shadow, light);
        r.DeflateRect(1, 1);
        dc->Draw3dRect(&r, frame, face);
        break;
    case splitBox:
        dc->Draw3dRect(&r, face, frame);
        r.DeflateRect(1, 1);
        dc->Draw3dRect(&r, light, shadow);
        r.DeflateRect(1, 1);
        dc->FillSolidRect(&r, face);
        break;
    case splitBar:
    case splitIntersection: dc->FillSolidRect(&r, face); break;
    }
}

// Returns the column left of the bar under x, or -1. The catch zone is wider than the bar by the
// share on each side: a bar starting at 104 with a gap of 3 and a share of 1 catches 103 to 107.
// Row 0 is enough, since column bars run through every row.
int CSplitterWnd::ColumnBarAt(int x) const
{
    for (int c = 0; c + 1 < m_nCols; ++c) {
        const int start = GetPaneRect(0, c).right + m_cxBorder;
        if (x >= start - m_cxBorderShare && x < start + m_cxSplitterGap + m_cxBorderShare) return c;
    }
    return -1;
}

int CSplitterWnd::RowBarAt(int y) const
{
    for (int r = 0; r + 1 < m_nRows; ++r) {
        const int start = GetPaneRect(r, 0).bottom + m_cyBorder;
        if (y >= start - m_cyBorderShare && y < start + m_cySplitterGap + m_cyBorderShare) return r;
    }
    return -1;
}

// The drag's outline is drawn inverted: drawing it twice takes it away again.
void CSplitterWnd::DrawTracker()
{
    CClientDC dc(this);
    // m_rcTracker must not change between the two drawings of a pair, or the second inverts the
    // wrong pixels. The flag records which state the screen is in.
    dc.InvertRect(&m_rcTracker);
    m_bTrackerShown = !m_bTrackerShown;
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    // Where two bars cross, the column bar wins.
    const int column = ColumnBarAt(point.x), row = column < 0 ? RowBarAt(point.y) : -1;
    if (column < 0 && row < 0) return;
    m_bTracking = true;
    m_bTrackColumn = column >= 0;
    m_nTrackIndex = m_bTrackColumn ? column : row;
    // The capture keeps moves and the release coming when the pointer leaves the window.
    SetCapture();
    // Tracking is already on, so this shows the outline at the press point without waiting for a
    // move.
    OnMouseMove(0, point);
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_bTracking) {
        // The old outline has to go while m_rcTracker still describes it.
        if (m_bTrackerShown) DrawTracker();
        CRect client;
        GetClientRect(&client);
        // Centres the outline on the pointer: a splitter width of 7 at x = 100 covers 97 up to
        // 104, exclusive. The outline follows the pointer freely; limits apply only on release.
        m_rcTracker = m_bTrackColumn
                          ? CRect(point.x - m_cxSplitter / 2, client.top, point.x - m_cxSplitter / 2 + m_cxSplitter, client.bottom)
                          : CRect(client.left, point.y - m_cySplitter / 2, client.right, point.y - m_cySplitter / 2 + m_cySplitter);
        DrawTracker();
        return;
    }
    const bool column = ColumnBarAt(point.x) >= 0, row = !column && RowBarAt(point.y) >= 0;
    if (column || row) ::SetCursor(::LoadCursorW(nullptr, column ? IDC_SIZEWE : IDC_SIZENS));
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bTracking) return;
    // Removed before the layout below moves the pixels under it.
    if (m_bTrackerShown) DrawTracker();
    // Cleared before the capture is released, so a handler run by the release finds no drag under
    // way.
    m_bTracking = false;
    if (GetCapture() == this) ::ReleaseCapture();
    // The bar's middle goes where the pointer let it go.
    std::vector<CRowColInfo>& info = m_bTrackColumn ? m_pColInfo : m_pRowInfo;
    const int border = m_bTrackColumn ? m_cxBorder : m_cyBorder, gap = m_bTrackColumn ? m_cxSplitterGap : m_cySplitterGap;
    const int start = PaneStart(info, m_nTrackIndex, border, gap);
    const int along = m_bTrackColumn ? point.x : point.y;
    CRowColInfo& one = info[static_cast<std::size_t>(m_nTrackIndex)];
    // Solves start + size + border + gap / 2 = along for the size. With start 2, border 2, gap 4
    // and a release at 150 the size is 144, and the bar covers 148 to 152. The minimum bounds it
    // from below, and LayoutAxis then limits it to the room there is.
    one.nIdealSize = std::max(one.nMinSize, along - gap / 2 - border - start);
    RecalcLayout();
}

// Drops a drag without storing a size, so the panes stay where they were before it began.
void CSplitterWnd::OnCancelMode()
{
    if (m_bTracking) {
        if (m_bTrackerShown) DrawTracker();
        m_bTracking = false;
        if (GetCapture() == this) ::ReleaseCapture();
    }
    CWnd::OnCancelMode();
}
