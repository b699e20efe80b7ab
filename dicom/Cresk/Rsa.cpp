#include "Cresk/Rsa.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>

namespace {

bool Pkcs1(EVP_PKEY_CTX* context, int typeId)
{
    const EVP_MD* md = EVP_get_digestbynid(typeId);
    return md && EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1
           && EVP_PKEY_CTX_set_signature_md(context, md) == 1;
}

} // namespace

CRsa::CRsa(EVP_PKEY* key) : CAlgorithm(key) {}

bool CRsa::Sign(int typeId, const std::vector<unsigned char>& digest, std::vector<unsigned char>& signature)
{
    return SignWith(Pkcs1, typeId, digest, signature);
}

bool CRsa::Verify(int typeId, const std::vector<unsigned char>& digest,
                       const std::vector<unsigned char>& signature)
{
    // A key of odd byte length makes a signature that is stored with one pad byte.
    size_t length = signature.size();
    const int size = GetSize();
    if (size > 0 && length == static_cast<size_t>(size) + 1 && signature.back() == 0)
        --length;
    return VerifyWith(Pkcs1, typeId, digest, signature.data(), length);
}
