/*
 * Shows a set of dialog pages in one window, as a tabbed sheet or a wizard, modal or modeless.
 * CreateSheet builds the hidden frame, Layout sizes it to the largest page and adds tabs and
 * buttons, and SetActivePage creates each page's window when it is first needed. Buttons, tab
 * clicks and PSM_ messages arrive in WindowProc and end in SetActivePage, ApplyAll, CancelAll or
 * EndDialog. m_active is the shown page while the window exists; before that m_start holds the
 * choice.
 */
#include "ui/PropertySheet.h"

#include "ui/Font.h"
#include "ui/ResourceModule.h"
#include "ui/StringTable.h"
#include "ui/TabCtrl.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace property_sheet {

constexpr int kMargin = 7;
constexpr int kInset = 4; // between the tab strip's frame and the page
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr DWORD kSheetStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Style bits that only suit a top-level window; ChildTemplate strips them so a page can sit inside
// the sheet.
constexpr DWORD kChildLessStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME | WS_VISIBLE |
                                  WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_BORDER | WS_DLGFRAME;

// Gives an empty string for id 0 or a missing resource, which callers treat as "no text". Longer
// texts are cut to fit the buffer.
CString LoadText(UINT id)
{
    wchar_t buffer[512] = {};
    return id && LoadStringW(AfxGetResourceHandle(), id, buffer, 512) > 0 ? CString(buffer) : CString();
}

// The size of a page in pixels, measured with its own dialog font.
CSize PageSize(const CDialogTemplate& t)
{
    CFont font;
    // CreatePointFont takes tenths of a point.
    font.CreatePointFont(t.PointSize() * 10, t.FontFace().c_str());
    const SIZE units = AfxDialogBaseUnits(static_cast<HFONT>(font.m_hObject));
    // A dialog unit is a quarter of the base width and an eighth of the base height: 200 x 160
    // units with a 6 x 13 base are 300 x 260 pixels.
    return CSize(MulDiv(t.Width(), units.cx, 4), MulDiv(t.Height(), units.cy, 8));
}

} // namespace property_sheet

// ---- pages ------------------------------------------------------------------------------

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId, nullptr), m_captionId(captionId) {}

CPropertyPage::CPropertyPage(LPCWSTR templateName, UINT captionId) : CDialog(templateName, nullptr), m_captionId(captionId) {}

CPropertyPage::~CPropertyPage() = default;

BOOL CPropertyPage::OnSetActive()
{
    // The first activation leaves the controls as creation filled them. Later ones copy the
    // members into the controls again, so changes made while another page was shown become
    // visible.
    if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
    else UpdateData(FALSE);
    return TRUE;
}

