// Trusted certificates that other certificates are verified against.
#pragma once

#include "crypto/CryptoExport.h"
#include "crypto/Status.h"

#include <memory>
#include <string>

struct x509_store_st;

namespace crypto {

class CX509Certificate;

class PLATFORM_CRYPTO_EXPORT CX509Store {
public:
    CX509Store();
    ~CX509Store();
    CX509Store(CX509Store&& other) noexcept;
    CX509Store& operator=(CX509Store&& other) noexcept;

    // Replaces the certificates held with those of a PEM file and of a hashed folder (as
    // c_rehash makes it), each when its UTF-8 path is not empty. Holds none after a failure.
    CStatus Load(const std::string& file, const std::string& folder);
    bool IsEmpty() const { return m_pStore == nullptr; }
    // Whether the certificate chains to one held now; `reason` tells why not.
    bool Verify(const CX509Certificate& certificate, std::string& reason) const;

private:
    struct Free {
        void operator()(x509_store_st* store) const;
    };

    std::unique_ptr<x509_store_st, Free> m_pStore;
};

} // namespace crypto
