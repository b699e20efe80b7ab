#include "Cresk/DcmTLS.h"

#include "Gesmor/JqLogger.h"
#include "base/CodePage.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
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
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    CString peer; // kept: a peer that has gone has no address any more
};

// What the verification callback needs, attached to the connection.
struct VerifyRecord {
    CJqLogger* logger = nullptr;
    int depth = 9;
    int ignore = 0;
    CString role;
};

int RecordIndex()
{
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

CString Wide(const char* text) { return text ? CString(base::ToWide(text, CP_UTF8).c_str()) : CString(); }

std::string Narrow(const CString& text)
{
    return base::ToNarrow(std::wstring_view(text.GetString(), text.GetLength()), CP_UTF8);
}

bool NameText(X509_NAME* name, CString& text)
{
    char buffer[4096];
    if (!name || !X509_NAME_oneline(name, buffer, sizeof buffer))
        return false;
    text = Wide(buffer);
    return true;
}

int VerifyCallback(int ok, X509_STORE_CTX* store)
{
    SSL* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* record = ssl ? static_cast<VerifyRecord*>(SSL_get_ex_data(ssl, RecordIndex())) : nullptr;
    if (!record)
        return ok;
    const int depth = X509_STORE_CTX_get_error_depth(store);
    if (depth > record->depth) {
        ok = 0;
        X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_CHAIN_TOO_LONG);
    }
    if (ok)
        return 1;
    const UINT level = record->ignore ? JQLOG_LEVEL_WARNING : JQLOG_LEVEL_ERROR;
    const UINT kind = record->ignore ? JQLOG_KIND_WARNING : JQLOG_KIND_ERROR;
    X509* cert = X509_STORE_CTX_get_current_cert(store);
    CString issuer, subject;
    NameText(cert ? X509_get_issuer_name(cert) : nullptr, issuer);
    NameText(cert ? X509_get_subject_name(cert) : nullptr, subject);
    const LPCTSTR role = record->role.GetString();
    JqLog(record->logger, level, kind, L"dcmtls: open[%s]: peer certificate issuer: %s", role, issuer.GetString());
    JqLog(record->logger, level, kind, L"dcmtls: open[%s]: peer certificate subject: %s", role, subject.GetString());
    const CString reason = Wide(X509_verify_cert_error_string(X509_STORE_CTX_get_error(store)));
    JqLog(record->logger, level, kind,
          record->ignore ? L"dcmtls: open[%s]: verification ignored: %s" : L"dcmtls: open[%s]: verification failed: %s",
          role, reason.GetString());
    return record->ignore ? 1 : ok;
}

enum class Wait { Ready, TimedOut, Failed };

