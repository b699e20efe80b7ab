#include "Cresk/Algorithm.h"

#include "Cresk/Dsa.h"
#include "Cresk/Rsa.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace {
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
} // namespace

CAlgorithm::CAlgorithm(EVP_PKEY* key) : m_pKey(key)
{
    if (m_pKey)
        EVP_PKEY_up_ref(m_pKey);
}

CAlgorithm::~CAlgorithm() { EVP_PKEY_free(m_pKey); }

int CAlgorithm::GetSize() const { return m_pKey ? EVP_PKEY_get_size(m_pKey) : -1; }

std::unique_ptr<CAlgorithm> CAlgorithm::ForKey(EVP_PKEY* key)
{
    switch (key ? EVP_PKEY_get_base_id(key) : EVP_PKEY_NONE) {
    case EVP_PKEY_RSA: return std::make_unique<CRsa>(key);
    case EVP_PKEY_DSA: return std::make_unique<CDsa>(key);
    default: return nullptr;
    }
}

void CAlgorithm::RegisterLibrary()
{
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS,
                        nullptr);
}

bool CAlgorithm::DropError()
{
    char text[256];
    if (const unsigned long code = ERR_get_error())
        ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return false;
}

bool CAlgorithm::SignWith(Setup setup, int typeId, const std::vector<unsigned char>& digest,
                               std::vector<unsigned char>& signature)
{
    if (!m_pKey)
        return false;
    KeyContext context(EVP_PKEY_CTX_new(m_pKey, nullptr), EVP_PKEY_CTX_free);
    size_t length = 0;
    if (!context || EVP_PKEY_sign_init(context.get()) != 1 || !setup(context.get(), typeId)
        || EVP_PKEY_sign(context.get(), nullptr, &length, digest.data(), digest.size()) != 1)
        return DropError();
    signature.assign(length, 0);
    if (EVP_PKEY_sign(context.get(), signature.data(), &length, digest.data(), digest.size()) != 1)
        return DropError();
    signature.resize(length);
    return true;
}

bool CAlgorithm::VerifyWith(Setup setup, int typeId, const std::vector<unsigned char>& digest,
                                 const unsigned char* signature, size_t length)
{
    if (!m_pKey)
        return false;
    KeyContext context(EVP_PKEY_CTX_new(m_pKey, nullptr), EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_verify_init(context.get()) != 1 || !setup(context.get(), typeId)
        || EVP_PKEY_verify(context.get(), signature, length, digest.data(), digest.size()) != 1)
        return DropError();
    return true;
}
