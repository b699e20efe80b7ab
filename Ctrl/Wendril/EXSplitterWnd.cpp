#include "Wendril/EXSplitterWnd.h"

#include "Wendril/EXSplitterWndTheme.h"
#include "ui/CreateContext.h"
#include "ui/DC.h"
#include "ui/Document.h"
#include "ui/View.h"

#include <exception>

IMPLEMENT_DYNAMIC(CEXSplitterWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CEXSplitterWnd, CSplitterWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CEXSplitterWnd::CEXSplitterWnd() { Init(); }

CEXSplitterWnd::~CEXSplitterWnd() = default;

void CEXSplitterWnd::SetTheme(CEXSplitterWndTheme* theme)
{
    m_pTheme = theme;
    Init();
}

void CEXSplitterWnd::Init()
{
    const CEXSplitterWndTheme defaults;
    const CEXSplitterWndTheme& t = m_pTheme ? *m_pTheme : defaults;
    m_cxSplitter = t.m_cxSplitter;
    m_cySplitter = t.m_cySplitter;
    m_cxBorderShare = t.m_cxBorderShare;
    m_cyBorderShare = t.m_cyBorderShare;
    m_cxBorder = t.m_cxBorder;
    m_cyBorder = t.m_cyBorder;
    m_cxSplitterGap = t.m_cxSplitterGap;
    m_cySplitterGap = t.m_cySplitterGap;
}

void CEXSplitterWnd::HideRow(int row)
{
    if (row < 0 || row >= m_nRows || m_nRows <= 1 || m_nHidedRow != -1) return;
    const int rows = m_nRows;
    m_nHidedRow = row;
    for (int c = 0; c < m_nCols; ++c) {
        if (CWnd* pane = GetPane(row, c)) {
            pane->ShowWindow(SW_HIDE);
            pane->SetDlgCtrlID(IdFromRowCol(rows, c));
        }
        for (int r = row + 1; r < rows; ++r)
            if (CWnd* below = GetPane(r, c)) below->SetDlgCtrlID(IdFromRowCol(r - 1, c));
    }
    const CRowColInfo saved = m_pRowInfo[static_cast<std::size_t>(row)];
    for (int i = row; i + 1 < rows; ++i) m_pRowInfo[static_cast<std::size_t>(i)] = m_pRowInfo[static_cast<std::size_t>(i) + 1];
    m_pRowInfo[static_cast<std::size_t>(rows) - 1] = saved;
    m_nRows = rows - 1;
    RecalcLayout();
}

void CEXSplitterWnd::ShowRow()
{
    if (m_nHidedRow == -1) return;
    const int rows = ++m_nRows, hidden = m_nHidedRow;
    for (int c = 0; c < m_nCols; ++c) {
        CWnd* parked = GetPane(rows, c);
        for (int r = rows - 2; r >= hidden; --r)
            if (CWnd* pane = GetPane(r, c)) pane->SetDlgCtrlID(IdFromRowCol(r + 1, c));
        if (parked) {
            parked->SetDlgCtrlID(IdFromRowCol(hidden, c));
            parked->ShowWindow(SW_SHOWNA);
        }
    }
    const CRowColInfo saved = m_pRowInfo[static_cast<std::size_t>(rows) - 1];
    for (int i = rows - 1; i > hidden; --i) m_pRowInfo[static_cast<std::size_t>(i)] = m_pRowInfo[static_cast<std::size_t>(i) - 1];
    m_pRowInfo[static_cast<std::size_t>(hidden)] = saved;
    RecalcLayout();
    m_nHidedRow = -1;
}

void CEXSplitterWnd::HideCol(int col)
{
    if (col < 0 || col >= m_nCols || m_nCols <= 1 || m_nHidedCol != -1) return;
    const int cols = m_nCols;
    m_nHidedCol = col;
    for (int r = 0; r < m_nRows; ++r) {
        if (CWnd* pane = GetPane(r, col)) {
            pane->ShowWindow(SW_HIDE);
            pane->SetDlgCtrlID(IdFromRowCol(r, cols));
        }
        for (int c = col + 1; c < cols; ++c)
            if (CWnd* right = GetPane(r, c)) right->SetDlgCtrlID(IdFromRowCol(r, c - 1));
    }
    const CRowColInfo saved = m_pColInfo[static_cast<std::size_t>(col)];
    for (int i = col; i + 1 < cols; ++i) m_pColInfo[static_cast<std::size_t>(i)] = m_pColInfo[static_cast<std::size_t>(i) + 1];
    m_pColInfo[static_cast<std::size_t>(cols) - 1] = saved;
    m_nCols = cols - 1;
    RecalcLayout();
}

void CEXSplitterWnd::ShowCol()
{
    if (m_nHidedCol == -1) return;
    const int cols = ++m_nCols, hidden = m_nHidedCol;
    for (int r = 0; r < m_nRows; ++r) {
        CWnd* parked = GetPane(r, cols);
        for (int c = cols - 2; c >= hidden; --c)
            if (CWnd* pane = GetPane(r, c)) pane->SetDlgCtrlID(IdFromRowCol(r, c + 1));
        if (parked) {
            parked->SetDlgCtrlID(IdFromRowCol(r, hidden));
            parked->ShowWindow(SW_SHOWNA);
        }
    }
    const CRowColInfo saved = m_pColInfo[static_cast<std::size_t>(cols) - 1];
    for (int i = cols - 1; i > hidden; --i) m_pColInfo[static_cast<std::size_t>(i)] = m_pColInfo[static_cast<std::size_t>(i) - 1];
    m_pColInfo[static_cast<std::size_t>(hidden)] = saved;
    RecalcLayout();
    m_nHidedCol = -1;
}

CView* CEXSplitterWnd::ReplaceView(int row, int col, CView* view)
{
    auto* old = dynamic_cast<CView*>(GetPane(row, col));
    if (!old || !view || !view->m_hWnd || old == view) return nullptr;
    if (view->GetParent() != this) view->SetParent(this);
    const int id = old->GetDlgCtrlID();
    old->SetDlgCtrlID(0);
    view->SetDlgCtrlID(id);
    old->ShowWindow(SW_HIDE);
    view->ShowWindow(SW_SHOW);
    RecalcLayout();
    return old;
}

CView* CEXSplitterWnd::ReplaceView(int row, int col, const CRuntimeClass* viewClass)
{
    CWnd* pane = GetPane(row, col);
    auto* old = dynamic_cast<CView*>(pane);
    if (!viewClass || !old || old->IsKindOf(viewClass)) return nullptr;
    const int id = old->GetDlgCtrlID();
    CDocument* doc = old->GetDocument();
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    const CRowColInfo rowInfo = m_pRowInfo[static_cast<std::size_t>(row)];
    const CRowColInfo colInfo = m_pColInfo[static_cast<std::size_t>(col)];
    CObject* made = nullptr;
    try {
        made = viewClass->CreateObject();
    } catch (const std::exception&) {
        return nullptr;
    }
    auto* view = dynamic_cast<CView*>(made);
    if (!view) {
        delete made; // a class that is no view
        return nullptr;
    }
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = doc;
    context.m_pNewDocTemplate = docTemplate;
    if (!view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, static_cast<UINT>(id), &context)) {
        delete view; // no window: PostNcDestroy never ran
        return nullptr;
    }
    old->ShowWindow(SW_HIDE);
    old->SetDlgCtrlID(0);
    m_pRowInfo[static_cast<std::size_t>(row)] = rowInfo;
    m_pColInfo[static_cast<std::size_t>(col)] = colInfo;
    RecalcLayout();
    view->OnInitialUpdate();
    return old;
}

