// The class and instance UID of a referenced object.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CORBANT_EXPORT CVSOPInstanceReference {
public:
    CString GetReferencedSOPClassUID() const { return m_strSOPClassUID; }
    // Null texts are refused (0); otherwise stored (1).
    int SetReferencedSOPClassUID(LPCWSTR uid);
    CString GetReferenceSOPInstanceUID() const { return m_strSOPInstanceUID; }
    int SetReferencedSOPInstanceUID(LPCWSTR uid);

private:
    CString m_strSOPClassUID;
    CString m_strSOPInstanceUID;
};
