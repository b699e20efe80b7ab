#include "Ylvane/XButtonBmp.h"

#include "Ylvane/XButtonTheme.h"
#include "ui/CustomResource.h"

BEGIN_MESSAGE_MAP(CXButtonBmp, CXButtonBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXButtonBmp::CXButtonBmp(int dialogButtonId) : m_nDlgBtnID(dialogButtonId), m_pTheme(std::make_unique<CXButtonTheme>())
{}

CXButtonBmp::~CXButtonBmp() = default;

int CXButtonBmp::LoadBitmaps(HINSTANCE instance, UINT bitmapId, CSize size, DWORD mask, UINT imageFlags)
{
    m_nBtnState = imageFlags;
    m_hInstance = instance;
    m_mask = mask;
    m_size = size;
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(instance);
    const int loaded = m_bitmap.LoadBitmapW(bitmapId, RT_BITMAP);
    AfxSetResourceHandle(previous);
    return loaded;
}

int CXButtonBmp::SetTheme(CXButtonTheme* theme)
{
    // The button takes the theme; the one it held goes unless it is the same.
    if (theme != m_pTheme.get())
        m_pTheme.reset(theme);
    return 1;
}

void CXButtonBmp::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (m_pTheme != nullptr)
        m_pTheme->DrawItem(dis, this);
}

void CXButtonBmp::PreSubclassWindow()
{
    const DWORD style = GetStyle();
    m_dwBtnStyle = style & BS_TYPEMASK;
    SendMessage(BM_SETSTYLE, (style & 0xFFF0) | BS_OWNERDRAW, FALSE);
    CXButtonBase::PreSubclassWindow();
}

int CXButtonBmp::OnCreate(LPCREATESTRUCT cs)
{
    if (m_nDlgBtnID == -1)
        m_nDlgBtnID = GetDlgCtrlID();
    return CXButtonBase::OnCreate(cs);
}

void CXButtonBmp::OnDestroy()
{
    m_pTheme.reset();
    CXButtonBase::OnDestroy();
}

BOOL CXButtonBmp::OnEraseBkgnd(CDC*)
{
    return TRUE;
}
