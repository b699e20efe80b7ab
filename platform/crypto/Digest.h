// A message digest computed in steps.
#pragma once

#include "crypto/CryptoExport.h"
#include "crypto/Status.h"

#include <cstddef>
#include <memory>
#include <vector>

struct evp_md_st;
struct evp_md_ctx_st;

namespace crypto {

// Numbered as the library numbers the digests' objects, which is how signatures name
// the digest they sign.
enum class DigestKind : int {
    Md5 = 4,
    Sha1 = 64,
    Ripemd160 = 117,
    Sha256 = 672,
};

class PLATFORM_CRYPTO_EXPORT CDigest {
public:
    explicit CDigest(DigestKind kind);
    ~CDigest();
    CDigest(const CDigest&) = delete;
    CDigest& operator=(const CDigest&) = delete;

    // Starts a new digest.
    CStatus Init();
    CStatus Update(const unsigned char* bytes, size_t count);
    // Sizes `digest` to the digest's length and writes it.
    CStatus Final(std::vector<unsigned char>& digest);

private:
    struct Free {
        void operator()(evp_md_ctx_st* context) const;
    };

    const evp_md_st* m_pMethod;
    std::unique_ptr<evp_md_ctx_st, Free> m_pContext;
};

} // namespace crypto
