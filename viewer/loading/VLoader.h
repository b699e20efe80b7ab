// The viewer's background image loader (viewer object 5023). Views, the data model and the
// data manager ask it for frames and headers; it answers with what is in memory and queues
// load orders for the rest, which its worker thread serves one step per turn in fixed queue
// priority, fetching bytes through the retriever, decoding through the decompression agent
// within the memory manager's budget, and reporting each frame through the notifier.
#pragma once

#include "api/framework/XPointer.h"
#include "api/host/IVLoader.h"
#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/SyncObject.h"
#include "base/Types.h"
#include "viewer/loading/VLoadOrder.h"
#include "viewer/loading/VQueue.h"
#include "viewer/module/HalvexExport.h"

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <memory>
#include <mutex>
#include <vector>

class CDcmApp;
class CDcmObject;
class CLData;
class CLImage;
class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVHeaderReadAhead;
class CLVolume;
class CVMemoryManager;
class CVPauseWork;
class CWorkerThread;
class VOLUME_ORDER_PARAM;
struct CVLocalHeader;

class HALVEX_EXPORT CVLoader : public IVLoader {
public:
    using OrderPtr = CXPointer<CVLoadOrder>;
    using OrderQueue = CVQueue<OrderPtr>;

    // Results of processing one order.
    // kAlreadyLoaded: a pre-load or background order found its frame in memory.
    enum : int { kNotProcessed = 0, kFailed = 1, kAgain = 2, kDone = 3, kPending = 4, kAlreadyLoaded = 5 };
    // Retrieve types of an instance's current location.
    enum : int { kLocalFile = 0, kShareFile = 1, kWebFile = 2, kNoLocation = 3, kLocalPath = 4 };
    // Pause states.
    enum : int { kRunning = 0, kPaused = 1, kStopping = 2 };

    CVLoader();
    ~CVLoader() override;
    CVLoader(const CVLoader&) = delete;
    CVLoader& operator=(const CVLoader&) = delete;

    // IVLoader
    int Request(int kind, void* target, CString& callerId, CString& imageType, void** out, int reserved1,
                int reserved2, int signal) override;
    // As Request, with the progress table (fractions ending with a negative value) to load by.
    int Request(int kind, void* target, CString& callerId, CString& imageType, void** out, const double* table,
                int signal);
    int ReleaseRequest(int code, void** frames, CString* callerTexts, int count) override;
    int CancelOrders(int kind, void* first, void* second, void* third) override;
    int Request3D(void* series, CString& callerId, CString& volumeId, void** volume, CString type,
                  CString sequence) override;
    void RequestPre(void** frames, int count) override;
    int CheckMemoryForLoading(int kind, void* list, int count, int flags) override;
    int StopLoader() override;
    int StartLoader() override;
    int StartLoading() override;
    int StopLoading() override;
    void ClearOrderQueue() override;
    int ResumeLoading() override;
    // The monitor cine's bracket round its preload: paused with the order queue emptied, then
    // running again with the worker woken.
    int SuspendOrders();
    int ResumeOrders();

    int StartTempLoading();
    int StopTempLoading();
    // Reads the load settings of the viewer configuration, writes the defaults it misses back
    // and applies them; 0 without a setting manager.
    int ReadLoadSetting();
    // "name:fraction/fraction/.../" with at most count fractions kept; replaces that name's table.
    void AddProgressTable(const CString& text, int count);
    void SetProgressiveFlag(const CString& modality, int value);
    void SetHighSpeedNetwork(int value);
    int IsHighSpeedNetwork() const;
    int GetPipelinedDownload() const;

    // The progress table of a modality (else DEFAULT's), ending with kStepEnd, and whether
    // the frame loads in those steps: only JPEG 2000 frames of a modality switched on do.
    std::vector<double> GetProgressTable(const CString& modality, const CString& transferSyntax, int* progressive);

