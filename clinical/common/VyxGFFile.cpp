// File and folder queries and single operations of VyxGF.
#include "common/VyxGF.h"

#include "common/VyxFileError.h"

#include "base/CodePage.h"
#include "base/File.h"
#include "base/FileException.h"
#include "base/FileStatus.h"
#include "base/FileSystem.h"
#include "base/FindFile.h"
#include "base/Trash.h"
#include "ui/WinDef.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>

namespace vyxgffile_detail {

bool IsDots(const wchar_t* name)
{
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

bool IsFolder(const WIN32_FIND_DATAW& data)
{
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

LONGLONG SizeOf(const WIN32_FIND_DATAW& data)
{
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

// Walks the entries of a search, "." and ".." left out; the visitor returns false to stop.
template <typename Visit>
void ForEachEntry(const CString& pattern, Visit visit)
{
    WIN32_FIND_DATAW data{};
    HANDLE search = ::FindFirstFileW(pattern, &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!visit(data))
            break;
    } while (::FindNextFileW(search, &data));
    ::FindClose(search);
}

} // namespace vyxgffile_detail

int VyxGF::IsFile(LPCTSTR path)
{
    if (!IsValidPathName(path))
        return 0;
    CFileStatus status;
    return CFile::GetStatus(path, status) && !(status.m_attribute & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int VyxGF::IsDir(LPCTSTR path)
{
    if (!IsValidPathName(path))
        return 0;
    WIN32_FIND_DATAW data{};
    HANDLE search = ::FindFirstFileW(MakePath(path, L"*.*"), &data);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    ::FindClose(search);
    return 1;
}

int VyxGF::IsExist(LPCTSTR path)
{
    return IsFile(path) || IsDir(path) ? 1 : 0;
}

int VyxGF::IsReadOnly(LPCTSTR path)
{
    if (!IsExist(path))
        return 0;
    CFileStatus status;
    return CFile::GetStatus(path, status) && (status.m_attribute & FILE_ATTRIBUTE_READONLY) ? 1 : 0;
}

LONGLONG VyxGF::GetFileSize(LPCTSTR path, int kilobytes)
{
    CFileStatus status;
    if (!IsExist(path) || !CFile::GetStatus(path, status))
        return 0;
    const auto size = static_cast<LONGLONG>(status.m_size);
    return kilobytes ? size >> 10 : size;
}

LONGLONG VyxGF::GetDirInfo(LPCTSTR folder, LPCTSTR pattern, CStringArray* folders, CStringArray* files,
                           int recursive, int* cancel)
{
    namespace d = vyxgffile_detail;
    if (!IsDir(folder))
        return 0;
    const wchar_t* match = pattern ? pattern : L"*.*";
    LONGLONG total = 0;
    d::ForEachEntry(MakePath(folder, match), [&](const WIN32_FIND_DATAW& data) {
        MSG message{};
        PeekMsg(message);
        if (cancel && *cancel)
            return false;
        if (d::IsDots(data.cFileName))
            return true;
        const CString path = MakePath(folder, data.cFileName);
        if (d::IsFolder(data)) {
            if (folders)
                folders->Add(path);
            if (recursive)
                total += GetDirInfo(path, match, folders, files, recursive, cancel);
        } else {
            if (files)
                files->Add(path);
            total += d::SizeOf(data);
        }
        return true;
    });
    return total;
}

LONGLONG VyxGF::GetDirSize(LPCTSTR folder, int kilobytes, int recursive, int* cancel)
{
    const LONGLONG total = GetDirInfo(folder, L"*.*", nullptr, nullptr, recursive, cancel);
    return kilobytes && total > 0 ? total / 1024 : total;
}

int VyxGF::GetSubDirList(LPCTSTR folder, CStringArray* list, int recursive, int clear)
{
    namespace d = vyxgffile_detail;
    if (list && clear)
        list->RemoveAll();
    if (!IsDir(folder))
        return -1;
    int count = 0;
    d::ForEachEntry(MakePath(folder, L"*.*"), [&](const WIN32_FIND_DATAW& data) {
        if (d::IsDots(data.cFileName) || !d::IsFolder(data))
            return true;
        const CString path = MakePath(folder, data.cFileName);
        ++count;
        if (list)
            list->Add(path);
        if (recursive) {
            const int inner = GetSubDirList(path, list, recursive, 0);
            if (inner > 0)
                count += inner;
        }
        return true;
    });
    return count;
}

int VyxGF::GetDirFiles(LPCTSTR folder, LPCTSTR pattern, CStringArray* list, int recursive, int clear)
{
    namespace d = vyxgffile_detail;
    if (list && clear)
        list->RemoveAll();
    if (!IsDir(folder))
        return 0;
    const wchar_t* match = pattern ? pattern : L"*.*";
    int count = 0;
    d::ForEachEntry(MakePath(folder, match), [&](const WIN32_FIND_DATAW& data) {
        if (!d::IsFolder(data)) {
            ++count;
            if (list)
                list->Add(MakePath(folder, data.cFileName));
        }
        return true;
    });
    if (recursive) {
        CStringArray subs;
        GetSubDirList(folder, &subs, 0, 1);
        for (INT_PTR i = 0; i < subs.GetSize(); ++i)
            count += GetDirFiles(subs[i], match, list, recursive, 0);
    }
    return count;
}

int VyxGF::IsDirEmpty(LPCTSTR folder)
{
    return GetDirFiles(folder, L"*.*", nullptr, 1, 1) == 0 ? 1 : 0;
}

int VyxGF::SetReadOnly(LPCTSTR path, int readOnly)
{
    if (!IsExist(path))
        return -101;
    CFileStatus status;
    if (!CFile::GetStatus(path, status))
        return 0;
    const bool is = (status.m_attribute & FILE_ATTRIBUTE_READONLY) != 0;
    if (is == (readOnly != 0))
        return 0;
    if (readOnly)
        status.m_attribute |= FILE_ATTRIBUTE_READONLY;
    else
        status.m_attribute &= static_cast<BYTE>(~FILE_ATTRIBUTE_READONLY);
    CFile::SetStatus(path, status);
    return 0;
}

int VyxGF::SetReadOnlyDir(LPCTSTR folder, int readOnly, int includeFolder)
{
    namespace d = vyxgffile_detail;
    if (!IsDir(folder))
        return -101;
    int result = 0;
    d::ForEachEntry(MakePath(folder, L"*.*"), [&](const WIN32_FIND_DATAW& data) {
        if (d::IsDots(data.cFileName))
            return true;
        const CString path = MakePath(folder, data.cFileName);
        result = d::IsFolder(data) ? SetReadOnlyDir(path, readOnly, includeFolder) : SetReadOnly(path, readOnly);
        return result >= 0;
    });
    if (result < 0)
        return result;
    if (includeFolder) {
        const int r = SetReadOnly(folder, readOnly);
        if (r < 0)
            return r;
    }
    return 0;
}

int VyxGF::CreateDir(LPCTSTR path)
{
    CString p(path);
    DelPathSep(p);
    if (IsDir(p))
        return 0;
    if (!IsValidPathName(p))
        return -101;
    CString base;
    CString rest = p;
    const bool network = IsNetworkPath(p);
    if (network) {
        const CString tail = p.Mid(2);
        int sep = tail.FindOneOf(L"/\\");
        if (sep < 0)
            return -101;
        base = CString(L"//") + tail.Left(sep);
        rest = tail.Mid(sep);
    }
    CStringArray parts;
    SplitText(rest, L"/\\", 1, parts);
    const bool absolute = !network && !p.IsEmpty() && (p[0] == L'/' || p[0] == L'\\');
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        if (!network && !absolute && i == 0) {
            base = parts[i];  // the first folder of a relative path is taken as it is
            if (::CreateDirectoryW(base, nullptr))
                ::SetFileAttributesW(base, FILE_ATTRIBUTE_NORMAL);
            continue;
        }
        base += L"/" + parts[i];
        if (::CreateDirectoryW(base, nullptr))
            ::SetFileAttributesW(base, FILE_ATTRIBUTE_NORMAL);
    }
    WIN32_FIND_DATAW data{};
    HANDLE search = ::FindFirstFileW(p, &data);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    ::FindClose(search);
    // The directory bit decides, whatever other attribute bits the folder has.
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : -1;
}

int VyxGF::CreateFileW(LPCTSTR path, int createFolder, int overwrite)
{
    if (!IsValidPathName(path))
        return -101;
    if (!overwrite && IsFile(path))
        return -211;
    if (createFolder) {
        CString folder = ExtractDir(path);
        DelPathSep(folder);
        if (IsValidPathName(folder)) {
            const int r = CreateDir(folder);
            if (r < 0)
                return r;
        }
    }
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeRead | CFile::shareExclusive, &error)) {
        vyx::ReportFileError(error);
        return -200;
    }
    file.Close();
    return 0;
}

int VyxGF::RenameFile(LPCTSTR path, LPCTSTR newName)
{
    // Either check failing is reason enough: a missing source or a name that is no file name.
    if (!IsFile(path) || !IsValidFileName(newName))
        return -101;
    const CString target = MakePath(ExtractDir(path), newName);
    if (IsFile(target))
        return -211;
    const std::string from = base::ToNarrow(path, CP_UTF8);
    const std::string to = base::ToNarrow(target.GetString(), CP_UTF8);
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return 0;
    switch (errno) {
    case ENOENT:
    case EINVAL:
        return -101;
    case EACCES:
    case EPERM:
        return -209;
    default:
        return -2;
    }
}

int VyxGF::RenameDir(LPCTSTR path, LPCTSTR newName)
{
    if (!IsDir(path) || !IsValidFileName(newName))
        return -101;
    CString folder(path);
    DelPathSep(folder);
    const CString target = MakePath(ExtractDir(folder), newName);
    if (IsDir(target))
        return -308;
    const std::string from = base::ToNarrow(folder.GetString(), CP_UTF8);
    const std::string to = base::ToNarrow(target.GetString(), CP_UTF8);
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        const int e = errno;
        throw CFileException(CFileException::OsErrorToException(e), e, path);
    }
    return 0;
}

int VyxGF::DeleteFileW(LPCTSTR path, int recycle)
{
    if (!IsFile(path))
        return -210;
    if (recycle)
        return base::MoveToTrash(path) ? 0 : -1;
    return ::DeleteFile(path) ? 0 : -1;
}

int VyxGF::DeleteDir(LPCTSTR folder)
{
    if (!IsDir(folder))
        return -101;
    if (!IsDirEmpty(folder))
        return -307;
    return ::RemoveDirectoryW(folder) ? 0 : -301;
}
