// The base of every render engine: one render thread fed from a queue of requests. A newer
// request replaces a waiting one (unless that one is kept) and cancels a cancelable pass; a
// pass that asks for more is rendered again at the next level.
#pragma once

#include "api/framework/IVObserver.h"
#include "api/host/CorbantExport.h"
#include "api/render3d/IVEngine.h"
#include "api/render3d/ThreadQueue.h"
#include "base/CriticalSection.h"
#include "base/SyncObject.h"
#include "base/WorkerThread.h"
#include "ui/Point.h"
#include "ui/Size.h"

#include <functional>
#include <list>
#include <memory>

class CVDib;

class CORBANT_EXPORT CVRenderer : public IVEngine, public IVObserver {
public:
    explicit CVRenderer(unsigned int fuIndex);
    ~CVRenderer() override;
    CVRenderer(const CVRenderer&) = delete;
    CVRenderer& operator=(const CVRenderer&) = delete;

    // 2 started, 0 already running, -1 when the render thread could not be created.
    int Start() override;
    // 2, or 0 when no thread runs.
    int Stop() override;
    virtual int Refresh() { return 2; }
    // Cancels the running pass, empties the queue and waits for the thread to go idle.
    virtual int CleanUp();
    virtual short* GetRawImage(CSize* size);
    virtual CSize GetRawImageSize();
    // The pan offset (10102) of the first parameter related to this engine; (0, 0) without.
    virtual CPoint GetDrawOffset();
    // 1 when the running pass must stop; resets the cancel event then.
    virtual int IsCanceled();

    // 1 taken; 0 when no thread runs (the entry's object is deleted then).
    virtual int InsertQueue(_THREAD_QUEUE entry);

    CVDib* GetOutputImage() const { return m_outputImage.get(); }
    unsigned int GetFUIndex() const { return m_fuIndex; }

protected:
    virtual void InitThread() {}
    virtual void EndThread() {}
    virtual void KillThread() {}
    // Non-zero asks for another pass at the next level.
    virtual int Render() = 0;
    virtual int DeleteQueue();
    virtual int InsertEntry(_THREAD_QUEUE entry);
    virtual int IsQueueEmpty();
    virtual int IsQueueFull() { return 0; }
    virtual int WaitForReady();
    virtual void PrepareNextEntry();
    virtual int CleanQueue();

    // Both called under the queue lock.
    static void DropObject(_THREAD_QUEUE& entry);
    // The thread state as Start sees it: a thread is held and has not returned.
    bool ThreadRuns() const;
    // Creates the render thread suspended on the routine; false when the system refused.
    bool CreateRenderThread(std::function<DWORD()> routine);
    void ResumeRenderThread();
    // Joins and releases the ended render thread.
    void ReleaseRenderThread();
    DWORD RenderThreadFunc();

    unsigned int m_fuIndex;
    short* m_rawImage = nullptr;
    int m_rawWidth = 0;
    int m_rawHeight = 0;
    std::unique_ptr<CVDib> m_outputImage;
    CCriticalSection m_imageLock;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    std::list<_THREAD_QUEUE> m_queue;
    _THREAD_QUEUE m_current;
    CCriticalSection m_queueLock;
    std::unique_ptr<CWorkerThread> m_thread;
    CSyncEvent m_stopEvent{false};
    CSyncEvent m_workEvent{false};
    CSyncEvent m_exitedEvent{true};
    CSyncEvent m_cancelEvent{false};
    CSyncEvent m_idleEvent{true};
};
