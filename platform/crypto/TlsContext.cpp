/*
 * Builds and configures the OpenSSL context from which TLS sessions are made. The constructor sets
 * the fixed policy, and the other methods add ciphers, the own certificate and key, and the rules
 * for the peer. They pass the context on unchecked, so IsValid has to be asked first. A session
 * copies settings such as the verify mode when it is created, so they belong before that.
 */
#include "crypto/TlsContext.h"

#include "crypto/TlsSession.h"
#include "crypto/X509Certificate.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace crypto {

void CTlsContext::Free::operator()(SSL_CTX* context) const { SSL_CTX_free(context); }

CTlsContext::CTlsContext(bool server)
{
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    // These methods negotiate the protocol version, which is why a lowest version is set below.
    m_pContext.reset(SSL_CTX_new(server ? TLS_server_method() : TLS_client_method()));
    if (!m_pContext)
        return;
    SSL_CTX* context = m_pContext.get();
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_options(context, SSL_OP_ALL);
    SSL_CTX_set_quiet_shutdown(context, 1);
    SSL_CTX_sess_set_cache_size(context, 128);
}

CTlsContext::~CTlsContext() = default;

CStatus CTlsContext::SetCipherList(const std::string& list)
{
    return SSL_CTX_set_cipher_list(m_pContext.get(), list.c_str()) == 1 ? CStatus::Ok() : CStatus::FromErrorQueue();
}

std::vector<std::string> CTlsContext::CipherNames() const
{
    std::vector<std::string> names;
    STACK_OF(SSL_CIPHER)* ciphers = SSL_CTX_get_ciphers(m_pContext.get());
    for (int i = 0; ciphers && i < sk_SSL_CIPHER_num(ciphers); ++i)
        names.emplace_back(SSL_CIPHER_get_name(sk_SSL_CIPHER_value(ciphers, i)));
    return names;
}

CStatus CTlsContext::UseCertificateFile(const std::string& path)
{
    // Only the first certificate of the file is read, not a chain after it.
    return SSL_CTX_use_certificate_file(m_pContext.get(), path.c_str(), SSL_FILETYPE_PEM) == 1
               ? CStatus::Ok()
               : CStatus::FromErrorQueue();
}

CStatus CTlsContext::UsePrivateKeyFile(const std::string& path)
{
    // With the certificate already loaded, a key that does not match it is refused here. In the
    // other order, loading the certificate would drop the key.
    return SSL_CTX_use_PrivateKey_file(m_pContext.get(), path.c_str(), SSL_FILETYPE_PEM) == 1
               ? CStatus::Ok()
               : CStatus::FromErrorQueue();
}

CStatus CTlsContext::CheckPrivateKey() const
{
    return SSL_CTX_check_private_key(m_pContext.get()) == 1 ? CStatus::Ok() : CStatus::FromErrorQueue();
}

CX509Certificate CTlsContext::OwnCertificate() const
{
    // The library only lends this pointer, so a reference is added for the object returned. With
    // no certificate set, that object gets null.
    X509* own = SSL_CTX_get0_certificate(m_pContext.get());
    return CX509Certificate(own && X509_up_ref(own) == 1 ? own : nullptr);
}

void CTlsContext::RequirePeerCertificate(int depth)
{
    // The second flag matters on a server, where a client could otherwise send no certificate and
    // still connect. A client ignores it.
    SSL_CTX_set_verify(m_pContext.get(), SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, CTlsSession::OnVerify);
    SSL_CTX_set_verify_depth(m_pContext.get(), depth);
}

// A client then goes on whatever the server's certificate, and a server asks for none. The null
// also removes the session's callback.
void CTlsContext::AcceptAnyPeer() { SSL_CTX_set_verify(m_pContext.get(), SSL_VERIFY_NONE, nullptr); }

CStatus CTlsContext::LoadTrustedCertificates(const std::string& file, const std::string& folder)
{
    // Null tells the library that a source is absent, where an empty string would be taken as a
    // path. With both absent the call fails.
    return SSL_CTX_load_verify_locations(m_pContext.get(), file.empty() ? nullptr : file.c_str(),
                                         folder.empty() ? nullptr : folder.c_str())
                   == 1
               ? CStatus::Ok()
               : CStatus::FromErrorQueue();
}

} // namespace crypto
