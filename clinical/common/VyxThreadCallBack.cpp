#include "common/VyxThreadCallBack.h"

#include "common/VyxThreadNotify.h"
#include "common/VyxThreadNotifyGripper.h"
#include "common/VyxThreadNotifyPumper.h"

#include "ui/UiThread.h"
#include "ui/User.h"

#include <memory>

VyxThreadCallBack::Bank& VyxThreadCallBack::Bank::operator=(const Bank& other)
{
    function = other.function;
    window = other.window;
    message = other.message;
    user = other.user;
    useMessage = other.useMessage;
    post = other.post;
    enabled = other.enabled.load();
    inCallback = other.inCallback.load();
    pump = other.pump;
    return *this;
}

VyxThreadCallBack::VyxThreadCallBack() { m_Backup = m_Current; }

VyxThreadCallBack::VyxThreadCallBack(VyxTHREAD_CALLBACK function, DWORD_PTR user) : VyxThreadCallBack()
{
    UseCallbackFunction(function, user);
}

VyxThreadCallBack::VyxThreadCallBack(HWND window, UINT message, DWORD_PTR user) : VyxThreadCallBack()
{
    UseCallbackMessage(window, message, user, 0);
}

VyxThreadCallBack::VyxThreadCallBack(const VyxThreadCallBack& other) : m_Current(other.m_Current), m_Backup(other.m_Backup)
{
}

VyxThreadCallBack& VyxThreadCallBack::operator=(const VyxThreadCallBack& other)
{
    if (this != &other) {
        m_Current = other.m_Current;
        m_Backup = other.m_Backup;
    }
    return *this;
}

VyxThreadCallBack::~VyxThreadCallBack() = default;

void VyxThreadCallBack::UseCallbackFunction(VyxTHREAD_CALLBACK function, DWORD_PTR user)
{
    m_Current.function = function;
    m_Current.user = user;
    m_Current.useMessage = 0;
    m_Current.pump = nullptr;
}

void VyxThreadCallBack::UseCallbackMessage(HWND window, UINT message, DWORD_PTR user, int post)
{
    m_Current.window = window;
    m_Current.message = message;
    m_Current.user = user;
    m_Current.post = post;
    m_Current.useMessage = 1;
    m_Current.pump = nullptr;
}

void VyxThreadCallBack::UseCallbackNotifyPumper(VyxThreadNotifyPumper* pump) { m_Current.pump = pump; }

void VyxThreadCallBack::UseCallbackNotifyGripper(VyxThreadNotifyGripper* waiter)
{
    if (waiter)
        UseCallbackFunction(VyxThreadNotifyGripper::GetThreadCallBackProc(), reinterpret_cast<DWORD_PTR>(waiter));
}

void VyxThreadCallBack::BackupCallbackInfo() { m_Backup = m_Current; }

void VyxThreadCallBack::RestoreCallbackInfo() { m_Current = m_Backup; }

void VyxThreadCallBack::CopyCallback(const VyxThreadCallBack* other)
{
    m_Current = other ? other->m_Current : Bank();
    m_Backup = m_Current;
}

LONG VyxThreadCallBack::DeliverToWindow(VyxThreadNotify* record)
{
    const HWND window = m_Current.window;
    if (!window || !IsWindow(window))
        return 0;
    m_Current.inCallback = 1;
    LONG result = 0;
    const auto user = static_cast<LPARAM>(m_Current.user);
    if (m_Current.post) {
        // The record lives only as long as this call: the message carries a copy it owns.
        auto copy = std::make_shared<VyxThreadNotify>(*record);
        const auto wParam = reinterpret_cast<WPARAM>(copy.get());
        result = AfxPostMessageOwning(window, m_Current.message, wParam, user, [copy]() mutable { copy.reset(); });
    } else {
        result = static_cast<LONG>(SendMessageW(window, m_Current.message, reinterpret_cast<WPARAM>(record), user));
    }
    m_Current.inCallback = 0;
    return result;
}

LONG VyxThreadCallBack::CallBack(VyxThreadNotify* record)
{
    if (!m_Current.enabled)
        return 0;
    if (m_Current.pump) {
        m_Current.pump->PushNotify(record, 0);
        return 0;
    }
    if (m_Current.useMessage)
        return DeliverToWindow(record);
    if (!m_Current.function)
        return 0;
    m_Current.inCallback = 1;
    const LONG result = m_Current.function(record, m_Current.user);
    m_Current.inCallback = 0;
    return result;
}

LONG VyxThreadCallBack::CallBack(DWORD code, LONG long1, LONG long2, DWORD_PTR pointer1, DWORD_PTR pointer2,
                                 LPCTSTR text1, LPCTSTR text2)
{
    if (!m_Current.enabled)
        return 0;
    VyxThreadNotify record;
    record.GenerateAll(code, long1, long2, pointer1, pointer2, text1, text2);
    return CallBack(&record);
}
