// The worker-pool layer of the render engines: one Render is split into numbered segments
// that a fixed pool of workers takes in turn while the render thread waits for them all.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render3d/VRenderer.h"

#include <atomic>
#include <memory>
#include <vector>

class CORBANT_EXPORT CVMultiThreadedRenderer : public CVRenderer {
public:
    // threads 0 reads the render-thread setting (system information 10001); below 2 renders
    // single-threaded.
    CVMultiThreadedRenderer(unsigned int fuIndex, int threads);
    ~CVMultiThreadedRenderer() override;

    // As the engine's, without resetting the cancel event.
    int IsCanceled() override;

    // The workers that started with the engine (0 single-threaded).
    int GetThreadCount() const { return m_threadCount; }
    int GetSegmentCount() const { return m_segmentCount; }

    // Splits total into count parts: part `segment` runs from first to last (last is one past
    // the end unless inclusive); the last part takes the remainder.
    CORBANT_EXPORT static void CalcRenderingScope(int segment, int total, int count, int& first, int& last,
                                                  bool inclusive);

protected:
    void InitThread() override;
    void EndThread() override;
    void KillThread() override;
    int Render() override;
    // 0 fails the render (the other segments still finish).
    virtual int RenderOneSegment(int segment, int count) = 0;

private:
    struct Worker;
    DWORD WorkerThreadFunc(Worker& worker);
    void FinishWorker(int result);
    void ReleaseWorkers();

    int m_requestedThreads;
    int m_threadCount = 0;
    int m_segmentCount = 1;
    int m_endCondition = 1;
    int m_finishedWorkers = 0;
    std::atomic<int> m_nextSegment{0};
    CSyncEvent m_renderDone{false};
    std::vector<std::unique_ptr<Worker>> m_workers;
    CCriticalSection m_lock;
};
