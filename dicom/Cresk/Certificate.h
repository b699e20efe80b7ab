// One X.509 certificate of a signer, or none.
#pragma once

#include "Cresk/CreskExport.h"
#include "base/CString.h"
#include "crypto/X509Certificate.h"

#include <cstddef>
#include <memory>
#include <vector>

class CAlgorithm;

class CRESK_EXPORT CCertificate {
public:
    CCertificate() = default;
    CCertificate(const CCertificate&) = delete;
    CCertificate& operator=(const CCertificate&) = delete;

    // Drops the certificate held, then reads the file as DER and, when that fails, as PEM.
    bool Load(const CString& path);
    // Reads the first DER certificate of the bytes; bytes after it are ignored.
    bool LoadDer(const unsigned char* bytes, size_t count);
    bool EncodeDer(std::vector<unsigned char>& der) const;
    // The signature algorithm of the certificate's public key (RSA or DSA), else none.
    std::unique_ptr<CAlgorithm> MakeAlgorithm() const;

    bool IsEmpty() const { return m_certificate.IsEmpty(); }
    const crypto::CX509Certificate& Get() const { return m_certificate; }

private:
    crypto::CX509Certificate m_certificate;
};
