// Path and file-name helpers of VyxGF. Paths are made with "/"; the splitter also takes "\".
// There are no drive letters: the drive part of a path is always empty and its root is "/".
#include "common/VyxGF.h"

#include "base/DriveInfo.h"
#include "base/Library.h"
#include "base/SystemTime.h"

#include <chrono>
#include <cstdlib>
#include <cwchar>

namespace vyxgfpath_detail {

constexpr const wchar_t* kFileNameInvalid = L"\\?|><:/*\"";
// Path names keep both separators.
constexpr const wchar_t* kPathInvalid = L"?|><:*\"";

bool IsSep(wchar_t c) { return c == L'/' || c == L'\\'; }

CString RemoveChars(LPCTSTR text, const wchar_t* set)
{
    CString out;
    for (const wchar_t* p = text; p && *p; ++p)
        if (!std::wcschr(set, *p))
            out += *p;
    return out;
}

bool HoldsAny(const CString& text, const wchar_t* set)
{
    return text.FindOneOf(set) >= 0;
}

DWORD TickCount()
{
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace vyxgfpath_detail

void VyxGF::SplitPath(LPCTSTR path, CString& drive, CString& dir, CString& name, CString& ext)
{
    namespace d = vyxgfpath_detail;
    drive.Empty();
    dir.Empty();
    name.Empty();
    ext.Empty();
    const CString p(path);
    int lastSep = -1;
    for (int i = 0; i < p.GetLength(); ++i)
        if (d::IsSep(p[i]))
            lastSep = i;
    dir = p.Left(lastSep + 1);
    const CString rest = p.Mid(lastSep + 1);
    const int point = rest.ReverseFind(L'.');
    if (point < 0) {
        name = rest;
    } else {
        name = rest.Left(point);
        ext = rest.Mid(point);
    }
}

CString VyxGF::ExtractDir(LPCTSTR path)
{
    CString drive, dir, name, ext;
    SplitPath(path, drive, dir, name, ext);
    return drive + dir;
}

CString VyxGF::ExtractName(LPCTSTR path, int withExtension)
{
    CString drive, dir, name, ext;
    SplitPath(path, drive, dir, name, ext);
    return withExtension ? name + ext : name;
}

CString VyxGF::ExtractExt(LPCTSTR path, int withPoint)
{
    CString drive, dir, name, ext;
    SplitPath(path, drive, dir, name, ext);
    if (!withPoint && !ext.IsEmpty() && ext[0] == L'.')
        ext = ext.Mid(1);
    return ext;
}

CString VyxGF::ExtractDrive(LPCTSTR path)
{
    CString drive, dir, name, ext;
    SplitPath(path, drive, dir, name, ext);
    AddPathSep(drive);
    return drive;
}

void VyxGF::AddPathSep(CString& path)
{
    if (path.IsEmpty() || !vyxgfpath_detail::IsSep(path[path.GetLength() - 1]))
        path += L'/';
}

void VyxGF::DelPathSep(CString& path)
{
    // The root keeps its separator: it has no other form.
    if (path.GetLength() > 1 && vyxgfpath_detail::IsSep(path[path.GetLength() - 1]))
        path.Delete(path.GetLength() - 1);
}

CString VyxGF::MakePath(LPCTSTR folder, LPCTSTR name)
{
    CString base = IsEmpty(folder) ? GetModulePath(nullptr) : CString(folder);
    if (IsEmpty(name))
        return base;
    AddPathSep(base);
    return base + name;
}

CString VyxGF::AbbreviatePath(LPCTSTR path, int maximum, int atLeastName)
{
    const CString p(path);
    const int L = p.GetLength();
    if (maximum >= L)
        return p;
    const CString fileName = ExtractName(path, 1);
    const int N = fileName.GetLength();
    if (maximum < N)
        return atLeastName ? fileName : CString();
    int at = 2;
    const bool network = L >= 3 && p[0] == L'/' && p[1] == L'/' && p[2] != L'/';
    if (network)
        at = p.Find(L'/', 2);
    if (at >= 0 && L - N > 3)
        at = p.Find(L'/', at + 1);
    if (at < 0)
        return fileName;
    const int V = at;
    if (maximum < V + N + 5)
        return fileName;
    while (at >= 0 && V + 4 + (L - at) > maximum)
        at = p.Find(L'/', at + 1);
    if (at < 0)
        return fileName;
    return p.Left(V) + L"/..." + p.Mid(at);
}

CString VyxGF::AdjustToFileName(LPCTSTR text)
{
    return vyxgfpath_detail::RemoveChars(text, vyxgfpath_detail::kFileNameInvalid);
}

CString VyxGF::AdjustToPath(LPCTSTR text)
{
    return vyxgfpath_detail::RemoveChars(text, vyxgfpath_detail::kPathInvalid);
}

void VyxGF::ConvertValidFileName(CString& text)
{
    text = AdjustToFileName(text);
}

void VyxGF::ConvertValidPathName(CString& text)
{
    text = AdjustToPath(text);
}

int VyxGF::IsValidFileName(LPCTSTR text)
{
    if (IsEmpty(text))
        return 0;
    return vyxgfpath_detail::HoldsAny(CString(text), vyxgfpath_detail::kFileNameInvalid) ? 0 : 1;
}

int VyxGF::IsValidPathName(LPCTSTR path)
{
    if (IsEmpty(path))
        return 0;
    CString drive, dir, name, ext;
    SplitPath(path, drive, dir, name, ext);
    const CString fileName = name + ext;
    if (!fileName.IsEmpty() && !IsValidFileName(fileName))
        return 0;
    return vyxgfpath_detail::HoldsAny(dir, vyxgfpath_detail::kPathInvalid) ? 0 : 1;
}

int VyxGF::IsNetworkPath(LPCTSTR path)
{
    namespace d = vyxgfpath_detail;
    if (!IsValidPathName(path))
        return 0;
    const CString p(path);
    return p.GetLength() >= 3 && d::IsSep(p[0]) && d::IsSep(p[1]) && !d::IsSep(p[2]) ? 1 : 0;
}

int VyxGF::IsDriveRoot(LPCTSTR path)
{
    CString drive, dir, name, ext;
    SplitPath(path, drive, dir, name, ext);
    // Without drive letters no path is a bare drive.
    return !drive.IsEmpty() && dir.IsEmpty() && name.IsEmpty() && ::GetDriveTypeW(drive) != DRIVE_UNKNOWN ? 1 : 0;
}

CString VyxGF::GetModuleName(HMODULE module)
{
    return ExtractName(GetModulePathEx(module, 1), 1);
}

CString VyxGF::GetModulePath(HMODULE module)
{
    return GetModulePathEx(module, 0);
}

CString VyxGF::GetModulePathEx(HMODULE module, int fullName)
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(module, buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return CString();
    const CString full(buffer);
    return fullName ? full : ExtractDir(full);
}

CString VyxGF::GetSystemDir()
{
    // The folder of the system's shared libraries stands for the Windows system folder.
    return IsDir(L"/usr/lib") ? CString(L"/usr/lib/") : CString(L"/");
}

CString VyxGF::GetSystemTempDir()
{
    const char* tmp = std::getenv("TMPDIR");
    CString dir = tmp && *tmp ? CString(tmp) : CString(L"/tmp");
    if (!IsDir(dir))
        dir = GetSystemDir();
    AddPathSep(dir);
    return dir;
}

UINT VyxGF::GetDriveTypeW(LPCTSTR path)
{
    // The file system that holds the path stands for its drive.
    return ::GetDriveTypeW(path);
}

int VyxGF::IsCDRomDrive(LPCTSTR path)
{
    return GetDriveTypeW(path) == DRIVE_CDROM ? 1 : 0;
}

CString VyxGF::GetCDROMDrive(short index)
{
    if (index < 0)
        return CString();
    short found = 0;
    for (const CString& mount : base::MountPoints())
        if (::GetDriveTypeW(mount) == DRIVE_CDROM && found++ == index)
            return mount;
    return CString();
}

int VyxGF::GetDiskCapacity(LPCTSTR path, LONGLONG& total, LONGLONG& free, LONGLONG& freeForCaller)
{
    ULONGLONG caller = 0, all = 0, allFree = 0;
    if (!::GetDiskFreeSpaceExW(path, &caller, &all, &allFree))
        return 0;
    total = static_cast<LONGLONG>(all);
    free = static_cast<LONGLONG>(allFree);
    freeForCaller = static_cast<LONGLONG>(caller);
    return 1;
}

CString VyxGF::MakeDateTimeFileName(LPCTSTR prefix, LPCTSTR middle, LPCTSTR extension)
{
    CString name;
    if (IsValidFileName(prefix))
        name = CString(prefix) + L"_";
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    name.AppendFormat(L"%04d%02d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                      now.wSecond);
    if (IsValidFileName(middle))
        name += CString(L"_") + middle;
    if (IsValidFileName(extension))
        name += CString(L".") + extension;
    return name;
}

CString VyxGF::MakeUniqueFileName(DWORD number, LPCTSTR prefix, LPCTSTR extension)
{
    CString middle;
    middle.Format(L"%08X_%s_%08x", number, RandomString(L"1234567890abcdefghijklmnopqrstuvwxyz", 8).GetString(),
                  vyxgfpath_detail::TickCount());
    return MakeDateTimeFileName(prefix, middle, extension);
}
