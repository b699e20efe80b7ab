#include "Ylvane/XMsgBox.h"

#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Ylvane/YlvaneEntry.h"
#include "Ylvane/YlvaneMonitors.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/ClientDC.h"
#include "ui/DataExchange.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/PaintDC.h"
#include "ui/ResourceModule.h"
#include "ui/SelectedObject.h"

namespace xmsgbox {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_LEFT | DT_TOP;

CXMsgBox::AnswerHook& Hook()
{
    static CXMsgBox::AnswerHook hook;
    return hook;
}

IXMonitorManager* Monitors() { return static_cast<IXMonitorManager*>(ylvane::HostObject(hostobject::kGlobalMonitorManager)); }

// The resource manager that belongs to a monitor's ratio.
CEXResMngr* ResourcesFor(IXMonitor* monitor)
{
    const int ratio = monitor ? monitor->GetDpiRatio() : 100;
    const int object = ratio >= 160 ? hostobject::kGlobalResMngrVeryHigh : ratio >= 120 ? hostobject::kGlobalResMngrHigh : hostobject::kGlobalResMngrOrdinary;
    return static_cast<CEXResMngr*>(ylvane::HostObject(object));
}

} // namespace xmsgbox

CXMsgBox::CXMsgBox() : CEXDialog(IDD_XMSGBOX, nullptr) {}

CXMsgBox::CXMsgBox(CString text, int type, CWnd* parent) : CEXDialog(IDD_XMSGBOX, parent), m_strText(text), m_nType(type) {}

CXMsgBox::~CXMsgBox() = default;

void CXMsgBox::SetAnswerHook(AnswerHook hook) { xmsgbox::Hook() = std::move(hook); }

INT_PTR CXMsgBox::DoModal()
{
    if (xmsgbox::Hook()) return xmsgbox::Hook()(m_strText, m_nType);
    // Where the platform's boxes are answered without a person, so is this one.
    const UINT style = m_nType == 1 ? MB_YESNO : (m_nType == 2 ? MB_OK : MB_OKCANCEL);
    const bool error = !m_strCaption.IsEmpty();
    const CString caption = error ? m_strCaption : CString(L"Information");
    if (int answer = 0; AnswerByMessageBoxHook(m_strText, caption, style | (error ? MB_ICONERROR : MB_ICONINFORMATION), &answer))
        return answer == IDOK || answer == IDYES ? IDOK : IDCANCEL;
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(GetModuleHandleGUI());
    const INT_PTR result = CEXDialog::DoModal();
    AfxSetResourceHandle(previous);
    return result == IDOK ? IDOK : IDCANCEL;
}

void CXMsgBox::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_btnOK);
    DDX_Control(dx, IDCANCEL, m_btnCancel);
}

IXMonitor* CXMsgBox::ChooseMonitor() const
{
    IXMonitorManager* monitors = xmsgbox::Monitors();
    if (!monitors) return nullptr;
    if (m_nMonitorIndex >= 0) return monitors->GetMonitor(m_nMonitorIndex);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return monitors->GetMonitorAtPoint(cursor.x, cursor.y);
}

CFont* CXMsgBox::TextFont(CDC& dc) const
{
    CEXDialogTheme* theme = GetTheme();
    CRFont* font = theme && theme->m_pFontSetTitle ? theme->m_pFontSetTitle->GetFont(0) : nullptr;
    return font ? font->GetStaticFont(&dc) : nullptr;
}

int CXMsgBox::WidestLine(CDC& dc) const
{
    int widest = 0;
    int start = 0;
    while (start <= m_strText.GetLength()) {
        int end = m_strText.Find(L'\n', start);
        if (end < 0) end = m_strText.GetLength();
        const CString piece = m_strText.Mid(start, end - start);
        if (!piece.IsEmpty()) widest = std::max<int>(widest, dc.GetTextExtent(piece).cx);
        start = end + 1;
    }
    return widest;
}

