#include "base/PrivateFolder.h"

#include "base/CodePage.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

CString CreatePrivateFolder(const CString& parent, LPCWSTR prefix)
{
    std::wstring path(parent.GetString());
    if (path.empty())
        return CString();
    if (path.back() != L'/' && path.back() != L'\\')
        path += L'/';
    path += prefix;
    std::string pattern = base::ToNarrow(path, CP_UTF8) + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return CString();
    // mkdtemp makes it 0700 already; the mode is set again in case a umask was odd.
    chmod(pattern.c_str(), S_IRWXU);
    return CString(base::ToWide(pattern, CP_UTF8).c_str()) + L"/";
}
