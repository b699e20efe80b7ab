/*
 * Render resets a shared segment counter, sets the start event of each worker and sleeps until the
 * last of them reports through FinishWorker. The workers loop in WorkerThreadFunc, drawing segment
 * numbers from the counter until none is left, then wait for the next start or quit. InitThread
 * has to build the pool beforehand; with an empty pool Render does the whole job on the calling
 * thread. m_lock guards the combined result and the count of finished workers.
 */
#include "api/render2d/VMultiThreadedRenderer.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"

namespace vmultithreadedrenderer {

// The number of render threads the system information holds; 0 when it has none.
int ReadThreadSetting()
{
    auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo);
    int threads = 0;
    if (info == nullptr || info->GetInfo(corbant::kSystemInfoRenderThreads, &threads, nullptr) == 0)
        return 0;
    return threads;
}

} // namespace vmultithreadedrenderer

struct CVMultiThreadedRenderer::Worker {
    int index = 0;
    CSyncEvent start{false};
    CSyncEvent quit{false};
    CWorkerThread thread;
};

CVMultiThreadedRenderer::CVMultiThreadedRenderer(unsigned int fuIndex, int threads)
    : CVRenderer(fuIndex), m_requestedThreads(threads)
{
    if (m_requestedThreads == 0)
        m_requestedThreads = vmultithreadedrenderer::ReadThreadSetting();
    // One worker would only add hand-over cost, so 1 and negative values become 0 as well.
    if (m_requestedThreads < 2)
        m_requestedThreads = 0;
    m_threadCount = m_requestedThreads;
    // Two segments per worker let a quick one take more of the work: 4 threads give 8 segments.
    // InitThread recomputes both numbers from the workers that really started.
    m_segmentCount = m_threadCount > 0 ? 2 * m_threadCount : 1;
}

CVMultiThreadedRenderer::~CVMultiThreadedRenderer()
{
    Stop();
    ReleaseWorkers();
}

void CVMultiThreadedRenderer::CalcRenderingScope(int segment, int total, int count, int& first, int& last,
                                                 bool inclusive)
{
    if (count < 1)
        count = 1;
    // With total 10 and count 4 each part is 2 long: segment 1 runs from 2 to 4 (3 if inclusive),
    // and segment 3 from 6 to 8 plus the remainder 2, so to 10.
    const int part = total / count;
    first = segment * part;
    last = (segment + 1) * part - (inclusive ? 1 : 0);
    if (segment + 1 == count)
        last += total % count;
}

void CVMultiThreadedRenderer::InitThread()
{
    CSingleLock lock(&m_lock, TRUE);
    m_finishedWorkers = 0;
    ReleaseWorkers();
    // Only workers that started take part; a pool that could not start renders alone.
    for (int i = 0; i < m_requestedThreads; ++i) {
        auto worker = std::make_unique<Worker>();
        // Numbered by the pool's size, not by i, so the indices stay without gaps when a thread
        // fails to start.
        worker->index = static_cast<int>(m_workers.size());
        Worker* raw = worker.get();
        if (!worker->thread.Create([this, raw]() { return WorkerThreadFunc(*raw); }))
            continue;
        m_workers.push_back(std::move(worker));
    }
    m_threadCount = static_cast<int>(m_workers.size());
    m_segmentCount = m_threadCount > 0 ? 2 * m_threadCount : 1;
    // Resumed only after both counts are set, because the workers read them.
    for (auto& worker : m_workers)
        worker->thread.Resume();
}

void CVMultiThreadedRenderer::KillThread()
{
    if (m_workers.empty())
        return;
    for (auto& worker : m_workers)
        worker->quit.Set();
    for (auto& worker : m_workers)
        worker->thread.Join();
    // Reset only after every join; a worker that had not yet seen its quit event would otherwise
    // miss it and the join would not return.
    for (auto& worker : m_workers)
        worker->quit.Reset();
}

void CVMultiThreadedRenderer::EndThread()
{
    CSingleLock lock(&m_lock, TRUE);
    ReleaseWorkers();
}

void CVMultiThreadedRenderer::ReleaseWorkers()
{
    for (auto& worker : m_workers) {
        worker->quit.Set();
        worker->thread.Join();
    }
    m_workers.clear();
}

int CVMultiThreadedRenderer::IsCanceled()
{
    return ((m_current.cancelable == 1 && m_cancelEvent.IsSet()) || m_stopEvent.IsSet()) ? 1 : 0;
}

int CVMultiThreadedRenderer::Render()
{
    m_nextSegment = 0;
    {
        CSingleLock lock(&m_lock, TRUE);
        m_endCondition = 1;
    }
    if (m_workers.empty())
        return RenderOneSegment(0, 1);
    for (auto& worker : m_workers)
        worker->start.Set();
    m_renderDone.Wait();
    m_renderDone.Reset();
    // The last worker sets m_renderDone while it still holds this lock, so taking it here also
    // waits until that worker has left FinishWorker.
    CSingleLock lock(&m_lock, TRUE);
    return m_endCondition;
}

DWORD CVMultiThreadedRenderer::WorkerThreadFunc(Worker& worker)
{
    // The quit event is not reset here: a stop that came before the worker ran would be lost.
    for (;;) {
        CSyncObject* events[] = {&worker.quit, &worker.start};
        if (WaitForSyncObjects(events, 2, false) == syncobject::kWaitObject0)
            return 0;
        worker.start.Reset();
        // A worker that wakes to find no segment left still has to report, and reports success.
        int result = 1;
        for (;;) {
            const int segment = m_nextSegment.fetch_add(1);
            if (segment >= m_segmentCount)
                break;
            result = RenderOneSegment(segment, m_segmentCount);
            if (result == 0)
                break;
        }
        FinishWorker(result);
    }
}

void CVMultiThreadedRenderer::FinishWorker(int result)
{
    CSingleLock lock(&m_lock, TRUE);
    if (result == 0)
        m_endCondition = 0;
    // Every worker reports once per render, so with 4 workers the fourth call wakes Render. The
    // count goes back to 0 before that, ready for the next render.
    if (++m_finishedWorkers == m_threadCount) {
        m_finishedWorkers = 0;
        m_cancelEvent.Reset();
        m_renderDone.Set();
    }
}
