// Batch copy, move and delete of VyxGF, reporting through VyxCallBack.
#include "common/VyxGF.h"

#include "common/VyxCallBack.h"
#include "common/VyxFileError.h"

#include "base/CodePage.h"
#include "base/DriveInfo.h"
#include "base/File.h"
#include "base/FileException.h"
#include "base/FileStatus.h"
#include "base/FileSystem.h"
#include "base/Time.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <sys/stat.h>

namespace vyxgfbatch_detail {

constexpr UINT kBlock = 4096;
constexpr int kCancel = 2;

// "Overwrite ?" with Yes, No and Cancel.
int AskOverwrite()
{
    return ::MessageBoxW(nullptr, L"Overwrite ?", nullptr, MB_YESNOCANCEL | MB_ICONQUESTION);
}

int Percent(LONGLONG done, LONGLONG total)
{
    // A size measured as 0 that still gave bytes (a file that grew) counts as complete.
    if (total <= 0)
        return 100;
    return static_cast<int>(done * 100 / total);
}

__Vyx_PROGRESS* ProgressOf(const __Vyx_NOTIFY& notify)
{
    return reinterpret_cast<__Vyx_PROGRESS*>(notify.lParam);
}

// Reports a file as handled in one step (skipped, or moved within one file system); false
// when the receiver asks to cancel.
bool ReportDone(VyxCallBack* callback, __Vyx_NOTIFY& notify, const CString& file, LONGLONG size)
{
    if (!callback)
        return true;
    __Vyx_PROGRESS& p = *ProgressOf(notify);
    p.strFile = file;
    ++p.nCurrentIndex;
    p.nFileSize = p.nFileDone = size;
    p.nFilePercent = 100;
    p.nTotalDone += size;
    p.nTotalPercent = Percent(p.nTotalDone, p.nTotalSize);
    return callback->CallBack(notify) != kCancel;
}

bool SameFile(LPCTSTR a, LPCTSTR b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(base::ToNarrow(a, CP_UTF8).c_str(), &sa) == 0 && ::stat(base::ToNarrow(b, CP_UTF8).c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The path below the base folder: only a leading occurrence of the base is taken off.
CString RelativePart(const CString& file, const CString& base)
{
    if (!base.IsEmpty() && file.GetLength() >= base.GetLength() && file.Left(base.GetLength()) == base)
        return file.Mid(base.GetLength());
    return file;
}

struct Collected {
    CStringArray files;
    CStringArray folders;
    CString base;
};

Collected Collect(CStringArray& items, LPCTSTR pattern, __Vyx_PROGRESS& progress)
{
    Collected c;
    bool baseFixed = false;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const CString& item = items[i];
        if (VyxGF::IsFile(item)) {
            c.files.Add(item);
            progress.nTotalSize += VyxGF::GetFileSize(item);
            if (!baseFixed) {
                c.base = VyxGF::ExtractDir(item);
                baseFixed = true;
            }
        } else if (VyxGF::IsDir(item)) {
            c.folders.Add(item);
            progress.nTotalSize += VyxGF::GetDirInfo(item, pattern, nullptr, &c.files, 1, nullptr);
        }
    }
    if (!baseFixed && items.GetSize() > 0)
        c.base = items[0];
    progress.nTotalCount = static_cast<int>(c.files.GetSize());
    return c;
}

} // namespace vyxgfbatch_detail

int VyxGF::__CopyFile(LPCTSTR source, LPCTSTR target, VyxCallBack* callback, __Vyx_NOTIFY& notify)
{
    namespace d = vyxgfbatch_detail;
    __Vyx_PROGRESS* progress = callback ? d::ProgressOf(notify) : nullptr;
    if (progress) {
        progress->strFile = source;
        ++progress->nCurrentIndex;
        progress->nFileSize = GetFileSize(source);
        progress->nFileDone = 0;
        progress->nFilePercent = 0;
    }
    CFile in;
    if (!in.Open(source, CFile::modeRead | CFile::shareExclusive))
        return -209;
    // Emptying the target would empty the source itself.
    if (d::SameFile(source, target))
        return -200;
    CFile out;
    if (!out.Open(target, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return -200;
    try {
        CFileStatus status;
        if (!CFile::GetStatus(source, status))
            throw CFileException(CFileException::fileNotFound, 2, source);
        BYTE buffer[d::kBlock];
        for (;;) {
            // Only an empty read is the end: a short block is not.
            const UINT n = in.Read(buffer, d::kBlock);
            if (n == 0)
                break;
            out.Write(buffer, n);
            if (progress) {
                progress->nTotalDone += n;
                progress->nTotalPercent = d::Percent(progress->nTotalDone, progress->nTotalSize);
                progress->nFileDone += n;
                progress->nFilePercent = d::Percent(progress->nFileDone, progress->nFileSize);
                if (callback->CallBack(notify) == d::kCancel) {
                    in.Close();
                    out.Close();
                    ::DeleteFile(target);
                    return d::kCancel;
                }
            }
            MSG message{};
            PeekMsg(message);
        }
        in.Close();
        out.Close();
        CFile::SetStatus(target, status);
        return 0;
    } catch (const CFileException& error) {
        vyx::ReportFileError(error);
        in.Abort();
        out.Abort();
        ::DeleteFile(target);
        return -207;
    }
}

int VyxGF::CopyFileW(LPCTSTR source, LPCTSTR target, int confirm, int createFolder, VyxCallBack* callback)
{
    if (!IsFile(source) || !IsValidPathName(target))
        return -101;
    const CString folder = ExtractDir(target);
    if (!folder.IsEmpty() && !IsDir(folder)) {
        if (!createFolder)
            return -306;
        const int r = CreateDir(folder);
        if (r < 0)
            return r;
    }
    if (confirm && IsExist(target)) {
        const int answer = vyxgfbatch_detail::AskOverwrite();
        if (answer == IDCANCEL)
            return 2;
        if (answer == IDNO)
            return 1;
    }
    __Vyx_PROGRESS progress;
    progress.nTotalCount = 1;
    progress.nTotalSize = GetFileSize(source);
    __Vyx_NOTIFY notify{Vyx_NOTIFY_COPY, nullptr, Vyx_NOTIFY_COPY, reinterpret_cast<LONG_PTR>(&progress)};
    return __CopyFile(source, target, callback, notify);
}

namespace vyxgfbatch_detail {

// CopyMulti's step over the collected files, shared by the moves between file systems.
int CopyCollected(const Collected& c, LPCTSTR targetFolder, int confirm, VyxCallBack* callback, __Vyx_NOTIFY& notify,
                  int (*copy)(LPCTSTR, LPCTSTR, VyxCallBack*, __Vyx_NOTIFY&))
{
    for (INT_PTR i = 0; i < c.files.GetSize(); ++i) {
        const CString& file = c.files[i];
        const CString target = VyxGF::MakePath(targetFolder, RelativePart(file, c.base));
        const int made = VyxGF::CreateDir(VyxGF::ExtractDir(target));
        if (made < 0)
            return made;
        if (confirm && VyxGF::IsExist(target)) {
            const int answer = AskOverwrite();
            if (answer == IDCANCEL)
                return kCancel;
            if (answer == IDNO) {
                if (!ReportDone(callback, notify, file, VyxGF::GetFileSize(file)))
                    return kCancel;
                continue;
            }
        }
        const int r = copy(file, target, callback, notify);
        if (r < 0 || r == kCancel)
            return r;
    }
    return 0;
}

} // namespace vyxgfbatch_detail

int VyxGF::CopyMulti(CStringArray& items, LPCTSTR targetFolder, LPCTSTR pattern, int confirm, VyxCallBack* callback)
{
    namespace d = vyxgfbatch_detail;
    if (!IsValidPathName(targetFolder) || CreateDir(targetFolder) != 0)
        return -101;
    if (items.IsEmpty())
        return 0;
    SortString(items, 1);
    __Vyx_PROGRESS progress;
    __Vyx_NOTIFY notify{Vyx_NOTIFY_COPY, nullptr, Vyx_NOTIFY_COPY, reinterpret_cast<LONG_PTR>(&progress)};
    const d::Collected c = d::Collect(items, pattern, progress);
    if (c.files.IsEmpty() && c.folders.IsEmpty())
        return 0;
    return d::CopyCollected(c, targetFolder, confirm, callback, notify, &VyxGF::__CopyFile);
}

int VyxGF::CopyDir(LPCTSTR source, LPCTSTR target, LPCTSTR pattern, int confirm, VyxCallBack* callback)
{
    if (!IsDir(source) && !IsValidPathName(target))
        return -101;
    const int made = CreateDir(target);
    if (made < 0)
        return made;
    CStringArray items;
    items.Add(source);
    return CopyMulti(items, target, pattern, confirm, callback);
}

int VyxGF::MoveFileW(LPCTSTR source, LPCTSTR target, int confirm, VyxCallBack* callback)
{
    if (!IsFile(source))
        return -210;
    if (!IsValidPathName(target))
        return -101;
    const bool exists = IsExist(target);
    if (confirm && exists) {
        const int answer = vyxgfbatch_detail::AskOverwrite();
        if (answer == IDCANCEL)
            return 2;
        if (answer == IDNO)
            return 1;
    }
    if (!base::SameFileSystem(source, target)) {
        const int r = CopyFileW(source, target, 0, 1, callback);
        if (r == 0)
            ::DeleteFile(source);
        return r;
    }
    CreateDir(ExtractDir(target));
    if (exists && !IsFile(target))
        return -210;
    // The move replaces the target in one step, so a refused move leaves the old target.
    if (!::MoveFileEx(source, target, MOVEFILE_REPLACE_EXISTING))
        return -1;
    if (callback) {
        const LONGLONG size = GetFileSize(target);
        __Vyx_PROGRESS progress;
        progress.strFile = source;
        progress.nTotalCount = progress.nCurrentIndex = 1;
        progress.nTotalPercent = progress.nFilePercent = 100;
        progress.nTotalSize = progress.nTotalDone = progress.nFileSize = progress.nFileDone = size;
        __Vyx_NOTIFY notify{Vyx_NOTIFY_MOVE, nullptr, Vyx_NOTIFY_MOVE, reinterpret_cast<LONG_PTR>(&progress)};
        callback->CallBack(notify);
    }
    return 0;
}

int VyxGF::MoveMulti(CStringArray& items, LPCTSTR targetFolder, LPCTSTR pattern, int confirm, VyxCallBack* callback)
{
    namespace d = vyxgfbatch_detail;
    if (items.IsEmpty())
        return 0;
    if (!IsValidPathName(targetFolder) || CreateDir(targetFolder) != 0)
        return -101;
    SortString(items, 1);
    __Vyx_PROGRESS progress;
    __Vyx_NOTIFY notify{Vyx_NOTIFY_MOVE, nullptr, Vyx_NOTIFY_MOVE, reinterpret_cast<LONG_PTR>(&progress)};
    const d::Collected c = d::Collect(items, pattern, progress);
    if (c.files.IsEmpty() && c.folders.IsEmpty())
        return 0;
    if (!base::SameFileSystem(items[0], targetFolder))
        return d::CopyCollected(c, targetFolder, confirm, callback, notify, &VyxGF::__CopyFile);
    for (INT_PTR i = 0; i < c.files.GetSize(); ++i) {
        const CString& file = c.files[i];
        const CString target = MakePath(targetFolder, d::RelativePart(file, c.base));
        const int made = CreateDir(ExtractDir(target));
        if (made < 0)
            return made;
        bool move = true;
        DWORD flags = 0;
        if (confirm && IsExist(target)) {
            const int answer = d::AskOverwrite();
            if (answer == IDCANCEL)
                return d::kCancel;
            move = answer == IDYES;
            flags = MOVEFILE_REPLACE_EXISTING;
        }
        LONGLONG size = GetFileSize(file);
        if (move) {
            if (!::MoveFileEx(file, target, flags))
                return -205;
            size = GetFileSize(target);
        }
        if (!d::ReportDone(callback, notify, file, size))
            return d::kCancel;
    }
    for (INT_PTR i = 0; i < c.folders.GetSize(); ++i)
        DeleteDir(c.folders[i]);
    return 0;
}

int VyxGF::MoveDir(LPCTSTR source, LPCTSTR target, LPCTSTR pattern, int confirm, VyxCallBack* callback)
{
    if (!IsDir(source) && !IsValidPathName(target))
        return -101;
    const int made = CreateDir(target);
    if (made < 0)
        return made;
    CStringArray items;
    items.Add(source);
    return MoveMulti(items, target, pattern, confirm, callback);
}

int VyxGF::DeleteMulti(const CStringArray& items, LPCTSTR pattern, int recycle, VyxCallBack* callback)
{
    namespace d = vyxgfbatch_detail;
    CStringArray files;
    CStringArray folders;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        if (IsFile(items[i])) {
            files.Add(items[i]);
        } else if (IsDir(items[i])) {
            folders.Add(items[i]);
            GetDirFiles(items[i], pattern, &files, 0, 0);
        }
    }
    if (files.IsEmpty() && folders.IsEmpty())
        return 0;
    __Vyx_PROGRESS progress;
    progress.nTotalCount = static_cast<int>(files.GetSize());
    __Vyx_NOTIFY notify{Vyx_NOTIFY_DELETE, nullptr, Vyx_NOTIFY_DELETE, reinterpret_cast<LONG_PTR>(&progress)};
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        progress.strFile = files[i];
        ++progress.nCurrentIndex;
        if (DeleteFileW(files[i], recycle) != 0)
            return -201;
        if (callback) {
            progress.nTotalPercent = progress.nCurrentIndex * 100 / progress.nTotalCount;
            if (callback->CallBack(notify) == d::kCancel)
                return d::kCancel;
        }
    }
    for (INT_PTR i = 0; i < folders.GetSize(); ++i)
        DeleteDir(folders[i]);
    return 0;
}

int VyxGF::DeleteDirFiles(LPCTSTR folder, LPCTSTR pattern, int recycle, int deleteFolder, int recursive,
                          VyxCallBack* callback)
{
    if (!IsDir(folder))
        return -101;
    if (recursive) {
        CStringArray subs;
        GetSubDirList(folder, &subs, 0, 1);
        for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
            const int r = DeleteDirFiles(subs[i], pattern, recycle, 1, 1, nullptr);
            if (r != 0)
                return r;
        }
    }
    CStringArray files;
    GetDirFiles(folder, pattern, &files, 0, 1);
    DeleteMulti(files, pattern, recycle, callback);
    if (deleteFolder)
        DeleteDir(folder);
    return 0;
}

