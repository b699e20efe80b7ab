/*
 * Joins a view to the document named in its create context and draws it whenever the window
 * paints, with OnPrepareDC run before OnDraw on the same context. On the way out the frame first
 * forgets the view if it was the active one, then the object deletes itself and its destructor
 * takes it off the document.
 */
#include "ui/View.h"

#include "ui/CreateContext.h"
#include "ui/Document.h"
#include "ui/FrameWnd.h"
#include "ui/PaintDC.h"
#include "ui/User.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

namespace view_printing {
// Kept per thread, so a print run on one thread does not make contexts on another count as
// printing.
thread_local HDC t_printingDc = nullptr;
}

// The null tests matter outside a run, when the mark is null as well.
BOOL CView::IsPrinting(CDC* dc) { return dc != nullptr && dc->m_hDC != nullptr && dc->m_hDC == view_printing::t_printingDc; }

void CView::SetPrintingDC(HDC dc) { view_printing::t_printingDc = dc; }

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    auto* context = cs != nullptr ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    if (context != nullptr && context->m_pCurrentDoc != nullptr)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent()); frame != nullptr && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

// The view frees itself here, so it must come from new and must not be used once its window is
// destroyed.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(id, code, extra, handlerInfo);
}
