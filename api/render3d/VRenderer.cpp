/*
 * Runs render requests on a worker thread and refines each one level by level until Render returns
 * 0 or a newer request arrives. Asynchronous requests go through the queue; a synchronous one is
 * rendered at its first level on the caller's thread, and its refinement is then queued.
 * m_queueLock guards the queue, while events carry stop, work, cancel, idle and exited between the
 * threads. Start has to be called before requests are inserted. A queue entry owns its object,
 * which is deleted through DropObject.
 */
#include "api/render3d/VRenderer.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"

#include <chrono>
#include <thread>

namespace vrenderer {
constexpr unsigned int kPanOffsetParam = 10102;
constexpr auto kTakePause = std::chrono::milliseconds(20);
} // namespace vrenderer

CVRenderer::CVRenderer(unsigned int fuIndex) : m_fuIndex(fuIndex) {}

CVRenderer::~CVRenderer()
{
    // Subclasses stop the engine in their own destructors, while their hooks still exist.
    Stop();
    CSingleLock lock(&m_queueLock, TRUE);
    DropObject(m_current);
    for (auto& entry : m_queue)
        DropObject(entry);
    m_queue.clear();
}

// Entries are copied by value, so of two copies one must have its pointer cleared, or the object
// would be deleted twice.
void CVRenderer::DropObject(_THREAD_QUEUE& entry)
{
    delete entry.object;
    entry.object = nullptr;
}

bool CVRenderer::ThreadRuns() const
{
    return m_thread && m_thread->GetExitCode() == STILL_ACTIVE;
}

bool CVRenderer::CreateRenderThread(std::function<DWORD()> routine)
{
    auto thread = std::make_unique<CWorkerThread>();
    if (!thread->Create(std::move(routine)))
        return false;
    m_thread = std::move(thread);
    return true;
}

void CVRenderer::ResumeRenderThread()
{
    // Reset before the thread runs: a worker that ended at once would otherwise have its exit
    // signal wiped, and Stop would wait forever.
    m_exitedEvent.Reset();
    m_thread->Resume();
}

void CVRenderer::ReleaseRenderThread()
{
    if (m_thread)
        m_thread->Join();
    m_thread.reset();
}

int CVRenderer::Start()
{
    m_stopEvent.Reset();
    m_workEvent.Reset();
    if (ThreadRuns())
        return 0;
    ReleaseRenderThread();
    // Cleared here so that the wait at the end returns only when the new worker has reached
    // WaitForReady. The result is 2 when started, 0 when already running, -1 when the thread could
    // not be created.
    m_idleEvent.Reset();
    CleanQueue();
    InitThread();
    if (!CreateRenderThread([this]() { return RenderThreadFunc(); })) {
        ZeltoTraceEx(L"CVRenderer::Start() error\n(%d)", static_cast<int>(errno));
        m_idleEvent.Set();
        return -1;
    }
    ResumeRenderThread();
    m_idleEvent.Wait();
    return 2;
}

DWORD CVRenderer::RenderThreadFunc()
{
    while (WaitForReady() == 1) {
        const int taken = DeleteQueue();
        // Gives a newer request time to arrive; its cancel event then makes the test below skip a
        // cancelable entry before any rendering.
        std::this_thread::sleep_for(vrenderer::kTakePause);
        if (IsCanceled() == 0 && taken == 1) {
            while (Render() != 0) {
                CSingleLock lock(&m_queueLock, TRUE);
                // A newer request waits: this one's refinement would be thrown away unseen.
                if (!m_queue.empty())
                    break;
                ++m_current.level;
                m_current.cancelable = 1;
            }
        }
        PrepareNextEntry();
    }
    KillThread();
    EndThread();
    m_idleEvent.Set();
    m_exitedEvent.Set();
    return 0;
}

int CVRenderer::WaitForReady()
{
    m_idleEvent.Set();
    CSyncObject* events[] = {&m_stopEvent, &m_workEvent};
    const DWORD which = WaitForSyncObjects(events, 2, false);
    m_idleEvent.Reset();
    // Index 0 is the stop event; any other result counts as work.
    return which == syncobject::kWaitObject0 ? 0 : 1;
}

