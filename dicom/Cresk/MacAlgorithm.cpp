/*
 * Forwards a MAC computation to the crypto digest held, in the order Initialize, Update for each
 * block, Finalize.
 */
#include "Cresk/MacAlgorithm.h"

CMacAlgorithm::CMacAlgorithm(std::unique_ptr<crypto::CDigest> digest) : m_pDigest(std::move(digest)) {}

CMacAlgorithm::~CMacAlgorithm() = default;

bool CMacAlgorithm::Initialize() { return m_pDigest && m_pDigest->Init().IsOk(); }

bool CMacAlgorithm::Update(const unsigned char* bytes, size_t count)
{
    // An empty block succeeds even with a null pointer or no digest.
    if (count == 0)
        return true;
    return bytes && m_pDigest && m_pDigest->Update(bytes, count).IsOk();
}

bool CMacAlgorithm::Finalize(std::vector<unsigned char>& digest)
{
    // Without a digest the output is sized but all zeros, and the call fails.
    if (!m_pDigest) {
        digest.assign(static_cast<size_t>(GetDigestSize()), 0);
        return false;
    }
    return m_pDigest->Final(digest).IsOk() && digest.size() == static_cast<size_t>(GetDigestSize());
}
