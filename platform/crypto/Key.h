// A public or private key of the crypto library. Copies share the one key.
#pragma once

#include "crypto/CryptoExport.h"
#include "crypto/Digest.h"
#include "crypto/Status.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct evp_pkey_st;

namespace crypto {

enum class KeyKind { None, Rsa, Dsa, Other };

// How a signature holds the digest it signs.
enum class SignScheme {
    Pkcs1, // RSA, PKCS #1 v1.5: the DigestInfo of the digest's kind
    Plain, // the digest as it stands (DSA)
};

// Supplies the password of an encrypted key: at most `size` bytes into `buffer` (no
// terminator needed), returning their count, or -1 for none.
using PasswordCallback = int (*)(char* buffer, int size, int writing, void* userData);

class PLATFORM_CRYPTO_EXPORT CKey {
public:
    CKey();
    ~CKey();
    CKey(const CKey& other);
    CKey& operator=(const CKey& other);
    CKey(CKey&& other) noexcept;
    CKey& operator=(CKey&& other) noexcept;

    // Replaces the key held with the private key of a file (UTF-8 path): DER, plain or
    // encrypted PKCS #8, else PEM. An encrypted key asks `password` with `userData`.
    CStatus ReadPrivateKey(const std::string& path, PasswordCallback password, void* userData);

    bool IsEmpty() const { return m_pKey == nullptr; }
    KeyKind Kind() const;
    // The largest signature in bytes; -1 without a key.
    int Size() const;

    CStatus Sign(SignScheme scheme, DigestKind kind, const std::vector<unsigned char>& digest,
                 std::vector<unsigned char>& signature) const;
    CStatus Verify(SignScheme scheme, DigestKind kind, const std::vector<unsigned char>& digest,
                   const unsigned char* signature, size_t length) const;

    // The length of the DER pair of integers that a DSA signature starts with; 0 when
    // the bytes start with none.
    static size_t DsaSignatureLength(const unsigned char* bytes, size_t count);

private:
    friend class CX509Certificate;

    // Takes a reference of its own to `key`.
    explicit CKey(evp_pkey_st* key);

    struct Free {
        void operator()(evp_pkey_st* key) const;
    };

    std::unique_ptr<evp_pkey_st, Free> m_pKey;
};

} // namespace crypto
