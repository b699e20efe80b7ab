/*
 * Reads a key into a fixed buffer and keeps the length the call reported, which GetLastLength
 * returns until the next read.
 */
#include "Shell/XINIFile.h"

#include "base/Profile.h"

CXINIFile::CXINIFile(const CString& path) : m_strPath(path) {}

BOOL CXINIFile::GetString(const CString& section, const CString& key, CString& value)
{
    constexpr DWORD kBuffer = 255;
    wchar_t buffer[kBuffer] = L"";
    m_nLastLength = static_cast<int>(GetPrivateProfileStringW(section, key, L"", buffer, kBuffer, m_strPath));
    value = buffer;
    return value.IsEmpty() ? FALSE : TRUE;
}
