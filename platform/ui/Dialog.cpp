#include "ui/Dialog.h"

#include "ui/Font.h"
#include "ui/detail/WindowState.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(DM_GETDEFID, HandleGetDefId)
    ON_MESSAGE(DM_SETDEFID, HandleSetDefId)
    ON_WM_CLOSE()
    ON_COMMAND(IDOK, HandleOk)
    ON_COMMAND(IDCANCEL, HandleCancel)
END_MESSAGE_MAP()

namespace {
constexpr WORD kHasDefId = 0x534B;  // DC_HASDEFID
}

SIZE AfxDialogBaseUnits(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE ext{};
    static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32W(dc, letters, 52, &ext);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{(ext.cx / 26 + 1) / 2, tm.tmHeight};
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_lpszTemplateName(MAKEINTRESOURCEW(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(LPCWSTR templateName, CWnd* parent) : m_pParentWnd(parent)
{
    if (IS_INTRESOURCE(templateName)) {
        m_lpszTemplateName = templateName;
    } else if (templateName) {
        m_templateName = templateName;
        m_lpszTemplateName = m_templateName.c_str();
    }
}

CDialog::CDialog(const CDialogTemplate& t, CWnd* parent) : m_pParentWnd(parent), m_own(t), m_hasOwn(true) {}

const CDialogTemplate* CDialog::Template() const
{
    if (m_indirect) return m_indirect;
    if (m_hasOwn) return &m_own;
    return AfxFindDialogTemplate(m_lpszTemplateName);
}

BOOL CDialog::InitModalIndirect(const CDialogTemplate* t, CWnd* parent)
{
    m_indirect = t;
    if (parent) m_pParentWnd = parent;
    return t != nullptr;
}

BOOL CDialog::CreateFromTemplate(const CDialogTemplate& t, HWND owner)
{
    // The dialog font decides the size of a dialog unit.
    if (!m_font.m_hObject) m_font.CreatePointFont(t.PointSize() * 10, t.FontFace().c_str());
    m_baseUnits = AfxDialogBaseUnits(static_cast<HFONT>(m_font.m_hObject));
    RECT client{0, 0, t.Width(), t.Height()};
    MapDialogRect(&client);
    const DWORD style = t.Style() & ~WS_VISIBLE;
    RECT window = client;
    AdjustWindowRectEx(&window, style, FALSE, t.ExStyle());
    const int w = window.right - window.left, h = window.bottom - window.top;
    RECT at{t.X(), t.Y(), 0, 0};
    MapDialogRect(&at);
    POINT pos{at.left, at.top};
    if (owner && !(style & WS_CHILD)) ::ClientToScreen(owner, &pos);
    if (!CreateEx(t.ExStyle(), L"#32770", t.Caption().c_str(), style, pos.x, pos.y, w, h, owner, nullptr)) return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), FALSE);
    for (const DialogItem& item : t.Items()) {
        RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(&r);
        HWND c = ::CreateWindowExW(item.exStyle, item.className.c_str(), item.text.c_str(), item.style & ~WS_VISIBLE,
                                   r.left, r.top, r.right - r.left, r.bottom - r.top, m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), nullptr, nullptr);
        if (!c) continue;  // an unknown control class leaves a gap, as Windows does
        ::SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), FALSE);
        if (item.style & WS_VISIBLE) ::ShowWindow(c, SW_SHOWNA);
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && item.className == L"Button") m_defId = static_cast<UINT>(item.id);
    }
    if ((t.Style() & DS_CENTER) || (t.X() == 0 && t.Y() == 0)) CenterWindow();
    // The handle, not the object lent for it: initialisation may subclass that control.
    CWnd* firstWnd = GetNextDlgTabItem(nullptr);
    const HWND first = firstWnd ? firstWnd->m_hWnd : nullptr;
    if (SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && ::IsWindow(first) && ::IsWindow(m_hWnd))
        ::SetFocus(first);
    return ::IsWindow(m_hWnd);
}

INT_PTR CDialog::DoModal()
{
    const CDialogTemplate* t = Template();
    if (!t) return -1;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    if (owner) owner = ::GetAncestor(owner, GA_ROOT);
    const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    m_modal = true;
    m_nModalResult = -1;
    m_modalRunning = true;
    if (!CreateFromTemplate(*t, owner)) {
        m_modalRunning = false;
        m_modal = false;
        if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
        return -1;
    }
    if (ContinueModal()) {
        ShowWindow(SW_SHOW);
        RunModalLoop(kModalPrepared);
    }
    m_modal = false;
    if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        DestroyWindow();
    }
    if (owner && ::IsWindow(owner)) ::SetActiveWindow(owner);
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCEW(templateId), parent); }

BOOL CDialog::Create(LPCWSTR templateName, CWnd* parent)
{
    const CDialogTemplate* t = AfxFindDialogTemplate(templateName);
    return t && CreateIndirect(t, parent);
}

BOOL CDialog::CreateIndirect(const CDialogTemplate* t, CWnd* parent)
{
    if (!t) return FALSE;
    if (parent) m_pParentWnd = parent;
    m_modal = false;
    if (!CreateFromTemplate(*t, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr)) return FALSE;
    if (t->Style() & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    if (m_modal) {
        EndModalLoop(result);
        return;
    }
    // As on Windows, the owner of the active dialog that hides becomes active, so that a box
    // opened next without a parent holds that frame rather than no window at all. Only the
    // layer's record moves: raising the frame in the window system could take the focus from
    // the window that the user turns to next.
    const bool wasActive = ::GetActiveWindow() == m_hWnd;
    if (wasActive) ui::detail::NoteActiveWindow(nullptr);
    ShowWindow(SW_HIDE);
    const HWND owner = wasActive ? ::GetWindow(m_hWnd, GW_OWNER) : nullptr;
    const HWND frame = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    if (frame && frame != m_hWnd && ::IsWindowVisible(frame) && ::IsWindowEnabled(frame))
        ui::detail::NoteActiveWindow(frame);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() { SendMessage(WM_COMMAND, IDCANCEL, 0); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

LRESULT CDialog::HandleGetDefId(WPARAM, LPARAM) { return MAKELONG(static_cast<WORD>(m_defId), kHasDefId); }

LRESULT CDialog::HandleSetDefId(WPARAM wParam, LPARAM)
{
    // The old default button loses its default look, the new one gets it.
    if (HWND old = ::GetDlgItem(m_hWnd, static_cast<int>(m_defId)))
        if ((::GetWindowLongW(old, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) ::SendMessageW(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    m_defId = static_cast<UINT>(wParam);
    if (HWND now = ::GetDlgItem(m_hWnd, static_cast<int>(m_defId)))
        if ((::GetWindowLongW(now, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON) ::SendMessageW(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    return TRUE;
}

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0)); }

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    return IsDialogMessage(msg);
}

void CDialog::NextDlgCtrl() const
{
    if (CWnd* n = GetNextDlgTabItem(CWnd::GetFocus(), FALSE)) n->SetFocus();
}

void CDialog::PrevDlgCtrl() const
{
    if (CWnd* n = GetNextDlgTabItem(CWnd::GetFocus(), TRUE)) n->SetFocus();
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control) control->SetFocus();
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    if (!rect) return;
    rect->left = MulDiv(rect->left, m_baseUnits.cx, 4);
    rect->right = MulDiv(rect->right, m_baseUnits.cx, 4);
    rect->top = MulDiv(rect->top, m_baseUnits.cy, 8);
    rect->bottom = MulDiv(rect->bottom, m_baseUnits.cy, 8);
}
