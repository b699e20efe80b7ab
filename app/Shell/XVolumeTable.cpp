/*
 * Keeps the volumes in arrival order and searches them from the front, so the earliest match wins.
 * AddOrUpdate and Find share one matching rule, while FindSite looks at the site code alone.
 */
#include "Shell/XVolumeTable.h"

#include "Shell/AppTrace.h"

namespace {

// An empty siteCode sets no condition: the code alone decides, whatever site the record belongs
// to.
bool Matches(const _StorageVolume& record, const CString& code, const CString& siteCode)
{
    return record.code.CompareNoCase(code) == 0 && (siteCode.IsEmpty() || record.siteCode.CompareNoCase(siteCode) == 0);
}

} // namespace

int CXVolumeTable::AddOrUpdate(const _StorageVolume& volume)
{
    for (_StorageVolume& record : m_volumes) {
        if (!Matches(record, volume.code, volume.siteCode))
            continue;
        // The assignment below replaces the whole record, so the share is set aside and put back.
        // An incoming share counts only when the record is appended.
        const CString share = record.share;
        record = volume;
        record.share = share;
        return 0;
    }
    m_volumes.push_back(volume);
    // The account is never traced.
    ZeltoTrace(L"\nNew Volume Added\tVOLUME :[%s:%s][%s][%s][CSCode:%s]", volume.code.GetString(),
               volume.type.GetString(), volume.webAddress.GetString(), volume.localPath.GetString(),
               volume.siteCode.IsEmpty() ? L"MainDB" : volume.siteCode.GetString());
    return 1;
}

// The pointer leads into the vector, and a later append may move the records, so use it before the
// table changes again.
const _StorageVolume* CXVolumeTable::Find(const CString& code, const CString& siteCode) const
{
    for (const _StorageVolume& record : m_volumes)
        if (Matches(record, code, siteCode))
            return &record;
    return nullptr;
}

// Unlike in Find, an empty site code here matches only records whose own site code is empty.
const _StorageVolume* CXVolumeTable::FindSite(const CString& siteCode) const
{
    for (const _StorageVolume& record : m_volumes)
        if (record.siteCode.CompareNoCase(siteCode) == 0)
            return &record;
    return nullptr;
}
