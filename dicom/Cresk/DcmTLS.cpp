#include "Cresk/DcmTLS.h"

#include "Gesmor/JqLogger.h"
#include "base/CodePage.h"
#include "crypto/TlsContext.h"
#include "crypto/TlsSession.h"
#include "crypto/TlsVerifyObserver.h"
#include "crypto/X509Certificate.h"

#include <arpa/inet.h>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <set>
#include <string>
#include <sys/socket.h>

namespace {

// Results and connection type of the secure-socket operations.
constexpr int SS_NORMAL_COMPLETION = 0;
constexpr int SS_ERROR = 1;
constexpr int SS_TIMEOUT = 2;
constexpr int SS_SESSION_CLOSED = 3;
constexpr int SS_CONNECT_ACCEPTOR = 1;

// TLS 1.2 suites of the DICOM secure transport profile after BCP 195; TLS 1.3 suites
// are OpenSSL's defaults, all of which the profile allows.
const char kProfileCiphers[] = "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                               "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384";

struct SecureContext {
    std::unique_ptr<crypto::CTlsSession> session;
    CString peer; // kept: a peer that has gone has no address any more
};

CString WideFromUtf8(const std::string& text) { return CString(base::ToWide(text, CP_UTF8).c_str()); }

std::string Utf8Of(const CString& text)
{
    return base::ToNarrow(std::wstring_view(text.GetString(), text.GetLength()), CP_UTF8);
}

// Logs each certificate of the peer's chain that fails verification when `ignore` lets the
// handshake go on (as warnings); a failure that ends the handshake is kept for the one line
// that reports it with the peer's address.
class VerifyFailureLog final : public crypto::ITlsVerifyObserver {
public:
    VerifyFailureLog(CJqLogger* logger, int ignore, const CString& role)
        : m_pLogger(logger), m_bIgnore(ignore), m_strRole(role)
    {
    }

    bool OnVerifyFailure(const std::string& issuer, const std::string& subject, const std::string& reason) override
    {
        if (!m_bIgnore) {
            m_strVerdict.Format(L"; verification failed: %s (peer certificate subject: %s, issuer: %s)",
                                WideFromUtf8(reason).GetString(), WideFromUtf8(subject).GetString(),
                                WideFromUtf8(issuer).GetString());
            return false;
        }
        const LPCTSTR role = m_strRole.GetString();
        JqLog(m_pLogger, JQLOG_LEVEL_WARNING, JQLOG_KIND_WARNING, L"dcmtls: open[%s]: peer certificate issuer: %s",
              role, WideFromUtf8(issuer).GetString());
        JqLog(m_pLogger, JQLOG_LEVEL_WARNING, JQLOG_KIND_WARNING, L"dcmtls: open[%s]: peer certificate subject: %s",
              role, WideFromUtf8(subject).GetString());
        JqLog(m_pLogger, JQLOG_LEVEL_WARNING, JQLOG_KIND_WARNING, L"dcmtls: open[%s]: verification ignored: %s", role,
              WideFromUtf8(reason).GetString());
        return true;
    }

