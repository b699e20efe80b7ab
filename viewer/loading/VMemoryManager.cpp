/*
 * Grants frames their pixel and raw buffers and, when memory runs short, moves the bytes of idle
 * frames to swap files or drops them. AllocFrameData and Restore ask Fits for room; if there is
 * too little, TrySweepOut sweeps idle series first and single frames next, and both ways end in
 * TryStoreFrame and StoreOneData. Restore later reads a swapped frame back. m_lock guards the
 * frame table, the series list and the swap files, and is entered again by the thread that holds
 * it, so it must stay recursive. m_runLock guards just the memory readings of the runs, and no
 * other lock is taken under it.
 */
#include "viewer/loading/VMemoryManager.h"

#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IXSystemInfo.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/BlockPool.h"
#include "base/File.h"
#include "base/FileException.h"
#include "base/FileStatus.h"
#include "base/FileSystem.h"
#include "base/MemoryStatus.h"
#include "base/PrivateFolder.h"
#include "base/Profile.h"
#include "base/VirtualMemory.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <algorithm>
#include <chrono>
#include <cwchar>

namespace vmemorymanager {

constexpr LONGLONG kMiB = 1048576;
constexpr LONGLONG kGiB = 1073741824;
// Extra room that a background allocation must leave, so background loading gives up before
// foreground loading does.
constexpr LONGLONG kBackgroundMargin = 10 * kMiB;
constexpr UINT kShortageMessage = 1624;
// Cancel kind of the loader that drops a series' queued orders.
constexpr int kCancelSeries = 7;

// A steady clock, so a change of the system time cannot make a reading look fresh or old.
long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How many times its own size a request must find free. A frame of 8 MiB asks for 160 MiB, one of
// 20 MiB for 60 MiB.
LONGLONG Factor(LONGLONG size)
{
    return size <= 10 * kMiB ? 20 : 3;
}

BYTE* Allocate(DWORD size)
{
    // Size 0 gives null, which callers treat like a failed allocation.
    if (size == 0)
        return nullptr;
    // Often taken on the GUI thread for a frame the worker fills later: its pages are made
    // resident there (MakeResident), not here.
    return static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_POOLED, PAGE_READWRITE));
}

// The caller's pointer is cleared through the reference, so releasing it a second time does
// nothing.
void Release(BYTE*& block)
{
    if (block != nullptr)
        VirtualFree(block, 0, MEM_RELEASE);
    block = nullptr;
}

LPCWSTR Mark(const void* pointer)
{
    return pointer != nullptr ? L"SUCCESS" : L"FAIL";
}

// Whether the frame's raw bytes share its data block.
bool RawShared(const CLData* data)
{
    return data->m_pSecondBuffer != nullptr && data->m_pSecondBuffer == data->m_pPixels;
}

// The bytes a frame's raw buffer takes beside its data buffer.
DWORD RawCapacity(const CLData* data)
{
    // Depends on m_bRawInPixels being settled first: a shared block adds nothing here, so its size
    // is counted once.
    return data->m_bRawInPixels != 0 ? 0 : data->m_nSecondBufferLength;
}

// Both buffers released, a shared block once.
void ReleaseBuffers(CLData* data)
{
    // The second pointer is dropped before the first release; otherwise the same block would be
    // freed twice.
    if (RawShared(data))
        data->m_pSecondBuffer = nullptr;
    Release(data->m_pPixels);
    Release(data->m_pSecondBuffer);
}

// Both buffers released; the sizes stay, so the loader can allocate the frame again.
LONGLONG ReleaseBoth(CLData* data)
{
    // The sum is taken before the release, since the pointers that tell which blocks exist are
    // cleared by it.
    LONGLONG freed = 0;
    if (data->m_pPixels != nullptr)
        freed += data->m_nPixelLength;
    if (data->m_pSecondBuffer != nullptr && !RawShared(data))
        freed += data->m_nSecondBufferLength;
    ReleaseBuffers(data);
    return freed;
}

// Puts the frame back to "nothing loaded". State, fill count and download offset change together,
// because an offset left behind would claim bytes that are gone.
void ForgetBytes(CLData* data, CVDataFrameInfo* frame)
{
    data->m_nState = 0;
    data->m_nRawFilled = 0;
    data->m_bSwappedOut = 0;
    if (frame != nullptr)
        frame->SetDownloadedOffset(0);
}

CString JoinFolder(const CString& folder, LPCWSTR name)
{
    // A separator is added just when the folder lacks one; an empty folder yields the bare name
    // and so a relative path.
    CString path = folder;
    if (!path.IsEmpty() && path.Right(1) != L"/" && path.Right(1) != L"\\")
        path += L"/";
    path += name;
    return path;
}

} // namespace vmemorymanager

// Derives the free-memory bounds from the machine's physical memory. With 16 GiB the first is
// min(1.6 GiB, 50 MiB) = 50 MiB and the second min(100, 2 * 50) = 100 MiB. With 512 MiB they are
// min(51, 30) = 30 MiB and min(50, 2 * 30) = 50 MiB. If the status cannot be read, total stays 0
// and both bounds are 0. Allocations are tested against the second; the first feeds it and the
// failure trace.
CVMemoryManager::CVMemoryManager(IVLoader* loader) : m_pLoader(loader)
{
    MEMORYSTATUSEX status;
    LONGLONG total = 0;
    if (GlobalMemoryStatusEx(&status))
        total = static_cast<LONGLONG>(status.ullTotalPhys);
    using vmemorymanager::kMiB;
    if (total >= vmemorymanager::kGiB) {
        m_i64MinBound = std::min<LONGLONG>(total / 10, 50 * kMiB);
        m_i64SafeFreeBound = std::min<LONGLONG>(100 * kMiB, 2 * m_i64MinBound);
    } else {
        m_i64MinBound = std::min<LONGLONG>(total / 10, 30 * kMiB);
        m_i64SafeFreeBound = std::min<LONGLONG>(50 * kMiB, 2 * m_i64MinBound);
    }
}

CVMemoryManager::~CVMemoryManager()
{
    // Files go before their folder, because RemoveDirectoryW removes an empty folder only.
    CSingleLock lock(&m_lock, TRUE);
    for (const unsigned int id : m_swapFiles)
        DeleteFile(GetSwapFilePath(id));
    m_swapFiles.clear();
    m_frames.clear();
    m_series.clear();
    if (m_bSwapFolderKnown != 0)
        RemoveDirectoryW(m_strSwapFolder);
}

// Called with m_lock held, which keeps two threads from drawing the same id. Key 0 is reserved for
// "no entry", so it must not be handed out.
unsigned int CVMemoryManager::NewFrameId()
{
    return ++m_nFrameIdCounter;
}

