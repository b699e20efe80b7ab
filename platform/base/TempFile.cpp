/*
 * Names the temporary folder and creates unique files in a folder the caller gives, converting
 * between wide strings and the UTF-8 names used for the file system.
 */
#include "base/TempFile.h"

#include "base/CodePage.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cwchar>
#include <string>
#include <vector>

DWORD GetTempPathW(DWORD size, LPWSTR buffer)
{
    const char* dir = getenv("TMPDIR");
    std::wstring path = base::ToWide(dir && *dir ? dir : "/tmp", CP_UTF8);
    if (path.back() != L'/')
        path += L'/';
    // The size includes the terminator: "/tmp/" has 5 characters, so a size of 5 returns 6 and
    // writes nothing, while 6 writes it and returns 5.
    if (buffer == nullptr || size <= path.size())
        return static_cast<DWORD>(path.size() + 1);
    std::wmemcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefix, UINT unique, LPWSTR tempFileName)
{
    if (pathName == nullptr || tempFileName == nullptr || unique != 0)
        return 0;
    std::wstring name = pathName;
    if (name.empty() || name.back() != L'/')
        name += L'/';
    if (prefix)
        name += prefix;
    std::string narrow = base::ToNarrow(name, CP_UTF8) + "XXXXXX";
    // mkstemp replaces the X characters in place, so it needs a writable, terminated copy.
    std::vector<char> pattern(narrow.begin(), narrow.end());
    pattern.push_back('\0');
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return 0;
    close(fd);
    const std::wstring made = base::ToWide(pattern.data(), CP_UTF8);
    // The file already exists by now, so it is removed when its name and terminator would not fit
    // in MAX_PATH characters.
    if (made.size() >= MAX_PATH) {
        unlink(pattern.data());
        return 0;
    }
    std::wmemcpy(tempFileName, made.c_str(), made.size() + 1);
    // A number that differs between files, as the Windows call gives one.
    UINT number = 0;
    for (wchar_t c : made)
        number = number * 31u + static_cast<UINT>(c);
    // Zero means failure to the caller, so a sum that wraps to 0 becomes 1.
    return number ? number : 1u;
}
