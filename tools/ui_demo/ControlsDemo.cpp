/*
 * Builds one window that shows a set of themed controls and reports what the user does to them as
 * flushed lines on stdout. Creating the window drives the setup: the theme manager loads bitmaps
 * and fonts, the theme members take pointers to them, and the controls are then created and given
 * those themes. Scroll, slider and panel messages come back to the handlers, which print them.
 * Destroying the window releases the two trackers and ends the message loop.
 */
#include "ControlsDemo.h"

#include "DemoThemeBitmaps.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/RGrip.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "base/Library.h"
#include "ui/PaintDC.h"

#include <chrono>
#include <cstdio>

namespace controls_demo {

// The ids up to kScrollAnchor are keys under which the theme manager registers colours, fonts and
// images, so they must not clash within a kind. kListId is different: it is the child window id of
// the list box.
enum : UINT {
    kWhite = 1001,
    kGrey = 1002,
    kYellow = 1003,
    kCaptionFont = 2001,
    kHoverFont = 2002,
    kDisabledFont = 2003,
    kSmallFont = 2004,
    kFaceFonts = 3001,
    kFaces = 5001,
    kMarks = 5002,
    kBar = 5003,
    kGrip = 5004,
    kTabPictures = 5005,
    kScrollAnchor = 5006,
    kListId = 201,
};

} // namespace controls_demo

