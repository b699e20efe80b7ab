#include "api/dialogs/VDlgUITextControlBkgnd.h"

#include "api/framework/CorbantEntry.h"
#include "ui/ClientDC.h"
#include "ui/DC.h"
#include "ui/DialogTemplate.h"
#include "ui/GdiConst.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/ResourceModule.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <algorithm>

namespace vdlguitextcontrolbkgnd {

constexpr COLORREF kHighlight = RGB(0, 0, 200);
constexpr COLORREF kHighlightText = RGB(200, 200, 200);

void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate popup(L"", WS_POPUP, 0, 0, 40, 12, L"Tahoma", 9);
        AfxRegisterDialogTemplate(CVDlgUITextControlBkgnd::kTemplateId, popup);
        return true;
    }();
    (void)registered;
}

CString PercentText(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace vdlguitextcontrolbkgnd

CVDlgUITextControlBkgnd::CVDlgUITextControlBkgnd(CWnd* owner, int kind, int fontHeight, const CString& text)
    : CDialog((vdlguitextcontrolbkgnd::RegisterTemplate(), kTemplateId), owner), m_owner(owner), m_kind(kind),
      m_fontHeight(fontHeight), m_result(text)
{
}

CVDlgUITextControlBkgnd::CVDlgUITextControlBkgnd(CWnd* owner, int kind, int fontHeight, int value)
    : CVDlgUITextControlBkgnd(owner, kind, fontHeight, vdlguitextcontrolbkgnd::PercentText(value))
{
    m_base = value;
}

CVDlgUITextControlBkgnd::~CVDlgUITextControlBkgnd() = default;

void CVDlgUITextControlBkgnd::AddStrings(const std::vector<const wchar_t*>& texts)
{
    for (const wchar_t* text : texts)
        if (text != nullptr)
            m_items.push_back(Item{CString(text), static_cast<int>(m_items.size()), CRect()});
}

int CVDlgUITextControlBkgnd::GetPercentValue() const
{
    const int width = m_area.Width();
    if (m_barPosition < 0 || width <= 0)
        return m_base;
    const int value = m_base + static_cast<int>(static_cast<double>(m_barPosition) / width * (100 - m_base));
    return std::clamp(value, std::min(m_base, 100), std::max(m_base, 100));
}

CRect CVDlgUITextControlBkgnd::GetItemRect(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return CRect();
    CRect rect = m_items[static_cast<size_t>(index)].rect;
    rect.OffsetRect(m_area.TopLeft());
    return rect;
}

// The library's own resources are current while it runs.
INT_PTR CVDlgUITextControlBkgnd::DoModal()
{
    const HINSTANCE previous = AfxGetResourceHandle();
    if (const HINSTANCE own = GetLibraryInstance())
        AfxSetResourceHandle(own);
    const INT_PTR result = CDialog::DoModal();
    AfxSetResourceHandle(previous);
    return result;
}

BOOL CVDlgUITextControlBkgnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_baseRect = CRect(0, 0, m_position.Width(), m_position.Height());
    m_font.CreateFont(m_fontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    m_black.CreateSolidBrush(RGB(0, 0, 0));
    m_area.SetRectEmpty();
    if (IsList() && !m_items.empty()) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_font);
        m_lineHeight = dc.GetTextExtent(L"Xg", 2).cy + 2;
        int widest = 0;
        for (const Item& item : m_items)
            widest = std::max(widest, static_cast<int>(dc.GetTextExtent(item.text, item.text.GetLength()).cx));
        dc.SelectObject(old);
        m_area = CRect(0, m_baseRect.bottom + 2, widest + 10,
                       m_baseRect.bottom + 2 + m_lineHeight * static_cast<int>(m_items.size()));
    } else if (m_kind == kPercentBar) {
        m_area = CRect(0, m_baseRect.bottom + 2, m_baseRect.Width(), m_baseRect.bottom + 2 + m_baseRect.Height() / 2);
    }
    CRect whole;
    whole.UnionRect(&m_baseRect, m_area.IsRectEmpty() ? &m_baseRect : &m_area);
    LayoutItems();

    CRect field = m_baseRect;
    field.OffsetRect(4, 2);
    m_edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, field, this, kTextField);
    m_edit.SetFont(&m_font);
    if (m_kind == kEditableList) {
        m_edit.SetWindowText(L"");
        m_edit.SetFocus();
    } else {
        m_edit.SetWindowText(m_result);
        m_edit.EnableWindow(FALSE);
    }
    if (m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr) {
        CPoint corner = m_position.TopLeft();
        m_owner->ClientToScreen(&corner);
        SetWindowPos(nullptr, corner.x, corner.y, whole.Width(), whole.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(nullptr, 0, 0, whole.Width(), whole.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetCapture();
    return m_kind == kEditableList ? FALSE : TRUE;
}

void CVDlgUITextControlBkgnd::LayoutItems()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int top = static_cast<int>(i) * m_lineHeight;
        m_items[i].rect = CRect(5, top, m_area.Width() - 5, top + m_lineHeight - 1);
    }
}

