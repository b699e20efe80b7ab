#include "base/SerialDevice.h"

#include "base/CodePage.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct BaudCode {
    DWORD baud;
    speed_t code;
};

constexpr BaudCode kBauds[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedOfBaud(DWORD baud, speed_t& code)
{
    for (const BaudCode& b : kBauds)
        if (b.baud == baud) {
            code = b.code;
            return true;
        }
    return false;
}

DWORD BaudOfSpeed(speed_t code)
{
    for (const BaudCode& b : kBauds)
        if (b.code == code)
            return b.baud;
    return 9600;
}

// Error numbers as the Windows calls report them for the cases that matter to callers.
DWORD SystemErrorOf(int error)
{
    switch (error) {
    case ENOENT: return 2;   // file not found
    case EACCES: case EPERM: return 5;  // access denied
    case EBUSY: return 32;   // in use by another
    case EINVAL: return 87;  // invalid parameter
    case EIO: return 1117;   // device I/O error
    default: return 31;      // device not functioning
    }
}

} // namespace

CSerialDevice::CSerialDevice() : m_stopFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CSerialDevice::~CSerialDevice()
{
    Close();
    if (m_stopFd >= 0)
        ::close(m_stopFd);
}

BOOL CSerialDevice::Open(const CString& path)
{
    Close();
    const std::string name = base::ToNarrow(path.GetString(), CP_UTF8);
    const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_dwError = SystemErrorOf(errno);
        return FALSE;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        m_dwError = 2;
        return FALSE;
    }
    // Not shared: the lock keeps out other openers of ours (TIOCEXCL does not hold for root),
    // the exclusive mode the others.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL)) {
        m_dwError = errno == EWOULDBLOCK ? 32 : SystemErrorOf(errno);
        ::close(fd);
        return FALSE;
    }
    termios tio {};
    if (::tcgetattr(fd, &tio) != 0) {
        m_dwError = SystemErrorOf(errno);
        ::close(fd);
        return FALSE;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &tio);
    m_fd = fd;
    m_dwError = 0;
    return TRUE;
}

void CSerialDevice::Close()
{
    if (m_fd >= 0) {
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
        m_fd = -1;
    }
}

BOOL CSerialDevice::GetState(DCB& dcb)
{
    termios tio {};
    if (m_fd < 0 || ::tcgetattr(m_fd, &tio) != 0) {
        m_dwError = m_fd < 0 ? 6 : SystemErrorOf(errno);
        return FALSE;
    }
    dcb.BaudRate = BaudOfSpeed(::cfgetospeed(&tio));
    dcb.fBinary = 1;
    dcb.fParity = (tio.c_cflag & PARENB) ? 1 : 0;
    switch (tio.c_cflag & CSIZE) {
    case CS5: dcb.ByteSize = 5; break;
    case CS6: dcb.ByteSize = 6; break;
    case CS7: dcb.ByteSize = 7; break;
    default: dcb.ByteSize = 8; break;
    }
    dcb.Parity = !(tio.c_cflag & PARENB) ? NOPARITY : (tio.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    dcb.StopBits = (tio.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fOutxCtsFlow = (tio.c_cflag & CRTSCTS) ? 1 : 0;
    dcb.fOutX = (tio.c_iflag & IXON) ? 1 : 0;
    dcb.fInX = (tio.c_iflag & IXOFF) ? 1 : 0;
    return TRUE;
}

BOOL CSerialDevice::SetState(const DCB& dcb)
{
    termios tio {};
    speed_t speed = B9600;
    if (m_fd < 0 || dcb.DCBlength != sizeof(DCB) || !SpeedOfBaud(dcb.BaudRate, speed) || dcb.ByteSize < 5
        || dcb.ByteSize > 8 || dcb.Parity > EVENPARITY || (dcb.StopBits != ONESTOPBIT && dcb.StopBits != TWOSTOPBITS)) {
        m_dwError = m_fd < 0 ? 6 : 87;
        return FALSE;
    }
    if (::tcgetattr(m_fd, &tio) != 0) {
        m_dwError = SystemErrorOf(errno);
        return FALSE;
    }
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag = (tio.c_cflag & ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS)) | sizes[dcb.ByteSize - 5];
    if (dcb.Parity != NOPARITY)
        tio.c_cflag |= PARENB | (dcb.Parity == ODDPARITY ? PARODD : 0);
    if (dcb.StopBits == TWOSTOPBITS)
        tio.c_cflag |= CSTOPB;
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE)
        tio.c_cflag |= CRTSCTS;
    tio.c_iflag = (tio.c_iflag & ~(IXON | IXOFF)) | (dcb.fOutX ? IXON : 0) | (dcb.fInX ? IXOFF : 0);
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        m_dwError = SystemErrorOf(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL CSerialDevice::Purge() { return m_fd >= 0 && ::tcflush(m_fd, TCIOFLUSH) == 0; }

BOOL CSerialDevice::ClearDtr()
{
    int bits = TIOCM_DTR;
    return m_fd >= 0 && ::ioctl(m_fd, TIOCMBIC, &bits) == 0;
}

int CSerialDevice::BytesWaiting()
{
    int count = 0;
    if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &count) != 0) {
        m_dwError = m_fd < 0 ? 6 : SystemErrorOf(errno);
        return -1;
    }
    return count;
}

int CSerialDevice::Read(void* buffer, size_t count)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, count);
        if (got >= 0)
            return static_cast<int>(got);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN)
            return 0;
        m_dwError = SystemErrorOf(errno);
        return -1;
    }
}

BOOL CSerialDevice::WriteAll(const void* buffer, size_t count, DWORD timeoutMs)
{
    if (m_fd < 0)
        return FALSE;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_fd, bytes + done, count - done);
        if (put > 0) {
            done += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno != EAGAIN) {
            m_dwError = SystemErrorOf(errno);
            return FALSE;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{m_fd, POLLOUT, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            m_dwError = 1460;  // the time-out passed
            return FALSE;
        }
    }
    return TRUE;
}

CSerialDevice::WaitResult CSerialDevice::WaitForInput()
{
    if (m_fd < 0 || m_stopFd < 0)
        return Failed;
    for (;;) {
        pollfd p[2] = {{m_fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        const int ready = ::poll(p, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Failed;
        if (p[1].revents & POLLIN)
            return Stopped;
        if (p[0].revents & POLLIN)
            return Input;
        if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            return Failed;
    }
}

void CSerialDevice::RequestStop()
{
    const uint64_t one = 1;
    if (m_stopFd >= 0)
        [[maybe_unused]] const ssize_t n = ::write(m_stopFd, &one, sizeof one);
}

void CSerialDevice::ResetStop()
{
    uint64_t value = 0;
    if (m_stopFd >= 0)
        [[maybe_unused]] const ssize_t n = ::read(m_stopFd, &value, sizeof value);
}
