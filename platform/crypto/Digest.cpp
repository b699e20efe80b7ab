/*
 * Computes a message digest with OpenSSL in steps: Init starts one, Update adds bytes as often as
 * needed, and Final writes the result, after which Init must run again before the object is
 * reused. The constructor reports no failure itself; a missing method or context stays a null
 * pointer until Init answers for it.
 */
#include "crypto/Digest.h"

#include <openssl/evp.h>
#include <openssl/obj_mac.h>

static_assert(static_cast<int>(crypto::DigestKind::Md5) == NID_md5);
static_assert(static_cast<int>(crypto::DigestKind::Sha1) == NID_sha1);
static_assert(static_cast<int>(crypto::DigestKind::Ripemd160) == NID_ripemd160);
static_assert(static_cast<int>(crypto::DigestKind::Sha256) == NID_sha256);

namespace crypto {

namespace {

const EVP_MD* DigestMethodOfKind(DigestKind kind)
{
    switch (kind) {
    case DigestKind::Md5: return EVP_md5();
    case DigestKind::Sha1: return EVP_sha1();
    case DigestKind::Ripemd160: return EVP_ripemd160();
    case DigestKind::Sha256: return EVP_sha256();
    }
    // A value cast from another object number still works when the library knows it, such as 674
    // for SHA-512. Otherwise this is null and Init fails.
    return EVP_get_digestbynid(static_cast<int>(kind));
}

} // namespace

void CDigest::Free::operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }

CDigest::CDigest(DigestKind kind) : m_pMethod(DigestMethodOfKind(kind)), m_pContext(EVP_MD_CTX_new()) {}

CDigest::~CDigest() = default;

CStatus CDigest::Init()
{
    if (!m_pContext || !m_pMethod)
        return CStatus::Failed("no digest");
    return EVP_DigestInit_ex(m_pContext.get(), m_pMethod, nullptr) == 1 ? CStatus::Ok() : CStatus::FromErrorQueue();
}

CStatus CDigest::Update(const unsigned char* bytes, size_t count)
{
    // Tested before the pointer, so an empty vector whose data() is null counts as success.
    if (count == 0)
        return CStatus::Ok();
    if (!bytes || !m_pContext)
        return CStatus::Failed("no digest");
    return EVP_DigestUpdate(m_pContext.get(), bytes, count) == 1 ? CStatus::Ok() : CStatus::FromErrorQueue();
}

CStatus CDigest::Final(std::vector<unsigned char>& digest)
{
    if (!m_pContext || !m_pMethod)
        return CStatus::Failed("no digest");
    // The library is not told how much room it has, so the size comes first: 32 bytes for SHA-256.
    digest.assign(static_cast<size_t>(EVP_MD_get_size(m_pMethod)), 0);
    unsigned int length = 0;
    const bool done = EVP_DigestFinal_ex(m_pContext.get(), digest.data(), &length) == 1 && length == digest.size();
    return done ? CStatus::Ok() : CStatus::FromErrorQueue();
}

} // namespace crypto
