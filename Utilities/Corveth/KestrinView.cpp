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

int CKestrinView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    const CKestrinApp* app = GetKestrinApp();
    if (app != nullptr && !app->IsFileInfoMode())
        m_wndMenu.Create(this, corveth::IDC_ECG_MENU);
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

BOOL CKestrinView::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CKestrinView::RecalcLayout()
{
    CRect rect;
    GetClientRect(&rect);
    if (rect.bottom <= 0)
        return;
    if (m_wndMenu.GetSafeHwnd() != nullptr)
        m_wndMenu.PlaceBand(rect);
}

void CKestrinView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (const ZeltoECGMenu* menu = GetMenuBand()) {
        CRect band;
        const_cast<ZeltoECGMenu*>(menu)->GetWindowRect(&band);
        client.top += band.Height();
    }
    if (!client.IsRectEmpty())
        m_imgFrame.Draw(dc, client, 0, 0);
}

LRESULT CKestrinView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CView::WindowProc(message, wParam, lParam);
}
