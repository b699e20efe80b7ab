/*
 * Drives one OpenSSL connection from handshake to close and turns the library's return codes into
 * a TlsStatus. The owner makes the session from a valid context, sets the socket, the expected
 * host and the observer, picks a side with StartHandshake, then repeats HandshakeStep until it is
 * Done. HandshakeStep, Read and Write end in Outcome, which reads the library's per-thread error
 * state. When verification calls OnVerify, it finds the session through a pointer stored on the
 * connection and lets the observer decide about failures.
 */
#include "crypto/TlsSession.h"

#include "crypto/TlsContext.h"
#include "crypto/TlsVerifyObserver.h"
#include "crypto/X509Certificate.h"
#include "crypto/internal/ErrorQueue.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>

namespace crypto {

namespace {

// Where a session keeps itself on its connection, for the verification callback.
int SessionDataIndex()
{
    // Registered once for the process: the setter and the getter must use the same slot, and a
    // second registration would hand out another one.
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

bool IsIpAddressText(const std::string& host)
{
    // Only the return value of inet_pton matters; an in6_addr has room for the result of either
    // family.
    in6_addr buffer;
    return inet_pton(AF_INET, host.c_str(), &buffer) == 1 || inet_pton(AF_INET6, host.c_str(), &buffer) == 1;
}

TlsResult TlsResultOfError(int error)
{
    switch (error) {
    case SSL_ERROR_WANT_READ: return TlsResult::WantRead;
    case SSL_ERROR_WANT_WRITE: return TlsResult::WantWrite;
    case SSL_ERROR_WANT_X509_LOOKUP: return TlsResult::WantLookup;
    case SSL_ERROR_SSL: return TlsResult::ProtocolError;
    case SSL_ERROR_ZERO_RETURN: return TlsResult::PeerClosed;
    case SSL_ERROR_SYSCALL: return TlsResult::SystemError;
    default: return TlsResult::OtherError;
    }
}

// What the kind of error says when the error queue says nothing.
std::string TlsErrorKindText(int error)
{
    if (error == SSL_ERROR_SYSCALL && errno != 0)
        return std::strerror(errno);
    if (error == SSL_ERROR_SYSCALL || error == SSL_ERROR_ZERO_RETURN)
        return "the peer closed the connection";
    return "no reason given by the TLS library";
}

} // namespace

void CTlsSession::Free::operator()(SSL* ssl) const
{
    // The pointer goes first, so that no callback run during the shutdown can reach a session that
    // is being destroyed.
    SSL_set_ex_data(ssl, SessionDataIndex(), nullptr);
    SSL_shutdown(ssl);
    SSL_free(ssl);
}

CTlsSession::CTlsSession(const CTlsContext& context)
    : m_pSsl(context.IsValid() ? SSL_new(context.m_pContext.get()) : nullptr)
{
}

CTlsSession::~CTlsSession() = default;

void CTlsSession::SetVerifyObserver(ITlsVerifyObserver* observer, int depth)
{
    m_pObserver = observer;
    m_nDepth = depth;
    // Without an observer the slot is cleared, so OnVerify returns the library's verdict and
    // `depth` has no effect.
    SSL_set_ex_data(m_pSsl.get(), SessionDataIndex(), observer ? this : nullptr);
}

void CTlsSession::ExpectPeerHost(const std::string& host)
{
    // Certificates list IP addresses and DNS names as separate kinds of entry, so each needs its
    // own check.
    if (IsIpAddressText(host))
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_pSsl.get()), host.c_str());
    else
        SSL_set1_host(m_pSsl.get(), host.c_str());
    SSL_set_tlsext_host_name(m_pSsl.get(), host.c_str());
}

// SSL_set_fd does not take over the descriptor: freeing the connection leaves the socket open.
bool CTlsSession::SetSocket(int socket) { return SSL_set_fd(m_pSsl.get(), socket) == 1; }

int CTlsSession::GetSocket() const { return SSL_get_fd(m_pSsl.get()); }