    // Empty, or the failure that ended the handshake, to follow its reason.
    const CString& Verdict() const { return m_strVerdict; }

private:
    CJqLogger* m_pLogger;
    int m_bIgnore;
    CString m_strRole;
    CString m_strVerdict;
};

enum class Wait { Ready, TimedOut, Failed };

// Waits for bytes on the connection: decrypted bytes held already count at once.
Wait WaitForInput(int socket, const crypto::CTlsSession* session, long seconds, long microseconds)
{
    for (;;) {
        if (session && session->HasPendingBytes())
            return Wait::Ready;
        pollfd fd{socket, POLLIN, 0};
        const long ms = seconds * 1000 + (microseconds + 999) / 1000;
        const int rc = ::poll(&fd, 1, ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            return Wait::Failed;
        if (rc == 0)
            return Wait::TimedOut;
        if (fd.revents & (POLLIN | POLLHUP | POLLERR))
            return Wait::Ready;
    }
}

using HandshakeClock = std::chrono::steady_clock;

// One wait of a handshake step, bounded by the handshake's deadline: for input (bytes
// held already count) or, when the step asked to write, for room to write.
Wait WaitForHandshakeStep(int socket, const crypto::CTlsSession& session, bool output,
                          HandshakeClock::time_point deadline)
{
    for (;;) {
        if (!output && session.HasPendingBytes())
            return Wait::Ready;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - HandshakeClock::now()).count();
        if (left <= 0)
            return Wait::TimedOut;
        pollfd fd{socket, static_cast<short>(output ? POLLOUT : POLLIN), 0};
        const int rc = ::poll(&fd, 1, left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            return Wait::Failed;
        if (rc == 0)
            return Wait::TimedOut;
        if (fd.revents & (POLLIN | POLLOUT | POLLHUP | POLLERR))
            return Wait::Ready;
    }
}

// The socket does not block while this lives (a handshake, a look at incoming bytes), so
// that no read or write waits inside the TLS library, or for a receive time-out of the
// network library, beyond the caller's own deadline; its mode is given back afterwards.
class NonBlockingSocket {
public:
    explicit NonBlockingSocket(int socket) : m_socket(socket), m_flags(::fcntl(socket, F_GETFL))
    {
        if (m_flags >= 0 && !(m_flags & O_NONBLOCK))
            ::fcntl(m_socket, F_SETFL, m_flags | O_NONBLOCK);
    }
    ~NonBlockingSocket()
    {
        if (m_flags >= 0 && !(m_flags & O_NONBLOCK))
            ::fcntl(m_socket, F_SETFL, m_flags);
    }
    NonBlockingSocket(const NonBlockingSocket&) = delete;
    NonBlockingSocket& operator=(const NonBlockingSocket&) = delete;

private:
    int m_socket;
    int m_flags;
};

// "address:port" of the peer connected on the socket.
CString PeerAddressText(int socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    char host[INET6_ADDRSTRLEN] = "?";
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return L"unknown";
    int port = 0;
    if (address.ss_family == AF_INET) {
        const auto* in4 = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &in4->sin_addr, host, sizeof host);
        port = ntohs(in4->sin_port);
        return WideFromUtf8(std::string(host) + ":" + std::to_string(port));
    }
    if (address.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &in6->sin6_addr, host, sizeof host);
        port = ntohs(in6->sin6_port);
        return WideFromUtf8("[" + std::string(host) + "]:" + std::to_string(port));
    }
    return L"unknown";
}

// Whether the peer has sent an alert that ends the connection: the first reason of the
// failed write, or one still waiting on the socket, which a look at the incoming bytes
// brings in.
bool PeerRefused(crypto::CTlsSession& session, int socket, const crypto::TlsStatus& failure, CString& reason)
{
    std::string text = failure.reason;
    if (!failure.peerAlert) {
        pollfd fd{socket, POLLIN, 0};
        if (::poll(&fd, 1, 0) != 1)
            return false;
        const NonBlockingSocket nonBlocking(socket);
        if (!session.PeekForPeerAlert(text))
            return false;
    }
    reason = WideFromUtf8(text);
    return true;
}

Wait WaitForOutput(int socket, long seconds, long microseconds, bool& writable)
{
    pollfd fd{socket, POLLOUT, 0};
    const long ms = seconds * 1000 + (microseconds + 999) / 1000;
    int rc;
    while ((rc = ::poll(&fd, 1, static_cast<int>(ms))) < 0 && errno == EINTR) {
    }
    if (rc < 0)
        return Wait::Failed;
    if (rc == 0)
        return Wait::TimedOut;
    writable = (fd.revents & POLLOUT) != 0;
    return Wait::Ready;
}