int CVMemoryManager::GetSwapThreshold()
{
    CSingleLock lock(&m_lock, TRUE);
    // 0 means not read yet. The setting is read once and then kept, so a later change in
    // setting.ini has no effect on this manager.
    if (m_nSwapThreshold != 0)
        return m_nSwapThreshold;
    double value = 150.0;
    if (auto* info = static_cast<IXSystemInfo*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalSystemInfo))) {
        CString folder;
        info->GetInfo(corbant::kSystemInfoProgramFolder, &folder, nullptr);
        const CString file = vmemorymanager::JoinFolder(folder, L"setting.ini");
        wchar_t text[260] = {0};
        GetPrivateProfileStringW(L"MEMORY", L"SWAP_THRESHOLD", L"150", text, 260, file);
        double read = 0.0;
        // Values outside 150 to 500, or text that is no number, fall back to 150: "120" gives 150,
        // "200.7" gives 200 after the cast below.
        if (std::swscanf(text, L"%lf", &read) != 1 || read < 150.0 || read > 500.0)
            read = 150.0;
        value = read;
    }
    m_nSwapThreshold = static_cast<int>(value);
    return m_nSwapThreshold;
}

// The threshold in bytes, halved on a machine with less than 1 GiB: a threshold of 150 gives 75
// MiB there and 150 MiB elsewhere.
LONGLONG CVMemoryManager::GetReserve()
{
    const LONGLONG threshold = GetSwapThreshold();
    MEMORYSTATUSEX status;
    const bool known = GlobalMemoryStatusEx(&status) != FALSE;
    if (known && static_cast<LONGLONG>(status.ullTotalPhys) < vmemorymanager::kGiB)
        return (threshold / 2) * vmemorymanager::kMiB;
    return threshold * vmemorymanager::kMiB;
}

// The smallest of three limits: free physical memory, free address space less the reserve, and
// what is left of the process's memory budget. With 4 GiB free, ample address space, a budget of
// 2.0 and 1900 MiB in use, the answer is 2048 - 1900 = 148 MiB. The result is negative once the
// process exceeds its budget, so callers must not take it for a size.
LONGLONG CVMemoryManager::AvailableMemory()
{
    MEMORYSTATUSEX status;
    LONGLONG physical = 0;
    LONGLONG virtualSpace = 0;
    LONGLONG reserve = static_cast<LONGLONG>(GetSwapThreshold()) * vmemorymanager::kMiB;
    if (GlobalMemoryStatusEx(&status)) {
        // Capped before the cast, since a larger unsigned value would turn negative.
        physical = static_cast<LONGLONG>(std::min<ULONGLONG>(status.ullAvailPhys, 0x7FFFFFFFFFFFFFFFull));
        virtualSpace = static_cast<LONGLONG>(std::min<ULONGLONG>(status.ullAvailVirtual, 0x7FFFFFFFFFFFFFFFull));
        if (static_cast<LONGLONG>(status.ullTotalPhys) < vmemorymanager::kGiB)
            reserve = (GetSwapThreshold() / 2) * vmemorymanager::kMiB;
    }
    const LONGLONG m = std::max<LONGLONG>(0, std::min(physical, virtualSpace - reserve));

    double limit = 2.0;
    if (auto* info = static_cast<IXSystemInfo*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalSystemInfo)))
        limit = info->GetMemoryBudget();
    // Stays 0 when the process counters cannot be read, so that case reports no room instead of
    // unlimited room.
    LONGLONG headroom = 0;
    PROCESS_MEMORY_COUNTERS_EX counters;
    if (GetProcessMemoryInfo(nullptr, &counters, sizeof counters))
        headroom = static_cast<LONGLONG>(limit * static_cast<double>(vmemorymanager::kGiB)) -
                   static_cast<LONGLONG>(counters.PagefileUsage);
    return std::min(m, headroom);
}

// Whether the request's multiple fits above the bound. For 8 MiB and a bound of 100 MiB, more than
// 260 MiB must be available. A run's estimate can grant a request but not refuse it: a refusal
// rests on a fresh reading.
bool CVMemoryManager::Fits(LONGLONG size, LONGLONG bound)
{
    const LONGLONG needed = vmemorymanager::Factor(size) * size;
    LONGLONG estimate = 0;
    if (RunEstimate(&estimate) && estimate - bound > needed)
        return true;
    const LONGLONG available = AvailableMemory();
    {
        // The fresh reading replaces the run's old one, so the following requests of this thread
        // can use it. It was taken before the lock because AvailableMemory may enter m_lock.
        std::lock_guard<std::mutex> guard(m_runLock);
        if (RunSlot* run = RunOfThisThread()) {
            run->available = available;
            run->readAt = vmemorymanager::NowMs();
        }
    }
    return available - bound > needed;
}

// The caller must hold m_runLock. The pointer leads into the vector and is void after the next run
// is added or removed.
CVMemoryManager::RunSlot* CVMemoryManager::RunOfThisThread()
{
    const std::thread::id self = std::this_thread::get_id();
    for (RunSlot& run : m_runs)
        if (run.thread == self)
            return &run;
    return nullptr;
}

// Opens a run for the calling thread, or deepens the one it already has. A run must end on the
// thread that began it, because slots are found by thread id.
CVMemoryManager::AllocationRun::AllocationRun(CVMemoryManager& manager) : m_manager(manager)
{
    {
        std::lock_guard<std::mutex> guard(manager.m_runLock);
        if (RunSlot* run = manager.RunOfThisThread()) {
            ++run->depth;
            m_counted = true;
            return;
        }
    }
    // Read between the two locked parts. No second slot for this thread can appear meanwhile, as
    // only the thread itself adds one.
    const LONGLONG available = manager.AvailableMemory();
    std::lock_guard<std::mutex> guard(manager.m_runLock);
    RunSlot run;
    run.thread = std::this_thread::get_id();
    run.depth = 1;
    run.available = available;
    run.readAt = vmemorymanager::NowMs();
    manager.m_runs.push_back(run);
    m_counted = true;
}

CVMemoryManager::AllocationRun::~AllocationRun()
{
    if (!m_counted)
        return;
    std::lock_guard<std::mutex> guard(m_manager.m_runLock);
    RunSlot* run = m_manager.RunOfThisThread();
    // Inner runs just lower the depth; the slot goes when the outermost run ends.
    if (run == nullptr || --run->depth > 0)
        return;
    // Turns the slot's address back into the iterator that erase needs.
    m_manager.m_runs.erase(m_manager.m_runs.begin() + (run - m_manager.m_runs.data()));
}

