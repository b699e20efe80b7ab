/*
 * Builds the column of buttons from one table and turns a click into a tool code for the active
 * view. The index in kButtons is also the index in m_buttons and m_icons, so the three have to
 * keep the same order. A click reaches OnCommand, which leaves just the sender checked;
 * ToolOfClick then finds that button, applies the rule of its kind and returns the code to post.
 * m_nTool carries the remembered tool from one click to the next, which lets a one-shot command
 * hand the check back.
 */
#include "Corveth/ZeltoECGToolBar.h"

#include "Corveth/CorvethIds.h"
#include "Corveth/KestrinApp.h"
#include "Corveth/PaintBuffer.h"

#include "Wendril/EXResMngr.h"
#include "ui/Bitmap.h"
#include "ui/PaintDC.h"
#include "ui/ToolTipCtrl.h"
#include "ui/WinStyles.h"

BEGIN_MESSAGE_MAP(ZeltoECGToolBar, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace zelto_ecg_toolbar {

// Mouse tools stay checked and are remembered. One-shot commands are not remembered, and the check
// returns to the remembered tool. Compare buttons are remembered but lose their check at once.
enum class ToolKind { Mouse, OneShot, Compare };

// The id names the button window and the code is what gets posted. Neither follows the position:
// Magnifier has id 1012 and code 3 but stands eleventh.
struct ToolButton {
    UINT id;
    LPCWSTR tip;
    UINT icon;
    int code;
    ToolKind kind;
};

// Top to bottom; the search for the checked button goes in the creation order below.
constexpr ToolButton kButtons[ZeltoECGToolBar::kButtonCount] = {
    {1007, L"Select", 345, 1, ToolKind::Mouse},           {1008, L"Pan", 341, 2, ToolKind::Mouse},
    {1009, L"Zoom In", 346, 4, ToolKind::OneShot},        {1010, L"Zoom Out", 347, 5, ToolKind::OneShot},
    {1011, L"Fit Window", 337, 6, ToolKind::OneShot},     {1013, L"Horizontal Caliper", 330, 7, ToolKind::Mouse},
    {1014, L"Vertical Caliper", 333, 8, ToolKind::Mouse}, {1015, L"Smart Caliper", 332, 9, ToolKind::Mouse},
    {1016, L"Caliper Line", 331, 10, ToolKind::Mouse},    {1017, L"Reset", 343, 11, ToolKind::OneShot},
    {1012, L"Magnifier", 338, 3, ToolKind::Mouse},        {1018, L"Horz. Compare", 334, 12, ToolKind::Compare},
    {1019, L"Vert. Compare", 335, 13, ToolKind::Compare},
};

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | 0x1000 | 0x0300 | 0x0C00 | 0x0009;
constexpr DWORD kAlwaysTip = 0x01;
constexpr COLORREF kMask = RGB(255, 0, 255);

CString OwnModule()
{
    const CEXResMngr* manager = CKestrinApp::ResourceManager(2);
    return manager != nullptr ? manager->GetResModuleNm() : CString();
}

} // namespace zelto_ecg_toolbar

ZeltoECGToolBar::ZeltoECGToolBar() = default;

ZeltoECGToolBar::~ZeltoECGToolBar() = default;

BOOL ZeltoECGToolBar::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), parent, id);
}