    // The worker thread.
    int StartWorkerThread();
    void StopWorkerThread();
    int SignalToThread();
    OrderPtr GetCurrentOrder();
    void SetCurrentOrder(const OrderPtr& order);
    int IsWorkerRunning() const;
    // Returns once the worker has left its processing loop.
    void WaitForIdle();
    // One turn of the worker: the first order of the first queue that has one; 0 when no
    // order waited, kOrderFoundLoaded when the order found its frame in memory, else 1.
    enum : int { kOrderFoundLoaded = 2 };
    int ProcessOneOrder();
    // The worker's pause after an order that read, with what is done beside it on a thread of
    // its own: the kept header of the image just decoded, the pages of the frame the next
    // order fills and the bytes it reads into them.
    void PauseBetweenOrders();

    // The processing of one frame order on the worker (notify: tell the requesters).
    int Process2DOrder(const OrderPtr& order, int notify);
    int Process3DOrder(const OrderPtr& order);
    // One progressive step of a frame into its buffers; 1 when bytes were stored.
    int RetrieveFrameData(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, CLData* data, int stepMask,
                          int flag);
    int DecodeFrame(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, CLData* data, int notify);
    int DownloadWholeFile(CVDataFrameInfo* frame, CLData* data);
    int ReparseWholeFile(CLImage* image, CLData* data);

    // Header reading: 1 when a header is stored (or was there).
    int LoadHeader(CVDataInstanceInfo* instance, int kind, CDcmObject** out, CLImage* image);
    static std::unique_ptr<CDcmObject> ReadHeaderFromBuffer(const BYTE* buffer, DWORD length, long* position);
    int FillFrameInfo(CDcmObject* header, CVDataInstanceInfo* instance, const BYTE* buffer, DWORD length,
                      DWORD position, CLImage* image);
    static int HasPixelDataTag(const BYTE* buffer, DWORD length);
    static int HasNumberOfFramesTag(const BYTE* buffer, DWORD length);
    // The header of a local file read up to its pixel data, with its frames' layout when the
    // loader lays them out itself; null without a toolkit or path. Touches no record.
    static std::unique_ptr<CVLocalHeader> ReadLocalHeader(CDcmApp* app, const CString& path);
    // The local files a series build is about to ask the headers of, read ahead on a few
    // threads until the read-ahead ends (or the next begins); the headers not taken are freed.
    void BeginHeaderReadAhead(const std::vector<CString>& paths);
    void EndHeaderReadAhead();
    // The read-ahead under way, or null.
    std::shared_ptr<CVHeaderReadAhead> HeaderReadAhead() const;

    int GetRetrieveType(CVDataInstanceInfo* instance);
    int GetFilePath(CVDataInstanceInfo* instance, CString& host, CString& path);

    CVMemoryManager* GetMemoryManager() const { return m_pMemoryManager.get(); }
    IVMemoryManager* GetFrameMemoryManager() override;
    OrderQueue& OrderQueueOf(int index);
    int GetPauseState();
    void SetPauseState(int state);
    int IsFastLoading() const { return m_bFastLoading.load(); }
    ULONGLONG GetDownloadedBytes() const { return m_nDownloadedBytes.load(); }
    // Settings the loader hands its retriever: certificate authorities of https servers and
    // the share port.
    void SetRetrieverSettings(const CString& caFile, int sharePort);

private:
    int RequestHeader(int kind, CVDataInstanceInfo* instance, void** out);
    // Volumes: the frames of a series that make one (1 ready, -10 not enough memory, 0 none),
    // the worker's download and post-processing turns, the build and the notifications.
    int Prepare3DLoading(CVDataSeriesInfo* series, std::vector<CVDataFrameInfo*>& frames, const CString& sequence);
    void CollectVolumeFrames(const CString& sequence, CVDataSeriesInfo* series, std::vector<CVDataFrameInfo*>& frames);
    void SelectVolumeFrames(std::vector<CVDataFrameInfo*>& frames);
    int Request3DBuffers(const VOLUME_ORDER_PARAM& param, bool* allDecoded);
    std::unique_ptr<CLVolume> BuildVolume(const VOLUME_ORDER_PARAM& param, bool setRescale);
    void DownloadVolumeFrames(CVLoadOrder* order, VOLUME_ORDER_PARAM* param);
    void DownloadVolumeFrame(CVDataFrameInfo* frame, VOLUME_ORDER_PARAM* param, bool* fetched, bool* done);
    void PostProcessImage(CVLoadOrder* order, VOLUME_ORDER_PARAM* param);
    void NotifyVolume(CVLoadOrder* order, CLVolume* volume, int kind, const CString& error);
    void NotifyVolumeProgress(CVLoadOrder* order, int percent, int kind);
    int IssueOrder(int kind, CVDataFrameInfo* frame, const CString& callerId, const CString& imageType, CLImage* image,
                   CLData* data, const double* table, int signal);
    OrderPtr MakeViewOrder(int kind, CVDataFrameInfo* frame, const CString& callerId, const CString& imageType,
                           const double* table);
    bool JoinQueuedOrder(const OrderPtr& order, int kind, const CString& callerId);
    void QueuePreloadOrder(CVDataFrameInfo* frame);
    int QueueBehindWorker(int kind, CVDataFrameInfo* frame, const CString& callerId, const CString& imageType,
                          const double* table, int signal);
    int CancelBGLoading();
    int PrepareBGQueue();
    void EmptyAllQueues();
    void MarkStudyNotice(CVDataStudyInfo* study);
    void BuildSteps(CVLoadOrder* order, CVDataFrameInfo* frame, const double* table);

