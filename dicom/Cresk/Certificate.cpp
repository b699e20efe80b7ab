#include "Cresk/Certificate.h"

#include "Cresk/Algorithm.h"
#include "Cresk/NativePath.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <climits>

CCertificate::~CCertificate() { Drop(); }

void CCertificate::Drop()
{
    X509_free(m_pCertificate);
    m_pCertificate = nullptr;
}

bool CCertificate::Load(const CString& path)
{
    Drop();
    std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(cresk::NativePath(path).c_str(), "rb"), BIO_free);
    if (file) {
        m_pCertificate = d2i_X509_bio(file.get(), nullptr);
        if (!m_pCertificate && BIO_reset(file.get()) == 0)
            m_pCertificate = PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr);
    }
    ERR_clear_error();
    return m_pCertificate;
}

bool CCertificate::LoadDer(const unsigned char* bytes, size_t count)
{
    Drop();
    if (bytes && count > 0 && count <= LONG_MAX)
        m_pCertificate = d2i_X509(nullptr, &bytes, static_cast<long>(count));
    ERR_clear_error();
    return m_pCertificate;
}

bool CCertificate::EncodeDer(std::vector<unsigned char>& der) const
{
    const int size = m_pCertificate ? i2d_X509(m_pCertificate, nullptr) : -1;
    if (size <= 0)
        return false;
    der.assign(static_cast<size_t>(size), 0);
    unsigned char* cursor = der.data();
    return i2d_X509(m_pCertificate, &cursor) == size;
}

std::unique_ptr<CAlgorithm> CCertificate::MakeAlgorithm() const
{
    // get0: the algorithm takes its own reference.
    return CAlgorithm::ForKey(m_pCertificate ? X509_get0_pubkey(m_pCertificate) : nullptr);
}
