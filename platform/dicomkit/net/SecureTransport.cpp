/*
 * Carries the toolkit's network traffic over secure socket functions supplied by the application.
 * The layer creates a plain or a secure connection for a socket; a secure one must complete a
 * handshake before read and write can use it, and close releases both the secure session and the
 * descriptor. While a requesting handshake runs, its host and deadline stand in a process-wide
 * map, where code called from SecureOpen can find them by socket.
 */
#include "dicomkit/net/SecureTransport.h"

#include "dicomkit/internal/KitConfig.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace dicomkit {

namespace {

// Sockets whose requesting handshake runs now, with the host they were opened to, so
// that the secure socket can check the peer's certificate names that host.
struct RequestingHandshake {
    std::string host;
    // On the steady clock, so that setting the system time does not move it.
    std::chrono::steady_clock::time_point deadline;
};
// Guards the map below. It is not held during SecureOpen, since a lookup from inside that call
// would then deadlock.
std::mutex g_hostsMutex;
std::map<int, RequestingHandshake> g_handshakeHosts;

const OFConditionConst kHandshakeFailed{OFM_dcmnet, 0xF01, OF_error, "Secure handshake failed"};

// The value starts as the fallback, which is what returns if the lookup leaves it untouched.
int configured(IntParm parm, int fallback)
{
    int value = fallback;
    KitConfig::instance().getInt(parm, &value);
    return value;
}

} // namespace

// False, with host unchanged, when no requesting handshake runs on the socket; an accepting one is
// not entered in the map.
bool secureHandshakeHost(int socket, std::string& host)
{
    std::lock_guard<std::mutex> lock(g_hostsMutex);
    const auto it = g_handshakeHosts.find(socket);
    if (it == g_handshakeHosts.end())
        return false;
    host = it->second.host;
    return true;
}

bool secureHandshakeTimeLeft(int socket, long& milliseconds)
{
    std::lock_guard<std::mutex> lock(g_hostsMutex);
    const auto it = g_handshakeHosts.find(socket);
    if (it == g_handshakeHosts.end())
        return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(it->second.deadline - std::chrono::steady_clock::now())
            .count();
    // An overdue deadline gives 0, not a negative number. True with 0 thus means out of time, and
    // false means no such handshake.
    milliseconds = left < 0 ? 0 : static_cast<long>(left);
    return true;
}

DcmTransportConnection* SecureTransportLayer::createConnection(DcmNativeSocketType openSocket,
                                                               OFBool useSecureLayer)
{
    // The callback is moved out and cleared before it runs, so it fires for the first connection
    // only, even if it leads back here.
    if (m_onConnection) {
        const std::function<void()> once = std::move(m_onConnection);
        m_onConnection = nullptr;
        once();
    }
    if (!useSecureLayer)
        return new DcmTCPConnection(openSocket);
    auto* connection = new SecureConnection(openSocket, m_functions, m_context, m_host);
    // The connection sets the layer's flag through this pointer, so the layer must outlive the
    // handshake.
    connection->m_handshaken = &m_handshaken;
    return connection;
}

SecureConnection::SecureConnection(DcmNativeSocketType socket, const SecureSocketFunctions& functions,
                                   void* context, const std::string& host)
    : DcmTransportConnection(socket), m_functions(functions), m_context(context), m_host(host)
{
}

SecureConnection::~SecureConnection() { close(); }

// Runs SecureOpen for either role and reports each failure as the same condition. The socket stays
// open on failure, until close.
OFCondition SecureConnection::handshake(int connectionType)
{
    if (!m_functions.SecureOpen)
        return OFCondition(kHandshakeFailed);
    const int socket = getSocket();
    // Only a requester has a host to check. The deadline is merely published here; code inside
    // SecureOpen reads it through secureHandshakeTimeLeft.
    if (connectionType != SS_CONNECT_ACCEPTOR) {
        // A server that takes the connection and never answers is given up as one that never
        // answers the association request.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(configured(ASSOC_REPLY_TIMEOUT, 15));
        std::lock_guard<std::mutex> lock(g_hostsMutex);
        g_handshakeHosts[socket] = RequestingHandshake{m_host, deadline};
    }
    const int result = m_functions.SecureOpen(socket, connectionType, m_context, &m_secure);
    if (connectionType != SS_CONNECT_ACCEPTOR) {
        std::lock_guard<std::mutex> lock(g_hostsMutex);
        // Erased on success and failure alike, because the system reuses descriptor numbers and a
        // stale entry would lend its host to another connection.
        g_handshakeHosts.erase(socket);
    }
    if (result != SS_NORMAL_COMPLETION) {
        // Whatever SecureOpen left here is dropped, so close will not pass it to SecureClose.
        m_secure = nullptr;
        return OFCondition(kHandshakeFailed);
    }
    if (m_handshaken)
        *m_handshaken = true;
    return EC_Normal;
}

