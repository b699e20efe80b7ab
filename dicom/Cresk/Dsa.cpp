#include "Cresk/Dsa.h"

CDsa::CDsa(const crypto::CKey& key) : CAlgorithm(key) {}

bool CDsa::Sign(int typeId, const std::vector<unsigned char>& digest, std::vector<unsigned char>& signature)
{
    return m_key.Sign(crypto::SignScheme::Plain, static_cast<crypto::DigestKind>(typeId), digest, signature).IsOk();
}

bool CDsa::Verify(int typeId, const std::vector<unsigned char>& digest,
                       const std::vector<unsigned char>& signature)
{
    // The library takes only the exact DER pair of integers; the pad byte that follows
    // a signature of odd length is left out.
    const size_t length = crypto::CKey::DsaSignatureLength(signature.data(), signature.size());
    return length > 0
           && m_key.Verify(crypto::SignScheme::Plain, static_cast<crypto::DigestKind>(typeId), digest, signature.data(),
                           length)
                  .IsOk();
}