int CEXSplitterWnd::SwitchView(int row, int col, CView* view)
{
    CWnd* pane = GetPane(row, col);
    if (!pane || !view || !view->m_hWnd || pane == view) return 0;
    pane->ShowWindow(SW_HIDE);
    view->ShowWindow(SW_HIDE);
    const int paneId = pane->GetDlgCtrlID(), viewId = view->GetDlgCtrlID();
    pane->SetDlgCtrlID(viewId);
    view->SetDlgCtrlID(paneId);
    pane->ShowWindow(SW_SHOW);
    view->ShowWindow(SW_SHOW);
    RecalcLayout();
    return 1;
}

void CEXSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect)
{
    if (!m_pTheme) {
        CSplitterWnd::OnDrawSplitter(dc, type, rect);
        return;
    }
    if (!dc) return;
    const COLORREF s = m_pTheme->m_crSplitter;
    CRect r = rect;
    switch (type) {
    case splitBox:
        dc->Draw3dRect(&r, s, s);
        r.DeflateRect(1, 1);
        dc->Draw3dRect(&r, s, s);
        dc->FillSolidRect(&rect, s);
        break;
    case splitBar:
        CSplitterWnd::OnDrawSplitter(dc, type, rect);
        dc->FillSolidRect(&rect, s);
        break;
    case splitIntersection: dc->FillSolidRect(&rect, s); break;
    case splitBorder:
        dc->Draw3dRect(&r, m_pTheme->m_crBorderTopLeft, m_pTheme->m_crBorderBottomRight);
        r.DeflateRect(1, 1);
        dc->Draw3dRect(&r, m_pTheme->m_crBorderTopLeft, m_pTheme->m_crBorderBottomRight);
        break;
    }
}