// Runs the page's OnOK and agrees. An override that returns FALSE stops ApplyAll and keeps the
// sheet open.
BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::SetModified(BOOL changed)
{
    // Before the page has a window there is no sheet to tell, and the call does nothing.
    if (HWND sheet = m_hWnd ? ::GetParent(m_hWnd) : nullptr)
        ::SendMessageW(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// The first non-empty source wins: the caption string resource, then the title in m_psp, then the
// template's own caption.
CString CPropertyPage::GetCaption() const
{
    const CString own = property_sheet::LoadText(m_captionId);
    if (!own.IsEmpty()) return own;
    if (m_psp.pszTitle != nullptr && *m_psp.pszTitle != L'\0') return m_psp.pszTitle;
    const CDialogTemplate* t = AfxFindDialogTemplate(m_lpszTemplateName);
    return t ? CString(t->Caption().c_str()) : CString();
}

// Builds a child-window copy of the page's template once and keeps it, so Layout and CreatePage
// work from the same one. The page owns the result; null means the template wasn't found.
const CDialogTemplate* CPropertyPage::ChildTemplate()
{
    if (m_child) return m_child.get();
    const CDialogTemplate* t = AfxFindDialogTemplate(m_lpszTemplateName);
    if (!t) return nullptr;
    const DWORD style = (t->Style() & ~property_sheet::kChildLessStyle) | WS_CHILD | DS_CONTROL;
    // A position of its own keeps the page where the sheet puts it.
    m_child = std::make_unique<CDialogTemplate>(t->Caption().c_str(), style, 1, 1, t->Width(), t->Height(),
                                                t->FontFace().c_str(), t->PointSize(), t->ExStyle() & ~WS_EX_DLGMODALFRAME);
    for (const DialogItem& item : t->Items())
        m_child->Control(item.text.c_str(), item.id, item.className.c_str(), item.style, item.x, item.y, item.cx, item.cy, item.exStyle);
    return m_child.get();
}

// ---- sheets -----------------------------------------------------------------------------

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_title(property_sheet::LoadText(captionId)), m_pParent(parent), m_start(static_cast<int>(selectPage))
{
}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : m_title(caption ? caption : L""), m_pParent(parent), m_start(static_cast<int>(selectPage))
{
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

void CPropertySheet::PostNcDestroy()
{
    // The window is gone, so no page counts as active.
    m_active = -1;
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page) return;
    // Only the pointer is kept and the sheet never deletes it, so a page must outlive its time in
    // the sheet. A page added while the window is open gets a tab at once, but the sheet is not
    // resized for it.
    m_pages.push_back(page);
    if (CTabCtrl* tab = GetTabControl()) tab->InsertItem(tab->GetItemCount(), page->GetCaption());
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = m_pages[static_cast<std::size_t>(index)];
    const bool wasActive = index == m_active;
    if (page->m_hWnd) page->DestroyWindow();
    m_pages.erase(m_pages.begin() + index);
    if (CTabCtrl* tab = GetTabControl()) tab->DeleteItem(index);
    // Keeps the same page active when an earlier one goes: with page 2 active, removing page 0
    // makes it page 1.
    if (index < m_active) --m_active;
    if (wasActive) {
        // Cleared first so that SetActivePage doesn't take the page now at this index for the old
        // one and ask it to give up activation. The next page takes over, or the last one if the
        // end was removed.
        m_active = -1;
        if (!m_pages.empty()) SetActivePage(std::min(index, GetPageCount() - 1));
    }
}

// An unknown page gives index -1, which the other overload ignores.
void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    // Null for a bad index, so callers can pass m_active even while it is -1.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<std::size_t>(i)] == page) return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_hWnd ? m_active : m_start); }

int CPropertySheet::GetActiveIndex() const { return m_hWnd ? m_active : m_start; }

CTabCtrl* CPropertySheet::GetTabControl() const
{
    // Looked up by id at each call, so no pointer can go stale when the window is destroyed; null
    // without a window.
    if (!m_hWnd) return nullptr;
    const HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    return tab ? static_cast<CTabCtrl*>(CWnd::FromHandle(tab)) : nullptr;
}

void CPropertySheet::SetTitle(LPCWSTR title)
{
    m_title = title ? title : L"";
    if (m_hWnd) SetWindowText(m_title);
}

// Next and Finish exclude each other: PSWIZB_FINISH shows Finish and hides Next. Missing buttons
// are skipped, so an ordinary sheet is unaffected. Calls made before the window exists have no
// effect.
void CPropertySheet::SetWizardButtons(DWORD flags)
{
    if (!m_hWnd) return;
    if (HWND b = ::GetDlgItem(m_hWnd, ID_WIZBACK)) ::EnableWindow(b, (flags & PSWIZB_BACK) != 0);
    if (HWND b = ::GetDlgItem(m_hWnd, ID_WIZNEXT)) ::ShowWindow(b, (flags & PSWIZB_FINISH) ? SW_HIDE : SW_SHOW);
    if (HWND b = ::GetDlgItem(m_hWnd, ID_WIZNEXT)) ::EnableWindow(b, (flags & PSWIZB_NEXT) != 0);
    if (HWND b = ::GetDlgItem(m_hWnd, ID_WIZFINISH)) ::ShowWindow(b, (flags & PSWIZB_FINISH) ? SW_SHOW : SW_HIDE);
}

bool CPropertySheet::CreatePage(CPropertyPage* page)
{
    // A page's window is made once and then only hidden and shown, so its controls keep their
    // contents between visits.
    if (page->m_hWnd) return true;
    const CDialogTemplate* t = page->ChildTemplate();
    if (!t || !page->CreateIndirect(t, this)) return false;
    // Hidden until SetActivePage has filled it, and moved to the area that Layout computed.
    page->ShowWindow(SW_HIDE);
    page->MoveWindow(&m_pageRect, FALSE);
    // Over the tab strip, which the page lies in.
    ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    // Back on the first page and Next on the last end here and change nothing.
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        // Without a window this only picks the page to open with.
        m_start = index;
        return TRUE;
    }
    CPropertyPage* old = GetPage(m_active);
    // The page being left may refuse, for example over invalid input. Activating the current page
    // again doesn't ask it.
    if (old && index != m_active && old->m_hWnd && !old->OnKillActive()) return FALSE;
    CPropertyPage* page = GetPage(index);
    // Done before the old page is hidden, so a failed creation leaves the old page showing.
    if (!CreatePage(page)) return FALSE;
    if (old && old != page && old->m_hWnd) old->ShowWindow(SW_HIDE);
    m_active = index;
    // After a tab click the strip already has this selection; it only needs moving for changes
    // from buttons or code.
    if (CTabCtrl* tab = GetTabControl(); tab && tab->GetCurSel() != index) tab->SetCurSel(index);
    // Runs before the page is shown, so the user never sees old field values.
    page->OnSetActive();
    page->ShowWindow(SW_SHOW);
    return TRUE;
}

void CPropertySheet::MakeButtons(int top, int right)
{
    struct Button {
        int id;
        const wchar_t* text;
    };
    std::vector<Button> buttons;
    if (m_wizard) buttons = {{ID_WIZBACK, L"< &Back"}, {ID_WIZNEXT, L"&Next >"}, {ID_WIZFINISH, L"Finish"}, {IDCANCEL, L"Cancel"}, {IDHELP, L"Help"}};
    else if (m_psh.dwFlags & PSH_NOAPPLYNOW) buttons = {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}, {IDHELP, L"Help"}};
    else buttons = {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}, {ID_APPLY_NOW, L"&Apply"}, {IDHELP, L"Help"}};
    // Right-aligned: four buttons take 4 * 81 - 6 = 318 pixels, so with right at 325 the first
    // starts at x = 7.
    int x = right - static_cast<int>(buttons.size()) * (property_sheet::kButtonWidth + property_sheet::kButtonGap) + property_sheet::kButtonGap;
    for (const Button& b : buttons) {
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b.id == IDOK || b.id == ID_WIZNEXT ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND h = ::CreateWindowExW(0, L"Button", b.text, style, x, top, property_sheet::kButtonWidth, property_sheet::kButtonHeight,
                                   m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), nullptr, nullptr);
        if (h) ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        x += property_sheet::kButtonWidth + property_sheet::kButtonGap;
    }
    // Grey until a page reports a change through PSM_CHANGED.
    if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, FALSE);
    // Starts with Back disabled and Finish hidden. Layout runs before the first SetActivePage, so
    // a page's OnSetActive can still override this.
    if (m_wizard) SetWizardButtons(PSWIZB_NEXT);
}