int CVDlgUITextControlBkgnd::ItemAt(CPoint point) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemRect(i).PtInRect(point))
            return i;
    return -1;
}

void CVDlgUITextControlBkgnd::Highlight(int index)
{
    if (index >= 0)
        m_edit.SetWindowText(m_items[static_cast<size_t>(index)].text);
    if (index == m_highlight)
        return;
    m_highlight = index;
    Invalidate(FALSE);
    UpdateWindow();
}

void CVDlgUITextControlBkgnd::MoveBar(int x)
{
    const int position = std::clamp(x - m_area.left, 0, std::max(m_area.Width(), 0));
    if (position == m_barPosition)
        return;
    m_barPosition = position;
    m_edit.SetWindowText(vdlguitextcontrolbkgnd::PercentText(GetPercentValue()));
    Invalidate(FALSE);
    UpdateWindow();
}

void CVDlgUITextControlBkgnd::OnMouse(UINT message, UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const bool inside = client.PtInRect(point) != FALSE;
    if (m_kind == kPercentBar) {
        if (message == WM_MOUSEMOVE)
            MoveBar(point.x);
        else if (message == WM_LBUTTONUP || message == WM_RBUTTONUP)
            OnOK();
        return;
    }
    if (!IsList())
        return;
    switch (message) {
    case WM_MOUSEMOVE:
        if ((flags & MK_RBUTTON) == 0)
            Highlight(inside ? ItemAt(point) : -1);
        break;
    case WM_LBUTTONDOWN:
        Highlight(ItemAt(point));
        break;
    case WM_LBUTTONUP:
        if (inside)
            OnOK();
        else
            OnCancel();
        break;
    case WM_RBUTTONUP:
        if (!inside)
            OnCancel();
        break;
    default:
        break;
    }
}

void CVDlgUITextControlBkgnd::Paint()
{
    CPaintDC dc(this);
    if (m_area.IsRectEmpty())
        return;
    // Drawn off the screen first, so the popup never flickers as the pointer moves.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, m_area.Width(), m_area.Height());
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    PaintArea(memory);
    dc.BitBlt(m_area.left, m_area.top, m_area.Width(), m_area.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(oldBitmap);
}

void CVDlgUITextControlBkgnd::PaintArea(CDC& dc)
{
    const CRect area(0, 0, m_area.Width(), m_area.Height());
    dc.FillSolidRect(&area, RGB(255, 255, 255));
    if (IsList()) {
        CFont* old = dc.SelectObject(&m_font);
        dc.SetBkMode(TRANSPARENT);
        LayoutItems();
        for (int i = 0; i < GetItemCount(); ++i) {
            Item& item = m_items[static_cast<size_t>(i)];
            if (i == m_highlight)
                dc.FillSolidRect(&item.rect, vdlguitextcontrolbkgnd::kHighlight);
            dc.SetTextColor(i == m_highlight ? vdlguitextcontrolbkgnd::kHighlightText : RGB(0, 0, 0));
            CRect text = item.rect;
            dc.DrawText(item.text, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        }
        dc.SelectObject(old);
    } else if (m_barPosition > 0) {
        dc.FillSolidRect(0, 0, std::min(m_barPosition, area.Width()), area.Height(), vdlguitextcontrolbkgnd::kHighlight);
    }
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(0, 0);
    dc.LineTo(0, area.bottom - 1);
    dc.LineTo(area.right - 1, area.bottom - 1);
    dc.LineTo(area.right - 1, -1);
    dc.SelectObject(oldPen);
}

void CVDlgUITextControlBkgnd::WidenForText()
{
    CString text;
    m_edit.GetWindowText(text);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    const int needed = m_fontHeight + dc.GetTextExtent(text, text.GetLength()).cx;
    dc.SelectObject(old);
    CRect window;
    GetWindowRect(&window);
    if (needed <= window.Width())
        return;
    SetWindowPos(nullptr, 0, 0, needed, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect field;
    m_edit.GetWindowRect(&field);
    ScreenToClient(&field);
    m_edit.SetWindowPos(nullptr, 0, 0, needed - field.left, field.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVDlgUITextControlBkgnd::OnOK()
{
    ::ReleaseCapture();
    if (m_edit.GetSafeHwnd() != nullptr)
        m_edit.GetWindowText(m_result);
    EndDialog(IDOK);
}

void CVDlgUITextControlBkgnd::OnCancel()
{
    ::ReleaseCapture();
    EndDialog(IDCANCEL);
}

LRESULT CVDlgUITextControlBkgnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == m_edit.GetSafeHwnd() && m_black.GetSafeHandle() != nullptr) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, RGB(255, 255, 255));
            ::SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(m_black.GetSafeHandle());
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnMouse(message, static_cast<UINT>(wParam),
                CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_KEYDOWN:
        // Keys that reach the popup itself (its text field is disabled but for the editable list).
        if (wParam == VK_ESCAPE || wParam == VK_RETURN) {
            if (wParam == VK_ESCAPE)
                OnCancel();
            else
                OnOK();
            return 0;
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == kTextField && HIWORD(wParam) == EN_CHANGE && m_kind == kEditableList) {
            WidenForText();
            return 0;
        }
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
