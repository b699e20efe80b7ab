/*
 * Holds an OpenSSL key by reference count, and signs or verifies digests with it. Sign and Verify
 * take a finished digest, not the message; each makes a context of its own per call and prepares
 * it through the same helper, so that both treat the digest alike. Without a key they fail before
 * reaching the library.
 */
#include "crypto/Key.h"

#include "crypto/internal/ErrorQueue.h"

#include <openssl/bio.h>
#include <openssl/dsa.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <climits>

namespace crypto {

namespace {

using KeyContextOwner = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

// Prepares a started sign or verify operation for the scheme.
bool PrepareSignScheme(EVP_PKEY_CTX* context, SignScheme scheme, DigestKind kind)
{
    if (scheme == SignScheme::Plain)
        return true;
    // Naming the digest makes the library wrap it in a DigestInfo and refuse one of another
    // length. These settings belong to a started operation, so the sign or verify init has to come
    // first.
    const EVP_MD* md = EVP_get_digestbynid(static_cast<int>(kind));
    return md && EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1
           && EVP_PKEY_CTX_set_signature_md(context, md) == 1;
}

} // namespace

void CKey::Free::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

CKey::CKey() = default;
CKey::~CKey() = default;
CKey::CKey(CKey&& other) noexcept = default;
CKey& CKey::operator=(CKey&& other) noexcept = default;

CKey::CKey(EVP_PKEY* key)
{
    // If no reference can be taken the object stays empty, as its deleter would otherwise give
    // back one that it never had.
    if (key && EVP_PKEY_up_ref(key) == 1)
        m_pKey.reset(key);
}

CKey::CKey(const CKey& other) : CKey(other.m_pKey.get()) {}

CKey& CKey::operator=(const CKey& other)
{
    // The temporary takes its reference before the move lets go of the old key.
    if (this != &other)
        *this = CKey(other);
    return *this;
}

CStatus CKey::ReadPrivateKey(const std::string& path, PasswordCallback password, void* userData)
{
    m_pKey.reset();
    const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(path.c_str(), "rb"), BIO_free);
    if (file) {
        m_pKey.reset(d2i_PrivateKey_bio(file.get(), nullptr));
        // A failed try has moved the file position, so each further format starts with a rewind. A
        // file BIO answers a successful reset with 0, not 1.
        if (!m_pKey && BIO_reset(file.get()) == 0)
            m_pKey.reset(d2i_PKCS8PrivateKey_bio(file.get(), nullptr, password, userData));
        if (!m_pKey && BIO_reset(file.get()) == 0)
            m_pKey.reset(PEM_read_bio_PrivateKey(file.get(), nullptr, password, userData));
    }
    return internal::Outcome(m_pKey != nullptr);
}

KeyKind CKey::Kind() const
{
    if (!m_pKey)
        return KeyKind::None;
    switch (EVP_PKEY_get_base_id(m_pKey.get())) {
    case EVP_PKEY_RSA: return KeyKind::Rsa;
    case EVP_PKEY_DSA: return KeyKind::Dsa;
    default: return KeyKind::Other;
    }
}

int CKey::Size() const { return m_pKey ? EVP_PKEY_get_size(m_pKey.get()) : -1; }

CStatus CKey::Sign(SignScheme scheme, DigestKind kind, const std::vector<unsigned char>& digest,
                   std::vector<unsigned char>& signature) const
{
    if (!m_pKey)
        return CStatus::Failed("no key");
    const KeyContextOwner context(EVP_PKEY_CTX_new(m_pKey.get(), nullptr), EVP_PKEY_CTX_free);
    size_t length = 0;
    if (!context || EVP_PKEY_sign_init(context.get()) != 1 || !PrepareSignScheme(context.get(), scheme, kind)
        || EVP_PKEY_sign(context.get(), nullptr, &length, digest.data(), digest.size()) != 1)
        return CStatus::FromErrorQueue();
    // The call without a buffer gave the largest possible length. The second call sets the real
    // one, and a DSA signature can be shorter: room for 72 bytes may end up holding 70, hence the
    // resize below.
    signature.assign(length, 0);
    if (EVP_PKEY_sign(context.get(), signature.data(), &length, digest.data(), digest.size()) != 1)
        return CStatus::FromErrorQueue();
    signature.resize(length);
    return CStatus::Ok();
}

CStatus CKey::Verify(SignScheme scheme, DigestKind kind, const std::vector<unsigned char>& digest,
                     const unsigned char* signature, size_t length) const
{
    if (!m_pKey)
        return CStatus::Failed("no key");
    const KeyContextOwner context(EVP_PKEY_CTX_new(m_pKey.get(), nullptr), EVP_PKEY_CTX_free);
    // A signature that does not match gives 0 and other errors may give a negative number, so only
    // 1 counts as verified.
    if (!context || EVP_PKEY_verify_init(context.get()) != 1 || !PrepareSignScheme(context.get(), scheme, kind)
        || EVP_PKEY_verify(context.get(), signature, length, digest.data(), digest.size()) != 1)
        return CStatus::FromErrorQueue();
    return CStatus::Ok();
}

size_t CKey::DsaSignatureLength(const unsigned char* bytes, size_t count)
{
    const unsigned char* cursor = bytes;
    // Decoding moves the cursor past the pair and ignores what follows. For 30 06 02 01 01 02 01
    // 01 and two bytes of padding, count is 10 and the result 8.
    const std::unique_ptr<DSA_SIG, decltype(&DSA_SIG_free)> pair(
        bytes && count <= LONG_MAX ? d2i_DSA_SIG(nullptr, &cursor, static_cast<long>(count)) : nullptr, DSA_SIG_free);
    if (!pair) {
        // Finding no pair is an ordinary answer here, so its errors must not turn up in the reason
        // of a later failure.
        internal::ClearErrorQueue();
        return 0;
    }
    return static_cast<size_t>(cursor - bytes);
}

} // namespace crypto
