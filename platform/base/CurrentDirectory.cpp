/*
 * Reads and changes the process's working directory, converting between the system's UTF-8 paths
 * and wide strings.
 */
#include "base/CurrentDirectory.h"

#include "base/CodePage.h"

#include <unistd.h>

#include <climits>
#include <cwchar>
#include <string>

namespace currentdirectory {

DWORD CopyCut(const std::wstring& text, LPWSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    // Leaves room for the terminator: "abcd" with size 3 copies 2 characters.
    const size_t count = text.size() < size ? text.size() : size - 1;
    std::wmemcpy(buffer, text.data(), count);
    buffer[count] = L'\0';
    return static_cast<DWORD>(count);
}

} // namespace currentdirectory

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer)
{
    char path[PATH_MAX];
    if (getcwd(path, sizeof path) == nullptr)
        return 0;
    const std::wstring wide = base::ToWide(path, CP_UTF8);
    // Equality is too small as well, because of the terminator: "/tmp" has 4 characters, so a size
    // of 4 returns 5.
    if (buffer == nullptr || size <= wide.size())
        return static_cast<DWORD>(wide.size() + 1);
    return currentdirectory::CopyCut(wide, buffer, size);
}

BOOL SetCurrentDirectoryW(LPCWSTR path)
{
    if (path == nullptr || *path == L'\0')
        return FALSE;
    return chdir(base::ToNarrow(path, CP_UTF8).c_str()) == 0 ? TRUE : FALSE;
}