// The two slider messages are routed with ON_MESSAGE, so their handlers receive the raw WPARAM and
// LPARAM and must return an LRESULT.
BEGIN_MESSAGE_MAP(CControlsDemo, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_MESSAGE(pandrel::WM_OMULTISLIDER_MOVED, OnOldSliderMoved)
    ON_MESSAGE(pandrel::WM_OMULTISLIDER_DONE, OnOldSliderDone)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CLinePanel, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CLinePanel::OnPaint()
{
    // The paint DC must be constructed even for a plain fill: it validates the update region,
    // without which WM_PAINT would keep arriving.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, CControlsDemo::kPanelColor);
}

// Prints presses that reach the panel itself, in the panel's client coordinates.
void CLinePanel::OnLButtonDown(UINT, CPoint point)
{
    std::printf("panel press %ld %ld\n", static_cast<long>(point.x), static_cast<long>(point.y));
    std::fflush(stdout);
}

// OnCreate runs inside this CreateEx call, so the controls exist when it returns, and a -1 from
// there makes the result FALSE. The 760 by 400 is the outer size, caption and borders included.
BOOL CControlsDemo::CreateDemo(int x, int y)
{
    return CreateEx(0, nullptr, L"Pelidor themed controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 760, 400, nullptr,
                    nullptr);
}

// Must succeed before any control is made, since the controls take the addresses of the themes
// filled here. The themes hold plain pointers to objects obtained from m_mngr, and nothing here
// deletes them.
bool CControlsDemo::MakeThemes()
{
    using namespace controls_demo;
    const CString library = CString(base::ProgramFolder().c_str()) + L"/DemoThemeBitmaps.dll";
    // The bitmaps registered below are looked up by resource id, so the module has to be set
    // first; if that fails, the window isn't created.
    if (!m_mngr.SetResModuleNm(library)) return false;
    m_mngr.RegColor(kWhite, RGB(255, 255, 255));
    m_mngr.RegColor(kGrey, RGB(150, 150, 150));
    m_mngr.RegColor(kYellow, RGB(250, 230, 120));
    m_mngr.RegRFontAfterCreate(kCaptionFont, L"DejaVu Sans", 10, kWhite, 0, RFONT_BOLD, 0x22, CSize(0, 0));
    m_mngr.RegRFontAfterCreate(kHoverFont, L"DejaVu Sans", 10, kYellow, 0, RFONT_BOLD, 0x22, CSize(0, 0));
    m_mngr.RegRFontAfterCreate(kDisabledFont, L"DejaVu Sans", 10, kGrey, 0, 0, 0x22, CSize(0, 0));
    m_mngr.RegRFontAfterCreate(kSmallFont, L"DejaVu Sans", 8, kWhite, 0, 0, 0x22, CSize(0, 0));
    // Three fonts fill four slots: the caption font is used for both the first and the third.
    m_mngr.RegRFontSetAfterCreate(kFaceFonts, kCaptionFont, kHoverFont, kCaptionFont, kDisabledFont);
    // These objects are shared: faces serves the button, edit and combo themes, bar the slider and
    // progress themes. Changing one changes every control that uses it.
    CRImageMap* faces = m_mngr.RegRImageMapAfterCreate(CString(), kFaces, kDemoFaces, 4, 1, 0, 0);
    CRImage* marks = m_mngr.RegRImageAfterCreate(CString(), kMarks, kDemoMarks, 4, 6, 0, 0);
    CRImageMap* bar = m_mngr.RegRImageMapAfterCreate(CString(), kBar, kDemoBar, 1, 1, 0, 0);
    CRGrip* grip = m_mngr.RegRGripAfterCreate(CString(), kGrip, kDemoGrip, 1, 1, 0, 0);
    CRFontSet* fonts = m_mngr.GetFontSet(kFaceFonts);
    CRFont* caption = m_mngr.GetFont(kCaptionFont);

    m_buttonTheme.m_pFontSetPush = fonts;
    m_buttonTheme.m_pImagePushBk = faces;
    m_buttonTheme.m_pImageCheckMark = marks;
    m_buttonTheme.m_crBk = kBackground;
    m_labelTheme.m_pFontSet = fonts;
    m_barTheme.m_pFont = m_mngr.GetFont(kSmallFont);
    m_editTheme.m_pImageBorder = faces;
    m_editTheme.m_pFont = caption;
    m_listTheme.m_crSelBk = RGB(90, 140, 210);
    m_comboTheme.m_pFontSet = fonts;
    m_comboTheme.m_pImageBk = faces;
    m_sliderTheme.m_pImageChannel = bar;
    m_sliderTheme.m_pGripSel = grip;
    m_sliderTheme.m_pFontLabel = m_mngr.GetFont(kSmallFont);
    m_sliderTheme.m_nLabelHeight = 14;
    m_sliderTheme.m_crBk = kBackground;
    m_progressTheme.m_pImageBarH = bar;
    // Tab pictures: the column is the tab's position, the row its state (selected, normal, ...).
    m_tabTheme.m_pImageTab = m_mngr.RegRImageMapAfterCreate(CString(), kTabPictures, kDemoMarks, 4, 6, 0, 0);
    m_tabTheme.m_pFontNormal = m_mngr.GetFont(kSmallFont);
    m_tabTheme.m_pFontSelected = caption;
    m_tabTheme.m_crBk = kBackground;
    // The bar reaches the demo's module through its theme's first image.
    m_scrollTheme.m_pImageChannelV = m_mngr.RegRImageAfterCreate(CString(), kScrollAnchor, kDemoScrollChannelV, 4, 2, 0, 0);
    return true;
}

// Child ids must stay unique within the window. 101 to 116, 120 and 201 are taken, counting those
// of MakeNewerControls and the old slider.
void CControlsDemo::MakeControls()
{
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_button.Create(L"Open", child | BS_PUSHBUTTON, kButton, this, 101);
    m_check.Create(L"Show overlays", child | BS_AUTOCHECKBOX, kCheck, this, 102);
    m_radio.Create(L"Fit to window", child | BS_AUTORADIOBUTTON, kRadio, this, 103);
    m_group.Create(L"Series", child | BS_GROUPBOX, kGroup, this, 104);
    for (CEXButton* b : {&m_button, &m_check, &m_radio, &m_group}) b->SetTheme(&m_buttonTheme);
    m_check.SetCheck(BST_CHECKED);
    m_label.Create(L"Transparent label", child | SS_LEFT, kLabel, this, 105);
    m_label.SetTheme(&m_labelTheme);
    m_edit.Create(child | WS_BORDER, kEdit, this, 106);
    m_edit.SetWindowText(L"Chest PA");
    m_edit.SetTheme(&m_editTheme);
    m_number.CreateEdit(child | WS_BORDER, CEXMaskEdit::TYPE_INTEGER, kNumber, this, 107);
    m_number.SetTheme(&m_editTheme);
    m_number.SetEditBox(1, 99, 12);
    // LBS_HASSTRINGS makes the owner-drawn list keep the text passed to AddString; without it, a
    // Win32 list box would store only the pointer value as item data.
    m_list.Create(child | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, kList, this, controls_demo::kListId);
    for (const wchar_t* s : {L"CT  Thorax", L"MR  Knee", L"CR  Hand", L"US  Abdomen"}) m_list.AddString(s);
    m_list.SetTheme(&m_listTheme);
    m_list.SetCurSel(1);
    m_combo.Create(child | CBS_DROPDOWNLIST | WS_VSCROLL, kCombo, this, 108);
    for (const wchar_t* s : {L"Axial", L"Coronal", L"Sagittal"}) m_combo.AddString(s);
    m_combo.SetTheme(&m_comboTheme);
    m_combo.SetCurSel(0);
    m_fonts.Create(child | CBS_DROPDOWNLIST | WS_VSCROLL, kFonts, this, 109);
    m_fonts.SetCurSel(0);
    m_slider.Create(child, kSlider, this, 110);
    m_slider.SetTheme(&m_sliderTheme, FALSE);
    m_slider.SetRange(0, 100, FALSE);
    m_slider.AddSelGrip(30);
    m_slider.AddSelGrip(70);
    m_slider.TickDrawing(TRUE);
    m_slider.SetCurGrip(1);
    m_slider.SetPos(70, -1, TRUE);
    m_progress.Create(child, kProgress, this, 111);
    m_progress.SetTheme(&m_progressTheme);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(50);
    m_bar.Create(this);
    // The array position is the pane index used below, so panes 1 and 2 have ids equal to their
    // indexes.
    const UINT panes[] = {ID_SEPARATOR, 1, 2};
    m_bar.SetIndicators(panes, 3);
    m_bar.SetPaneInfo(1, 1, SBPS_NORMAL, 90);
    m_bar.SetPaneInfo(2, 2, SBPS_POPOUT, 90);
    m_bar.SetPaneText(0, L"Ready");
    m_bar.SetPaneText(1, L"Zoom 100%");
    m_bar.SetPaneText(2, L"W 400 L 40");
    m_bar.SetTheme(&m_barTheme);
    m_tabs.Create(child, kTabs, this, 112);
    // Inserting at the current count appends, giving CT, MR and SR the indexes 0, 1 and 2. The
    // calls below thus disable SR and select MR.
    for (const wchar_t* t : {L"CT", L"MR", L"SR"}) m_tabs.InsertItem(m_tabs.GetItemCount(), t);
    m_tabs.EnableItem(2, 0);
    m_tabs.SetCurSel(1);
    m_tabs.SetTheme(&m_tabTheme);
    m_tracker.SetLineColor(RGB(255, 255, 0));
    m_tracker.SetGripColor(RGB(0, 255, 255));
    m_tracker.Track(this, FALSE);
    m_tracker.SetPos(kTracked, FALSE);
    MakeNewerControls();
}

void CControlsDemo::MakeNewerControls()
{
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // The fields after the mask are minimum 0, maximum 99, page 10 and position 0. By the Win32
    // rule the thumb's highest position is 99 - 10 + 1 = 90.
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 10, 0, 0};
    for (CEXScrollBar* bar : {&m_scrollV, &m_scrollH}) bar->SetTheme(&m_scrollTheme);
    m_scrollV.Create(child | SBS_VERT, kScrollV, this, 113);
    m_scrollH.Create(child, kScrollH, this, 114);
    for (CEXScrollBar* bar : {&m_scrollV, &m_scrollH}) bar->SetScrollInfo(&si, TRUE);
    // CreateEx takes a width and height, hence the differences, and for a child window the menu
    // argument carries the child id. The panel has to exist before m_line can track it.
    m_linePanel.CreateEx(0, L"AfxWnd", L"", child | WS_BORDER, kLinePanel.left, kLinePanel.top, kLinePanel.right - kLinePanel.left,
                         kLinePanel.bottom - kLinePanel.top, m_hWnd, reinterpret_cast<HMENU>(115));
    m_line.SetLineColor(RGB(255, 255, 0));
    m_line.SetGripColor(RGB(0, 255, 255));
    m_line.Track(&m_linePanel, FALSE);
    m_line.SetPos(kLineStart, kLineEnd, FALSE);
    m_grid.CreateEx(0, L"AfxWnd", L"", child, kGrid.left, kGrid.top, kGrid.right - kGrid.left, kGrid.bottom - kGrid.top, m_hWnd,
                    reinterpret_cast<HMENU>(116));
    m_grid.SetCountOfCell(9, 3, 0);
    // Dereferences the registered font, so this relies on MakeThemes having run.
    m_grid.SetFont(*m_mngr.GetFont(controls_demo::kSmallFont), 0);
    m_grid.SetLineColor(RGB(120, 120, 140));
    const wchar_t* names[] = {L"Patient", L"ID", L"Birth", L"Sex", L"Study", L"Series", L"Image", L"Window", L"Zoom"};
    // The bound must match both the row count set above and the length of names. Column 0 holds
    // the name and, as data, the row number; column 1 reads "right" on even rows and "left" on odd
    // ones; column 2 gets no text.
    for (int r = 0; r < 9; ++r) {
        m_grid.SetTextOfCell(r, 0, names[r], 0);
        m_grid.SetDataOfCell(r, 0, static_cast<unsigned long>(r), 0);
        m_grid.SetTextOfCell(r, 1, r % 2 ? L"left" : L"right", 0);
    }
}

