// The MD5 digest of a message authentication code.
#pragma once

#include "Cresk/CreskExport.h"
#include "Cresk/MacAlgorithm.h"

class CRESK_EXPORT CMacMd5 : public CMacAlgorithm {
public:
    CMacMd5();
    int GetTypeId() const override { return static_cast<int>(crypto::DigestKind::Md5); }
    int GetDigestSize() const override { return 16; }
};
