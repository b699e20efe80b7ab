// One serial port: line settings, a watch thread that takes received bytes in blocks of up to
// 1024 into a queue (announced to a window) or hands them to a function, and sending of whole
// buffers or paced byte by byte. Port n is the device the clinical settings name for "COM<n>"
// (value COM<n> under "Vyx\SerialPorts" of the user's settings), else /dev/ttyS<n-1>.
#pragma once

#include "utility/SaltrekExport.h"

#include "common/VyxLog.h"

#include "base/CriticalSection.h"
#include "base/SerialDevice.h"
#include "base/WorkerThread.h"
#include "ui/WinDef.h"

#include <atomic>
#include <deque>

class CWnd;

struct __Vyx_BUFFER {
    DWORD dwLength = 0;
    DWORD dwOffset = 0;
    BYTE* pData = nullptr;
};

using VyxSerialReceiveFunc = int (*)(const BYTE* bytes, int count, INT_PTR user);

class SALTREK_EXPORT VyxSerial : public VyxLog {
public:
    explicit VyxSerial(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~VyxSerial() override;
    VyxSerial(const VyxSerial&) = delete;
    VyxSerial& operator=(const VyxSerial&) = delete;

    virtual void Disconnect();
    virtual BOOL Connect(int port, DWORD baud, BYTE dataBits, BYTE stopBits, BYTE parity);
    virtual BOOL ConnectEx(int port, DCB& dcb);

    // Every byte is written within the write time-out, or FALSE.
    BOOL Put(const void* bytes, int count);
    BOOL PutDelay(const void* bytes, int count, DWORD delay);
    int Get(void* buffer, int count);
    void ClearRx();

    void SetNotify(CWnd* window, UINT message);
    void UseCustomReceive(VyxSerialReceiveFunc function, INT_PTR user);

    CSerialDevice* GetHandle() { return m_Device.IsOpen() ? &m_Device : nullptr; }
    BOOL IsConnected() const { return m_Device.IsOpen(); }
    int GetPort() const { return m_nPort; }
    DWORD GetBaud() const { return m_dcb.BaudRate; }
    BYTE GetParity() const { return m_dcb.Parity; }
    BYTE GetDatabits() const { return m_dcb.ByteSize; }
    BYTE GetStopbits() const { return m_dcb.StopBits; }

    // The device that stands for port n.
    static CString GetDeviceName(int port);
    static int IsDelayElapsed();

protected:
    virtual int Receive(BYTE* buffer, int capacity, BOOL& allRead);
    virtual int OnReceive();
    static DWORD CommWatchProc(VyxSerial* serial);
    static void DelayTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

private:
    BOOL Open(int port, const DCB* given, LPCTSTR function);
    void LogSystemError(DWORD error, LPCTSTR comment, LPCTSTR function, int line);
    void StopWatch();

    CSerialDevice m_Device;
    HWND m_hNotify = nullptr;
    UINT m_nNotifyMessage = 0;
    int m_nPort = 1;
    std::deque<__Vyx_BUFFER> m_RxQueue;
    CCriticalSection m_csWatch;
    CCriticalSection m_csQueue;
    std::atomic<int> m_bStop{0};
    DCB m_dcb {};
    VyxSerialReceiveFunc m_pCustomReceive = nullptr;
    INT_PTR m_CustomUser = 0;
    CWorkerThread m_Watch;
};
