// The RIPEMD-160 digest of a message authentication code.
#pragma once

#include "Cresk/CreskExport.h"
#include "Cresk/MacAlgorithm.h"

class CRESK_EXPORT CMacRipemd160 : public CMacAlgorithm {
public:
    CMacRipemd160();
    int GetTypeId() const override { return static_cast<int>(crypto::DigestKind::Ripemd160); }
    int GetDigestSize() const override { return 20; }
};