// The profile's suites that the caller's list names too (all of them for an empty list).
bool SetProfileCiphers(crypto::CTlsContext& context, const CString& list)
{
    if (list.IsEmpty())
        return context.SetCipherList(kProfileCiphers).IsOk();
    if (!context.SetCipherList(Utf8Of(list)))
        return false;
    std::set<std::string> profile;
    std::string all = kProfileCiphers;
    for (size_t start = 0; start < all.size();) {
        const size_t end = all.find(':', start);
        profile.insert(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    std::string kept;
    for (const std::string& name : context.CipherNames()) {
        if (profile.count(name))
            kept += (kept.empty() ? "" : ":") + name;
    }
    return !kept.empty() && context.SetCipherList(kept).IsOk();
}

} // namespace

CDcmTLS::CDcmTLS(CJqLogger* logger) : m_pLogger(logger) {}

const char* CDcmTLS::SecureProfileCiphers() { return kProfileCiphers; }

void CDcmTLS::Error(int socket, const CString& alert, LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    JqLogV(m_pLogger, JQLOG_LEVEL_ERROR, JQLOG_KIND_ERROR, format, args);
    va_end(args);
    OnLogSecurityAlert(socket, alert);
}

// Runs the handshake within one deadline from its start: the one the association layer
// gives an accepted connection; a requesting one's handshake time-out, cut short by the
// association layer's reply time-out. A failure is logged once,
// with the TLS library's reason and the peer's address, and announced once.
bool CDcmTLS::Handshake(crypto::CTlsSession& session, int socket, bool server, const CString& role,
                        const CString& peer, const CString& verdict)
{
    const LPCTSTR r = role.GetString();
    int budget = m_nHandshakeTimeout * 1000;
    int layerLeft = 0;
    // An accepted connection's handshake ends when its request is due; a requesting one also
    // when the association layer stops waiting for the server's reply, if that comes first.
    if (CDcmSecureSocket::GetHandshakeTimeLeft(socket, layerLeft))
        budget = server ? layerLeft : std::min(budget, layerLeft);
    const HandshakeClock::time_point deadline = HandshakeClock::now() + std::chrono::milliseconds(budget);
    const NonBlockingSocket nonBlocking(socket);
    session.StartHandshake(server);
    bool output = false;
    // The accepting side waits for the peer before each step, the requesting side
    // speaks first.
    for (bool wait = server;; wait = true) {
        if (wait) {
            const Wait waited = WaitForHandshakeStep(socket, session, output, deadline);
            if (waited == Wait::TimedOut) {
                Error(socket, L"open: handshake timed out",
                      L"dcmtls: open[%s]: handshake timed out after %d seconds (peer %s)", r, (budget + 999) / 1000,
                      peer.GetString());
                return false;
            }
            if (waited == Wait::Failed) {
                const CString reason = WideFromUtf8(std::strerror(errno));
                Error(socket, L"open: wait for the peer failed",
                      L"dcmtls: open[%s]: wait for the peer failed: %s (peer %s)", r, reason.GetString(),
                      peer.GetString());
                return false;
            }
        }
        const crypto::TlsStatus step = session.HandshakeStep();
        if (step.result == crypto::TlsResult::Done)
            return true;
        if (step.result == crypto::TlsResult::WantRead || step.result == crypto::TlsResult::WantWrite) {
            output = step.result == crypto::TlsResult::WantWrite;
            continue;
        }
        const CString reason = WideFromUtf8(step.reason) + verdict;
        if (server)
            Error(socket, L"open: SSL_accept failed",
                  L"dcmtls: open[%s]: SSL_accept failed (status=%d,error=%d): %s (peer %s)", r, step.status,
                  step.error, reason.GetString(), peer.GetString());
        else
            Error(socket, L"open: TLS connection failed",
                  L"dcmtls: open[%s]: TLS connection failed (error=%d): %s (peer %s)", r, step.error,
                  reason.GetString(), peer.GetString());
        return false;
    }
}

// The suites, the own certificate and key, and how the peer is verified.
bool CDcmTLS::Configure(crypto::CTlsContext& context, int socket, LPCTSTR r)
{
    if (!SetProfileCiphers(context, m_strCipherList)) {
        Error(socket, L"open: no cipher suite of the secure profile",
              L"dcmtls: open[%s]: no cipher suite of the secure profile in the cipher list: %s", r,
              m_strCipherList.GetString());
        return false;
    }
    if (m_strSelfCertificate.IsEmpty()) {
        Error(socket, L"open: no certificate provided", L"dcmtls: open[%s]: no certificate provided", r);
        return false;
    }
    if (!context.UseCertificateFile(Utf8Of(m_strSelfCertificate))) {
        Error(socket, L"open: unable to load certificate file",
              L"dcmtls: open[%s]: unable to load certificate file: %s", r, m_strSelfCertificate.GetString());
        return false;
    }
    if (m_strSelfPrivateKey.IsEmpty()) {
        Error(socket, L"open: no private key provided", L"dcmtls: open[%s]: no private key provided", r);
        return false;
    }
    if (!context.UsePrivateKeyFile(Utf8Of(m_strSelfPrivateKey))) {
        Error(socket, L"open: unable to load private key from file",
              L"dcmtls: open[%s]: unable to load private key from file: %s", r, m_strSelfPrivateKey.GetString());
        return false;
    }
    if (!context.CheckPrivateKey()) {
        Error(socket, L"open: private key does not match the certificate public key",
              L"dcmtls: open[%s]: private key does not match the certificate public key", r);
        return false;
    }
    if (!m_bVerify) {
        context.AcceptAnyPeer();
        return true;
    }
    context.RequirePeerCertificate(m_nVerifyDepth);
    if (!context.LoadTrustedCertificates(Utf8Of(m_strPeerCertificateFile), Utf8Of(m_strPeerCertificateDir))) {
        // Without the trust store no peer can be trusted: the handshake does not start.
        Error(socket, L"open: unable to load peer certificate chain file",
              L"dcmtls: open[%s]: unable to load peer certificate chain file: %s", r,
              m_strPeerCertificateFile.GetString());
        if (!m_strPeerCertificateDir.IsEmpty())
            Error(socket, L"open: unable to load peer certificate directory",
                  L"dcmtls: open[%s]: unable to load peer certificate directory: %s", r,
                  m_strPeerCertificateDir.GetString());
        return false;
    }
    return true;
}

// The issuer and subject of the own certificate or of the peer's.
void CDcmTLS::LogNames(const crypto::CX509Certificate& certificate, int socket, LPCTSTR r, bool self)
{
    const LPCTSTR what = self ? L"self" : L"peer";
    std::string name;
    if (certificate.IssuerName(name))
        JqLog(m_pLogger, JQLOG_LEVEL_INFO, JQLOG_KIND_INFO, L"dcmtls: open[%s]: %s certificate issuer: %s", r, what,
              WideFromUtf8(name).GetString());
    else
        Error(socket, self ? L"open: self certificate issuer: <ERROR>" : L"open: peer certificate issuer",
              L"dcmtls: open[%s]: %s certificate issuer: <ERROR>", r, what);
    if (certificate.SubjectName(name))
        JqLog(m_pLogger, JQLOG_LEVEL_INFO, JQLOG_KIND_INFO, L"dcmtls: open[%s]: %s certificate subject: %s", r, what,
              WideFromUtf8(name).GetString());
    else
        Error(socket, self ? L"open: self certificate subject: <ERROR>" : L"open: peer certificate subject",
              L"dcmtls: open[%s]: %s certificate subject: <ERROR>", r, what);
}

int CDcmTLS::OnOpen(int socket, int connectionType, void** secureContext)
{
    const bool server = connectionType == SS_CONNECT_ACCEPTOR;
    const CString role = server ? L"server" : L"client";
    const LPCTSTR r = role.GetString();
    if (!secureContext) {
        Error(socket, L"open: null context", L"dcmtls: open[%s]: null context", r);
        return SS_ERROR;
    }
    crypto::CTlsContext context(connectionType != 0);
    if (!context.IsValid()) {
        Error(socket, L"open: unable to create new context", L"dcmtls: open[%s]: unable to create new context", r);
        return SS_ERROR;
    }
    if (!Configure(context, socket, r))
        return SS_ERROR;
    // Outlives the session, which tells it of failures until the handshake is over.
    VerifyFailureLog verifyLog(m_pLogger, m_bIgnore, role);
    auto session = std::make_unique<crypto::CTlsSession>(context);
    if (!session->IsValid()) {
        Error(socket, L"open: unable to create new SSL object",
              L"dcmtls: open[%s]: unable to create new SSL object", r);
        return SS_ERROR;
    }
    CString host;
    if (m_bVerify) {
        session->SetVerifyObserver(&verifyLog, m_nVerifyDepth);
        if (!server && CDcmSecureSocket::GetConnectedHost(socket, host) && !host.IsEmpty())
            session->ExpectPeerHost(Utf8Of(host));
    }
    LogNames(context.OwnCertificate(), socket, r, true);

    session->SetSocket(socket);
    // Taken now: a peer that has gone has no address any more.
    const CString peer = PeerAddressText(socket);
    if (!Handshake(*session, socket, server, role, peer, verifyLog.Verdict()))
        return SS_ERROR;
    if (m_bVerify && session->PeerVerified()) {
        const crypto::CX509Certificate peerCertificate = session->PeerCertificate();
        if (!peerCertificate.IsEmpty())
            LogNames(peerCertificate, socket, r, false);
        else
            Error(socket, L"open: peer does not have a certificate",
                  L"dcmtls: open[%s]: peer does not have a certificate", r);
        JqLog(m_pLogger, JQLOG_LEVEL_INFO, JQLOG_KIND_INFO, L"dcmtls: open[%s]: verification successful", r);
    }
    JqLog(m_pLogger, JQLOG_LEVEL_INFO, JQLOG_KIND_INFO, L"dcmtls: open[%s]: TLS connection established using %s", r,
          WideFromUtf8(session->CipherName()).GetString());
    session->SetVerifyObserver(nullptr, m_nVerifyDepth);
    auto* opened = new SecureContext{std::move(session), peer};
    *secureContext = opened; // OnClose frees it
    JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: open[%s]: TLS context created (0x%08X)", r,
          static_cast<unsigned>(reinterpret_cast<uintptr_t>(opened)));
    return SS_NORMAL_COMPLETION;
}

