// Public-key signing of a MAC value with one key (private for signing, public for
// checking). The kind of key decides the subclass.
#pragma once

#include "Cresk/CreskExport.h"
#include "crypto/Key.h"

#include <memory>
#include <vector>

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
    static std::unique_ptr<CAlgorithm> ForKey(const crypto::CKey& key);
    // Loads the library's algorithms and error texts (once per process).
    static void RegisterLibrary();

protected:
    // Shares `key`.
    explicit CAlgorithm(const crypto::CKey& key);

    crypto::CKey m_key;
};