namespace controls_demo {

// Milliseconds of a steady clock: the screen test measures the repetition by them.
long long NowMs()
{
    // A steady clock never jumps when the system time is set. Its start is arbitrary, so only
    // differences count: stamps 5000 and 5050 mean 50 ms between two lines.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace controls_demo

// Reports only: neither scroll handler sets a position on the bar.
void CControlsDemo::OnHScroll(UINT code, UINT position, CScrollBar*)
{
    std::printf("scroll h %u %u %lld\n", code, position, controls_demo::NowMs());
    std::fflush(stdout);
}

void CControlsDemo::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    std::printf("scroll v %u %u %lld\n", code, position, controls_demo::NowMs());
    std::fflush(stdout);
}

// Sees key messages before they are dispatched. Returning TRUE consumes the D key, so the focused
// control doesn't receive it; everything else goes on to the base class.
BOOL CControlsDemo::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == 'D') {
        m_scrollV.EnableWindow(!m_scrollV.IsWindowEnabled());
        std::printf("vertical bar %s\n", m_scrollV.IsWindowEnabled() ? "enabled" : "disabled");
        std::fflush(stdout);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

// The order matters: themes before the controls that point to them. Each -1 makes the window
// creation fail.
int CControlsDemo::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    if (!MakeThemes()) return -1;
    MakeControls();
    if (!old_slider_demo::MakeSlider(this, kOldSlider, 120, m_oldThemes, m_oldSlider)) return -1;
    return 0;
}

