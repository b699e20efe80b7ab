#include "Ylvane/XToolTipComboBox.h"

BEGIN_MESSAGE_MAP(CXToolTipComboBox, CEXComboBox)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

int CXToolTipComboBox::OnCreate(LPCREATESTRUCT cs)
{
    if (CEXComboBox::OnCreate(cs) == -1)
        return -1;
    m_tooltip.Create(this, 0);
    m_tooltip.SetDelayTime(1, static_cast<UINT>(-1));
    return 0;
}

void CXToolTipComboBox::HideTooltip()
{
    if (m_tooltip.GetSafeHwnd() != nullptr && m_tooltip.IsWindowVisible())
        m_tooltip.ShowWindow(SW_HIDE);
}

void CXToolTipComboBox::OnDestroy()
{
    CEXComboBox::OnDestroy();
    HideTooltip();
    if (m_tooltip.GetSafeHwnd() != nullptr)
        m_tooltip.DestroyWindow();
}

void CXToolTipComboBox::OnCloseUp()
{
    HideTooltip();
}

void CXToolTipComboBox::EnableSelectingNotify(BOOL on, HWND target)
{
    GetDropList().EnableSelectingNotify(on, target);
}

void CXToolTipComboBox::ShowTooltip(int index, LPCTSTR text)
{
    CEXListBox& list = GetDropList();
    if (list.GetSafeHwnd() == nullptr || list.GetCurSel() != index)
        return;
    CString title;
    list.GetText(index, title);
    CRect item;
    list.GetItemRect(index, &item);
    list.ClientToScreen(&item);
    m_tooltip.RelayEvent(title, text, item);
}
