/*
 * Delivers a report to a plain function or to a window, whichever was set last. CallBack checks
 * the enabled flag and the target, marks the object as called for the length of the delivery, and
 * returns the answer. Sent reports point at the caller's own record, while posted ones go through
 * PostCopy, which gives the message a copy that outlives the call.
 */
#include "common/VyxCallBack.h"

#include "ui/UiThread.h"
#include "ui/User.h"

#include <memory>

VyxCallBack::VyxCallBack(VyxCallBackProc function, DWORD user)
{
    UseCallbackFunction(function, user);
}

VyxCallBack::VyxCallBack(HWND window, UINT message, DWORD user)
{
    UseCallbackMessage(window, message, user, 0);
}

VyxCallBack::~VyxCallBack() = default;

void VyxCallBack::UseCallbackFunction(VyxCallBackProc function, DWORD user)
{
    m_pFunction = function;
    m_dwUser = user;
    m_nMode = 0;
}

void VyxCallBack::UseCallbackMessage(HWND window, UINT message, DWORD user, int post)
{
    m_hWnd = window;
    m_nMessage = message;
    m_dwUser = user;
    m_bPost = post;
    m_nMode = 1;
}

int VyxCallBack::CallBack(__Vyx_NOTIFY& notify)
{
    if (!m_bEnabled)
        return 0;
    if (m_nMode == 1) {
        // A window that is gone yields 0, which is not the stop answer 2, so the operation carries
        // on without its listener.
        if (!m_hWnd || !::IsWindow(m_hWnd))
            return 0;
        m_bCalled = 1;
        int answer = 0;
        if (m_bPost) {
            answer = PostCopy(notify);
        } else {
            // SendMessage returns only after the window has handled the report, so the caller's
            // record can be passed by address and the window's answer comes back.
            answer = static_cast<int>(::SendMessageW(m_hWnd, m_nMessage, reinterpret_cast<WPARAM>(&notify),
                                                     static_cast<LPARAM>(m_dwUser)));
        }
        m_bCalled = 0;
        return answer;
    }
    if (!m_pFunction)
        return 0;
    m_bCalled = 1;
    const int answer = m_pFunction(&notify, m_dwUser);
    m_bCalled = 0;
    return answer;
}

int VyxCallBack::CallBack(UINT code, void* pointer, UINT number, LONG_PTR value)
{
    __Vyx_NOTIFY notify{code, pointer, number, value};
    return CallBack(notify);
}

int VyxCallBack::PostCopy(const __Vyx_NOTIFY& notify) const
{
    // The sender's records end with the call: the message carries its own copy, freed when the
    // message has been handled or is dropped with its window.
    auto copy = std::make_shared<__Vyx_POSTED_NOTIFY>(__Vyx_POSTED_NOTIFY{notify, {}});
    const bool progress =
        notify.nCode == Vyx_NOTIFY_DELETE || notify.nCode == Vyx_NOTIFY_MOVE || notify.nCode == Vyx_NOTIFY_COPY;
    if (progress && notify.lParam) {
        // lParam is redirected from the sender's progress record to the one inside the copy, since
        // the sender's may be gone when the message is handled.
        copy->progress = *reinterpret_cast<const __Vyx_PROGRESS*>(notify.lParam);
        copy->notify.lParam = reinterpret_cast<LONG_PTR>(&copy->progress);
    }
    const auto wParam = reinterpret_cast<WPARAM>(copy.get());
    // The lambda shares ownership of the copy, which keeps the address in wParam valid after this
    // function returns. The result is that of posting, not the receiver's answer.
    return AfxPostMessageOwning(m_hWnd, m_nMessage, wParam, static_cast<LPARAM>(m_dwUser),
                                [copy]() mutable { copy.reset(); });
}