int ZeltoECGToolBar::OnCreate(LPCREATESTRUCT cs)
{
    using namespace zelto_ecg_toolbar;
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    const CString module = OwnModule();
    m_mapPushBk.SetResource(module, corveth::IDB_TOOL_BUTTON_BK, 4, 2, 0, 0, MASK_MODE_COLOR, kMask);
    m_mapPushChecked.SetResource(module, corveth::IDB_TOOL_BUTTON_BK, 4, 2, 0, 1, MASK_MODE_COLOR, kMask);
    // The theme and the buttons are handed addresses of members, so the maps, icons and theme must
    // stay in place while the buttons draw.
    m_theme.m_pImagePushBk = &m_mapPushBk;
    m_theme.m_pImagePushChecked = &m_mapPushChecked;
    for (int i = 0; i < kButtonCount; ++i) {
        m_icons[i].SetResource(module, kButtons[i].icon, 4, 2, 0, 0, MASK_MODE_COLOR, kMask);
        // Only the first button starts a group, so all thirteen belong to one.
        const DWORD style = kButtonStyle | (i == 0 ? WS_GROUP : 0);
        if (!m_buttons[i].Create(L"", style, CRect(), this, kButtons[i].id))
            return -1;
        m_buttons[i].SetTheme(&m_theme);
        m_buttons[i].SetIcon(&m_icons[i]);
    }
    // Agrees with m_nTool, which starts at 1, the code of Select.
    CheckRadioButton(corveth::IDC_TOOL_SELECT, corveth::IDC_TOOL_MAGNIFIER, corveth::IDC_TOOL_SELECT);
    m_mapBk.SetResource(module, corveth::IDB_TOOL_BK, 1, 1, 0, 0, MASK_MODE_COLOR, kMask);
    m_pToolTip = std::make_unique<CToolTipCtrl>();
    if (m_pToolTip->Create(this, kAlwaysTip)) {
        m_pToolTip->Activate(TRUE);
        for (int i = 0; i < kButtonCount; ++i)
            m_pToolTip->AddTool(&m_buttons[i], kButtons[i].tip);
    } else {
        // The bar works without tips; PreTranslateMessage tests this pointer.
        m_pToolTip.reset();
    }
    return 0;
}

void ZeltoECGToolBar::PlaceInRect(CRect& rect)
{
    // Without a window rect stays unchanged, so the column takes no room from the caller.
    if (GetSafeHwnd() == nullptr)
        return;
    MoveWindow(rect.left, rect.top, kWidth, rect.Height(), TRUE);
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[i].MoveWindow(kButtonLeft, i * kButtonStep, kButtonSize, kButtonSize, TRUE);
    rect.left += kWidth;
}

void ZeltoECGToolBar::RestoreToolCheck()
{
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[i].SetCheck(zelto_ecg_toolbar::kButtons[i].code == m_nTool &&
                                      zelto_ecg_toolbar::kButtons[i].kind != zelto_ecg_toolbar::ToolKind::OneShot
                                  ? BST_CHECKED
                                  : BST_UNCHECKED);
}

// Relies on at most one button being checked, as the scan stops at the first. With Pan remembered
// (2), Zoom In returns 4, m_nTool stays 2 and Pan is checked again; Horz. Compare returns 12 and
// m_nTool becomes 12. The result is 0 when nothing is checked.
int ZeltoECGToolBar::ToolOfClick()
{
    using namespace zelto_ecg_toolbar;
    for (int i = 0; i < kButtonCount; ++i) {
        if (m_buttons[i].GetCheck() != BST_CHECKED)
            continue;
        const ToolButton& button = kButtons[i];
        if (button.kind == ToolKind::Mouse) {
            m_nTool = button.code;
        } else if (button.kind == ToolKind::OneShot) {
            m_buttons[i].SetCheck(BST_UNCHECKED);
            RestoreToolCheck();
        } else {
            m_buttons[i].SetCheck(BST_UNCHECKED);
            m_nTool = button.code;
        }
        return button.code;
    }
    return 0;
}

BOOL ZeltoECGToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A button click has notification code 0. A command without a sender window leaves the checks
    // as they are.
    if (HIWORD(wParam) == 0) {
        // One group of radio buttons: the clicked one is checked and the others not.
        const HWND sender = reinterpret_cast<HWND>(lParam);
        for (CEXButton& button : m_buttons)
            if (sender != nullptr && button.GetSafeHwnd() != nullptr)
                button.SetCheck(button.GetSafeHwnd() == sender ? BST_CHECKED : BST_UNCHECKED);
        PostToActiveView(corveth::WM_ECG_TOOL, ToolOfClick());
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL ZeltoECGToolBar::PreTranslateMessage(MSG* msg)
{
    if (m_pToolTip)
        m_pToolTip->RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

BOOL ZeltoECGToolBar::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void ZeltoECGToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPaintBuffer buffer(dc, client);
    if (!buffer.IsReady())
        return;
    m_mapBk.Draw(&buffer.dc(), client, 0, 0);
}
