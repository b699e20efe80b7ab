#include "base/SharedFile.h"

#include <cstring>

CSharedFile::CSharedFile(UINT allocFlags, UINT growBytes) : CMemFile(growBytes), m_flags(allocFlags) {}

HGLOBAL CSharedFile::Detach()
{
    const std::vector<BYTE>& bytes = Data();
    HGLOBAL block = GlobalAlloc(m_flags, bytes.size());
    if (!block) return nullptr;
    if (void* p = GlobalLock(block)) {
        if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    SetLength(0);
    return block;
}
