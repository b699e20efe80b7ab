// The engine of frame sequences (cine): entries are keyed by frame index, kept in key order
// and, in in-order mode, taken strictly in sequence from the start key.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VMultiThreadedRenderer.h"

class CORBANT_EXPORT CVSequenceRenderer : public CVMultiThreadedRenderer {
public:
    // threads as the worker pool's (0 = the render-thread setting).
    explicit CVSequenceRenderer(unsigned int fuIndex, int threads = 0);
    ~CVSequenceRenderer() override;

    // 2 started, 0 already running, -1 when the render thread could not be created.
    int Start() override;
    int Stop() override;
    int InsertQueue(_THREAD_QUEUE entry) override;
    virtual void StartNewSequence(int start, int value, int inOrder);

    int GetSequenceValue() const { return m_sequenceValue; }

protected:
    int DeleteQueue() override;
    int CleanQueue() override;

private:
    DWORD SequenceThreadFunc();
    // Under the queue lock: whether the head may be taken now, moving the next key on.
    bool TakeHeadInOrder();

    int m_sequenceStart = -1;
    int m_sequenceValue = -1;
    int m_nextKey = -1;
    int m_inOrder = 1;
};
