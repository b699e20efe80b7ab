#include "Ylvane/XTabCtrl.h"

#include <utility>

IMPLEMENT_DYNAMIC(CXTabCtrl, CEXTabCtrl)

CXTabCtrl::CXTabCtrl() = default;

CXTabCtrl::~CXTabCtrl() { DestroyPages(); }

void CXTabCtrl::DestroyPages()
{
    for (std::unique_ptr<CWnd>& page : m_pages)
        DestroyPage(std::move(page));
    m_pages.clear();
}

void CXTabCtrl::DestroyPage(std::unique_ptr<CWnd> page)
{
    if (page && ::IsWindow(page->m_hWnd)) page->DestroyWindow();
}

CString CXTabCtrl::TabText(int index) const
{
    wchar_t text[257] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    return GetItem(index, &item) ? CString(text) : CString();
}

int CXTabCtrl::AddItem(CString name, CWnd* page)
{
    std::unique_ptr<CWnd> owned(page);
    const int at = InsertItem(GetItemCount(), name);
    if (at < 0) {
        DestroyPage(std::move(owned));
        return -1;
    }
    if (page && ::IsWindow(page->m_hWnd)) page->ShowWindow(SW_HIDE);
    m_pages.insert(m_pages.begin() + std::min<int>(at, GetPageCount()), std::move(owned));
    return at;
}

int CXTabCtrl::RemoveItem(CString name)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (TabText(i) != name) continue;
        DeleteItem(i);
        if (i < GetPageCount()) {
            std::unique_ptr<CWnd> page = std::move(m_pages[static_cast<std::size_t>(i)]);
            m_pages.erase(m_pages.begin() + i);
            DestroyPage(std::move(page));
        }
        break;
    }
    return 1;
}

CWnd* CXTabCtrl::GetItemWnd(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)].get() : nullptr;
}

CWnd* CXTabCtrl::GetItemWnd(CString name) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        CString text = TabText(i);
        text.Trim();
        if (text == name) return GetItemWnd(i);
    }
    return nullptr;
}

void CXTabCtrl::ShowOnly(int index, bool update)
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CWnd* page = m_pages[static_cast<std::size_t>(i)].get();
        if (!page || !::IsWindow(page->m_hWnd)) continue;
        page->ShowWindow(i == index ? SW_SHOW : SW_HIDE);
        if (update) page->UpdateWindow();
    }
}

int CXTabCtrl::SetCurItem(int index)
{
    SetCurSel(index);
    ShowOnly(index, true);
    return 1;
}

int CXTabCtrl::SetCurItem(CString name)
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (TabText(i) == name) return SetCurItem(i);
    return 1;
}

int CXTabCtrl::Reposition(int index)
{
    CRect client;
    GetClientRect(&client);
    CRect frame = CEXTabCtrl::GetFrameRect(client);
    frame.DeflateRect(5, 5);
    for (int i = 0; i < GetPageCount(); ++i) {
        if (index != -1 && i != index) continue;
        CWnd* page = m_pages[static_cast<std::size_t>(i)].get();
        if (!page || !::IsWindow(page->m_hWnd)) continue;
        // A page may be the control's own child or its parent's: it takes the frame in the
        // coordinates of its own parent.
        CRect area = frame;
        if (CWnd* parent = page->GetParent(); parent != nullptr && parent != this) MapWindowPoints(parent, &area);
        page->MoveWindow(&area, FALSE);
    }
    return 1;
}

BOOL CXTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (message == WM_NOTIFY && hdr && hdr->code == TCN_SELCHANGE) ShowOnly(GetCurSel(), false);
    return CEXTabCtrl::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CXTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: {
        const LRESULT r = CEXTabCtrl::WindowProc(message, wParam, lParam);
        Reposition(-1);
        return r;
    }
    case WM_DESTROY: DestroyPages(); break;
    default: break;
    }
    return CEXTabCtrl::WindowProc(message, wParam, lParam);
}