// Page sizes decide everything else, so they are measured first, then the tab strip, the page
// area, the buttons and last the window. A page whose template isn't found is left out of the
// measuring.
void CPropertySheet::Layout()
{
    CSize page(0, 0);
    for (CPropertyPage* p : m_pages)
        if (const CDialogTemplate* t = p->ChildTemplate()) {
            const CSize s = property_sheet::PageSize(*t);
            page.cx = std::max(page.cx, s.cx);
            page.cy = std::max(page.cy, s.cy);
        }
    using namespace property_sheet;
    // Wide enough for the row of buttons.
    const int buttons = m_wizard ? 5 : 4;
    // The insets are subtracted because the strip adds them again: four buttons need a page at
    // least 310 wide, five need 391.
    page.cx = std::max<int>(page.cx, buttons * (kButtonWidth + kButtonGap) - kButtonGap - 2 * kInset);
    HWND tab = ::CreateWindowExW(0, L"SysTabControl32", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, kMargin, kMargin,
                                 page.cx + 2 * kInset, page.cy + 2 * kInset + 24, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(AFX_IDC_TAB_CONTROL)), nullptr, nullptr);
    int tabTop = 0;
    if (tab) {
        ::SendMessageW(tab, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        CTabCtrl* strip = static_cast<CTabCtrl*>(CWnd::FromHandle(tab));
        for (int i = 0; i < GetPageCount(); ++i) strip->InsertItem(i, m_pages[static_cast<std::size_t>(i)]->GetCaption());
        RECT item{};
        // The height of the tabs is known only once they exist, so the strip is created with a
        // provisional height and resized below. Without pages tabTop stays 0.
        if (strip->GetItemRect(0, &item)) tabTop = item.bottom;
        // A wizard keeps the strip but hides it, and leaves no room for it in the heights below.
        if (m_wizard) ::ShowWindow(tab, SW_HIDE);
    }
    const int tabHeight = (m_wizard ? 0 : tabTop) + page.cy + 2 * kInset;
    if (tab) ::MoveWindow(tab, kMargin, kMargin, page.cx + 2 * kInset, tabHeight, FALSE);
    // With tabs 21 high and a page of 310 x 200, the strip is 229 high, the page area runs from
    // (11, 32) to (321, 232) and the buttons start at y = 243.
    m_pageRect = CRect(kMargin + kInset, kMargin + (m_wizard ? 0 : tabTop) + kInset, 0, 0);
    m_pageRect.right = m_pageRect.left + page.cx;
    m_pageRect.bottom = m_pageRect.top + page.cy;
    const int right = kMargin + page.cx + 2 * kInset;
    const int buttonsTop = kMargin + tabHeight + kMargin;
    MakeButtons(buttonsTop, right);
    // The frame as the window measures it (a themed sheet draws its own).
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Window minus client size is the frame and caption, added so that the client area gets the
    // computed size.
    const int cx = right + kMargin + window.Width() - client.Width();
    const int cy = buttonsTop + kButtonHeight + kMargin + window.Height() - client.Height();
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
}

