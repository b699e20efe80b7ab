// A serial device over termios with the Windows line-settings block (DCB, 28 bytes): opened
// exclusively, raw, non-blocking; waits for input that a stop request also ends.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <cstddef>

struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
static_assert(sizeof(DCB) == 28, "the line-settings block is 28 bytes");

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE TWOSTOPBITS = 2;
constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
constexpr DWORD EV_RXCHAR = 0x0001;

class PLATFORM_BASE_EXPORT CSerialDevice {
public:
    enum WaitResult { Input, Stopped, Failed };

    CSerialDevice();
    ~CSerialDevice();
    CSerialDevice(const CSerialDevice&) = delete;
    CSerialDevice& operator=(const CSerialDevice&) = delete;

    // A character device only, taken exclusively; FALSE with the system error kept.
    BOOL Open(const CString& path);
    void Close();
    BOOL IsOpen() const { return m_fd >= 0; }
    DWORD GetLastError() const { return m_dwError; }

    BOOL GetState(DCB& dcb);
    BOOL SetState(const DCB& dcb);
    BOOL Purge();
    BOOL ClearDtr();
    // The number of bytes waiting to be read; -1 on failure.
    int BytesWaiting();
    // Up to `count` bytes without waiting; -1 on failure.
    int Read(void* buffer, size_t count);
    // Every byte within the time-out, or FALSE.
    BOOL WriteAll(const void* buffer, size_t count, DWORD timeoutMs);
    // Waits for input until RequestStop (from any thread) or the device's end.
    WaitResult WaitForInput();
    void RequestStop();
    void ResetStop();

private:
    int m_fd = -1;
    int m_stopFd = -1;
    DWORD m_dwError = 0;
};
