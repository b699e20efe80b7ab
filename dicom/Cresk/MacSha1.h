// The SHA-1 digest of a message authentication code.
#pragma once

#include "Cresk/CreskExport.h"
#include "Cresk/MacAlgorithm.h"

class CRESK_EXPORT CMacSha1 : public CMacAlgorithm {
public:
    CMacSha1();
    int GetTypeId() const override { return static_cast<int>(crypto::DigestKind::Sha1); }
    int GetDigestSize() const override { return 20; }
};
