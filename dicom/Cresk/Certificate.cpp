#include "Cresk/Certificate.h"

#include "Cresk/Algorithm.h"
#include "Cresk/NativePath.h"

bool CCertificate::Load(const CString& path) { return m_certificate.ReadFile(cresk::NativePath(path)).IsOk(); }

bool CCertificate::LoadDer(const unsigned char* bytes, size_t count)
{
    return m_certificate.ReadDer(bytes, count).IsOk();
}

bool CCertificate::EncodeDer(std::vector<unsigned char>& der) const { return m_certificate.EncodeDer(der).IsOk(); }

std::unique_ptr<CAlgorithm> CCertificate::MakeAlgorithm() const
{
    return CAlgorithm::ForKey(m_certificate.PublicKey());
}
