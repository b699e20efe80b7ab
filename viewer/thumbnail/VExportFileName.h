// Names of exported files: an export never writes over a file that is there already, it takes
// the first free name of base.ext, base_0.ext, base_1.ext and so on.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVExportFileName {
public:
    static constexpr int kMaxFreeNames = 10000;

    // Candidate n of a path: the path itself for n < 0, else base_n.ext.
    static CString Numbered(const CString& path, int n);
    // The first candidate that names nothing yet; empty when all are taken.
    static CString FirstFree(const CString& path);
    // The folder of a path, without its last separator; empty for a bare name.
    static CString FolderOf(const CString& path);
};