bool CVMemoryManager::RunEstimate(LONGLONG* available)
{
    std::lock_guard<std::mutex> guard(m_runLock);
    const RunSlot* run = RunOfThisThread();
    // An aged reading counts as none, because other processes and threads change the memory
    // meanwhile; Fits then reads anew.
    if (run == nullptr || vmemorymanager::NowMs() - run->readAt > kRunReadingMs)
        return false;
    *available = run->available;
    return true;
}

void CVMemoryManager::TakeFromRun(LONGLONG bytes)
{
    // Every run's reading predates this allocation, whichever thread made it.
    std::lock_guard<std::mutex> guard(m_runLock);
    // Memory freed later is not added back, so an estimate may be too low after a sweep. That
    // costs one fresh reading in Fits, not a refusal.
    for (RunSlot& run : m_runs)
        run.available -= bytes;
}

// Kind 0 gives the memory available now, kind 1 adds what the buffers of idle series hold, and
// other kinds give 0.
LONGLONG CVMemoryManager::GetMemoryInfo(int kind, int /*reserved*/)
{
    if (kind == 0)
        return AvailableMemory();
    if (kind != 1)
        return 0;
    // What idle series hold; frames busy on another thread are not counted.
    std::vector<CVDataSeriesInfo*> idle;
    {
        // Only the pointers are gathered under m_lock. The instance lists are walked after its
        // release, in the lock order that SweepOutBySeries explains.
        CSingleLock lock(&m_lock, TRUE);
        for (const auto& entry : m_series)
            if (entry.series != nullptr && entry.refCount == 0)
                idle.push_back(entry.series);
    }
    LONGLONG held = 0;
    for (CVDataSeriesInfo* series : idle) {
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            if (instance == nullptr)
                continue;
            // The try calls do not wait: a busy image or frame is left out, so the sum may be
            // lower than what is really held. Each image and frame obtained is given back before
            // the walk goes on.
            CLImage* image = instance->ViewState().TryGetImageData();
            if (image == nullptr)
                continue;
            for (int f = 0; f < image->GetFrameDataCount(); ++f) {
                CLData* data = image->TryLockFrameData(f);
                if (data == nullptr)
                    continue;
                if (data->m_pPixels != nullptr)
                    held += data->m_nPixelLength;
                if (data->m_pSecondBuffer != nullptr && !vmemorymanager::RawShared(data))
                    held += data->m_nSecondBufferLength;
                image->UnlockFrameData(f);
            }
            instance->ReleaseImageData();
        }
    }
    return held + AvailableMemory();
}

// Counts one more user of the frame, which keeps sweeps away from it. The first use gives the
// frame its key, and later calls find the entry by that key.
int CVMemoryManager::AddFrameUse(CVDataFrameInfo* frame)
{
    if (frame == nullptr)
        return 0;
    CSingleLock lock(&m_lock, TRUE);
    unsigned int id = frame->GetMemoryKey();
    if (id == 0) {
        id = NewFrameId();
        frame->SetMemoryKey(id);
    }
    auto found = m_frames.find(id);
    if (found != m_frames.end())
        ++found->second.useCount;
    else
        m_frames[id] = _FrameHeader{1, frame, 0, 0};
    // The mark on the instance also shields its other frames during the first pass of a frame
    // sweep.
    if (CVDataInstanceInfo* instance = frame->GetParentInstance())
        instance->ViewState().SetInUse(1);
    return 1;
}

int CVMemoryManager::ReleaseFrameUse(unsigned int frameId)
{
    CSingleLock lock(&m_lock, TRUE);
    auto found = m_frames.find(frameId);
    // An unknown id counts as released: the entry may already be gone through FreeFrameData or
    // ReleaseFrame.
    if (found == m_frames.end())
        return 1;
    if (found->second.frame == nullptr) {
        m_frames.erase(found);
        return 1;
    }
    --found->second.useCount;
    if (CVDataInstanceInfo* instance = found->second.frame->GetParentInstance())
        instance->ViewState().SetInUse(0);
    return 1;
}

// Gives back one use. With deleteEntry the table forgets the frame as well, whatever its use
// count, but the buffers stay allocated.
int CVMemoryManager::ReleaseFrame(CVDataFrameInfo* frame, int deleteEntry)
{
    if (frame == nullptr)
        return 0;
    CSingleLock lock(&m_lock, TRUE);
    const unsigned int id = frame->GetMemoryKey();
    ReleaseFrameUse(id);
    if (deleteEntry != 0) {
        m_frames.erase(id);
        // The key is cleared along with the entry, so the next use or allocation draws a new id.
        frame->SetMemoryKey(0);
    }
    return 1;
}

