#include "Cresk/Rsa.h"

CRsa::CRsa(const crypto::CKey& key) : CAlgorithm(key) {}

bool CRsa::Sign(int typeId, const std::vector<unsigned char>& digest, std::vector<unsigned char>& signature)
{
    return m_key.Sign(crypto::SignScheme::Pkcs1, static_cast<crypto::DigestKind>(typeId), digest, signature).IsOk();
}

bool CRsa::Verify(int typeId, const std::vector<unsigned char>& digest,
                       const std::vector<unsigned char>& signature)
{
    // A key of odd byte length makes a signature that is stored with one pad byte.
    size_t length = signature.size();
    const int size = GetSize();
    if (size > 0 && length == static_cast<size_t>(size) + 1 && signature.back() == 0)
        --length;
    return m_key.Verify(crypto::SignScheme::Pkcs1, static_cast<crypto::DigestKind>(typeId), digest, signature.data(),
                        length)
        .IsOk();
}
