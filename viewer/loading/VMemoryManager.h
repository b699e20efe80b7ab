// The loader's memory manager: decides whether a frame's raw and decoded buffers may be
// allocated within the memory budget, takes them from virtual memory, and when memory runs
// short writes frames nobody uses to swap files in a private folder and frees their buffers.
#pragma once

#include "api/host/IVMemoryManager.h"
#include "base/CString.h"
#include "base/CriticalSection.h"
#include "viewer/module/HalvexExport.h"

#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class IVLoader;

class HALVEX_EXPORT CVMemoryManager : public IVMemoryManager {
public:
    // loader: the owner, told to cancel the orders of a series that is swept out.
    explicit CVMemoryManager(IVLoader* loader = nullptr);
    ~CVMemoryManager() override;
    CVMemoryManager(const CVMemoryManager&) = delete;
    CVMemoryManager& operator=(const CVMemoryManager&) = delete;

    int ReleaseImageMemory(CLData* data) override { return FreeFrameData(data); }
    int CloseStudy(CVDataStudyInfo* study, int examClosed) override;
    int UpdateStudy(CVDataStudyInfo* study) override;
    int CloseSeries(CVDataSeriesInfo* series, int deleteEntry) override;
    int UpdateSeries(CVDataSeriesInfo* series) override;
    int ReleaseFrameUse(unsigned int frameId) override;
    int ReleaseFrame(CVDataFrameInfo* frame, int deleteEntry) override;
    int AddFrameUse(CVDataFrameInfo* frame) override;
    // The caller holds the frame's instance lock and frame lock.
    BYTE* AllocFrameData(CLData* data, CVDataFrameInfo* frame, int foreground) override;
    int FreeFrameData(CLData* data) override;
    // The frame's blocks made resident, on the thread about to fill them; false when the
    // system has no memory for their pages.
    bool MakeResident(CLData* data);
    BYTE* Restore(CLData* data) override;
    LONGLONG GetMemoryInfo(int kind, int reserved) override;
    int SweepOutUnusedData() override;

    LONGLONG GetSafeFreeBound() const { return m_i64SafeFreeBound; }
    LONGLONG GetMinimumBound() const { return m_i64MinBound; }
    // The swap threshold in megabytes (read once) and the reserve it makes, in bytes.
    int GetSwapThreshold();
    LONGLONG GetReserve();
    // Whether size bytes fit above the bound (the room test of every allocation).
    bool Fits(LONGLONG size, LONGLONG bound);

    // Allocations one after another on one thread, as a volume's slices or the worker's
    // frames are: the room test reads the system's memory once for the run and takes off what
    // the run allocated since (reading it costs more than the allocation). Where that estimate
    // says no, or once it is older than kRunReadingMs, the memory is read again and the test
    // decides as outside a run. A run inside a run of its thread is part of it; each thread's
    // run keeps its own reading, and every allocation is taken off every run's estimate.
    static constexpr long long kRunReadingMs = 100;
    class HALVEX_EXPORT AllocationRun {
    public:
        explicit AllocationRun(CVMemoryManager& manager);
        ~AllocationRun();
        AllocationRun(const AllocationRun&) = delete;
        AllocationRun& operator=(const AllocationRun&) = delete;

    private:
        CVMemoryManager& m_manager;
        bool m_counted = false;
    };
    // The private folder of the swap files; empty until the first sweep made it.
    CString GetSwapFolder() const;
    // Makes the private folder now (the loader keeps whole-file copies there too).
    bool PrepareSwapFolder();
    CString GetSwapFilePath(unsigned int frameId) const;
    int GetFrameCount() const;
    int GetUseCount(unsigned int frameId) const;

private:
    struct _FrameHeader {
        short useCount = 0;
        CVDataFrameInfo* frame = nullptr;
        DWORD rawSize = 0;
        DWORD dataSize = 0;
    };
    struct SeriesEntry {
        CVDataSeriesInfo* series = nullptr;
        int refCount = 0;
    };
    struct Figures {
        LONGLONG availPhys = 0;
        LONGLONG availVirtual = 0;
        LONGLONG totalPhys = 0;
    };
    // Which frames a sweep takes.
    enum class SweepKind { DataOrRawOnly, AnyBuffer };

    LONGLONG AvailableMemory();
    // The run's estimate on the calling thread (false outside a run), and the bytes it took.
    bool RunEstimate(LONGLONG* available);
    void TakeFromRun(LONGLONG bytes);
    BYTE* TrySweepOut(DWORD size, CLData* exclude);
    LONGLONG SweepOutByFrame(LONGLONG need, CLData* exclude);
    LONGLONG SweepOutBySeries(LONGLONG need, CLData* exclude, bool firstOnly, LPCWSTR traceName);
    // One walk of the frame map; stops once gained reaches need (need < 0: after one frame).
    LONGLONG SweepFrames(LONGLONG need, CLData* exclude, SweepKind kind, bool skipInUse, LONGLONG start);
    // Stores one frame of a series walk or a map walk; the frame's locks are taken only when
    // free at once, else the frame is skipped.
    LONGLONG TryStoreFrame(CVDataFrameInfo* frame, CLData* exclude, SweepKind kind);
    bool StoreOneData(int openType, CLData* data, LONGLONG& freed, CVDataFrameInfo* frame);
    bool WriteSwapFile(CLData* data, const BYTE* bytes, DWORD length);
    void DeleteSwapFile(unsigned int frameId);
    bool EnsureSwapFolder();
    void ReportShortage();
    unsigned int NewFrameId();

    LONGLONG m_i64SafeFreeBound = 0;
    LONGLONG m_i64MinBound = 0;
    int m_bShortageReported = 0;
    std::vector<SeriesEntry> m_series;
    std::map<unsigned int, _FrameHeader> m_frames;
    int m_bSwapFolderKnown = 0;
    CString m_strSwapFolder;
    unsigned int m_nFrameIdCounter = 0;
    int m_nSwapThreshold = 0;
    mutable CCriticalSection m_lock;
    IVLoader* m_pLoader = nullptr;
    struct RunSlot {
        std::thread::id thread;
        int depth = 0;
        LONGLONG available = 0;
        long long readAt = 0;  // steady-clock ms of the run's last reading
    };
    RunSlot* RunOfThisThread();  // under m_runLock; null outside a run
    std::mutex m_runLock;
    std::vector<RunSlot> m_runs;
    std::set<unsigned int> m_swapFiles;  // ids whose swap file this manager wrote
};