    DWORD WorkerThreadProc();
    OrderPtr PeekNextOrder();
    void FillAheadPages(const OrderPtr& order);
    // Never waits for the instance: false when another thread holds it.
    static bool CompactKeptHeader(CVDataInstanceInfo* instance);
    void AfterOrder(const OrderPtr& order, int kind, int result);
    int ProcessBackgroundHeader(const OrderPtr& order);
    void NotifyImage(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, int status);
    // The steps of a frame order: its buffers, one step by the frame's state, the order's next
    // step (tell: the requesters hear of it).
    void ReserveFrameMemory(CLData* data, CVDataFrameInfo* frame, CLImage* image, int kind);
    void AdvanceFrame(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, int index, CLData*& data, int kind,
                      int& notify);
    void FetchAndDecode(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, CLData* data, int kind,
                        int& notify);
    void RetryFrameHeader(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, int index, CLData*& data);
    int NextOrderStep(CVLoadOrder* order, CVDataInstanceInfo* instance, CLData* data, int kind, int notify, bool& tell);

    int LoadLocalHeader(CVDataInstanceInfo* instance, int kind, int type, CDcmObject** out, CLImage* image);
    int LoadRemoteHeader(CVDataInstanceInfo* instance, int kind, int type, CDcmObject** out, CLImage* image);
    // The header of a local file read up to its pixel data, with its frames laid out after it:
    // native pixels, or one compressed frame in one fragment; false for any other file, which
    // the pixel parser reads.
    bool LoadLocalNativeHeader(CVDataInstanceInfo* instance, const CString& path, CLImage* image);
    // The header of a received buffer, stored in the image (kinds 15 and 16 fill the frames).
    CDcmObject* StoreHeaderFromBuffer(CVDataInstanceInfo* instance, int kind, const BYTE* buffer, DWORD length,
                                      CLImage* image);
    void StoreHeader(CLImage* image, std::unique_ptr<CDcmObject> header);
    // Every frame of the instance has its frame data, sized for the current location.
    void EnsureFrameData(CVDataInstanceInfo* instance, CLImage* image);
    // The same, with the decoded frame size of the image's header already known (looked up in
    // the header when needed if kDecodedSizeUnread).
    static constexpr LONGLONG kDecodedSizeUnread = -1;
    void EnsureFrameData(CVDataInstanceInfo* instance, CLImage* image, LONGLONG headerDecodedSize);
    int HandleRetrieveResult(int result, CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, CLData* data,
                             BYTE* received, DWORD receivedSize, int step, int stepCount, const CString& url);
    // The header at the start of a received file image, parsed and stored (and, for an
    // enhanced file, kept for the frames split out of it).
    void TakeHeaderFromBuffer(CVDataInstanceInfo* instance, CLImage* image, const BYTE* buffer, DWORD length,
                              bool shareWithFrames);
    // A later frame of an enhanced file takes the header its first frame read.
    void UseSharedHeader(CVDataInstanceInfo* instance, CLImage* image);
    void MoveFrameToLocation(CVDataFrameInfo* frame, CLImage* image, CLData* data, bool afterError);
    // The frame's buffers from the memory manager: one block when its file bytes are its pixels.
    BYTE* AllocateFrame(CLData* data, CVDataFrameInfo* frame, CLImage* image, int foreground);
    // The frame's blocks made resident on this thread, right before it fills them; false (the
    // frame short of memory) when the system has no pages for them.
    bool FillsFrameBlocks(CVDataFrameInfo* frame, CLData* data);
    // The range of a frame's next step at the location: false when no step has bytes to fetch.
    struct StepRange {
        int step = 0;
        DWORD chunk = 0;
        DWORD from = 0;
        DWORD to = 0;
    };
    static bool NextStepRange(CVLoadOrder* order, CVDataFrameInfo* frame, int location, StepRange& range);
    // In the pause before an order: its frame's next bytes from a local file, read where the
    // order stores them. The order takes them instead of reading (TakeAheadRead) when it asks
    // for the same range into the same block; anything else reads as before.
    void ReadAheadFrame(CVLoadOrder* order, CVDataFrameInfo* frame, CVDataInstanceInfo* instance, CLImage* image,
                        CLData* data);
    bool TakeAheadRead(const CLData* data, const BYTE* into, const CString& path, DWORD from, DWORD to, DWORD& size);
    CString WholeFilePath(CLData* data) const;
    void PostFileOpenError();
    CString Notice() const;

