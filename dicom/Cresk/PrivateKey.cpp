/*
 * Holds one private key: reads it from a file, compares it with a certificate and passes it to
 * CAlgorithm::ForKey to get the matching signature algorithm.
 */
#include "Cresk/PrivateKey.h"

#include "Cresk/Algorithm.h"
#include "Cresk/Certificate.h"
#include "Cresk/NativePath.h"

bool CPrivateKey::Load(const CString& path, DCM_PASSWORD_PROC password, void* userData)
{
    return m_key.ReadPrivateKey(cresk::NativePath(path), password, userData).IsOk();
}

bool CPrivateKey::Matches(const CCertificate& certificate) const { return certificate.Get().MatchesPrivateKey(m_key); }

std::unique_ptr<CAlgorithm> CPrivateKey::MakeAlgorithm() const { return CAlgorithm::ForKey(m_key); }
