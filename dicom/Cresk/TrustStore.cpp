/*
 * Fills an X.509 store with trust anchors and checks one certificate at a time against it, handing
 * the store's message back as the reason.
 */
#include "Cresk/TrustStore.h"

#include "Cresk/Certificate.h"
#include "Cresk/NativePath.h"

#include <string>

bool CTrustStore::Load(const CString& file, const CString& folder)
{
    if (file.IsEmpty() && folder.IsEmpty()) {
        // With neither source given, earlier anchors go too, so an empty call clears the store and
        // still reports false.
        m_store = crypto::CX509Store();
        return false;
    }
    return m_store.Load(cresk::NativePath(file), cresk::NativePath(folder)).IsOk();
}

bool CTrustStore::Trusts(const CCertificate& certificate, CString& reason) const
{
    if (m_store.IsEmpty() || certificate.IsEmpty()) {
        reason = L"no trusted certificates";
        return false;
    }
    std::string why;
    if (m_store.Verify(certificate.Get(), why))
        return true;
    reason = CString(why.c_str());
    return false;
}
