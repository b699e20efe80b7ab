/*
 * Dispatches at most one paint per call and then lets Qt work off its queue; events handled there
 * do not count in the returned value.
 */
#include "ui/MessagePump.h"

#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "ui/detail/Application.h"

#include <QCoreApplication>

BOOL AfxPumpPendingMessages(MSG* msg)
{
    if (!ui::detail::OnUiThread()) return FALSE;
    MSG local{};
    MSG* m = msg ? msg : &local;
    BOOL any = FALSE;
    if (::PeekMessageW(m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(m);
        ::DispatchMessageW(m);
        any = TRUE;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return any;
}