    OrderQueue m_QOrderQueue;
    OrderQueue m_QPendingOrderQueue;
    OrderQueue m_QPreLoadOrderQueue;
    OrderQueue m_QBGLoadOrderQueue;
    OrderQueue m_QBGHeaderLoadOrderQueue;
    std::unique_ptr<CWorkerThread> m_thread;
    CString m_strLastPreparedStudyKey;
    CSyncEvent m_stopEvent{false};
    CSyncEvent m_wakeEvent{false};
    CSyncEvent m_endedEvent{false};
    CSyncEvent m_idleEvent{true};
    OrderPtr m_currentOrder;
    // The instance whose image lock the worker holds for a 2D order: a view asking for one of
    // its frames meanwhile is served by notification instead of waiting out the decode.
    std::atomic<CVDataInstanceInfo*> m_pWorkingInstance{nullptr};
    // The worker's own: the thread of its pauses while it runs, and the instance whose kept
    // header waits for the next pause (without a pause thread the order compacts it itself).
    std::unique_ptr<CVPauseWork> m_pauseWork;
    CVDataInstanceInfo* m_pDecodedInstance = nullptr;
    // What the last pause read ahead; the block's serial tells it from a block taken anew.
    struct AheadRead {
        const CLData* data = nullptr;
        const BYTE* into = nullptr;
        std::size_t serial = 0;
        CString path;
        DWORD from = 0;
        DWORD to = 0;
        DWORD size = 0;
    };
    AheadRead m_ahead;
    mutable CCriticalSection m_lock;
    int m_nPauseState = kRunning;
    int m_bHighSpeedNetwork = 1;
    std::atomic<int> m_bFastLoading{0};
    int m_bPipelinedDownload = 1;
    std::unique_ptr<CVMemoryManager> m_pMemoryManager;
    std::atomic<ULONGLONG> m_nDownloadedBytes{0};
    // Volume statistics, reset by each volume request: seconds spent downloading and
    // post-processing, and when the request came.
    double m_dVolumeDownloadTime = 0.0;
    double m_dVolumePostProcessTime = 0.0;
    std::chrono::steady_clock::time_point m_volumeStart;
    CString m_strCAFile;
    int m_nSharePort = 445;
    // Progress tables (fractions ending with kStepEnd) and progressive flags by modality,
    // under m_lock.
    std::map<std::wstring, std::vector<float>> m_progressTables;
    std::map<std::wstring, int> m_progressiveFlags;
    // Header reads come from the interface thread and the worker alike.
    mutable std::mutex m_readAheadLock;
    std::shared_ptr<CVHeaderReadAhead> m_readAhead;
    // The last read-ahead ended, its threads idle until the next begins or the loader ends.
    std::shared_ptr<CVHeaderReadAhead> m_idleReadAhead;
    void EndIdleReadAhead();
};
