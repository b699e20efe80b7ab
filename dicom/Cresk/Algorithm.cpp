#include "Cresk/Algorithm.h"

#include "Cresk/Dsa.h"
#include "Cresk/Rsa.h"
#include "crypto/Library.h"

CAlgorithm::CAlgorithm(const crypto::CKey& key) : m_key(key) {}

CAlgorithm::~CAlgorithm() = default;

int CAlgorithm::GetSize() const { return m_key.Size(); }

std::unique_ptr<CAlgorithm> CAlgorithm::ForKey(const crypto::CKey& key)
{
    switch (key.Kind()) {
    case crypto::KeyKind::Rsa: return std::make_unique<CRsa>(key);
    case crypto::KeyKind::Dsa: return std::make_unique<CDsa>(key);
    default: return nullptr;
    }
}

void CAlgorithm::RegisterLibrary() { crypto::InitLibrary(); }
