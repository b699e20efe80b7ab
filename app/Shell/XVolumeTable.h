// The storage volumes the archive names in its answers: one record per volume code and site
// code (an empty site code is the main archive). Records are only added or updated.
#pragma once

#include "base/CString.h"

#include <vector>

struct _StorageVolume {
    CString code;
    CString type;
    CString user;
    CString password;
    CString webAddress;  // "iis"
    CString localPath;   // "local"
    CString share;
    CString siteCode;  // "cs_code"
    CString siteName;  // "cs_name"
    CString siteWebAddress;  // "cs_website"
};

class CXVolumeTable {
public:
    // 1 when appended, 0 when an existing record was updated (its share kept).
    int AddOrUpdate(const _StorageVolume& volume);
    // The first record of that code (and site code, when one is given), compared without
    // regard to case; null when none matches.
    const _StorageVolume* Find(const CString& code, const CString& siteCode) const;
    // The first record of that site code; null when none.
    const _StorageVolume* FindSite(const CString& siteCode) const;
    int GetCount() const { return static_cast<int>(m_volumes.size()); }

private:
    std::vector<_StorageVolume> m_volumes;
};
