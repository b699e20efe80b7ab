/*
 * Reads ini integers; the cast turns an unsigned 4294967295 back into -1.
 */
#include "api/framework/Profile.h"

#include "base/Profile.h"

IMPLEMENT_DYNAMIC(CProfile, CObject)

int CProfile::GetInt(CString section, CString key, int defaultValue) const
{
    return static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, m_path));
}