int CDcmTLS::OnRead(void* secureContext, char* buffer, unsigned long count, unsigned long* countRead, int timeout)
{
    auto* context = static_cast<SecureContext*>(secureContext);
    if (!context) {
        JqLog(m_pLogger, JQLOG_LEVEL_ERROR, JQLOG_KIND_ERROR, L"dcmtls: read: null context");
        return SS_ERROR;
    }
    if (countRead)
        *countRead = 0;
    unsigned long done = 0;
    if (timeout < 10)
        timeout = 10;
    long remaining = timeout;
    time_t last = std::time(nullptr);
    crypto::CTlsSession& session = *context->session;
    const int socket = session.GetSocket();
    for (bool first = true;; first = false) {
        const Wait wait = WaitForInput(socket, &session, remaining, 30);
        if (wait == Wait::Failed)
            return SS_TIMEOUT;
        if (wait == Wait::TimedOut) {
            JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: read: WaitForInput return errors");
            if (first) {
                JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: read: timeout (%d sec)", timeout);
                return SS_TIMEOUT;
            }
        } else {
            const crypto::TlsStatus read = session.Read(buffer + done, static_cast<int>(count - done));
            switch (read.result) {
            case crypto::TlsResult::Done:
                done += static_cast<unsigned long>(read.bytes);
                if (countRead)
                    *countRead = done;
                if (done >= count)
                    return SS_NORMAL_COMPLETION;
                break;
            case crypto::TlsResult::WantRead:
            case crypto::TlsResult::WantWrite:
            case crypto::TlsResult::WantLookup:
                break;
            case crypto::TlsResult::ProtocolError: {
                JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: read: SSL Error Occurred");
                // With TLS 1.3 the requester's handshake ends before the acceptor has
                // checked its certificate: a refusal arrives here, as the peer's alert.
                const CString reason = WideFromUtf8(read.reason);
                const CString& peer = context->peer;
                if (read.peerAlert)
                    Error(socket, L"read: the peer refused the connection",
                          L"dcmtls: read: the peer refused the connection: %s (peer %s)", reason.GetString(),
                          peer.GetString());
                else
                    Error(socket, L"read: TLS error", L"dcmtls: read: TLS error: %s (peer %s)", reason.GetString(),
                          peer.GetString());
                return SS_ERROR;
            }
            case crypto::TlsResult::PeerClosed:
                JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: read: error zero");
                return SS_ERROR;
            default:
                return SS_SESSION_CLOSED;
            }
        }
        const time_t now = std::time(nullptr);
        remaining -= static_cast<long>(now - last);
        last = now;
        if (remaining <= 0)
            return SS_TIMEOUT;
    }
}