int CXMsgBox::MoveButtons(int dy, int clientWidth)
{
    auto move = [dy](CWnd& button) {
        CRect r;
        button.GetWindowRect(&r);
        button.GetParent()->ScreenToClient(&r);
        r.OffsetRect(0, dy);
        button.MoveWindow(&r, FALSE);
        return r;
    };
    CRect last;
    m_btnOK.GetWindowRect(&last);
    ScreenToClient(&last);
    switch (m_nType) {
    case 0:
        move(m_btnOK);
        return move(m_btnCancel).bottom;
    case 1:
        m_btnOK.SetWindowText(L"Yes");
        m_btnCancel.SetWindowText(L"No");
        move(m_btnOK);
        return move(m_btnCancel).bottom;
    case 2: {
        m_btnCancel.ShowWindow(SW_HIDE);
        CRect r = move(m_btnOK);
        r.OffsetRect((clientWidth - r.Width()) / 2 - r.left, 0);
        m_btnOK.MoveWindow(&r, FALSE);
        return r.bottom;
    }
    default: return last.bottom;
    }
}

BOOL CXMsgBox::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    IXMonitor* monitor = ChooseMonitor();
    CEXResMngr* resources = xmsgbox::ResourcesFor(monitor);
    if (resources) {
        SetTheme(resources->GetTheme(xmsgbox::kDialogTheme));
        m_btnOK.SetTheme(resources->GetTheme(xmsgbox::kButtonTheme));
        m_btnCancel.SetTheme(resources->GetTheme(xmsgbox::kButtonTheme));
    }
    const float zoom = resources ? resources->GetZoom() : 1.0f;
    CRect client;
    CWnd::GetClientRect(&client);
    CClientDC dc(this);
    CFont* font = TextFont(dc);
    CRect window;
    {
        const CSelectedObject fontScope(dc.GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        // Without automatic line breaks the box widens to its widest line.
        const int templateWidth = client.Width();
        if (!m_nAutoNewLine) client.right = std::max<int>(client.right, WidestLine(dc) + 2 * m_nMarginX);
        GetWindowRect(&window);
        window.right += (client.Width() - templateWidth) +
                        static_cast<int>((zoom - 1.0f) * static_cast<float>(client.Width()));
        window.bottom += static_cast<int>((zoom - 1.0f) * static_cast<float>(client.Height()));
        MoveWindow(&window, FALSE);
        RegChildInfo();
        MoveChildByChildInfo(zoom);
        CWnd::GetClientRect(&client);
        m_rcText = client;
        m_rcText.DeflateRect(m_nMarginX, m_nMarginY);
        CRect measured = m_rcText;
        dc.DrawText(m_strText, &measured, xmsgbox::kTextFormat | DT_CALCRECT);
        m_rcText.bottom = m_rcText.top + measured.Height();
    }
    CRect ok;
    m_btnOK.GetWindowRect(&ok);
    ScreenToClient(&ok);
    const int dy = m_rcText.bottom + m_nMarginY - ok.top;
    const int lastBottom = MoveButtons(dy, client.Width());
    GetWindowRect(&window);
    window.bottom += lastBottom - client.bottom + m_nMarginY;
    if (monitor) {
        RECT area{};
        monitor->GetMonitorRect(&area);
        const CRect m(area);
        const int w = window.Width(), h = window.Height();
        window = CRect(CPoint(m.CenterPoint().x - 10 - w / 2, m.CenterPoint().y - h / 2), CSize(w, h));
    }
    MoveWindow(&window, TRUE);
    return TRUE;
}

void CXMsgBox::DrawDialog(CPaintDC* dc)
{
    CEXDialog::DrawDialog(dc);
    if (!dc || !GetTheme()) return;
    CFont* font = TextFont(*dc);
    CRFont* rfont = GetTheme()->m_pFontSetTitle ? GetTheme()->m_pFontSetTitle->GetFont(0) : nullptr;
    const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF ink = dc->SetTextColor(rfont ? rfont->GetTextColor() : RGB(0, 0, 0));
    CRect r = m_rcText;
    dc->DrawText(m_strText, &r, xmsgbox::kTextFormat);
    dc->SetTextColor(ink);
    dc->SetBkMode(mode);
}

LRESULT CXMsgBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The text is drawn through the themed painting; without a theme the plain dialog paints.
    if (message == WM_PAINT && !GetTheme()) {
        const LRESULT r = CEXDialog::WindowProc(message, wParam, lParam);
        CClientDC dc(this);
        CRect rect = m_rcText;
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(m_strText, &rect, xmsgbox::kTextFormat);
        return r;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
