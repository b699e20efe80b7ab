// The private key of a signer, or none.
#pragma once

#include "Cresk/CreskExport.h"
#include "Cresk/PasswordProc.h"
#include "base/CString.h"
#include "crypto/Key.h"

#include <memory>

class CAlgorithm;
class CCertificate;

class CRESK_EXPORT CPrivateKey {
public:
    CPrivateKey() = default;
    CPrivateKey(const CPrivateKey&) = delete;
    CPrivateKey& operator=(const CPrivateKey&) = delete;

    // Drops the key held, then reads the file as DER and, when that fails, as PEM; an
    // encrypted key asks `password` with `userData`.
    bool Load(const CString& path, DCM_PASSWORD_PROC password, void* userData);
    // Both present, and the key is that of the certificate's public key.
    bool Matches(const CCertificate& certificate) const;
    std::unique_ptr<CAlgorithm> MakeAlgorithm() const;

    bool IsEmpty() const { return m_key.IsEmpty(); }

private:
    crypto::CKey m_key;
};
