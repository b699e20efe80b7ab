// The MD5 digest of a message authentication code.
#pragma once

#include "Cresk/CreskExport.h"
#include "Cresk/MacAlgorithm.h"

class CRESK_EXPORT CMacMd5 : public CMacAlgorithm {
public:
    CMacMd5();
    int GetTypeId() const override { return 4; }
    int GetDigestSize() const override { return 16; }
};
