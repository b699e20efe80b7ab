// A memory file over a global memory block (the class library's CSharedFile): it grows in
// steps of its growth size and hands its block over with Detach.
#pragma once

#include "base/BaseExport.h"
#include "base/GlobalMemory.h"
#include "base/MemFile.h"

class PLATFORM_BASE_EXPORT CSharedFile : public CMemFile {
public:
    explicit CSharedFile(UINT allocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT growBytes = 4096);
    ~CSharedFile() override = default;

    // A new block holding the file's bytes; the file is empty afterwards. Null when the
    // block cannot be had.
    HGLOBAL Detach();

private:
    UINT m_flags;
};
