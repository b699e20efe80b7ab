/*
 * A search is a snapshot: FindFirstFileW splits the pattern into folder and last component, reads
 * the matching entries into a heap-allocated Search and closes the directory before it returns.
 * The Search pointer itself is the handle, so FindNextFileW only steps an index through stored
 * entries, and later changes on disk do not show. Fill turns one path into Windows attributes,
 * times and size, and Match decides which names belong. Each successful FindFirstFileW needs one
 * FindClose, after which the handle must not be used.
 */
#include "base/FindFile.h"

#include "base/CodePage.h"
#include "base/FileStatus.h"
#include "base/SystemError.h"

#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <memory>
#include <vector>

namespace findfile_detail {

constexpr DWORD kErrorFileNotFound = 2;
constexpr DWORD kErrorPathNotFound = 3;
constexpr DWORD kErrorNoMoreFiles = 18;

struct Search {
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

// On a mismatch the last star takes one more character and the match restarts behind it; earlier
// stars never need another try. For "a.tar.gz" and "*.gz" the star first holds nothing, then grows
// past "a", fails again at "t" against "g", and ends up holding "a.tar".
bool Match(const wchar_t* n, const wchar_t* p)
{
    // Iterative wildcard match with one backtracking point.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*n) {
        if (*p == L'*') {
            star = p++;
            resume = n;
        } else if (*p == L'?' || (*p && std::towlower(*p) == std::towlower(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == L'*')
        ++p;
    // "name." matches "name" on Windows: a trailing point of the pattern stands for no extension.
    if (*p == L'.' && p[1] == 0)
        return true;
    return *p == 0;
}

// Unix time 0 becomes 116444736000000000 units, low half 0xD53E8000 and high half 0x019DB1DE;
// FILETIME takes the low half first.
FILETIME FileTimeOf(const struct statx_timestamp& t)
{
    // 100-nanosecond units since 1601, as Windows keeps file times.
    const ULONGLONG v = (static_cast<ULONGLONG>(t.tv_sec) + 11644473600ULL) * 10000000ULL + t.tv_nsec / 100;
    return {static_cast<DWORD>(v & 0xFFFFFFFF), static_cast<DWORD>(v >> 32)};
}

bool Fill(const std::string& path, const std::wstring& name, WIN32_FIND_DATAW& data)
{
    struct statx st {};
    // Links are followed, so a dangling link fails here and is left out of a listing.
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return false;
    // Zeroing comes first: wcsncpy below copies at most MAX_PATH - 1 characters and relies on the
    // zero already in the last place.
    data = {};
    DWORD a = 0;
    if (!(st.stx_mode & S_IWUSR))
        a |= FILE_ATTRIBUTE_READONLY;
    if (S_ISDIR(st.stx_mode))
        a |= FILE_ATTRIBUTE_DIRECTORY;
    data.dwFileAttributes = a ? a : FILE_ATTRIBUTE_NORMAL;
    // Not every file system keeps a creation time; the mask tells whether it was filled in, and
    // the change time stands in otherwise.
    data.ftCreationTime = FileTimeOf((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime);
    data.ftLastAccessTime = FileTimeOf(st.stx_atime);
    data.ftLastWriteTime = FileTimeOf(st.stx_mtime);
    const ULONGLONG size = S_ISDIR(st.stx_mode) ? 0 : st.stx_size;
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    std::wcsncpy(data.cFileName, name.c_str(), MAX_PATH - 1);
    return true;
}

bool HasWildcard(const std::wstring& s)
{
    return s.find_first_of(L"*?") != std::wstring::npos;
}

} // namespace findfile_detail

namespace base {

bool MatchFileName(LPCWSTR name, LPCWSTR pattern)
{
    if (!name || !pattern)
        return false;
    if (std::wcscmp(pattern, L"*.*") == 0 || std::wcscmp(pattern, L"*") == 0)
        return true;
    return findfile_detail::Match(name, pattern);
}

} // namespace base

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data)
{
    namespace d = findfile_detail;
    if (!pattern || !*pattern || !data) {
        SetLastError(d::kErrorFileNotFound);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring full(pattern);
    for (wchar_t& c : full)
        if (c == L'\\')
            c = L'/';
    const auto slash = full.find_last_of(L'/');
    // For "logs\*.txt" this gives "logs" and "*.txt". A slash at position 0 is kept as "/", since
    // cutting before it would leave an empty folder.
    const std::wstring folder = slash == std::wstring::npos ? L"." : (slash == 0 ? L"/" : full.substr(0, slash));
    const std::wstring last = slash == std::wstring::npos ? full : full.substr(slash + 1);
    auto search = std::make_unique<d::Search>();
    if (!d::HasWildcard(last)) {
        WIN32_FIND_DATAW one;
        if (last.empty() || !d::Fill(base::ToNarrow(full, CP_UTF8), last, one)) {
            SetLastError(d::kErrorFileNotFound);
            return INVALID_HANDLE_VALUE;
        }
        search->entries.push_back(one);
    } else {
        const std::string nativeFolder = base::ToNarrow(folder, CP_UTF8);
        DIR* dir = ::opendir(nativeFolder.c_str());
        if (!dir) {
            SetLastError(errno == ENOENT || errno == ENOTDIR ? d::kErrorPathNotFound : 5);
            return INVALID_HANDLE_VALUE;
        }
        while (const dirent* e = ::readdir(dir)) {
            const std::wstring name = base::ToWide(e->d_name, CP_UTF8);
            if (!base::MatchFileName(name.c_str(), last.c_str()))
                continue;
            WIN32_FIND_DATAW entry;
            // The path is built from the raw d_name, not the converted name, so the lookup does
            // not depend on a conversion round trip.
            if (d::Fill(nativeFolder + "/" + e->d_name, name, entry))
                search->entries.push_back(entry);
        }
        ::closedir(dir);
        if (search->entries.empty()) {
            SetLastError(d::kErrorFileNotFound);
            return INVALID_HANDLE_VALUE;
        }
    }
    *data = search->entries[0];
    search->next = 1;
    return search.release();
}

BOOL FindNextFileW(HANDLE handle, WIN32_FIND_DATAW* data)
{
    auto* search = static_cast<findfile_detail::Search*>(handle);
    if (!search || handle == INVALID_HANDLE_VALUE || !data)
        return FALSE;
    // The end of the list is told apart from a bad argument by the last error, which only this
    // branch sets.
    if (search->next >= search->entries.size()) {
        SetLastError(findfile_detail::kErrorNoMoreFiles);
        return FALSE;
    }
    *data = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return FALSE;
    delete static_cast<findfile_detail::Search*>(handle);
    return TRUE;
}
