#include "utility/VyxSerial.h"

#include "common/VyxGF.h"
#include "common/VyxRegistry.h"

#include "ui/User.h"
#include "ui/Wnd.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr int kSerialReadBlock = 1024;
constexpr DWORD kSerialWriteTimeoutMs = 1000;
constexpr DWORD kSerialWatchExit = 0xDEAD;
constexpr DWORD kSerialWatchFailed = 0xFFFFFFFF;

std::atomic<int> g_serialDelayElapsed{0};

} // namespace

VyxSerial::VyxSerial(VyxLog* parent, int inheritPrefix, LPCTSTR prefix) : VyxLog(parent, inheritPrefix, prefix)
{
    g_serialDelayElapsed = 0;
}

VyxSerial::~VyxSerial()
{
    StopWatch();
    Disconnect();
    ClearRx();
}

CString VyxSerial::GetDeviceName(int port)
{
    const CString key = VyxGF::FormatString(L"COM%d", port);
    VyxRegistry settings(L"Vyx\\SerialPorts");
    const CString named = settings.ReadString(nullptr, key, L"");
    if (!named.IsEmpty())
        return named;
    return VyxGF::FormatString(L"/dev/ttyS%d", port - 1);
}

int VyxSerial::IsDelayElapsed() { return g_serialDelayElapsed.load(); }

void VyxSerial::DelayTimerProc(HWND, UINT, UINT_PTR, DWORD) { g_serialDelayElapsed = 1; }

void VyxSerial::LogSystemError(DWORD error, LPCTSTR comment, LPCTSTR function, int line)
{
    SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_WINAPI, static_cast<int>(error), VyxGF::FormatMsg(error, nullptr), comment,
           CString(__FILE__), function, line, 1);
}

// The watch loop ends on a stop request even while the port stays open.
void VyxSerial::StopWatch()
{
    m_bStop = 1;
    m_Device.RequestStop();
    if (m_Watch.IsCreated())
        m_Watch.Join();
    m_csWatch.Lock();
    m_csWatch.Unlock();
}

BOOL VyxSerial::Connect(int port, DWORD baud, BYTE dataBits, BYTE stopBits, BYTE parity)
{
    DCB dcb {};
    dcb.BaudRate = baud;
    dcb.ByteSize = dataBits;
    dcb.StopBits = stopBits;
    dcb.Parity = parity;
    return Open(port, &dcb, L"VyxSerial::Connect") ? TRUE : FALSE;
}

BOOL VyxSerial::ConnectEx(int port, DCB& dcb) { return Open(port, &dcb, L"VyxSerial::ConnectEx"); }

BOOL VyxSerial::Open(int port, const DCB* given, LPCTSTR function)
{
    const bool whole = std::wcscmp(function, L"VyxSerial::ConnectEx") == 0;
    if (IsConnected()) {
        Disconnect();
        ClearRx();
    }
    m_nPort = port;
    const CString device = GetDeviceName(port);
    if (!m_Device.Open(device)) {
        LogSystemError(m_Device.GetLastError(), whole ? device + L": Create fail" : device, function, __LINE__);
        return FALSE;
    }
    m_Device.Purge();
    if (whole) {
        m_dcb = *given;
    } else {
        std::memset(&m_dcb, 0, sizeof m_dcb);
        m_dcb.DCBlength = sizeof(DCB);
        m_Device.GetState(m_dcb);
        m_dcb.ByteSize = given->ByteSize;
        m_dcb.Parity = given->Parity;
        m_dcb.BaudRate = given->BaudRate;
        m_dcb.StopBits = given->StopBits;
        m_dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
        m_dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    }
    if (!m_Device.SetState(m_dcb)) {
        LogSystemError(m_Device.GetLastError(), L"SetCommState", function, __LINE__);
        Disconnect();
        return FALSE;
    }
    m_bStop = 0;
    m_Device.ResetStop();
    if (!m_Watch.Create([this] { return CommWatchProc(this); })) {
        LogSystemError(8, L"CommWatchProc", function, __LINE__);
        Disconnect();
        return FALSE;
    }
    m_Watch.Resume();
    return TRUE;
}

void VyxSerial::Disconnect()
{
    StopWatch();
    if (m_Device.IsOpen()) {
        m_Device.ClearDtr();
        m_Device.Purge();
        m_Device.Close();
    }
    ClearRx();
}

