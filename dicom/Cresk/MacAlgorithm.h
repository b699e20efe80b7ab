// The digest of a signature's message authentication code. Each kind names its digest
// and the crypto library's numeric id for it; the id tells an RSA signature which
// DigestInfo to build.
#pragma once

#include "Cresk/CreskExport.h"

#include <cstddef>
#include <vector>

struct evp_md_st;
struct evp_md_ctx_st;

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
    explicit CMacAlgorithm(const evp_md_st* digest);

private:
    const evp_md_st* m_pDigest;
    evp_md_ctx_st* m_pContext;
};