BOOL CPropertySheet::CreateSheet(HWND owner, DWORD style, DWORD exStyle)
{
    m_font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // Created invisible whatever the style says, so the sheet doesn't appear before it is laid
    // out; DoModal and Create show it afterwards. The 100 x 100 size is replaced by Layout.
    if (!CreateEx(exStyle, L"#32770", m_title, style & ~WS_VISIBLE, 0, 0, 100, 100, owner, nullptr)) return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    Layout();
    m_active = -1;
    // A start page out of range is pulled to the nearest valid one. With no pages the call returns
    // FALSE, and the empty sheet still opens.
    SetActivePage(std::clamp(m_start, 0, std::max(0, GetPageCount() - 1)));
    // Activating the first page runs page code, which may already have closed the sheet. The same
    // holds for WM_INITDIALOG.
    if (!::IsWindow(m_hWnd)) return FALSE;
    SendMessage(WM_INITDIALOG, 0, 0);
    return ::IsWindow(m_hWnd);
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

INT_PTR CPropertySheet::DoModal()
{
    HWND owner = m_pParent ? m_pParent->m_hWnd : ::GetActiveWindow();
    // The top-level window is the one to disable; disabling only a child would leave the rest of
    // the owner usable.
    if (owner) owner = ::GetAncestor(owner, GA_ROOT);
    // Remembered so that an owner someone else had disabled isn't enabled on the way out.
    const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    m_modal = true;
    m_nModalResult = -1;
    m_modalRunning = true;
    if (!CreateSheet(owner, property_sheet::kSheetStyle, 0)) {
        m_modalRunning = false;
        m_modal = false;
        if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
        return -1;
    }
    // A sheet ended while it was being created is never shown.
    if (ContinueModal()) {
        ShowWindow(SW_SHOW);
        RunModalLoop(kModalPrepared);
    }
    m_modal = false;
    // Must come before DestroyWindow: with its owner still disabled, Windows would activate some
    // other window instead.
    if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    if (m_hWnd) DestroyWindow();
    if (owner && ::IsWindow(owner)) ::SetActiveWindow(owner);
    return m_nModalResult;
}

// Opens the sheet modeless and returns at once. A null parent keeps the one from the constructor,
// and a style of -1 means the standard sheet style, visible.
BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle)
{
    if (parent) m_pParent = parent;
    m_modal = false;
    const DWORD s = style == static_cast<DWORD>(-1) ? (property_sheet::kSheetStyle | WS_VISIBLE) : style;
    if (!CreateSheet(m_pParent ? m_pParent->m_hWnd : nullptr, s, exStyle)) return FALSE;
    if (s & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

void CPropertySheet::EndDialog(int result)
{
    m_nModalResult = result;
    // A modal sheet only leaves its loop here, and DoModal destroys the window afterwards. A
    // modeless one is destroyed at once, so callers must not use m_hWnd after this.
    if (m_modal) EndModalLoop(result);
    else if (m_hWnd) DestroyWindow();
}

bool CPropertySheet::ApplyAll()
{
    // Only the active page is asked, since the others agreed when they were left.
    if (CPropertyPage* active = GetPage(m_active); active && active->m_hWnd && !active->OnKillActive()) return false;
    // Pages never opened have no window and are skipped. The first refusal stops the loop, but
    // pages before it have already applied their values.
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd && !p->OnApply()) return false;
    // Reached only when every open page agreed, so after a refusal Apply stays as it was.
    if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, FALSE);
    return true;
}

