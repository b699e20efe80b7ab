/*
 * Paints a two-part band and turns clicks on its three buttons into messages for the active view.
 * OnCreate loads the pictures first, since the buttons are given pointers to the theme and icons,
 * and PlaceBand takes the band's height from the right background picture. The owner calls
 * PlaceBand with its free rectangle and lays out the rest in what remains. Tool tips are optional:
 * the band works without them.
 */
#include "Corveth/ZeltoECGMenu.h"

#include "Corveth/CorvethIds.h"
#include "Corveth/KestrinApp.h"
#include "Corveth/PaintBuffer.h"

#include "Wendril/EXResMngr.h"
#include "ui/Bitmap.h"
#include "ui/PaintDC.h"
#include "ui/ToolTipCtrl.h"
#include "ui/WinStyles.h"

BEGIN_MESSAGE_MAP(ZeltoECGMenu, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace zelto_ecg_menu {

constexpr COLORREF kMask = RGB(255, 0, 255);
constexpr UINT kLeftAlign = 33;
constexpr DWORD kAlwaysTip = 0x01;

// An empty name stands for a resource manager that is not there.
CString OwnModule()
{
    const CEXResMngr* manager = CKestrinApp::ResourceManager(2);
    return manager != nullptr ? manager->GetResModuleNm() : CString();
}

// cols and rows divide the bitmap into a grid, col and row choose the starting cell. The mask
// colour is the same for every picture loaded here.
void Picture(IImage& image, UINT id, int cols, int rows, int col, int row)
{
    image.SetResource(OwnModule(), id, cols, rows, col, row, MASK_MODE_COLOR, kMask);
}

} // namespace zelto_ecg_menu

ZeltoECGMenu::ZeltoECGMenu() = default;

ZeltoECGMenu::~ZeltoECGMenu() = default;

BOOL ZeltoECGMenu::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), parent, id);
}

void ZeltoECGMenu::LoadPictures()
{
    using namespace corveth;
    using zelto_ecg_menu::Picture;
    Picture(m_mapPushBk, IDB_MENU_BUTTON_BK, 4, 2, 0, 0);
    // Shares the bitmap with the picture above but starts in its second row.
    Picture(m_mapPushChecked, IDB_MENU_BUTTON_BK, 4, 2, 0, 1);
    m_theme.m_pImagePushBk = &m_mapPushBk;
    m_theme.m_pImagePushChecked = &m_mapPushChecked;
    Picture(m_imgOpen, IDB_MENU_OPEN, 4, 2, 0, 0);
    Picture(m_imgClose, IDB_MENU_CLOSE, 4, 2, 0, 0);
    Picture(m_imgCloseAll, IDB_MENU_CLOSE_ALL, 4, 2, 0, 0);
    Picture(m_imgBkLeft, IDB_MENU_BK_LEFT, 1, 1, 0, 0);
    m_imgBkLeft.SetAlign(zelto_ecg_menu::kLeftAlign);
    Picture(m_imgBkRight, IDB_MENU_BK_RIGHT, 1, 1, 0, 0);
    // The right part stretches over whatever the left picture leaves.
    m_imgBkRight.SetAlign(0);
}

// Returning -1 makes the window's creation fail, so a band without one of its buttons never comes
// up.
int ZeltoECGMenu::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    LoadPictures();
    const struct {
        CEXButton& button;
        CRImage& icon;
        UINT id;
    } buttons[] = {{m_btnOpen, m_imgOpen, corveth::IDC_MENU_OPEN},
                   {m_btnClose, m_imgClose, corveth::IDC_MENU_CLOSE},
                   {m_btnCloseAll, m_imgCloseAll, corveth::IDC_MENU_CLOSE_ALL}};
    for (const auto& b : buttons) {
        if (!b.button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(), this, b.id))
            return -1;
        b.button.SetTheme(&m_theme);
        b.button.SetIcon(&b.icon);
    }
    CreateToolTips();
    return 0;
}

void ZeltoECGMenu::CreateToolTips()
{
    m_pToolTip = std::make_unique<CToolTipCtrl>();
    if (!m_pToolTip->Create(this, zelto_ecg_menu::kAlwaysTip)) {
        // Dropping the object leaves a null pointer, which PreTranslateMessage tests before it
        // relays anything.
        m_pToolTip.reset();
        return;
    }
    m_pToolTip->Activate(TRUE);
    m_pToolTip->AddTool(&m_btnOpen, L"Open");
    m_pToolTip->AddTool(&m_btnClose, L"Close");
    m_pToolTip->AddTool(&m_btnCloseAll, L"Close All");
}

// The tip control sees mouse messages meant for the buttons only if they are relayed to it before
// dispatch.
BOOL ZeltoECGMenu::PreTranslateMessage(MSG* msg)
{
    if (m_pToolTip)
        m_pToolTip->RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

// Buttons are told apart by window handle, not by command id. The null test matters because a
// button not yet created also has a null handle and would match a command without a sender.
BOOL ZeltoECGMenu::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The high word is the notification code, and 0 is BN_CLICKED.
    if (HIWORD(wParam) == 0) {
        const HWND sender = reinterpret_cast<HWND>(lParam);
        if (sender != nullptr && sender == m_btnOpen.GetSafeHwnd())
            PostToActiveView(corveth::WM_ECG_OPEN_FILES, 0);
        else if (sender != nullptr && sender == m_btnClose.GetSafeHwnd())
            PostToActiveView(corveth::WM_ECG_CLOSE, 0);
        else if (sender != nullptr && sender == m_btnCloseAll.GetSafeHwnd())
            PostToActiveView(corveth::WM_ECG_CLOSE_ALL, 0);
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL ZeltoECGMenu::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void ZeltoECGMenu::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Declared after dc, so it is destroyed first and copies its content while dc is still valid.
    CPaintBuffer buffer(dc, client);
    if (!buffer.IsReady())
        return;
    m_imgBkLeft.Draw(&buffer.dc(), client, 0, 0);
    // The right picture starts where the left one ends; in a band no wider than the left picture
    // nothing remains and it is not drawn.
    CRect right = client;
    right.left += m_imgBkLeft.GetSize().cx;
    if (!right.IsRectEmpty())
        m_imgBkRight.Draw(&buffer.dc(), right, 0, 0);
}

// Does nothing before the window exists, and rect then keeps its full height for the other
// children.
void ZeltoECGMenu::PlaceBand(CRect& rect)
{
    if (GetSafeHwnd() == nullptr)
        return;
    const int height = m_imgBkRight.GetSize().cy;
    MoveWindow(rect.left, rect.top, rect.Width(), height, TRUE);
    rect.top += height;
    // Right-aligned in the band, with the margin the bitmap's height leaves about a button.
    const int closeAll = rect.right - rect.left - (height - kButtonSize) / 2 - kButtonSize;
    // These positions are relative to the band. With a width of 1000 and a picture 64 high the
    // margin is 14, so Close All starts at 950, Close at 914 and Open at 878, side by side without
    // gaps.
    m_btnCloseAll.MoveWindow(closeAll, kButtonTop, kButtonSize, kButtonSize, TRUE);
    m_btnClose.MoveWindow(closeAll - kButtonSize, kButtonTop, kButtonSize, kButtonSize, TRUE);
    m_btnOpen.MoveWindow(closeAll - 2 * kButtonSize, kButtonTop, kButtonSize, kButtonSize, TRUE);
}
