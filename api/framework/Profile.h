// An ini file of the viewer, read by section and key.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Object.h"

class CORBANT_EXPORT CProfile : public CObject {
    DECLARE_DYNAMIC(CProfile)

public:
    explicit CProfile(CString path) : m_path(path) {}

    // The integer of the key, or the default when the file, section or key is missing.
    int GetInt(CString section, CString key, int defaultValue) const;
    CString GetPath() const { return m_path; }

private:
    CString m_path;
};
