#include "Cresk/TrustStore.h"

#include "Cresk/Certificate.h"
#include "Cresk/NativePath.h"

#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>

CTrustStore::~CTrustStore() { Drop(); }

void CTrustStore::Drop()
{
    X509_STORE_free(m_pStore);
    m_pStore = nullptr;
}

bool CTrustStore::Load(const CString& file, const CString& folder)
{
    Drop();
    if (file.IsEmpty() && folder.IsEmpty())
        return false;
    X509_STORE* store = X509_STORE_new();
    const std::string narrowFile = cresk::NativePath(file), narrowFolder = cresk::NativePath(folder);
    const bool loaded = store
                        && (file.IsEmpty() || X509_STORE_load_file(store, narrowFile.c_str()) == 1)
                        && (folder.IsEmpty() || X509_STORE_load_path(store, narrowFolder.c_str()) == 1);
    ERR_clear_error();
    if (!loaded) {
        X509_STORE_free(store);
        return false;
    }
    m_pStore = store;
    return true;
}

bool CTrustStore::Trusts(const CCertificate& certificate, CString& reason) const
{
    if (!m_pStore || certificate.IsEmpty()) {
        reason = L"no trusted certificates";
        return false;
    }
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(),
                                                                           X509_STORE_CTX_free);
    bool trusted = context && X509_STORE_CTX_init(context.get(), m_pStore, certificate.Get(), nullptr) == 1
                   && X509_verify_cert(context.get()) == 1;
    if (!trusted)
        reason = context ? CString(X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get())))
                         : CString(L"out of memory");
    ERR_clear_error();
    return trusted;
}