int VyxGF::CleanFile(LPCTSTR folder, LPCTSTR pattern, int days, int* cancel, int recursive, int recycle,
                     CStringArray* deleted)
{
    if (deleted)
        deleted->RemoveAll();
    if (days < 1)
        return 0;
    // Files created on or before the limit day go: the limit ends where the next day begins.
    const CTime now = CTime::GetCurrentTime();
    const CTime end(now.GetYear(), now.GetMonth(), now.GetDay() - (days - 1) + 1, 0, 0, 0);
    CStringArray folders;
    folders.Add(folder);
    if (recursive) {
        CStringArray subs;
        GetSubDirList(folder, &subs, 1, 1);
        folders.Append(subs);
    }
    CStringArray gone;
    for (INT_PTR i = folders.GetSize() - 1; i >= 0; --i) {
        if (cancel && *cancel)
            break;
        CStringArray files;
        GetDirFiles(folders[i], pattern, &files, 0, 1);
        for (INT_PTR k = 0; k < files.GetSize(); ++k) {
            if (cancel && *cancel)
                break;
            CFileStatus status;
            if (!CFile::GetStatus(files[k], status))
                continue;
            if (status.m_ctime.GetTime() < end.GetTime() && DeleteFileW(files[k], recycle) == 0)
                gone.Add(files[k]);
        }
        if (IsDirEmpty(folders[i]))
            DeleteDir(folders[i]);
    }
    if (!IsDir(folder))
        CreateDir(folder);
    if (deleted)
        deleted->Copy(gone);
    return static_cast<int>(gone.GetSize());
}
