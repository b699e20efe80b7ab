#include "Cresk/PrivateKey.h"

#include "Cresk/Algorithm.h"
#include "Cresk/Certificate.h"
#include "Cresk/NativePath.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

CPrivateKey::~CPrivateKey() { Drop(); }

void CPrivateKey::Drop()
{
    EVP_PKEY_free(m_pKey);
    m_pKey = nullptr;
}

bool CPrivateKey::Load(const CString& path, DCM_PASSWORD_PROC password, void* userData)
{
    Drop();
    std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(cresk::NativePath(path).c_str(), "rb"), BIO_free);
    if (file) {
        // DER: a plain key, or an encrypted PKCS #8 one; then PEM.
        m_pKey = d2i_PrivateKey_bio(file.get(), nullptr);
        if (!m_pKey && BIO_reset(file.get()) == 0)
            m_pKey = d2i_PKCS8PrivateKey_bio(file.get(), nullptr, password, userData);
        if (!m_pKey && BIO_reset(file.get()) == 0)
            m_pKey = PEM_read_bio_PrivateKey(file.get(), nullptr, password, userData);
    }
    ERR_clear_error();
    return m_pKey;
}

bool CPrivateKey::Matches(const CCertificate& certificate) const
{
    const bool match = m_pKey && !certificate.IsEmpty() && X509_check_private_key(certificate.Get(), m_pKey) == 1;
    ERR_clear_error();
    return match;
}

std::unique_ptr<CAlgorithm> CPrivateKey::MakeAlgorithm() const { return CAlgorithm::ForKey(m_pKey); }
