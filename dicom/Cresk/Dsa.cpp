#include "Cresk/Dsa.h"

#include <openssl/dsa.h>

namespace {
bool Plain(EVP_PKEY_CTX*, int) { return true; }
} // namespace

CDsa::CDsa(EVP_PKEY* key) : CAlgorithm(key) {}

bool CDsa::Sign(int typeId, const std::vector<unsigned char>& digest, std::vector<unsigned char>& signature)
{
    return SignWith(Plain, typeId, digest, signature);
}

bool CDsa::Verify(int typeId, const std::vector<unsigned char>& digest,
                       const std::vector<unsigned char>& signature)
{
    // The library takes only the exact DER pair of integers; the pad byte that follows
    // a signature of odd length is left out.
    const unsigned char* cursor = signature.data();
    DSA_SIG* pair = d2i_DSA_SIG(nullptr, &cursor, static_cast<long>(signature.size()));
    if (!pair)
        return DropError();
    DSA_SIG_free(pair);
    return VerifyWith(Plain, typeId, digest, signature.data(), static_cast<size_t>(cursor - signature.data()));
}
