// The certificates a signer's certificate must chain to before its signature counts.
#pragma once

#include "Cresk/CreskExport.h"
#include "base/CString.h"

struct x509_store_st;

class CCertificate;

class CRESK_EXPORT CTrustStore {
public:
    CTrustStore() = default;
    ~CTrustStore();
    CTrustStore(const CTrustStore&) = delete;
    CTrustStore& operator=(const CTrustStore&) = delete;

    // Replaces the anchors with the certificates of a PEM file and, when not empty, of a
    // hashed folder (as c_rehash makes it). Holds none after a failure.
    bool Load(const CString& file, const CString& folder);
    bool IsEmpty() const { return m_pStore == nullptr; }
    // Whether the certificate chains to an anchor now; `reason` tells why not.
    bool Trusts(const CCertificate& certificate, CString& reason) const;

private:
    void Drop();

    x509_store_st* m_pStore = nullptr;
};
