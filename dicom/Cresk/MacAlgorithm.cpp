#include "Cresk/MacAlgorithm.h"

#include <openssl/evp.h>

CMacAlgorithm::CMacAlgorithm(const evp_md_st* digest) : m_pDigest(digest), m_pContext(EVP_MD_CTX_new()) {}

CMacAlgorithm::~CMacAlgorithm() { EVP_MD_CTX_free(m_pContext); }

bool CMacAlgorithm::Initialize()
{
    return m_pContext && m_pDigest && EVP_DigestInit_ex(m_pContext, m_pDigest, nullptr) == 1;
}

bool CMacAlgorithm::Update(const unsigned char* bytes, size_t count)
{
    if (count == 0)
        return true;
    return bytes && m_pContext && EVP_DigestUpdate(m_pContext, bytes, count) == 1;
}

bool CMacAlgorithm::Finalize(std::vector<unsigned char>& digest)
{
    digest.assign(static_cast<size_t>(GetDigestSize()), 0);
    unsigned int length = 0;
    return m_pContext && EVP_DigestFinal_ex(m_pContext, digest.data(), &length) == 1 && length == digest.size();
}
