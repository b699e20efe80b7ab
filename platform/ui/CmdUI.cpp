/*
 * Holds one command's state while a target's handlers set it: each setter records the value and,
 * when m_pOther has a window, applies it there at once.
 */
#include "ui/CmdUI.h"

#include "ui/User.h"
#include "ui/Wnd.h"

void CCmdUI::Enable(BOOL on)
{
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
    if (m_pOther != nullptr && m_pOther->GetSafeHwnd() != nullptr)
        m_pOther->EnableWindow(on);
}

void CCmdUI::SetCheck(int check)
{
    m_nCheck = check;
    if (m_pOther != nullptr && m_pOther->GetSafeHwnd() != nullptr)
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

void CCmdUI::SetText(LPCWSTR text)
{
    m_strText = text != nullptr ? text : L"";
    if (m_pOther != nullptr && m_pOther->GetSafeHwnd() != nullptr)
        m_pOther->SetWindowText(m_strText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (target == nullptr || m_nID == 0 || m_nID >= 0xF000)
        return FALSE;
    // Cleared before routing, so the test below sees only an Enable call made by this request;
    // such a call stops the default disabling.
    m_bEnableChanged = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged)
        Enable(FALSE);
    return handled;
}