// Waits for bytes on the connection: decrypted bytes held already count at once.
Wait WaitForInput(int socket, SSL* ssl, long seconds, long microseconds)
{
    for (;;) {
        if (ssl && SSL_pending(ssl) > 0)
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
Wait WaitForHandshakeStep(int socket, SSL* ssl, bool output, HandshakeClock::time_point deadline)
{
    for (;;) {
        if (!output && SSL_pending(ssl) > 0)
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
        return Wide((std::string(host) + ":" + std::to_string(port)).c_str());
    }
    if (address.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &in6->sin6_addr, host, sizeof host);
        port = ntohs(in6->sin6_port);
        return Wide(("[" + std::string(host) + "]:" + std::to_string(port)).c_str());
    }
    return L"unknown";
}

// Everything the TLS library's error queue holds (it is emptied), else what the kind of
// error says; `refused` tells whether the first entry is an alert that the peer sent.
CString FailureReason(int error, bool* refused = nullptr)
{
    std::string text;
    bool first = true;
    unsigned long code;
    while ((code = ERR_get_error()) != 0) {
        if (first && refused)
            *refused = ERR_GET_LIB(code) == ERR_LIB_SSL && ERR_GET_REASON(code) >= SSL_AD_REASON_OFFSET;
        first = false;
        char entry[256];
        ERR_error_string_n(code, entry, sizeof entry);
        text += (text.empty() ? "" : "; ") + std::string(entry);
    }
    if (text.empty()) {
        if (error == SSL_ERROR_SYSCALL && errno != 0)
            text = std::strerror(errno);
        else if (error == SSL_ERROR_SYSCALL || error == SSL_ERROR_ZERO_RETURN)
            text = "the peer closed the connection";
        else
            text = "no reason given by the TLS library";
    }
    return Wide(text.c_str());
}

// Whether the peer has sent an alert that ends the connection: one in the error queue,
// or one still waiting on the socket, which a look at the incoming bytes brings in.
bool PeerRefused(SSL* ssl, int socket, CString& reason)
{
    const auto alertQueued = [] {
        const unsigned long code = ERR_peek_error();
        return code != 0 && ERR_GET_LIB(code) == ERR_LIB_SSL && ERR_GET_REASON(code) >= SSL_AD_REASON_OFFSET;
    };
    if (!alertQueued()) {
        pollfd fd{socket, POLLIN, 0};
        if (::poll(&fd, 1, 0) != 1)
            return false;
        ERR_clear_error();
        const NonBlockingSocket nonBlocking(socket);
        char byte;
        SSL_peek(ssl, &byte, 1);
        if (!alertQueued())
            return false;
    }
    reason = FailureReason(SSL_ERROR_SSL);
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

bool IsAddress(const std::string& host)
{
    in6_addr buffer;
    return inet_pton(AF_INET, host.c_str(), &buffer) == 1 || inet_pton(AF_INET6, host.c_str(), &buffer) == 1;
}

// The profile's suites that the caller's list names too (all of them for an empty list).
bool SetProfileCiphers(SSL_CTX* ctx, const CString& list)
{
    if (list.IsEmpty())
        return SSL_CTX_set_cipher_list(ctx, kProfileCiphers) == 1;
    if (SSL_CTX_set_cipher_list(ctx, Narrow(list).c_str()) != 1)
        return false;
    std::set<std::string> profile;
    std::string all = kProfileCiphers;
    for (size_t start = 0; start < all.size();) {
        const size_t end = all.find(':', start);
        profile.insert(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    std::string kept;
    STACK_OF(SSL_CIPHER)* ciphers = SSL_CTX_get_ciphers(ctx);
    for (int i = 0; ciphers && i < sk_SSL_CIPHER_num(ciphers); ++i) {
        const char* name = SSL_CIPHER_get_name(sk_SSL_CIPHER_value(ciphers, i));
        if (profile.count(name))
            kept += (kept.empty() ? "" : ":") + std::string(name);
    }
    return !kept.empty() && SSL_CTX_set_cipher_list(ctx, kept.c_str()) == 1;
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
// gives an accepted connection, else the handshake time-out. A failure is logged once,
// with the TLS library's reason and the peer's address, and announced once.
bool CDcmTLS::Handshake(SSL* ssl, int socket, bool server, const CString& role, const CString& peer)
{
    const LPCTSTR r = role.GetString();
    int budget = 0;
    if (!server || !CDcmSecureSocket::GetHandshakeTimeLeft(socket, budget))
        budget = m_nHandshakeTimeout * 1000;
    const HandshakeClock::time_point deadline = HandshakeClock::now() + std::chrono::milliseconds(budget);
    const NonBlockingSocket nonBlocking(socket);
    if (server)
        SSL_set_accept_state(ssl);
    else
        SSL_set_connect_state(ssl);
    bool output = false;
    // The accepting side waits for the peer before each step, the requesting side
    // speaks first.
    for (bool wait = server;; wait = true) {
        if (wait) {
            const Wait waited = WaitForHandshakeStep(socket, ssl, output, deadline);
            if (waited == Wait::TimedOut) {
                Error(socket, L"open: handshake timed out",
                      L"dcmtls: open[%s]: handshake timed out after %d seconds (peer %s)", r, (budget + 999) / 1000,
                      peer.GetString());
                return false;
            }
            if (waited == Wait::Failed) {
                const CString reason = Wide(std::strerror(errno));
                Error(socket, L"open: wait for the peer failed",
                      L"dcmtls: open[%s]: wait for the peer failed: %s (peer %s)", r, reason.GetString(),
                      peer.GetString());
                return false;
            }
        }
        ERR_clear_error();
        errno = 0;
        const int rc = server ? SSL_accept(ssl) : SSL_connect(ssl);
        if (rc == 1)
            return true;
        const int error = SSL_get_error(ssl, rc);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
            output = error == SSL_ERROR_WANT_WRITE;
            continue;
        }
        const CString reason = FailureReason(error);
        if (server)
            Error(socket, L"open: SSL_accept failed",
                  L"dcmtls: open[%s]: SSL_accept failed (status=%d,error=%d): %s (peer %s)", r, rc, error,
                  reason.GetString(), peer.GetString());
        else
            Error(socket, L"open: TLS connection failed",
                  L"dcmtls: open[%s]: TLS connection failed (error=%d): %s (peer %s)", r, error, reason.GetString(),
                  peer.GetString());
        return false;
    }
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
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    SSL_CTX* ctx = SSL_CTX_new(connectionType != 0 ? TLS_server_method() : TLS_client_method());
    if (!ctx) {
        Error(socket, L"open: unable to create new context", L"dcmtls: open[%s]: unable to create new context", r);
        return SS_ERROR;
    }
    SSL* ssl = nullptr;
    VerifyRecord* record = nullptr;
    auto fail = [&]() {
        if (ssl) {
            SSL_set_ex_data(ssl, RecordIndex(), nullptr);
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        delete record;
        SSL_CTX_free(ctx);
        return SS_ERROR;
    };

    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    if (!SetProfileCiphers(ctx, m_strCipherList)) {
        Error(socket, L"open: no cipher suite of the secure profile",
              L"dcmtls: open[%s]: no cipher suite of the secure profile in the cipher list: %s", r,
              m_strCipherList.GetString());
        return fail();
    }
    SSL_CTX_set_options(ctx, SSL_OP_ALL);
    SSL_CTX_set_quiet_shutdown(ctx, 1);
    SSL_CTX_sess_set_cache_size(ctx, 128);

    if (m_strSelfCertificate.IsEmpty()) {
        Error(socket, L"open: no certificate provided", L"dcmtls: open[%s]: no certificate provided", r);
        return fail();
    }
    if (SSL_CTX_use_certificate_file(ctx, Narrow(m_strSelfCertificate).c_str(), SSL_FILETYPE_PEM) != 1) {
        Error(socket, L"open: unable to load certificate file", L"dcmtls: open[%s]: unable to load certificate file: %s",
              r, m_strSelfCertificate.GetString());
        return fail();
    }
    if (m_strSelfPrivateKey.IsEmpty()) {
        Error(socket, L"open: no private key provided", L"dcmtls: open[%s]: no private key provided", r);
        return fail();
    }
    if (SSL_CTX_use_PrivateKey_file(ctx, Narrow(m_strSelfPrivateKey).c_str(), SSL_FILETYPE_PEM) != 1) {
        Error(socket, L"open: unable to load private key from file",
              L"dcmtls: open[%s]: unable to load private key from file: %s", r, m_strSelfPrivateKey.GetString());
        return fail();
    }
    if (SSL_CTX_check_private_key(ctx) != 1) {
        Error(socket, L"open: private key does not match the certificate public key",
              L"dcmtls: open[%s]: private key does not match the certificate public key", r);
        return fail();
    }

    if (m_bVerify) {
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, VerifyCallback);
        SSL_CTX_set_verify_depth(ctx, m_nVerifyDepth);
        const std::string file = Narrow(m_strPeerCertificateFile);
        const std::string dir = Narrow(m_strPeerCertificateDir);
        if (SSL_CTX_load_verify_locations(ctx, file.empty() ? nullptr : file.c_str(),
                                          dir.empty() ? nullptr : dir.c_str())
            != 1) {
            // Without the trust store no peer can be trusted: the handshake does not start.
            Error(socket, L"open: unable to load peer certificate chain file",
                  L"dcmtls: open[%s]: unable to load peer certificate chain file: %s", r,
                  m_strPeerCertificateFile.GetString());
            if (!m_strPeerCertificateDir.IsEmpty())
                Error(socket, L"open: unable to load peer certificate directory",
                      L"dcmtls: open[%s]: unable to load peer certificate directory: %s", r,
                      m_strPeerCertificateDir.GetString());
            return fail();
        }
        ssl = SSL_new(ctx);
        if (ssl) {
            record = new VerifyRecord{m_pLogger, m_nVerifyDepth, m_bIgnore, role};
            SSL_set_ex_data(ssl, RecordIndex(), record);
            CString host;
            if (!server && CDcmSecureSocket::GetConnectedHost(socket, host) && !host.IsEmpty()) {
                const std::string name = Narrow(host);
                X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
                if (IsAddress(name))
                    X509_VERIFY_PARAM_set1_ip_asc(param, name.c_str());
                else
                    SSL_set1_host(ssl, name.c_str());
                SSL_set_tlsext_host_name(ssl, name.c_str());
            }
        }
    } else {
        SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, nullptr);
        ssl = SSL_new(ctx);
    }
    if (!ssl) {
        Error(socket, L"open: unable to create new SSL object", L"dcmtls: open[%s]: unable to create new SSL object", r);
        return fail();
    }

    X509* own = SSL_CTX_get0_certificate(ctx);
    CString name;
    if (NameText(own ? X509_get_issuer_name(own) : nullptr, name))
        JqLog(m_pLogger, JQLOG_LEVEL_INFO, JQLOG_KIND_INFO, L"dcmtls: open[%s]: self certificate issuer: %s", r,
              name.GetString());
    else
        Error(socket, L"open: self certificate issuer: <ERROR>", L"dcmtls: open[%s]: self certificate issuer: <ERROR>",
              r);
    if (NameText(own ? X509_get_subject_name(own) : nullptr, name))
        JqLog(m_pLogger, JQLOG_LEVEL_INFO, JQLOG_KIND_INFO, L"dcmtls: open[%s]: self certificate subject: %s", r,
              name.GetString());
    else
        Error(socket, L"open: self certificate subject: <ERROR>",
              L"dcmtls: open[%s]: self certificate subject: <ERROR>", r);

    SSL_set_fd(ssl, socket);
    // Taken now: a peer that has gone has no address any more.
    const CString peer = PeerAddressText(socket);
    if (!Handshake(ssl, socket, server, role, peer))
        return fail();

    if (m_bVerify && SSL_get_verify_result(ssl) == X509_V_OK) {
        X509* peer = SSL_get1_peer_certificate(ssl);
        if (peer) {
            if (NameText(X509_get_issuer_name(peer), name))
                JqLog(m_pLogger, JQLOG_LEVEL_INFO, JQLOG_KIND_INFO, L"dcmtls: open[%s]: peer certificate issuer: %s", r,
                      name.GetString());
            else
                Error(socket, L"open: peer certificate issuer", L"dcmtls: open[%s]: peer certificate issuer: <ERROR>",
                      r);
            if (NameText(X509_get_subject_name(peer), name))
                JqLog(m_pLogger, JQLOG_LEVEL_INFO, JQLOG_KIND_INFO, L"dcmtls: open[%s]: peer certificate subject: %s",
                      r, name.GetString());
            else
                Error(socket, L"open: peer certificate subject",
                      L"dcmtls: open[%s]: peer certificate subject: <ERROR>", r);
            X509_free(peer);
        } else {
            Error(socket, L"open: peer does not have a certificate",
                  L"dcmtls: open[%s]: peer does not have a certificate", r);
        }
        JqLog(m_pLogger, JQLOG_LEVEL_INFO, JQLOG_KIND_INFO, L"dcmtls: open[%s]: verification successful", r);
    }
    JqLog(m_pLogger, JQLOG_LEVEL_INFO, JQLOG_KIND_INFO, L"dcmtls: open[%s]: TLS connection established using %s", r,
          Wide(SSL_get_cipher_name(ssl)).GetString());
    SSL_set_ex_data(ssl, RecordIndex(), nullptr);
    delete record;
    auto* context = new SecureContext{ctx, ssl, peer};
    *secureContext = context;
    JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: open[%s]: TLS context created (0x%08X)", r,
          static_cast<unsigned>(reinterpret_cast<uintptr_t>(context)));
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
    const int socket = SSL_get_fd(context->ssl);
    for (bool first = true;; first = false) {
        const Wait wait = WaitForInput(socket, context->ssl, remaining, 30);
        if (wait == Wait::Failed)
            return SS_TIMEOUT;
        if (wait == Wait::TimedOut) {
            JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: read: WaitForInput return errors");
            if (first) {
                JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: read: timeout (%d sec)", timeout);
                return SS_TIMEOUT;
            }
        } else {
            const int n = SSL_read(context->ssl, buffer + done, static_cast<int>(count - done));
            if (n > 0) {
                done += static_cast<unsigned long>(n);
                if (countRead)
                    *countRead = done;
                if (done >= count)
                    return SS_NORMAL_COMPLETION;
            } else {
                switch (SSL_get_error(context->ssl, n)) {
                case SSL_ERROR_WANT_READ:
                case SSL_ERROR_WANT_WRITE:
                case SSL_ERROR_WANT_X509_LOOKUP:
                    break;
                case SSL_ERROR_SSL: {
                    JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: read: SSL Error Occurred");
                    // With TLS 1.3 the requester's handshake ends before the acceptor has
                    // checked its certificate: a refusal arrives here, as the peer's alert.
                    bool refused = false;
                    const CString reason = FailureReason(SSL_ERROR_SSL, &refused);
                    const CString& peer = context->peer;
                    if (refused)
                        Error(socket, L"read: the peer refused the connection",
                              L"dcmtls: read: the peer refused the connection: %s (peer %s)", reason.GetString(),
                              peer.GetString());
                    else
                        Error(socket, L"read: TLS error", L"dcmtls: read: TLS error: %s (peer %s)", reason.GetString(),
                              peer.GetString());
                    return SS_ERROR;
                }
                case SSL_ERROR_ZERO_RETURN:
                    JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: read: error zero");
                    return SS_ERROR;
                default:
                    return SS_SESSION_CLOSED;
                }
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
    const int socket = SSL_get_fd(context->ssl);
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
        const int n = SSL_write(context->ssl, buffer + done, static_cast<int>(count - done));
        if (n > 0) {
            done += static_cast<unsigned long>(n);
            if (countWritten)
                *countWritten = done;
            if (done >= count)
                return SS_NORMAL_COMPLETION;
        } else {
            const int error = SSL_get_error(context->ssl, n);
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                // A refusal of our certificate may have come before our first write.
                CString reason;
                if (PeerRefused(context->ssl, socket, reason))
                    Error(socket, L"write: the peer refused the connection",
                          L"dcmtls: write: the peer refused the connection: %s (peer %s)", reason.GetString(),
                          context->peer.GetString());
                else
                    JqLog(m_pLogger, JQLOG_LEVEL_ERROR, JQLOG_KIND_ERROR, L"dcmtls: write: SSL_write failed");
                return SS_ERROR;
            }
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
    auto* context = static_cast<SecureContext*>(secureContext);
    if (!context)
        return;
    const unsigned address = static_cast<unsigned>(reinterpret_cast<uintptr_t>(context));
    SSL_shutdown(context->ssl);
    SSL_free(context->ssl);
    SSL_CTX_free(context->ctx);
    delete context;
    JqLog(m_pLogger, JQLOG_LEVEL_DEBUG, JQLOG_KIND_DEBUG, L"dcmtls: close: TLS context deleted (0x%08X)", address);
}