DWORD VyxSerial::CommWatchProc(VyxSerial* serial)
{
    if (!serial || !serial->m_Device.IsOpen())
        return kSerialWatchFailed;
    serial->m_csWatch.Lock();
    while (!serial->m_bStop) {
        const CSerialDevice::WaitResult event = serial->m_Device.WaitForInput();
        if (event == CSerialDevice::Failed)
            break;  // the device went away (a hung-up line): nothing more will come
        if (event == CSerialDevice::Input && !serial->m_bStop)
            serial->OnReceive();
    }
    serial->m_csWatch.Unlock();
    return kSerialWatchExit;
}

int VyxSerial::OnReceive()
{
    int total = 0;
    BYTE buffer[kSerialReadBlock];
    for (BOOL allRead = FALSE; !allRead;) {
        const int count = Receive(buffer, kSerialReadBlock, allRead);
        if (count < 1)
            return total;
        total += count;
        if (m_pCustomReceive) {
            m_pCustomReceive(buffer, count, m_CustomUser);
            continue;
        }
        __Vyx_BUFFER block;
        block.dwLength = static_cast<DWORD>(count);
        block.pData = new BYTE[static_cast<size_t>(count)];
        std::memcpy(block.pData, buffer, static_cast<size_t>(count));
        {
            CSingleLock lock(&m_csQueue, TRUE);
            m_RxQueue.push_back(block);
        }
        if (m_hNotify)
            ::PostMessageW(m_hNotify, m_nNotifyMessage, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(this));
    }
    return total;
}

int VyxSerial::Receive(BYTE* buffer, int capacity, BOOL& allRead)
{
    allRead = TRUE;
    const int waiting = m_Device.BytesWaiting();
    if (waiting < 0) {
        LogSystemError(m_Device.GetLastError(), L"VyxSerial::Receive", L"VyxSerial::Receive", __LINE__);
        return 0;
    }
    int count = waiting;
    if (waiting > capacity) {
        count = capacity;
        allRead = FALSE;
    }
    if (count == 0)
        return 0;
    const int got = m_Device.Read(buffer, static_cast<size_t>(count));
    if (got < 0) {
        LogSystemError(m_Device.GetLastError(), L"VyxSerial::Receive", L"VyxSerial::Receive", __LINE__);
        return 0;
    }
    return got;
}

int VyxSerial::Get(void* buffer, int count)
{
    if (!buffer || count < 1)
        return 0;
    auto* out = static_cast<BYTE*>(buffer);
    int copied = 0;
    CSingleLock lock(&m_csQueue, TRUE);
    while (copied < count && !m_RxQueue.empty()) {
        __Vyx_BUFFER& head = m_RxQueue.front();
        const int holds = static_cast<int>(head.dwLength - head.dwOffset);
        const int take = std::min(holds, count - copied);
        std::memcpy(out + copied, head.pData + head.dwOffset, static_cast<size_t>(take));
        copied += take;
        if (take < holds) {
            head.dwOffset += static_cast<DWORD>(take);
            break;
        }
        delete[] head.pData;
        m_RxQueue.pop_front();
    }
    return copied;
}

void VyxSerial::ClearRx()
{
    CSingleLock lock(&m_csQueue, TRUE);
    for (__Vyx_BUFFER& block : m_RxQueue)
        delete[] block.pData;
    m_RxQueue.clear();
}

BOOL VyxSerial::Put(const void* bytes, int count)
{
    if (!IsConnected())
        return FALSE;
    if (count < 1)
        return TRUE;
    if (!bytes || !m_Device.WriteAll(bytes, static_cast<size_t>(count), kSerialWriteTimeoutMs)) {
        LogSystemError(bytes ? m_Device.GetLastError() : 87, L"VyxSerial::Put", L"VyxSerial::Put", __LINE__);
        return FALSE;
    }
    return TRUE;
}

BOOL VyxSerial::PutDelay(const void* bytes, int count, DWORD delay)
{
    if (!IsConnected())
        return FALSE;
    if (count < 1)
        return TRUE;
    const auto* in = static_cast<const BYTE*>(bytes);
    for (int i = 0; i < count; ++i) {
        if (!in || !m_Device.WriteAll(in + i, 1, kSerialWriteTimeoutMs)) {
            LogSystemError(in ? m_Device.GetLastError() : 87, L"VyxSerial::PutDelay", L"VyxSerial::PutDelay", __LINE__);
            return FALSE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    return TRUE;
}

void VyxSerial::SetNotify(CWnd* window, UINT message)
{
    m_hNotify = window ? window->GetSafeHwnd() : nullptr;
    m_nNotifyMessage = message;
}

void VyxSerial::UseCustomReceive(VyxSerialReceiveFunc function, INT_PTR user)
{
    m_pCustomReceive = function;
    m_CustomUser = user;
}
