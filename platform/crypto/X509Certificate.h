// One X.509 certificate, or none.
#pragma once

#include "crypto/CryptoExport.h"
#include "crypto/Key.h"
#include "crypto/Status.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct x509_st;

namespace crypto {

class PLATFORM_CRYPTO_EXPORT CX509Certificate {
public:
    CX509Certificate();
    ~CX509Certificate();
    CX509Certificate(CX509Certificate&& other) noexcept;
    CX509Certificate& operator=(CX509Certificate&& other) noexcept;

    // Replaces the certificate held with the file's (UTF-8 path): DER, else PEM.
    CStatus ReadFile(const std::string& path);
    // Replaces it with the first DER certificate of the bytes; bytes after it are ignored.
    CStatus ReadDer(const unsigned char* bytes, size_t count);
    CStatus EncodeDer(std::vector<unsigned char>& der) const;

    bool IsEmpty() const { return m_pCertificate == nullptr; }
    // None without a certificate.
    CKey PublicKey() const;
    // Both present, and `key` is the private key of the certificate's public key.
    bool MatchesPrivateKey(const CKey& key) const;
    // The issuer's and the subject's names in the library's one-line form; false
    // without a certificate or a name.
    bool IssuerName(std::string& text) const;
    bool SubjectName(std::string& text) const;

private:
    friend class CX509Store;
    friend class CTlsContext;
    friend class CTlsSession;

    struct Free {
        void operator()(x509_st* certificate) const;
    };

    // Takes over `certificate`.
    explicit CX509Certificate(x509_st* certificate);

    std::unique_ptr<x509_st, Free> m_pCertificate;
};

} // namespace crypto