LRESULT CControlsDemo::OnOldSliderMoved(WPARAM wParam, LPARAM lParam)
{
    // lParam carries a pointer to the grip's data, read only during this call. With wParam 1 and a
    // value of 42.5 the line ends in "1 42.50"; a null pointer prints -1.00.
    const auto* grip = reinterpret_cast<const pandrel::COMultiSlider::SGripInfo*>(lParam);
    std::printf("old slider 3026 %u %.2f\n", static_cast<unsigned>(wParam), grip ? grip->dValue : -1.0);
    std::fflush(stdout);
    return 0;
}

LRESULT CControlsDemo::OnOldSliderDone(WPARAM wParam, LPARAM lParam)
{
    const auto* grip = reinterpret_cast<const pandrel::COMultiSlider::SGripInfo*>(lParam);
    std::printf("old slider 3027 %u %.2f\n", static_cast<unsigned>(wParam), grip ? grip->dValue : -1.0);
    std::fflush(stdout);
    return 0;
}

void CControlsDemo::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The button, slider and tab themes use the same colour as their background, so those controls
    // blend into the window.
    dc.FillSolidRect(&client, kBackground);
}

void CControlsDemo::OnDestroy()
{
    // WM_DESTROY reaches the parent before its children are destroyed, so m_linePanel still exists
    // while m_line lets go of it.
    m_tracker.Track(nullptr, FALSE);
    m_line.Track(nullptr, FALSE);
    CWnd::OnDestroy();
    PostQuitMessage(0);
}
