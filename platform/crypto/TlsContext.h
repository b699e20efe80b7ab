// The settings that TLS connections of one side start from: TLS 1.2 and newer, the
// library's work-arounds for faulty peers, quiet shutdowns, the own certificate and key,
// and how the peer is verified.
#pragma once

#include "crypto/CryptoExport.h"
#include "crypto/Status.h"

#include <memory>
#include <string>
#include <vector>

struct ssl_ctx_st;

namespace crypto {

class CX509Certificate;

class PLATFORM_CRYPTO_EXPORT CTlsContext {
public:
    // The library's server or client method; loads the library's texts once.
    explicit CTlsContext(bool server);
    ~CTlsContext();
    CTlsContext(const CTlsContext&) = delete;
    CTlsContext& operator=(const CTlsContext&) = delete;

    bool IsValid() const { return m_pContext != nullptr; }

    // A cipher list in the library's syntax; it fails when the list names no TLS 1.2 suite.
    CStatus SetCipherList(const std::string& list);
    // The TLS 1.2 suites in effect, in the library's names.
    std::vector<std::string> CipherNames() const;

    // The own certificate and private key from PEM files (UTF-8 paths).
    CStatus UseCertificateFile(const std::string& path);
    CStatus UsePrivateKeyFile(const std::string& path);
    CStatus CheckPrivateKey() const;
    // None before UseCertificateFile.
    CX509Certificate OwnCertificate() const;

    // The peer must show a certificate that chains to the trusted ones within `depth`;
    // each failure goes to the session's observer, where one is set.
    void RequirePeerCertificate(int depth);
    void AcceptAnyPeer();
    // The trusted certificates: a PEM file and a hashed folder, each when not empty.
    CStatus LoadTrustedCertificates(const std::string& file, const std::string& folder);

private:
    friend class CTlsSession;

    struct Free {
        void operator()(ssl_ctx_st* context) const;
    };

    std::unique_ptr<ssl_ctx_st, Free> m_pContext;
};

} // namespace crypto