OFCondition SecureConnection::serverSideHandshake() { return handshake(SS_CONNECT_ACCEPTOR); }

OFCondition SecureConnection::clientSideHandshake() { return handshake(SS_CONNECT_REQUESTOR); }

ssize_t SecureConnection::read(void* buf, size_t nbyte)
{
    if (nbyte == 0)
        return 0;
    char* out = static_cast<char*>(buf);
    // The kept byte came first in the stream and goes out alone, even when more was asked for; the
    // caller must read again for the rest.
    if (m_hasLookahead) {
        m_hasLookahead = false;
        out[0] = m_lookahead;
        return 1;
    }
    if (!m_secure || m_broken)
        return 0;
    // A blocking read of the network library: wait as long as the peer may be idle.
    const int timeout = configured(INACTIVITY_TIMEOUT, 15) + configured(ARTIM_TIMEOUT, 30);
    unsigned long got = 0;
    const int result = m_functions.SecureRead(m_secure, m_context, out, nbyte, &got, timeout);
    // Bytes that arrived are delivered whatever the result says; a lasting error shows on the next
    // call.
    if (got > 0)
        return static_cast<ssize_t>(got);
    if (result == SS_NORMAL_COMPLETION)
        return 0;
    // A time-out leaves the connection usable for another read, while other errors end it.
    m_broken = result != SS_TIMEOUT;
    errno = result == SS_TIMEOUT ? ETIMEDOUT : ECONNRESET;
    return -1;
}

ssize_t SecureConnection::write(void* buf, size_t nbyte)
{
    if (!m_secure || m_broken)
        return -1;
    unsigned long written = 0;
    const int result = m_functions.SecureWrite(m_secure, m_context, static_cast<char*>(buf), nbyte, &written,
                                               configured(WRITE_TIMEOUT, 15));
    if (result != SS_NORMAL_COMPLETION) {
        // Unlike in read, a time-out also breaks the connection: part of the data may have gone
        // out, and sending it again would corrupt the stream.
        m_broken = true;
        errno = result == SS_TIMEOUT ? ETIMEDOUT : EPIPE;
        return -1;
    }
    return static_cast<ssize_t>(written);
}

// The secure socket has no readiness query: a one-byte read with the time-out stands in
// for it, and the byte is kept for the next read.
OFBool SecureConnection::networkDataAvailable(int timeout)
{
    if (m_hasLookahead || m_broken || !m_secure)
        return OFTrue; // a broken connection is reported by the next read
    unsigned long got = 0;
    const int result = m_functions.SecureRead(m_secure, m_context, &m_lookahead, 1, &got, timeout);
    if (got == 1) {
        m_hasLookahead = true;
        return OFTrue;
    }
    if (result == SS_TIMEOUT)
        return OFFalse;
    // Answering true sends the caller on to read, which returns 0 for a broken connection, instead
    // of letting it wait for data that cannot come.
    m_broken = true;
    return OFTrue;
}

void SecureConnection::close()
{
    // The secure session is closed while its descriptor is still open, as it may have closing data
    // to send.
    if (m_secure && m_functions.SecureClose)
        m_functions.SecureClose(m_secure, m_context);
    m_secure = nullptr;
    const int socket = getSocket();
    if (socket >= 0) {
        ::close(socket);
        // Makes a second close, such as the destructor's, do nothing rather than close a
        // descriptor since given to someone else.
        setSocket(-1);
    }
}

// Ends traffic in both directions but keeps the descriptor and the session, which close releases
// later.
void SecureConnection::closeTransportConnection()
{
    const int socket = getSocket();
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

OFString& SecureConnection::dumpConnectionParameters(OFString& str)
{
    str = "Secure connection through the application's secure socket";
    return str;
}

} // namespace dicomkit