int CVRenderer::Stop()
{
    if (m_exitedEvent.IsSet())
        return 0;
    m_stopEvent.Set();
    // The worker may still be using m_current, so it is dropped only after the exit and the join.
    m_exitedEvent.Wait();
    ReleaseRenderThread();
    {
        CSingleLock lock(&m_queueLock, TRUE);
        DropObject(m_current);
    }
    CleanQueue();
    return 2;
}

int CVRenderer::CleanUp()
{
    m_cancelEvent.Set();
    CleanQueue();
    // Without a running worker nobody would signal idle, and the wait would not end.
    if (!m_exitedEvent.IsSet())
        m_idleEvent.Wait();
    return 2;
}

short* CVRenderer::GetRawImage(CSize* size)
{
    if (size != nullptr)
        size->SetSize(m_rawWidth, m_rawHeight);
    return m_rawImage;
}

CSize CVRenderer::GetRawImageSize()
{
    return CSize(m_rawWidth, m_rawHeight);
}

CPoint CVRenderer::GetDrawOffset()
{
    CPoint offset(0, 0);
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    IVParameter* param = relations != nullptr ? relations->GetParamSet(GetRelationID(), 0) : nullptr;
    if (param == nullptr)
        return offset;
    const std::uint64_t id = CVParamIDGen::GenID(CString(), static_cast<int>(m_fuIndex),
                                                 vrenderer::kPanOffsetParam, 0);
    param->GetParam(id, &offset, nullptr);
    return offset;
}

int CVRenderer::IsCanceled()
{
    // A cancel request counts only for a cancelable entry and is used up by being seen; the stop
    // event applies to any entry and stays set.
    if ((m_current.cancelable == 1 && m_cancelEvent.IsSet()) || m_stopEvent.IsSet()) {
        m_cancelEvent.Reset();
        return 1;
    }
    return 0;
}

int CVRenderer::InsertQueue(_THREAD_QUEUE entry)
{
    if (entry.async != 0)
        return InsertEntry(entry);
    // Must come before m_queueLock is taken: it waits for the worker to go idle, and the worker
    // needs that lock to get there.
    CleanUp();
    if (m_exitedEvent.IsSet()) {
        DropObject(entry);
        return 0;
    }
    CSingleLock lock(&m_queueLock, TRUE);
    DropObject(m_current);
    m_current = entry;
    const int result = Render();
    if (result == 1 && m_current.noRefine == 0) {
        _THREAD_QUEUE refine = m_current;
        ++refine.level;
        refine.cancelable = 1;
        refine.async = 1;
        m_current.object = nullptr;  // the queued copy owns it now
        InsertEntry(refine);
    } else if (result == 1) {
        DropObject(m_current);
    } else {
        DropObject(m_current);
        m_cancelEvent.Reset();
    }
    return 1;
}

// The newest waiting entry is replaced unless its keep is 1: with A (keep 1) and B (keep 0)
// queued, adding C leaves A and C.
int CVRenderer::InsertEntry(_THREAD_QUEUE entry)
{
    CSingleLock lock(&m_queueLock, TRUE);
    if (!m_queue.empty() && m_queue.back().keep != 1) {
        DropObject(m_queue.back());
        m_queue.pop_back();
    }
    m_queue.push_back(entry);
    m_cancelEvent.Set();
    m_workEvent.Set();
    m_idleEvent.Reset();
    return 1;
}

// Moves the front entry into m_current, whose previous object is deleted first; returns 0 when
// nothing was waiting.
int CVRenderer::DeleteQueue()
{
    CSingleLock lock(&m_queueLock, TRUE);
    DropObject(m_current);
    int result = 0;
    if (!m_queue.empty()) {
        m_current = m_queue.front();
        m_queue.pop_front();
        result = 1;
    }
    m_cancelEvent.Reset();
    return result;
}

int CVRenderer::IsQueueEmpty()
{
    CSingleLock lock(&m_queueLock, TRUE);
    return m_queue.empty() ? 1 : 0;
}

void CVRenderer::PrepareNextEntry()
{
    // Test and reset share the lock, or an entry inserted between them would lose its wake-up.
    CSingleLock lock(&m_queueLock, TRUE);
    DropObject(m_current);
    if (m_queue.empty())
        m_workEvent.Reset();
    else
        m_workEvent.Set();
    m_cancelEvent.Reset();
}

int CVRenderer::CleanQueue()
{
    CSingleLock lock(&m_queueLock, TRUE);
    for (auto& entry : m_queue)
        DropObject(entry);
    m_queue.clear();
    return 2;
}
