// DSA signatures of a MAC value: the DER-encoded pair of integers; the digest's type
// plays no part.
#pragma once

#include "Cresk/Algorithm.h"
#include "Cresk/CreskExport.h"

class CRESK_EXPORT CDsa : public CAlgorithm {
public:
    explicit CDsa(const crypto::CKey& key);
    bool Sign(int typeId, const std::vector<unsigned char>& digest,
                   std::vector<unsigned char>& signature) override;
    bool Verify(int typeId, const std::vector<unsigned char>& digest,
                     const std::vector<unsigned char>& signature) override;
};
