/*
 * Hosts the tool bar, the ECG screen and, outside file-info mode, the menu band, and lays them out
 * in the client area. OnCreate makes the children, OnSize places them, and OnDraw paints the frame
 * picture around the screen. Program messages arriving at the view are passed on to the screen by
 * WindowProc.
 */
#include "Corveth/KestrinView.h"

#include "Corveth/CorvethIds.h"
#include "Corveth/KestrinApp.h"

#include "Wendril/EXResMngr.h"
#include "ui/FrameworkIds.h"

IMPLEMENT_DYNCREATE(CKestrinView, CView)

BEGIN_MESSAGE_MAP(CKestrinView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CKestrinView::CKestrinView() = default;

CKestrinView::~CKestrinView() = default;

BOOL CKestrinView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CView::PreCreateWindow(cs);
}

BOOL CKestrinView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

// Returning -1 makes the window creation fail, so the view does not exist without its tool bar and
// screen.
int CKestrinView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    const CKestrinApp* app = GetKestrinApp();
    if (app != nullptr && !app->IsFileInfoMode())
        m_wndMenu.Create(this, corveth::IDC_ECG_MENU);
    m_pToolBar = std::make_unique<ZeltoECGToolBar>();
    if (!m_pToolBar->Create(this, corveth::IDC_ECG_TOOLBAR))
        return -1;
    if (!m_wndScreen.Create(this, corveth::IDC_ECG_SCREEN))
        return -1;
    const CEXResMngr* own = CKestrinApp::ResourceManager(2);
    m_imgFrame.SetResource(own != nullptr ? own->GetResModuleNm() : CString(), corveth::IDB_SCREEN_FRAME, 1, 1, 0, 0,
                           MASK_MODE_COLOR, RGB(255, 0, 255));
    return 0;
}

void CKestrinView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    RecalcLayout();
}

// Reports the background as erased, which stops the default erase and its flicker.
BOOL CKestrinView::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// A size message can arrive before the children exist, hence the check on each. A client area
// without height, as when minimised, keeps the old layout.
void CKestrinView::RecalcLayout()
{
    CRect rect;
    GetClientRect(&rect);
    if (rect.bottom <= 0)
        return;
    if (m_wndMenu.GetSafeHwnd() != nullptr)
        m_wndMenu.PlaceBand(rect);
    if (m_pToolBar)
        m_pToolBar->PlaceInRect(rect);
    // For a rectangle of 800 by 600 at 0,0 the screen gets 794 by 592 at 2,2. OnDraw adds the same
    // margins back and arrives at 800 by 600, so change both together.
    if (m_wndScreen.GetSafeHwnd() != nullptr)
        m_wndScreen.MoveWindow(rect.left + 2, rect.top + 2, rect.Width() - 6, rect.Height() - 8, TRUE);
}

void CKestrinView::OnDraw(CDC* dc)
{
    if (GetDocument() == nullptr || m_wndScreen.GetSafeHwnd() == nullptr)
        return;
    CRect frame;
    m_wndScreen.GetWindowRect(&frame);
    ScreenToClient(&frame);
    frame.InflateRect(2, 2);
    frame.right += 2;
    frame.bottom += 4;
    m_imgFrame.Draw(dc, frame, 0, 0);
}

// The screen handles a message before the base class sees it. Only WM_ECG_TOOL keeps its lParam;
// the others arrive with 0.
LRESULT CKestrinView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == corveth::WM_ECG_LOAD_LIST && m_wndScreen.GetSafeHwnd() != nullptr)
        m_wndScreen.LoadAll();
    else if (message >= corveth::WM_ECG_OPEN_FILES && message <= corveth::WM_ECG_SELECT_THUMBNAIL &&
             m_wndScreen.GetSafeHwnd() != nullptr)
        m_wndScreen.SendMessage(message, 0, message == corveth::WM_ECG_TOOL ? lParam : 0);
    return CView::WindowProc(message, wParam, lParam);
}