int CDcmTLS::OnWrite(void* secureContext, char* buffer, unsigned long count, unsigned long* countWritten,
                     int timeout)
{
    auto* context = static_cast<SecureContext*>(secureContext);
    if (!context) {
        JqLog(m_pLogger, JQLOG_LEVEL_ERROR, JQLOG_KIND_ERROR, L"dcmtls: write: null context");
        return SS_ERROR;
    }
    if (countWritten)
        *countWritten = 0;
    unsigned long done = 0;
    long remaining = timeout < 1 ? 300 : timeout;
    time_t last = std::time(nullptr);
    crypto::CTlsSession& session = *context->session;
    const int socket = session.GetSocket();
    for (;;) {
        bool writable = false;
        const Wait wait = WaitForOutput(socket, remaining, 100, writable);
        if (wait == Wait::TimedOut)
            return SS_TIMEOUT;
        if (wait == Wait::Failed) {
            JqLog(m_pLogger, JQLOG_LEVEL_ERROR, JQLOG_KIND_ERROR, L"dcmtls: write: SSL_write failed on select");
            return SS_ERROR;
        }
        if (!writable) {
            JqLog(m_pLogger, JQLOG_LEVEL_ERROR, JQLOG_KIND_ERROR, L"dcmtls: write: SSL_write select failed");
            return SS_ERROR;
        }
        const crypto::TlsStatus written = session.Write(buffer + done, static_cast<int>(count - done));
        if (written.result == crypto::TlsResult::Done) {
            done += static_cast<unsigned long>(written.bytes);
            if (countWritten)
                *countWritten = done;
            if (done >= count)
                return SS_NORMAL_COMPLETION;
        } else if (written.result != crypto::TlsResult::WantRead && written.result != crypto::TlsResult::WantWrite) {
            // A refusal of our certificate may have come before our first write.
            CString reason;
            if (PeerRefused(session, socket, written, reason))
                Error(socket, L"write: the peer refused the connection",
                      L"dcmtls: write: the peer refused the connection: %s (peer %s)", reason.GetString(),
                      context->peer.GetString());
            else
                JqLog(m_pLogger, JQLOG_LEVEL_ERROR, JQLOG_KIND_ERROR, L"dcmtls: write: SSL_write failed");
            return SS_ERROR;
        }
        const time_t now = std::time(nullptr);
        remaining -= static_cast<long>(now - last);
        last = now;
        if (remaining <= 0)
            return SS_TIMEOUT;
    }
}

void CDcmTLS::OnClose(void* secureContext)
{
    // Ends the connection quietly and frees it with its context.
    const std::unique_ptr<SecureContext> context(static_cast<SecureContext*>(secureContext));
    if (!context)
        return;
    const unsigned address = static_cast<unsigned>(reinterpret_cast<uintptr_t>(context.get()));
    context->session.reset();
    JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: close: TLS context deleted (0x%08X)", address);
}
