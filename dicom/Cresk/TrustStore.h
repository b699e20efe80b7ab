// The certificates a signer's certificate must chain to before its signature counts.
#pragma once

#include "Cresk/CreskExport.h"
#include "base/CString.h"
#include "crypto/X509Store.h"

class CCertificate;

class CRESK_EXPORT CTrustStore {
public:
    CTrustStore() = default;
    CTrustStore(const CTrustStore&) = delete;
    CTrustStore& operator=(const CTrustStore&) = delete;

    // Replaces the anchors with the certificates of a PEM file and, when not empty, of a
    // hashed folder (as c_rehash makes it). Holds none after a failure.
    bool Load(const CString& file, const CString& folder);
    bool IsEmpty() const { return m_store.IsEmpty(); }
    // Whether the certificate chains to an anchor now; `reason` tells why not.
    bool Trusts(const CCertificate& certificate, CString& reason) const;

private:
    crypto::CX509Store m_store;
};
