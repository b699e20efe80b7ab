/*
 * Builds numbered variants of a file path and picks the first that does not exist yet, starting
 * with the path itself.
 */
#include "viewer/thumbnail/VExportFileName.h"

#include "base/FileSystem.h"

#include <algorithm>

CString CVExportFileName::Numbered(const CString& path, int n)
{
    if (n < 0)
        return path;
    const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    const int dot = path.ReverseFind(L'.');
    // A dot inside a folder name is no extension: "a.b/scan" becomes "a.b/scan_0", while
    // "scan.jpg" becomes "scan_0.jpg".
    const bool extension = dot > slash;
    CString name;
    name.Format(L"%s_%d%s", (extension ? path.Left(dot) : path).GetString(), n,
                (extension ? path.Mid(dot) : CString()).GetString());
    return name;
}

CString CVExportFileName::FirstFree(const CString& path)
{
    // The -1 tries the unnumbered path first. An empty result means every candidate was taken.
    for (int n = -1; n < kMaxFreeNames; ++n) {
        const CString candidate = Numbered(path, n);
        if (!PathFileExists(candidate))
            return candidate;
    }
    return CString();
}

CString CVExportFileName::FolderOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return slash > 0 ? path.Left(slash) : CString();
}
