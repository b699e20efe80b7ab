/*
 * Builds a set of trust anchors from a file, a folder or both, and checks single certificates
 * against it. Load replaces the whole set, and Verify works on whatever the last Load left.
 */
#include "crypto/X509Store.h"

#include "crypto/X509Certificate.h"
#include "crypto/internal/ErrorQueue.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace crypto {

void CX509Store::Free::operator()(X509_STORE* store) const { X509_STORE_free(store); }

CX509Store::CX509Store() = default;
CX509Store::~CX509Store() = default;
CX509Store::CX509Store(CX509Store&& other) noexcept = default;
CX509Store& CX509Store::operator=(CX509Store&& other) noexcept = default;

CStatus CX509Store::Load(const std::string& file, const std::string& folder)
{
    m_pStore.reset();
    std::unique_ptr<X509_STORE, Free> store(X509_STORE_new());
    // With both paths empty the store is made but holds no certificate: IsEmpty is then false. A
    // folder is only registered here; its certificates are looked up during verification.
    const bool loaded = store && (file.empty() || X509_STORE_load_file(store.get(), file.c_str()) == 1)
                        && (folder.empty() || X509_STORE_load_path(store.get(), folder.c_str()) == 1);
    // Moved in only when each requested source has loaded, so a half-filled store is never kept.
    if (loaded)
        m_pStore = std::move(store);
    return internal::Outcome(loaded);
}

bool CX509Store::Verify(const CX509Certificate& certificate, std::string& reason) const
{
    if (!m_pStore || certificate.IsEmpty()) {
        reason = "no certificates to verify against";
        return false;
    }
    const std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(),
                                                                                 X509_STORE_CTX_free);
    X509* const subject = certificate.m_pCertificate.get();
    // The nullptr means no extra untrusted certificates: an intermediate has to come from the
    // store itself.
    const bool trusted = context && X509_STORE_CTX_init(context.get(), m_pStore.get(), subject, nullptr) == 1
                         && X509_verify_cert(context.get()) == 1;
    if (!trusted)
        reason = context ? X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get())) : "out of memory";
    internal::ClearErrorQueue();
    return trusted;
}

} // namespace crypto
