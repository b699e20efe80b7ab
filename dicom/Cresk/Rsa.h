// RSA signatures of a MAC value: PKCS #1 v1.5 with the DigestInfo of the MAC's digest.
#pragma once

#include "Cresk/Algorithm.h"
#include "Cresk/CreskExport.h"

class CRESK_EXPORT CRsa : public CAlgorithm {
public:
    explicit CRsa(const crypto::CKey& key);
    bool Sign(int typeId, const std::vector<unsigned char>& digest,
                   std::vector<unsigned char>& signature) override;
    bool Verify(int typeId, const std::vector<unsigned char>& digest,
                     const std::vector<unsigned char>& signature) override;
};