// Gives the frame both of its buffers or neither; buffers it already has are kept on success. With
// foreground 1 a lack of room leads to sweeping and, in the end, to a message to the user. With 0
// the request needs 10 MiB more room and gives up without sweeping. Other values use the normal
// bound and do not sweep either.
BYTE* CVMemoryManager::AllocFrameData(CLData* data, CVDataFrameInfo* frame, int foreground)
{
    // Both lengths must be set beforehand, even for a frame that will share one block.
    if (data == nullptr || data->m_nPixelLength == 0 || data->m_nSecondBufferLength == 0)
        return nullptr;
    // A frame whose file bytes are its pixels takes one block: the bytes are read into it.
    const bool shared = data->m_bRawInPixels != 0 && data->m_nSecondBufferLength <= data->m_nPixelLength;
    // Written back before RawCapacity reads it. If the raw bytes are longer than the pixels, they
    // cannot share the block: the flag is cleared and two blocks are taken.
    data->m_bRawInPixels = shared ? 1 : 0;
    const LONGLONG size = static_cast<LONGLONG>(data->m_nPixelLength) + vmemorymanager::RawCapacity(data);
    const LONGLONG bound = m_i64SafeFreeBound + (foreground == 0 ? vmemorymanager::kBackgroundMargin : 0);
    BYTE* pixels = data->m_pPixels;
    BYTE* raw = data->m_pSecondBuffer;
    bool tried = true;
    if (Fits(size, bound)) {
        if (pixels == nullptr) {
            pixels = vmemorymanager::Allocate(data->m_nPixelLength);
            // The system can refuse although Fits agreed; a foreground request then sweeps and
            // tries again.
            if (pixels == nullptr && foreground == 1)
                pixels = TrySweepOut(data->m_nPixelLength, data);
        }
        if (shared && raw == nullptr) {
            // If the pixel allocation failed, this copies null, and the test further down treats
            // both as failed.
            raw = pixels;
        } else if (raw == nullptr) {
            raw = vmemorymanager::Allocate(data->m_nSecondBufferLength);
            if (raw == nullptr && foreground == 1)
                raw = TrySweepOut(data->m_nSecondBufferLength, data);
        }
    } else if (foreground == 0) {
        ZeltoTraceEx(L"[ CVMemoryManager ] Alloc skip - Background loading and not enough memory.\n");
        tried = false;
    } else if (foreground == 1) {
        ZeltoTraceEx(L"[ CVMemoryManager ] Sweep out in progress...\n");
        if (pixels == nullptr)
            pixels = TrySweepOut(data->m_nPixelLength, data);
        if (shared && raw == nullptr) {
            raw = pixels;
        } else if (raw == nullptr) {
            raw = vmemorymanager::Allocate(data->m_nSecondBufferLength);
            if (raw == nullptr)
                raw = TrySweepOut(data->m_nSecondBufferLength, data);
        }
    } else {
        tried = false;
    }

    if (tried && pixels != nullptr && raw != nullptr) {
        // Charged to the runs now, so the next frame of a batch does not count the same memory
        // again.
        TakeFromRun(size);
        data->m_pPixels = pixels;
        data->m_pSecondBuffer = raw;
        data->m_bSwappedOut = 0;
        // Taken after the allocations: TrySweepOut reads series lists, which must not happen under
        // m_lock.
        CSingleLock lock(&m_lock, TRUE);
        unsigned int id = frame != nullptr ? frame->GetMemoryKey() : 0;
        if (id == 0) {
            id = NewFrameId();
            if (frame != nullptr)
                frame->SetMemoryKey(id);
            // A new entry has use count 0. Allocating is not using, so the frame may be swept
            // until AddFrameUse is called for it.
            m_frames[id] = _FrameHeader{0, frame, data->m_nSecondBufferLength, data->m_nPixelLength};
        } else {
            // A frame already in use keeps its entry and use count; only the sizes change. An
            // erased entry is created again here.
            _FrameHeader& header = m_frames[id];
            if (header.frame == nullptr)
                header.frame = frame;
            header.rawSize = data->m_nSecondBufferLength;
            header.dataSize = data->m_nPixelLength;
        }
        data->m_nMemoryKey = static_cast<int>(id);
        return pixels;
    }

    ZeltoTraceEx(L"[ CVMemoryManager ] Alloc failure [Data/Frame:%d/%d][MinBound:%lld][SafeBound:%lld][Avail:%lld][Size:%d]\n",
                 pixels != nullptr ? 1 : 0, raw != nullptr ? 1 : 0, m_i64MinBound, m_i64SafeFreeBound, AvailableMemory(),
                 static_cast<int>(size));
    // Failure path. Blocks taken in this call are not yet in data, so they are released here, a
    // shared one once. ReleaseBuffers then frees what data held before, so a failed frame ends
    // with no buffer at all.
    if (raw == pixels)
        raw = nullptr;
    if (pixels != data->m_pPixels)
        vmemorymanager::Release(pixels);
    if (raw != data->m_pSecondBuffer)
        vmemorymanager::Release(raw);
    vmemorymanager::ReleaseBuffers(data);
    // Background requests fail silently, as they can be made again later.
    if (foreground == 1)
        ReportShortage();
    return nullptr;
}

// A missing buffer counts as resident, and a failure on the pixels skips the raw buffer. Callers
// do this before reading bytes into the blocks, so a shortage shows as a result they can handle.
bool CVMemoryManager::MakeResident(CLData* data)
{
    if (data == nullptr)
        return false;
    CBlockPool& pool = CBlockPool::Process();
    return (data->m_pPixels == nullptr || pool.MakeResident(data->m_pPixels)) &&
           (data->m_pSecondBuffer == nullptr || pool.MakeResident(data->m_pSecondBuffer));
}

void CVMemoryManager::ReportShortage()
{
    {
        CSingleLock lock(&m_lock, TRUE);
        // The user is told once; the flag is cleared when UpdateSeries is next called for a
        // series.
        if (m_bShortageReported != 0) {
            ZeltoTraceEx(L"MemoryManager : already not-enough\n");
            return;
        }
        m_bShortageReported = 1;
    }
    ZeltoTraceEx(L"MemoryManager : not-enough memory (%d)\n", 1);
    // Done outside m_lock, and posted rather than sent, so the loading thread does not wait for
    // the window.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(vmemorymanager::kShortageMessage, 0, 0);
}

// Releases everything the manager holds for the frame: buffers, swap file and table entry. The id
// is cleared in both the frame and the data, so neither points to an entry that is gone.
int CVMemoryManager::FreeFrameData(CLData* data)
{
    if (data == nullptr)
        return 0;
    vmemorymanager::ReleaseBuffers(data);
    const unsigned int id = static_cast<unsigned int>(data->m_nMemoryKey);
    CSingleLock lock(&m_lock, TRUE);
    if (data->m_bSwappedOut != 0) {
        DeleteSwapFile(id);
        data->m_bSwappedOut = 0;
    }
    auto found = m_frames.find(id);
    if (id != 0 && found != m_frames.end()) {
        if (found->second.frame != nullptr)
            found->second.frame->SetMemoryKey(0);
        m_frames.erase(found);
    }
    data->m_nMemoryKey = 0;
    return 1;
}

// Makes room and then allocates the block. It aims at the same multiple as Fits: a buffer of 4 MiB
// tries to free 80 MiB. exclude is the frame being served, whose own buffers must survive the
// sweep.
BYTE* CVMemoryManager::TrySweepOut(DWORD size, CLData* exclude)
{
    ZeltoTraceEx(L"[ CVMemoryManager ] Try sweep out by series\n");
    const LONGLONG need = vmemorymanager::Factor(size) * static_cast<LONGLONG>(size);
    LONGLONG freed = SweepOutBySeries(need, exclude, false, L"SweepOutBySeries");
    if (freed >= need) {
        ZeltoTraceEx(L"[ CVMemoryManager ] Series Sweep Out [%s] iSqueeze[%lld] iSize[%lld]\n", L"SUCCESS", freed, need);
    } else {
        ZeltoTraceEx(L"[ CVMemoryManager ] Try sweep out by frame\n");
        freed = SweepOutByFrame(need, exclude);
        ZeltoTraceEx(L"[ CVMemoryManager ] Frame Sweep Out [%s] iSqueeze[%lld] iSize[%lld]\n",
                     freed >= need ? L"SUCCESS" : L"FAIL", freed, need);
    }
    // Tried even when the sweep fell short, because the goal is many times the block and less may
    // do.
    return vmemorymanager::Allocate(size);
}

// Two passes: the first spares instances marked in use, the second takes their unused frames too.
// Success is measured by the growth of available memory, not by the sum of the sizes freed. m_lock
// is held throughout, so the table cannot change during the iteration.
LONGLONG CVMemoryManager::SweepOutByFrame(LONGLONG need, CLData* exclude)
{
    CSingleLock lock(&m_lock, TRUE);
    const LONGLONG start = AvailableMemory();
    LONGLONG freed = SweepFrames(need, exclude, SweepKind::DataOrRawOnly, true, start);
    if (AvailableMemory() - start < need)
        freed += SweepFrames(need, exclude, SweepKind::DataOrRawOnly, false, start);
    return freed;
}

