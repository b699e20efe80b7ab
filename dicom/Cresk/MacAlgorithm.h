// The digest of a signature's message authentication code. Each kind names its digest
// and the crypto library's numeric id for it; the id tells an RSA signature which
// DigestInfo to build.
#pragma once

#include "Cresk/CreskExport.h"
#include "crypto/Digest.h"

#include <cstddef>
#include <memory>
#include <vector>

class CRESK_EXPORT CMacAlgorithm {
public:
    virtual ~CMacAlgorithm();
    CMacAlgorithm(const CMacAlgorithm&) = delete;
    CMacAlgorithm& operator=(const CMacAlgorithm&) = delete;

    // Starts a new digest.
    virtual bool Initialize();
    virtual bool Update(const unsigned char* bytes, size_t count);
    // Sizes `digest` to GetDigestSize() and writes the digest into it.
    virtual bool Finalize(std::vector<unsigned char>& digest);
    virtual int GetTypeId() const = 0;
    virtual int GetDigestSize() const = 0;

protected:
    // None: the subclass computes its own.
    explicit CMacAlgorithm(std::unique_ptr<crypto::CDigest> digest);

private:
    std::unique_ptr<crypto::CDigest> m_pDigest;
};
