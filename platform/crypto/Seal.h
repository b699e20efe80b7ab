// Authenticated sealing of small secrets with AES-256-GCM: the sealed form is a fresh random
// nonce, the cipher text and the tag, so that a changed byte is refused when it is opened.
#pragma once

#include "crypto/CryptoExport.h"
#include "crypto/Status.h"

#include <cstddef>
#include <vector>

namespace crypto {

constexpr size_t kSealKeySize = 32;
constexpr size_t kSealNonceSize = 12;
constexpr size_t kSealTagSize = 16;

// Fills `bytes` from the system's random source.
PLATFORM_CRYPTO_EXPORT CStatus RandomBytes(unsigned char* bytes, size_t count);

// nonce | cipher text | tag, with a new nonce on every call.
PLATFORM_CRYPTO_EXPORT CStatus Seal(const unsigned char (&key)[kSealKeySize], const unsigned char* plain,
                                    size_t count, std::vector<unsigned char>& sealed);
// Fails for a wrong key and for any change of the sealed bytes.
PLATFORM_CRYPTO_EXPORT CStatus Unseal(const unsigned char (&key)[kSealKeySize], const unsigned char* sealed,
                                      size_t count, std::vector<unsigned char>& plain);

} // namespace crypto