// Stores frames until available memory has grown by need since start. A negative need stops after
// the first frame that gives anything back.
LONGLONG CVMemoryManager::SweepFrames(LONGLONG need, CLData* exclude, SweepKind kind, bool skipInUse, LONGLONG start)
{
    LONGLONG freed = 0;
    // Storing a frame changes its data and swap file but adds or removes no entry of m_frames,
    // which this loop depends on.
    for (auto& [id, header] : m_frames) {
        if (header.useCount >= 1 || header.frame == nullptr)
            continue;
        // A size of 0 means that nothing was allocated or that the frame was swept already.
        if (kind == SweepKind::DataOrRawOnly && (header.rawSize == 0 || header.dataSize == 0))
            continue;
        CVDataInstanceInfo* instance = header.frame->GetParentInstance();
        if (instance == nullptr || (skipInUse && instance->ViewState().IsInUse() != 0))
            continue;
        const LONGLONG stored = TryStoreFrame(header.frame, exclude, kind);
        if (stored <= 0)
            continue;
        freed += stored;
        // Zeroed so that later passes skip the frame; AllocFrameData and Restore set the sizes
        // again.
        header.rawSize = 0;
        header.dataSize = 0;
        const LONGLONG available = AvailableMemory();
        ZeltoTraceEx(L"[ CVMemoryManager ] @ SweepOutByFrame - Removed Key[%d] FrameIndex[%d] Count[%d] Size[%d]\n",
                     static_cast<int>(id), header.frame->GetFrameIndex(), static_cast<int>(m_frames.size()),
                     static_cast<int>(stored));
        ZeltoTraceEx(L"[ CVMemoryManager ] @ SweepOutByFrame - Avail[%lld] Diff[%lld] i64Size[%lld]\n", available,
                     available - start, need);
        if (need < 0 || available - start >= need)
            break;
    }
    return freed;
}

// Stores one frame if nobody holds it, and returns the bytes freed or 0. The try locks matter:
// callers hold m_lock, and a thread that holds the frame may itself be waiting for m_lock, so
// waiting here could block both.
LONGLONG CVMemoryManager::TryStoreFrame(CVDataFrameInfo* frame, CLData* exclude, SweepKind kind)
{
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    if (instance == nullptr)
        return 0;
    CLImage* image = instance->ViewState().TryGetImageData();
    if (image == nullptr) {
        return 0;
    }
    LONGLONG freed = 0;
    const int index = frame->GetFrameIndex();
    if (CLData* data = image->TryLockFrameData(index)) {
        const bool hasData = data->m_pPixels != nullptr;
        const bool hasRaw = data->m_pSecondBuffer != nullptr;
        // DataOrRawOnly takes frames with exactly one of the two buffers; a frame with both, or
        // with one shared block, is left alone. AnyBuffer needs at least one.
        const bool qualifies = kind == SweepKind::DataOrRawOnly ? (hasData != hasRaw) : (hasData || hasRaw);
        // A frame with a request mark is still wanted and stays; CloseSeries clears the mark.
        if (data != exclude && data->m_bSwappedOut == 0 && data->m_nRequestMark == 0 && qualifies) {
            LONGLONG released = 0;
            if (StoreOneData(instance->GetOpenType(), data, released, frame))
                freed = std::max<LONGLONG>(released, 1);
        }
        image->UnlockFrameData(index);
    }
    instance->ReleaseImageData();
    return freed;
}

LONGLONG CVMemoryManager::SweepOutBySeries(LONGLONG need, CLData* exclude, bool firstOnly, LPCWSTR traceName)
{
    // The series lists its instances under its own lock, which the data model holds while it
    // deletes frames that wait for this manager: the lists are read without the manager's
    // lock, and frames are stored only under it.
    LONGLONG freed = 0;
    // Takes one idle series per turn. It ends when none is left, or after the first series that
    // freed something (firstOnly), or once need fits above the bound.
    for (;;) {
        CVDataSeriesInfo* series = nullptr;
        int left = 0;
        {
            CSingleLock lock(&m_lock, TRUE);
            const auto idle = std::find_if(m_series.begin(), m_series.end(),
                                           [](const SeriesEntry& e) { return e.refCount == 0 && e.series != nullptr; });
            if (idle == m_series.end())
                break;
            series = idle->series;
            // Off the list before the work starts, so a sweep on another thread does not pick the
            // same series and the loop must end. UpdateSeries lists it again.
            m_series.erase(idle);
            left = static_cast<int>(m_series.size());
        }
        const CString key = series->GetSeriesUID(0, -1);
        ZeltoTraceEx(L"[ CVMemoryManager ] @ %s : Try to cancel loading SeriesKey[%s]\n", traceName, key.GetString());
        // The loader drops the series' queued orders first; otherwise they could load frames again
        // while these are being stored. m_lock is not held during the call.
        if (m_pLoader != nullptr)
            m_pLoader->CancelOrders(vmemorymanager::kCancelSeries, series, nullptr, nullptr);
        ZeltoTraceEx(L"[ CVMemoryManager ] @ %s : Cancel Success! SeriesKey[%s]\n", traceName, key.GetString());
        std::vector<CVDataFrameInfo*> frames;
        for (int n = 0; n < series->GetInstanceCount(); ++n)
            if (CVDataInstanceInfo* instance = series->GetInstanceInfo(n))
                for (int f = 0; f < instance->GetFrameCount(); ++f)
                    if (CVDataFrameInfo* frame = instance->GetFrameInfo(f))
                        frames.push_back(frame);
        LONGLONG seriesFreed = 0;
        for (CVDataFrameInfo* frame : frames) {
            // Locked anew for each frame, so other threads get in between. A use may have begun
            // since the series was picked, hence the check of the count here.
            CSingleLock lock(&m_lock, TRUE);
            auto header = m_frames.find(frame->GetMemoryKey());
            // A frame without an entry is still tried, since nothing records a use of it.
            if (header != m_frames.end() && header->second.useCount > 0)
                continue;
            const LONGLONG stored = TryStoreFrame(frame, exclude, SweepKind::AnyBuffer);
            if (stored > 0 && header != m_frames.end()) {
                header->second.rawSize = 0;
                header->second.dataSize = 0;
            }
            seriesFreed += stored;
        }
        freed += seriesFreed;
        ZeltoTraceEx(L"[ CVMemoryManager ] @ %s : Remove SeriesKey[%s] RefCount[%d] ListCount[%d]\n", traceName,
                     key.GetString(), 0, left);
        // The sum freed may include bytes that do not show up as available, so the goal is tested
        // on a fresh reading.
        if (firstOnly ? seriesFreed > 0 : AvailableMemory() - m_i64SafeFreeBound >= need)
            break;
    }
    return freed;
}