void CPropertySheet::CancelAll()
{
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd) p->OnCancel();
}

// True means the id belongs to the sheet, even if a page refused the action; false passes the
// command on to CWnd.
bool CPropertySheet::OnButton(int id)
{
    switch (id) {
    case IDOK:
        // If a page refuses, the sheet stays open.
        if (ApplyAll()) EndDialog(IDOK);
        return true;
    case ID_WIZFINISH:
        if (ApplyAll()) EndDialog(ID_WIZFINISH);
        return true;
    case IDCANCEL:
        CancelAll();
        EndDialog(IDCANCEL);
        return true;
    case ID_APPLY_NOW: ApplyAll(); return true;
    case ID_WIZBACK: SetActivePage(m_active - 1); return true;
    case ID_WIZNEXT: SetActivePage(m_active + 1); return true;
    case IDHELP: return true;
    default: return false;
    }
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    // The active page sees keys first, so its own handling comes before the sheet's Tab, Enter and
    // Escape.
    if (CPropertyPage* page = GetPage(m_active); page && page->m_hWnd && page->PreTranslateMessage(msg)) return TRUE;
    return IsDialogMessage(msg);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && OnButton(LOWORD(wParam))) return 0;
        break;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == AFX_IDC_TAB_CONTROL && hdr->code == TCN_SELCHANGE) {
            // The strip has already moved its selection when it notifies. If the page refuses to
            // leave, the selection goes back to the page still shown.
            if (CTabCtrl* tab = GetTabControl(); tab && !SetActivePage(tab->GetCurSel())) tab->SetCurSel(m_active);
            return 0;
        }
        break;
    }
    // Closing the window counts as Cancel, so open pages get their OnCancel.
    case WM_CLOSE: OnButton(IDCANCEL); return 0;
    case PSM_SETCURSEL: return SetActivePage(static_cast<int>(wParam));
    case PSM_GETTABCONTROL: return reinterpret_cast<LRESULT>(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL));
    case PSM_GETCURRENTPAGEHWND: {
        CPropertyPage* page = GetPage(m_active);
        return reinterpret_cast<LRESULT>(page ? page->m_hWnd : nullptr);
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED:
        if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, message == PSM_CHANGED);
        return 0;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
