/*
 * Holds one OpenSSL certificate, reads it from DER or PEM, writes it as DER and answers questions
 * about its names and keys. The read methods drop the old certificate first, so a failed read
 * leaves the object empty. Their results pass through internal::Outcome, which moves the library's
 * error queue into the status or empties it.
 */
#include "crypto/X509Certificate.h"

#include "crypto/internal/ErrorQueue.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <climits>

namespace crypto {

namespace {

bool OneLineNameText(const X509_NAME* name, std::string& text)
{
    char buffer[4096];
    // The library writes no more than the buffer's size, terminator included, so a longer name
    // comes out shortened. On failure `text` keeps its old value.
    if (!name || !X509_NAME_oneline(name, buffer, sizeof buffer))
        return false;
    text = buffer;
    return true;
}

} // namespace

void CX509Certificate::Free::operator()(X509* certificate) const { X509_free(certificate); }

CX509Certificate::CX509Certificate() = default;
CX509Certificate::CX509Certificate(X509* certificate) : m_pCertificate(certificate) {}
CX509Certificate::~CX509Certificate() = default;
// A moved-from certificate holds none, so IsEmpty is true for it.
CX509Certificate::CX509Certificate(CX509Certificate&& other) noexcept = default;
CX509Certificate& CX509Certificate::operator=(CX509Certificate&& other) noexcept = default;

CStatus CX509Certificate::ReadFile(const std::string& path)
{
    m_pCertificate.reset();
    const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(path.c_str(), "rb"), BIO_free);
    if (file) {
        m_pCertificate.reset(d2i_X509_bio(file.get(), nullptr));
        // The DER attempt has consumed bytes, so the file is rewound for PEM. A file BIO returns 0
        // from BIO_reset on success, unlike most other kinds.
        if (!m_pCertificate && BIO_reset(file.get()) == 0)
            m_pCertificate.reset(PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr));
    }
    return internal::Outcome(m_pCertificate != nullptr);
}

CStatus CX509Certificate::ReadDer(const unsigned char* bytes, size_t count)
{
    m_pCertificate.reset();
    // d2i_X509 takes a long, hence the upper limit. It advances `bytes`, which is this method's
    // own copy of the pointer.
    if (bytes && count > 0 && count <= LONG_MAX)
        m_pCertificate.reset(d2i_X509(nullptr, &bytes, static_cast<long>(count)));
    return internal::Outcome(m_pCertificate != nullptr);
}

CStatus CX509Certificate::EncodeDer(std::vector<unsigned char>& der) const
{
    // The first call only measures; without a certificate the size is -1 and `der` stays
    // untouched.
    const int size = m_pCertificate ? i2d_X509(m_pCertificate.get(), nullptr) : -1;
    if (size <= 0)
        return CStatus::FromErrorQueue();
    der.assign(static_cast<size_t>(size), 0);
    // i2d_X509 moves the pointer past what it wrote, so it gets a copy.
    unsigned char* cursor = der.data();
    return i2d_X509(m_pCertificate.get(), &cursor) == size ? CStatus::Ok() : CStatus::FromErrorQueue();
}

// get0: the key takes its own reference.
CKey CX509Certificate::PublicKey() const
{
    return CKey(m_pCertificate ? X509_get0_pubkey(m_pCertificate.get()) : nullptr);
}

bool CX509Certificate::MatchesPrivateKey(const CKey& key) const
{
    const bool match =
        m_pCertificate && !key.IsEmpty() && X509_check_private_key(m_pCertificate.get(), key.m_pKey.get()) == 1;
    // A mismatch queues errors that a later call's status would otherwise pick up.
    internal::ClearErrorQueue();
    return match;
}

bool CX509Certificate::IssuerName(std::string& text) const
{
    return OneLineNameText(m_pCertificate ? X509_get_issuer_name(m_pCertificate.get()) : nullptr, text);
}

bool CX509Certificate::SubjectName(std::string& text) const
{
    return OneLineNameText(m_pCertificate ? X509_get_subject_name(m_pCertificate.get()) : nullptr, text);
}

} // namespace crypto
