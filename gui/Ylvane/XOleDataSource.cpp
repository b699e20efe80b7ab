/*
 * Packs an object's id and a list of texts into one memory block, and puts a second block beside
 * it that names the process which wrote it. On the receiving end Resolve compares that second
 * block with this process and only then looks the id up, so an id from elsewhere never becomes a
 * pointer here. Ids come from one table per process, whose mutex covers every lookup and insertion
 * in this code.
 */
#include "Ylvane/XOleDataSource.h"

#include "base/Archive.h"
#include "base/Exception.h"
#include "base/SharedFile.h"
#include "ui/User.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <random>

namespace ole_data_source_ex {

// The step by which the shared block grows.
constexpr UINT kSharedGrowBytes = 4096;

// The two maps mirror each other and must be filled together under the mutex. Counting starts at 1
// because 0 stands for null.
struct IdTable {
    std::mutex mutex;
    std::map<DWORD, void*> pointers;
    std::map<void*, DWORD> ids;
    DWORD next = 1;
};

IdTable& Ids()
{
    static IdTable table;
    return table;
}

// This process: its id and a token drawn once, so that a process of the same id later on
// is not taken for it.
struct SourceMark {
    DWORD pid;
    DWORD token;
};

const SourceMark& ThisProcess()
{
    static const SourceMark mark{static_cast<DWORD>(::getpid()), static_cast<DWORD>(std::random_device{}())};
    return mark;
}

} // namespace ole_data_source_ex

const UINT CXOleDataSource::m_nFormat = RegisterClipboardFormatW(L"ZeltoWLCustomFolder");

CXOleDataSource::CXOleDataSource() = default;

CXOleDataSource::~CXOleDataSource() = default;

UINT CXOleDataSource::GetSourceFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"ZeltoWLCustomFolderSource");
    return format;
}

DWORD CXOleDataSource::IdOf(void* pointer)
{
    if (!pointer)
        return 0;
    auto& t = ole_data_source_ex::Ids();
    std::lock_guard lock(t.mutex);
    const auto it = t.ids.find(pointer);
    if (it != t.ids.end())
        return it->second;
    // The first object gets 1, the second 2, and asking for the first again still gives 1.
    const DWORD id = t.next++;
    t.ids.emplace(pointer, id);
    t.pointers.emplace(id, pointer);
    return id;
}

void* CXOleDataSource::PointerOf(DWORD id)
{
    auto& t = ole_data_source_ex::Ids();
    std::lock_guard lock(t.mutex);
    const auto it = t.pointers.find(id);
    return it == t.pointers.end() ? nullptr : it->second;
}

void* CXOleDataSource::Resolve(DWORD id, const COleDataObject& data)
{
    HGLOBAL block = data.GetGlobalData(static_cast<CLIPFORMAT>(GetSourceFormat()));
    if (!block)
        return nullptr;
    ole_data_source_ex::SourceMark mark{0, 0};
    // A block of any other size is refused, so the copy below never reads past its end.
    const bool whole = GlobalSize(block) == sizeof(mark);
    if (const void* p = GlobalLock(block); p && whole)
        std::memcpy(&mark, p, sizeof(mark));
    GlobalUnlock(block);
    GlobalFree(block);
    const auto& self = ole_data_source_ex::ThisProcess();
    if (!whole || mark.pid != self.pid || mark.token != self.token)
        return nullptr;
    return PointerOf(id);
}

int CXOleDataSource::CacheGlobalDataEx(void* pointer, CStringArray& texts)
{
    CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, ole_data_source_ex::kSharedGrowBytes);
    try {
        CArchive ar(&file, CArchive::store);
        ar << IdOf(pointer);
        ar << 1;
        texts.Serialize(ar);
        // Closing flushes the archive's buffer into the file, so it has to come before Detach
        // takes the memory.
        ar.Close();
    } catch (const CException&) {
        ::MessageBoxW(nullptr, L"The data could not be written.", L"Pelidor", MB_OK | MB_ICONERROR);
        return 0;
    }
    // After Detach the file no longer frees the block; it is handed on to CacheGlobalData.
    HGLOBAL block = file.Detach();
    if (!block)
        return 0;
    CacheGlobalData(static_cast<CLIPFORMAT>(m_nFormat), block);
    HGLOBAL source = GlobalAlloc(GMEM_MOVEABLE, sizeof(ole_data_source_ex::SourceMark));
    if (void* p = GlobalLock(source)) {
        std::memcpy(p, &ole_data_source_ex::ThisProcess(), sizeof(ole_data_source_ex::SourceMark));
        GlobalUnlock(source);
    }
    CacheGlobalData(static_cast<CLIPFORMAT>(GetSourceFormat()), source);
    return 1;
}
