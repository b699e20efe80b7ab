// Public-key signing of a MAC value with one key of the crypto library (private for
// signing, public for checking). The kind of key decides the subclass.
#pragma once

#include "Cresk/CreskExport.h"

#include <cstddef>
#include <memory>
#include <vector>

struct evp_pkey_st;
struct evp_pkey_ctx_st;

class CRESK_EXPORT CAlgorithm {
public:
    virtual ~CAlgorithm();
    CAlgorithm(const CAlgorithm&) = delete;
    CAlgorithm& operator=(const CAlgorithm&) = delete;

    // `typeId` is the crypto library's id of the digest that `digest` holds.
    virtual bool Sign(int typeId, const std::vector<unsigned char>& digest,
                           std::vector<unsigned char>& signature) = 0;
    virtual bool Verify(int typeId, const std::vector<unsigned char>& digest,
                             const std::vector<unsigned char>& signature) = 0;
    // The largest signature in bytes; -1 without a key.
    virtual int GetSize() const;

    // A CRsa for an RSA key, a CDsa for a DSA key, none for any other kind or none.
    static std::unique_ptr<CAlgorithm> ForKey(evp_pkey_st* key);
    // Loads the library's algorithms and error texts (once per process).
    static void RegisterLibrary();

protected:
    // Takes a reference of its own to `key`.
    explicit CAlgorithm(evp_pkey_st* key);

    // Prepares the library's key context once the operation has started.
    using Setup = bool (*)(evp_pkey_ctx_st* context, int typeId);
    // Sign and check through the library; a failure's error text is fetched and dropped.
    bool SignWith(Setup setup, int typeId, const std::vector<unsigned char>& digest,
                       std::vector<unsigned char>& signature);
    bool VerifyWith(Setup setup, int typeId, const std::vector<unsigned char>& digest,
                         const unsigned char* signature, size_t length);
    static bool DropError();

    evp_pkey_st* m_pKey;
};