// Frees a small portion per call: the first idle series that yields something, else a single
// frame, sparing instances in use if possible. Returns 1 when anything was freed, so a caller can
// repeat it.
int CVMemoryManager::SweepOutUnusedData()
{
    const LONGLONG start = AvailableMemory();
    LONGLONG freed = SweepOutBySeries(0, nullptr, true, L"SweepOutUnusedData");
    CSingleLock lock(&m_lock, TRUE);
    if (freed <= 0) {
        // A need of -1 makes the pass stop after one stored frame.
        freed = SweepFrames(-1, nullptr, SweepKind::AnyBuffer, true, start);
        if (freed <= 0)
            freed = SweepFrames(-1, nullptr, SweepKind::AnyBuffer, false, start);
    }
    const LONGLONG available = AvailableMemory();
    ZeltoTraceEx(L"[ CVMemoryManager ] @ SweepOutUnusedData - Avail[%lld] Diff[%lld] i64Total[%lld]\n", available,
                 available - start, freed);
    return freed > 0 ? 1 : 0;
}

// Called with m_lock held. The folder is made on first need; a failure is not remembered, so the
// next call tries again.
bool CVMemoryManager::EnsureSwapFolder()
{
    if (m_bSwapFolderKnown != 0)
        return true;
    CString temp;
    if (auto* info = static_cast<IXSystemInfo*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalSystemInfo)))
        info->GetInfo(corbant::kSystemInfoTempFolder, &temp, nullptr);
    if (temp.IsEmpty())
        temp = L"/tmp/";
    // A folder of this manager alone: no other user or viewer can read, replace or collide
    // with its files.
    m_strSwapFolder = CreatePrivateFolder(temp, L"pelidor-swap-");
    if (m_strSwapFolder.IsEmpty())
        return false;
    m_bSwapFolderKnown = 1;
    return true;
}

bool CVMemoryManager::PrepareSwapFolder()
{
    CSingleLock lock(&m_lock, TRUE);
    return EnsureSwapFolder();
}

CString CVMemoryManager::GetSwapFolder() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_strSwapFolder;
}

CString CVMemoryManager::GetSwapFilePath(unsigned int frameId) const
{
    CString name;
    name.Format(L"%u.mem", frameId);
    // No separator is added, so the folder text must end with one. Id 12 gives "12.mem".
    return m_strSwapFolder + name;
}

int CVMemoryManager::GetFrameCount() const
{
    CSingleLock lock(&m_lock, TRUE);
    return static_cast<int>(m_frames.size());
}

int CVMemoryManager::GetUseCount(unsigned int frameId) const
{
    CSingleLock lock(&m_lock, TRUE);
    const auto found = m_frames.find(frameId);
    // -1 tells an unknown id from a known frame that nobody uses (0).
    return found == m_frames.end() ? -1 : found->second.useCount;
}

void CVMemoryManager::DeleteSwapFile(unsigned int frameId)
{
    // Without a folder the path would be a bare "12.mem" in the working directory, so nothing is
    // deleted then.
    if (m_bSwapFolderKnown == 0 || frameId == 0)
        return;
    DeleteFile(GetSwapFilePath(frameId));
    m_swapFiles.erase(frameId);
}

