/*
 * Draws queued frames on a render thread that sleeps until an insert or a stop wakes it.
 * InsertQueue places an entry and signals work; the thread moves the head into m_current through
 * DeleteQueue, renders it and goes on until the queue is empty or its head is not yet due. Callers
 * and thread share the queue and the next key under m_queueLock.
 */
#include "api/render3d/VSequenceRenderer.h"

#include "api/framework/ZeltoTrace.h"

CVSequenceRenderer::CVSequenceRenderer(unsigned int fuIndex, int threads)
    : CVMultiThreadedRenderer(fuIndex, threads)
{
}

CVSequenceRenderer::~CVSequenceRenderer()
{
    // The thread runs a member function of this object, so it has to end before the members are
    // destroyed.
    Stop();
}

void CVSequenceRenderer::StartNewSequence(int start, int value, int inOrder)
{
    CleanQueue();
    CSingleLock lock(&m_queueLock, TRUE);
    m_sequenceStart = start;
    m_sequenceValue = value;
    m_inOrder = inOrder;
    m_nextKey = start;
}

int CVSequenceRenderer::Start()
{
    m_stopEvent.Reset();
    m_workEvent.Reset();
    if (ThreadRuns())
        return 0;
    ReleaseRenderThread();
    CleanQueue();
    InitThread();
    if (!CreateRenderThread([this]() { return SequenceThreadFunc(); })) {
        ZeltoTraceEx(L"CVSequenceRenderer::Start() error\n");
        return -1;
    }
    ResumeRenderThread();
    return 2;
}

int CVSequenceRenderer::Stop()
{
    if (m_exitedEvent.IsSet())
        return 0;
    m_stopEvent.Set();
    m_exitedEvent.Wait();
    ReleaseRenderThread();
    {
        CSingleLock lock(&m_queueLock, TRUE);
        DropObject(m_current);
    }
    CleanQueue();
    return 2;
}

DWORD CVSequenceRenderer::SequenceThreadFunc()
{
    for (;;) {
        CSyncObject* events[] = {&m_stopEvent, &m_workEvent};
        if (WaitForSyncObjects(events, 2, false) == syncobject::kWaitObject0)
            break;
        if (DeleteQueue() != 1)
            continue;
        for (;;) {
            if (Render() == 0) {
                CSingleLock lock(&m_queueLock, TRUE);
                // A failed frame gives its key back: taking 7 made the next key 8, and now it is 7
                // again, so a re-queued 7 is due.
                --m_nextKey;
                break;
            }
            if (IsQueueEmpty() == 1 || DeleteQueue() == 0)
                break;
        }
    }
    KillThread();
    EndThread();
    m_exitedEvent.Set();
    return 0;
}

bool CVSequenceRenderer::TakeHeadInOrder()
{
    const int index = m_queue.front().index;
    if (m_inOrder == 0) {
        m_nextKey = index + 1;
        return true;
    }
    if (index == m_nextKey) {
        ++m_nextKey;
        return true;
    }
    // A frame already passed can be taken again without moving the key: with start 5 and next key
    // 8, 6 is taken, while 9 waits at the head until 8 is put before it.
    return index >= m_sequenceStart && index < m_nextKey;
}

int CVSequenceRenderer::DeleteQueue()
{
    int result = 0;
    {
        CSingleLock lock(&m_queueLock, TRUE);
        DropObject(m_current);
        if (!m_queue.empty() && TakeHeadInOrder()) {
            m_current = m_queue.front();
            m_queue.pop_front();
            result = 1;
        }
        // Under the lock, so that an entry inserted meanwhile cannot lose its wake-up.
        m_workEvent.Reset();
    }
    return result;
}

int CVSequenceRenderer::InsertQueue(_THREAD_QUEUE entry)
{
    {
        CSingleLock lock(&m_queueLock, TRUE);
        auto it = m_queue.begin();
        if (m_inOrder != 0) {
            for (; it != m_queue.end(); ++it) {
                // A queued entry of the same index is replaced where it stands; otherwise an
                // ordered entry goes before the first larger index.
                if (it->index == entry.index) {
                    DropObject(*it);
                    *it = entry;
                    break;
                }
                if (it->index > entry.index && entry.ordered == 1) {
                    m_queue.insert(it, entry);
                    break;
                }
            }
        } else {
            it = m_queue.end();
        }
        if (it == m_queue.end())
            m_queue.push_back(entry);
        m_workEvent.Set();
    }
    return 1;
}

int CVSequenceRenderer::CleanQueue()
{
    CVRenderer::CleanQueue();
    return 1;
}
