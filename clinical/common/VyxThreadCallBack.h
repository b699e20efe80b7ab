// The target through which a worker reports: a notification record goes to a function, to a
// window (sent, or posted as a copy the message owns) or to a notification pump that delivers
// it later on its own thread. A backup bank keeps a second set of settings to switch back to.
#pragma once

#include "common/BrevantExport.h"

#include "base/Types.h"
#include "ui/WinDef.h"

#include <atomic>

class VyxThreadNotify;
class VyxThreadNotifyGripper;
class VyxThreadNotifyPumper;

using VyxTHREAD_CALLBACK = LONG (*)(VyxThreadNotify* record, DWORD_PTR user);

class BREVANT_EXPORT VyxThreadCallBack {
public:
    VyxThreadCallBack();
    VyxThreadCallBack(VyxTHREAD_CALLBACK function, DWORD_PTR user);
    VyxThreadCallBack(HWND window, UINT message, DWORD_PTR user);
    VyxThreadCallBack(const VyxThreadCallBack& other);
    VyxThreadCallBack& operator=(const VyxThreadCallBack& other);
    virtual ~VyxThreadCallBack();

    void UseCallbackFunction(VyxTHREAD_CALLBACK function, DWORD_PTR user);
    void UseCallbackMessage(HWND window, UINT message, DWORD_PTR user, int post);
    void UseCallbackNotifyPumper(VyxThreadNotifyPumper* pump);
    void UseCallbackNotifyGripper(VyxThreadNotifyGripper* waiter);
    void EnableCallback(int enable) { m_Current.enabled = enable; }
    int IsCallbackEnabled() const { return m_Current.enabled.load(); }
    int IsInCallback() const { return m_Current.inCallback.load(); }
    void BackupCallbackInfo();
    void RestoreCallbackInfo();
    // Null resets the current bank to the defaults; the backup then equals the current bank.
    void CopyCallback(const VyxThreadCallBack* other);

    LONG CallBack(VyxThreadNotify* record);
    LONG CallBack(DWORD code, LONG long1, LONG long2, DWORD_PTR pointer1, DWORD_PTR pointer2, LPCTSTR text1,
                  LPCTSTR text2);

private:
    struct Bank {
        Bank() = default;
        Bank(const Bank& other) { *this = other; }
        Bank& operator=(const Bank& other);

        VyxTHREAD_CALLBACK function = nullptr;
        HWND window = nullptr;
        UINT message = 0;
        DWORD_PTR user = 0;
        int useMessage = 0;
        int post = 0;
        // Read by the worker while its owner switches them.
        std::atomic<int> enabled{1};
        std::atomic<int> inCallback{0};
        VyxThreadNotifyPumper* pump = nullptr;
    };

    LONG DeliverToWindow(VyxThreadNotify* record);

    Bank m_Current;
    Bank m_Backup;
};