// Called with m_lock held. Returns false when the frame has no id or the folder or file cannot be
// made; a failing write throws, and StoreOneData handles both alike.
bool CVMemoryManager::WriteSwapFile(CLData* data, const BYTE* bytes, DWORD length)
{
    const unsigned int id = static_cast<unsigned int>(data->m_nMemoryKey);
    if (id == 0 || !EnsureSwapFolder())
        return false;
    CFile file;
    if (!file.Open(GetSwapFilePath(id), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return false;
    // Recorded before the write, so a file left half written by an exception is still known to the
    // destructor.
    m_swapFiles.insert(id);
    file.Write(bytes, length);
    file.Close();
    return true;
}

// Takes a frame's memory away and sets freed to the bytes given back. What is saved depends on the
// state: raw bytes for 1 to 5, pixels for 6, nothing for the others. The caller holds the frame's
// data lock and m_lock. A frame that cannot be saved is emptied, to be loaded again when needed.
bool CVMemoryManager::StoreOneData(int openType, CLData* data, LONGLONG& freed, CVDataFrameInfo* frame)
{
    freed = 0;
    // Frames of this open type are dropped without a swap file and start again from state 0.
    if (openType == 3) {
        freed = vmemorymanager::ReleaseBoth(data);
        vmemorymanager::ForgetBytes(data, frame);
        data->m_nLoadFlags = 0;
        ZeltoTraceEx(L"[CVMemoryManager::StoreOneData] Free local image [%s]\n", data->m_strDataKey.Get().GetString());
        return true;
    }
    const unsigned int id = static_cast<unsigned int>(data->m_nMemoryKey);
    try {
        const int state = data->m_nState;
        auto dropAsEmpty = [&](LPCWSTR trace) {
            ZeltoTraceEx(trace);
            DeleteSwapFile(id);
            freed = vmemorymanager::ReleaseBoth(data);
            vmemorymanager::ForgetBytes(data, frame);
            return freed > 0;
        };
        auto writeAndRelease = [&](const BYTE* bytes, DWORD length, int newState) {
            if (!WriteSwapFile(data, bytes, length))
                throw CFileException();
            // Worked out before the release, because RawShared compares the two pointers that
            // ReleaseBuffers clears.
            freed = static_cast<LONGLONG>(data->m_nPixelLength) + (vmemorymanager::RawShared(data) ? 0 : data->m_nRawFilled);
            vmemorymanager::ReleaseBuffers(data);
            data->m_bSwappedOut = 1;
            data->m_nState = newState;
            return true;
        };
        if (state == 0)
            return dropAsEmpty(L"[ CVMemoryManager ] Try to free not-loaded image while storing...\n");
        if (state >= 1 && state <= 5) {
            if (data->m_pSecondBuffer == nullptr)
                throw CFileException();
            // The states are folded into the two that Restore reads back as raw bytes: 1 to 3
            // become 1, while 4 and 5 become 4. m_nRawFilled is kept, as it tells Restore how much
            // to read.
            return writeAndRelease(data->m_pSecondBuffer, data->m_nRawFilled, state <= 3 ? 1 : 4);
        }
        if (state == 6) {
            if (data->m_pPixels != nullptr) {
                // The pixels are saved whole and the state stays 6, which makes Restore read them
                // into the pixel block. A separate raw buffer is released without being saved.
                if (!WriteSwapFile(data, data->m_pPixels, data->m_nPixelLength))
                    throw CFileException();
                const bool raw = data->m_pSecondBuffer != nullptr && !vmemorymanager::RawShared(data);
                freed = data->m_nPixelLength + (raw ? data->m_nSecondBufferLength : 0);
                vmemorymanager::ReleaseBuffers(data);
                data->m_bSwappedOut = 1;
                return true;
            }
            if (data->m_pSecondBuffer != nullptr)
                return writeAndRelease(data->m_pSecondBuffer, data->m_nRawFilled, 1);
            dropAsEmpty(L"[ CVMemoryManager ] Try to free not-allocated image while storing...\n");
            // Both buffers were null here, so nothing was freed and the caller must not count the
            // frame as stored.
            return false;
        }
        if (state >= 7 && state <= 11) {
            ZeltoTraceEx(L"[ CVMemoryManager ] Try to free no-memory image while storing...\n");
            DeleteSwapFile(id);
            data->m_bSwappedOut = 0;
            if (frame != nullptr)
                frame->SetDownloadedOffset(0);
            return false;
        }
        ZeltoTraceEx(L"[ CVMemoryManager ] Unknown status (%d) while storing...\n", state);
        DeleteSwapFile(id);
        freed = vmemorymanager::ReleaseBoth(data);
        vmemorymanager::ForgetBytes(data, frame);
        return freed > 0;
    } catch (...) {
        // Also reached by the throws above. The memory is freed even though the bytes could not be
        // saved: the frame goes back to state 0 and must be loaded again.
        ZeltoTraceEx(L"[ CVMemoryManager ] Exception occured while storing...\n");
        DeleteSwapFile(id);
        freed = vmemorymanager::ReleaseBoth(data);
        vmemorymanager::ForgetBytes(data, frame);
        return freed > 0;
    }
}

// Allocates a swapped frame's buffers again and reads its file back. Null with m_bSwappedOut still
// set means that there was no memory; the file remains, and the call can be repeated. A block
// returned with state 0 has no content, so callers must check the state as well.
BYTE* CVMemoryManager::Restore(CLData* data)
{
    if (data == nullptr)
        return nullptr;
    if (data->m_bSwappedOut == 0) {
        ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - Not Swept!!\n");
        return nullptr;
    }
    const bool shared = data->m_bRawInPixels != 0 && data->m_nPixelLength != 0;
    const LONGLONG size = static_cast<LONGLONG>(data->m_nPixelLength) + (shared ? 0 : data->m_nSecondBufferLength);
    if (size == 0) {
        ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - Invalid size!!\n");
        return nullptr;
    }
    // One block for a frame whose file bytes are its pixels.
    auto allocateRaw = [&](BYTE* pixels) -> BYTE* {
        // A failed pixel allocation passes on as null and fails the shared raw buffer too.
        if (shared)
            return pixels;
        BYTE* raw = vmemorymanager::Allocate(data->m_nSecondBufferLength);
        return raw != nullptr ? raw : TrySweepOut(data->m_nSecondBufferLength, data);
    };
    ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - i64AvailableMemory[%lld] m_i64SafeFreeBound[%lld] iSize[%d]\n",
                 AvailableMemory(), m_i64SafeFreeBound, static_cast<int>(size));
    BYTE* pixels = nullptr;
    BYTE* raw = nullptr;
    // Restore has no background mode: too little room leads straight to a sweep.
    if (!Fits(size, m_i64SafeFreeBound)) {
        pixels = TrySweepOut(data->m_nPixelLength, data);
        raw = allocateRaw(pixels);
        ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - SweepOut Alloc Data[%s]Size[%d] Raw[%s]Size[%d]\n",
                     vmemorymanager::Mark(pixels), static_cast<int>(data->m_nPixelLength), vmemorymanager::Mark(raw),
                     static_cast<int>(data->m_nSecondBufferLength));
    } else {
        pixels = vmemorymanager::Allocate(data->m_nPixelLength);
        if (pixels == nullptr)
            pixels = TrySweepOut(data->m_nPixelLength, data);
        raw = allocateRaw(pixels);
        ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - Internall Alloc Data[%s]Size[%d] Raw[%s]Size[%d]\n",
                     vmemorymanager::Mark(pixels), static_cast<int>(data->m_nPixelLength), vmemorymanager::Mark(raw),
                     static_cast<int>(data->m_nSecondBufferLength));
    }
    if (pixels == nullptr || raw == nullptr) {
        // One shared block must be released once.
        if (raw == pixels)
            raw = nullptr;
        vmemorymanager::Release(pixels);
        vmemorymanager::Release(raw);
        ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - Alloc Failure!!\n");
        return nullptr;
    }
    TakeFromRun(size);
    data->m_pPixels = pixels;
    data->m_pSecondBuffer = raw;

    const unsigned int id = static_cast<unsigned int>(data->m_nMemoryKey);
    // Taken after the allocations, which may sweep, and held until the swap file is gone, so no
    // other thread touches the file or the entry meanwhile.
    CSingleLock lock(&m_lock, TRUE);
    bool failed = false;
    // State 0 has no saved bytes, so neither pages nor a file are needed. Otherwise the pages must
    // be there before the file is read into them.
    if (data->m_nState != 0 && !MakeResident(data)) {
        ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - No memory for the pages!\n");
        failed = true;
    } else if (data->m_nState != 0) {
        CFile file;
        const bool open = m_bSwapFolderKnown != 0 && id != 0 &&
                          file.Open(GetSwapFilePath(id), CFile::modeRead | CFile::typeBinary);
        if (!open || file.GetLength() == 0) {
            // A missing or empty file is not an error: the buffers stay, and state 0 lets the
            // loader fill them again.
            data->m_nState = 0;
        } else {
            try {
                const int state = data->m_nState;
                if (state == 1 || state == 4) {
                    // Limited to the buffer's length, so a larger fill count cannot write past its
                    // end.
                    const DWORD want = std::min(data->m_nRawFilled, data->m_nSecondBufferLength);
                    const UINT read = file.Read(data->m_pSecondBuffer, want);
                    ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - case Retrieved [OK] ReadSize[%d]\n", static_cast<int>(read));
                } else if (state == 6) {
                    const UINT read = file.Read(data->m_pPixels, data->m_nPixelLength);
                    ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - case Complete [OK] ReadSize[%d]\n", static_cast<int>(read));
                } else {
                    ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - case Others [ERROR]\n");
                    ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - case default [ERROR]\n");
                    // StoreOneData leaves swapped frames in state 1, 4 or 6, so the content of a
                    // file for another state is unknown.
                    failed = true;
                }
            } catch (...) {
                ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - File Exception!\n");
                failed = true;
            }
        }
    }
    if (data->m_nState == 0)
        ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - case Retrieved [OK] ReadSize[0]\n");
    // Buffers with doubtful content are dropped, which also makes the result null.
    if (failed) {
        vmemorymanager::ReleaseBuffers(data);
        data->m_nState = 0;
        data->m_nRawFilled = 0;
    }
    // The file goes in each case: its bytes are either in memory again or given up. A later sweep
    // writes a new one under the same id.
    DeleteSwapFile(id);
    data->m_bSwappedOut = 0;
    if (auto found = m_frames.find(id); found != m_frames.end()) {
        // Non-zero sizes make the frame a candidate for sweeps again.
        found->second.rawSize = data->m_nSecondBufferLength;
        found->second.dataSize = data->m_nPixelLength;
    }
    ZeltoTraceEx(L"[ CVMemoryManager ] @ Restore - Done!\n");
    return data->m_pPixels;
}