void CTlsSession::StartHandshake(bool server)
{
    // Kept because HandshakeStep chooses between SSL_accept and SSL_connect by it.
    m_bServer = server;
    if (server)
        SSL_set_accept_state(m_pSsl.get());
    else
        SSL_set_connect_state(m_pSsl.get());
}

// The status of a call that returned `rc`, taken at once: the kind of error and the
// error queue belong to the last call on this thread. A call that moved nothing and
// names no error has failed all the same.
TlsStatus CTlsSession::Outcome(int rc)
{
    TlsStatus status;
    status.status = rc;
    if (rc > 0) {
        status.bytes = rc;
        return status;
    }
    // SSL_get_error looks at the error queue, so it must run before TakeErrorQueue empties it.
    status.error = SSL_get_error(m_pSsl.get(), rc);
    status.result = TlsResultOfError(status.error);
    if (status.result != TlsResult::WantRead && status.result != TlsResult::WantWrite) {
        status.reason = internal::TakeErrorQueue(&status.peerAlert);
        if (status.reason.empty())
            status.reason = TlsErrorKindText(status.error);
    }
    return status;
}

TlsStatus CTlsSession::HandshakeStep()
{
    internal::ClearErrorQueue();
    // TlsErrorKindText would otherwise report an errno left by some earlier call as the cause.
    errno = 0;
    return Outcome(m_bServer ? SSL_accept(m_pSsl.get()) : SSL_connect(m_pSsl.get()));
}

bool CTlsSession::HasPendingBytes() const { return SSL_pending(m_pSsl.get()) > 0; }

TlsStatus CTlsSession::Read(char* buffer, int count) { return Outcome(SSL_read(m_pSsl.get(), buffer, count)); }

TlsStatus CTlsSession::Write(const char* buffer, int count) { return Outcome(SSL_write(m_pSsl.get(), buffer, count)); }

bool CTlsSession::PeekForPeerAlert(std::string& reason)
{
    // An older entry could pass for the peer's alert. The result of the peek is not needed, since
    // an alert shows up in the queue.
    internal::ClearErrorQueue();
    char byte;
    SSL_peek(m_pSsl.get(), &byte, 1);
    if (!internal::PeerAlertQueued())
        return false;
    reason = internal::TakeErrorQueue();
    return true;
}

bool CTlsSession::PeerVerified() const { return SSL_get_verify_result(m_pSsl.get()) == X509_V_OK; }

CX509Certificate CTlsSession::PeerCertificate() const
{
    return CX509Certificate(SSL_get1_peer_certificate(m_pSsl.get()));
}

std::string CTlsSession::CipherName() const
{
    const char* name = SSL_get_cipher_name(m_pSsl.get());
    return name ? name : "";
}

int CTlsSession::OnVerify(int ok, X509_STORE_CTX* store)
{
    SSL* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    const auto* session = ssl ? static_cast<const CTlsSession*>(SSL_get_ex_data(ssl, SessionDataIndex())) : nullptr;
    return session ? session->Verify(ok, store) : ok;
}

int CTlsSession::Verify(int ok, X509_STORE_CTX* store) const
{
    if (!m_pObserver)
        return ok;
    // Depth 0 is the peer's own certificate. With m_nDepth 1, certificates at depths 0 and 1 keep
    // their verdict and one at depth 2 fails, even if the library accepted it. The error is set
    // before the reason is read below, so the observer hears of the chain's length.
    if (X509_STORE_CTX_get_error_depth(store) > m_nDepth) {
        ok = 0;
        X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_CHAIN_TOO_LONG);
    }
    if (ok)
        return 1;
    // The chain keeps its certificate: the holder takes a reference of its own.
    X509* current = X509_STORE_CTX_get_current_cert(store);
    const CX509Certificate certificate(current && X509_up_ref(current) == 1 ? current : nullptr);
    std::string issuer, subject;
    certificate.IssuerName(issuer);
    certificate.SubjectName(subject);
    const char* reason = X509_verify_cert_error_string(X509_STORE_CTX_get_error(store));
    return m_pObserver->OnVerifyFailure(issuer, subject, reason ? reason : "") ? 1 : 0;
}

} // namespace crypto
