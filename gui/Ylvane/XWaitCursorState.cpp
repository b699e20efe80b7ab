/*
 * Shows the wait cursor as an override and puts the old one back at the first end, whichever copy
 * that is.
 */
#include "Ylvane/XWaitCursorState.h"

#include "ui/User.h"
#include "ui/WinUserConst.h"

CXWaitCursorState::CXWaitCursorState()
{
    const HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    m_previous = ::SetCursor(wait);
    AfxPushOverrideCursor(wait);
}

void CXWaitCursorState::EndAndRelease()
{
    if (!m_ended) {
        m_ended = true;
        AfxPopOverrideCursor();
        ::SetCursor(m_previous);
    }
    if (--m_refs == 0)
        delete this;
}