int CVMemoryManager::CloseStudy(CVDataStudyInfo* study, int examClosed)
{
    if (study == nullptr)
        return 0;
    ZeltoTraceEx(L"[ CVMemoryManager : CloseStudy ] @!@!@! Close Study! StudyKey [%s], bExamClosed [%d] \n",
                 study->GetStudyKey().GetString(), examClosed);
    // examClosed becomes deleteEntry: with 0 the series just lose one use and stay listed,
    // otherwise their entries and frame entries go.
    for (int i = 0; i < study->GetSeriesCount(); ++i)
        CloseSeries(study->GetSeriesInfo(i), examClosed);
    return 1;
}

int CVMemoryManager::UpdateStudy(CVDataStudyInfo* study)
{
    if (study == nullptr)
        return 0;
    // In a study of three new series, the first call lists that series with count 1 and the others
    // with 0; the next two calls raise these to 1.
    for (int i = 0; i < study->GetSeriesCount(); ++i)
        UpdateSeries(study->GetSeriesInfo(i));
    return 1;
}

// Gives back one use of the series. At count 0 it stays listed as idle, which is what lets sweeps
// take its frames. With deleteEntry the entry is removed whatever its count, and the frames' keys
// and uses are released too.
int CVMemoryManager::CloseSeries(CVDataSeriesInfo* series, int deleteEntry)
{
    if (series == nullptr || series->GetSeriesUID(0, -1).IsEmpty())
        return 0;
    bool release = false;
    {
        CSingleLock lock(&m_lock, TRUE);
        for (size_t i = 0; i < m_series.size();) {
            if (m_series[i].series == nullptr) {
                ZeltoTraceEx(L"[ CVMemoryManager ] @ CloseSeries : Error\n");
                m_series.erase(m_series.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        auto entry = std::find_if(m_series.begin(), m_series.end(),
                                  [series](const SeriesEntry& e) { return e.series == series; });
        if (entry == m_series.end())
            return 1;
        // The count stops at 0, so an extra close does not upset a later UpdateSeries.
        if (entry->refCount > 0)
            --entry->refCount;
        // Copied for the trace, because the erase below makes entry invalid.
        const int count = entry->refCount;
        if (deleteEntry != 0) {
            m_series.erase(entry);
            release = true;
        }
        ZeltoTraceEx(L"[ CVMemoryManager ] @ CloseSeries : RefCount-- SeriesKey[%s] RefCount[%d] ListCount[%d] Deleted[%d]\n",
                     series->GetSeriesUID(0, -1).GetString(), count, static_cast<int>(m_series.size()), deleteEntry);
    }
    if (!release)
        return 1;
    // Frame locks are taken without the manager's lock, which a sweep holds while it visits frames.
    for (int n = 0; n < series->GetInstanceCount(); ++n) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(n);
        if (instance == nullptr)
            continue;
        for (int f = 0; f < instance->GetFrameCount(); ++f) {
            CVDataFrameInfo* frame = instance->GetFrameInfo(f);
            if (frame == nullptr)
                continue;
            CLImage* image = instance->GetImageData();
            if (image != nullptr && f < image->GetFrameDataCount()) {
                if (CLData* data = image->LockFrameData(f)) {
                    // The closed series no longer asks for the frame, so a sweep may take its
                    // buffers from now on.
                    data->m_nRequestMark = 0;
                }
                image->UnlockFrameData(f);
            }
            instance->ReleaseImageData();
            ReleaseFrame(frame, 1);
        }
    }
    return 1;
}

// Counts one more user of the series, which keeps SweepOutBySeries away from it until a matching
// CloseSeries.
int CVMemoryManager::UpdateSeries(CVDataSeriesInfo* series)
{
    if (series == nullptr || series->GetSeriesUID(0, -1).IsEmpty())
        return 0;
    CSingleLock lock(&m_lock, TRUE);
    const CString key = series->GetSeriesUID(0, -1);
    auto find = [this](CVDataSeriesInfo* wanted) {
        // Searched afresh at each call, as adding an entry makes earlier iterators invalid.
        return std::find_if(m_series.begin(), m_series.end(), [wanted](const SeriesEntry& e) { return e.series == wanted; });
    };
    if (auto entry = find(series); entry != m_series.end()) {
        ++entry->refCount;
        ZeltoTraceEx(L"[ CVMemoryManager ] @ UpdateSeries : RefCount++ SeriesKey[%s] RefCount[%d] ListCount[%d]\n",
                     key.GetString(), entry->refCount, static_cast<int>(m_series.size()));
    } else {
        m_series.push_back(SeriesEntry{series, 1});
        ZeltoTraceEx(L"[ CVMemoryManager ] @ UpdateSeries : AddNew SeriesKey[%s] RefCount[%d] ListCount[%d]\n",
                     key.GetString(), 1, static_cast<int>(m_series.size()));
    }
    if (CVDataStudyInfo* study = series->GetParentStudy()) {
        for (int i = 0; i < study->GetSeriesCount(); ++i) {
            CVDataSeriesInfo* other = study->GetSeriesInfo(i);
            if (other == nullptr || other == series || find(other) != m_series.end())
                continue;
            // The study's other series are listed with count 0, so sweeps can find their frames
            // although nobody opened them. Opening A of A, B and C gives A 1, B 0 and C 0.
            m_series.push_back(SeriesEntry{other, 0});
            ZeltoTraceEx(L"[ CVMemoryManager ] @ UpdateSeries : AddNew Extra SeriesKey[%s] RefCount[%d] ListCount[%d]\n",
                         other->GetSeriesUID(0, -1).GetString(), 0, static_cast<int>(m_series.size()));
        }
    }
    // A newly opened series may run short again, so the next shortage is reported once more.
    m_bShortageReported = 0;
    return 1;
}
