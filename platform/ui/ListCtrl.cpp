/*
 * The list control calls that need more than a plain message cast: finding the header object,
 * asking for rectangles, passing an image list and taking reflected owner-draw messages. Both
 * rectangle calls use the caller's rectangle for the question as well as the answer.
 */
#include "ui/ListCtrl.h"

#include "ui/ImageList.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    const auto header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    // A list without a header window answers with its own handle.
    if (!header || header == m_hWnd) return nullptr;
    return dynamic_cast<CHeaderCtrl*>(CWnd::FromHandle(header));
}

BOOL CListCtrl::GetItemRect(int i, LPRECT rect, UINT code) const
{
    if (!rect) return FALSE;
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::GetSubItemRect(int i, int sub, int area, CRect& rect) const
{
    // The column goes in through top and the wanted part through left; a successful answer
    // overwrites both.
    rect.top = sub;
    rect.left = area;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(static_cast<LPRECT>(&rect))));
}

CImageList* CListCtrl::SetImageList(CImageList* list, int kind)
{
    SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr));
    return nullptr;
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
}
