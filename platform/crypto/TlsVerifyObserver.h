// Hears of each certificate of a TLS peer's chain that fails verification.
#pragma once

#include "crypto/CryptoExport.h"

#include <string>

namespace crypto {

class PLATFORM_CRYPTO_EXPORT ITlsVerifyObserver {
public:
    // `issuer` and `subject` are the certificate's names in the library's one-line form
    // (empty when it has none); true lets the handshake go on all the same.
    virtual bool OnVerifyFailure(const std::string& issuer, const std::string& subject, const std::string& reason) = 0;

protected:
    ~ITlsVerifyObserver() = default;
};

} // namespace crypto
