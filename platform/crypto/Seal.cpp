/*
 * Encrypts and authenticates byte strings with AES-256-GCM in one self-contained layout, and opens
 * them again. Seal draws the nonce through RandomBytes straight into the front of its output and
 * puts the tag at the end; Unseal finds all three parts from the total length alone. Both clear
 * the caller's vector first and fill it only after the last step has succeeded, so a failure
 * leaves it empty.
 */
#include "crypto/Seal.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace crypto {

namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

} // namespace

CStatus RandomBytes(unsigned char* bytes, size_t count)
{
    // The library takes the count as an int, so a larger one is refused before the cast.
    if (count > static_cast<size_t>(INT_MAX))
        return CStatus::Failed("too many random bytes asked");
    return RAND_bytes(bytes, static_cast<int>(count)) == 1 ? CStatus::Ok() : CStatus::FromErrorQueue();
}

CStatus Seal(const unsigned char (&key)[kSealKeySize], const unsigned char* plain, size_t count,
             std::vector<unsigned char>& sealed)
{
    sealed.clear();
    // The limit covers the whole sealed length, so whatever is sealed also passes the length check
    // of Unseal.
    if (count > static_cast<size_t>(INT_MAX) - kSealNonceSize - kSealTagSize)
        return CStatus::Failed("value too long to seal");
    // Ten plain bytes give 38: the nonce at 0, the text at 12 and the tag at 22. GCM text is as
    // long as the plain text.
    std::vector<unsigned char> out(kSealNonceSize + count + kSealTagSize);
    // A nonce used twice under one key breaks GCM, so nothing is encrypted if fresh bytes cannot
    // be had.
    CStatus status = RandomBytes(out.data(), kSealNonceSize);
    if (!status)
        return status;
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // Stands in for the input of an empty value, whose pointer may be null.
    unsigned char none = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key, out.data()) != 1
        || EVP_EncryptUpdate(context.get(), out.data() + kSealNonceSize, &length, count ? plain : &none,
                             static_cast<int>(count)) != 1
        || EVP_EncryptFinal_ex(context.get(), out.data() + kSealNonceSize + length, &finalLength) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kSealTagSize,
                               out.data() + kSealNonceSize + count) != 1)
        return CStatus::FromErrorQueue();
    sealed = std::move(out);
    return CStatus::Ok();
}

CStatus Unseal(const unsigned char (&key)[kSealKeySize], const unsigned char* sealed, size_t count,
               std::vector<unsigned char>& plain)
{
    plain.clear();
    if (!sealed || count < kSealNonceSize + kSealTagSize || count > static_cast<size_t>(INT_MAX))
        return CStatus::Failed("not a sealed value");
    // The check above keeps this from wrapping below zero: 38 bytes leave 10, and 28 leave an
    // empty text.
    const size_t textLength = count - kSealNonceSize - kSealTagSize;
    // The extra byte keeps data() from being null for an empty text; GCM takes a null output to
    // mean additional data.
    std::vector<unsigned char> out(textLength + 1);
    std::vector<unsigned char> tag(sealed + kSealNonceSize + textLength, sealed + count);
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key, sealed) != 1
        || EVP_DecryptUpdate(context.get(), out.data(), &length, sealed + kSealNonceSize,
                             static_cast<int>(textLength)) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kSealTagSize, tag.data()) != 1)
        return CStatus::FromErrorQueue();
    // Only this step compares the tag, which must be set before it. Until it succeeds the
    // decrypted bytes are unproven and stay in the local buffer.
    if (EVP_DecryptFinal_ex(context.get(), out.data() + length, &finalLength) != 1) {
        // Called only to empty the error queue; the reason returned is the plainer one below.
        CStatus::FromErrorQueue();
        return CStatus::Failed("the sealed value was changed or the key is another");
    }
    out.resize(textLength);
    plain = std::move(out);
    return CStatus::Ok();
}

} // namespace crypto
