// One render request of an engine's queue, copied into and out of the queue by value.
#pragma once

class IVParameter;

struct _THREAD_QUEUE {
    int index = 0;       // key: the frame index for the sequence renderer
    int subIndex = 0;
    int level = 0;       // pass level, raised before every refinement pass
    int aux1 = 0;
    int aux2 = 0;
    int cancelable = 0;  // a newer request may cancel the running pass
    int keep = 0;        // a newer request queues behind this one instead of replacing it
    int ordered = 1;     // sequence renderer: may be inserted before a greater key
    int async = 0;       // 0: the first pass runs on the caller's thread
    int noRefine = 0;    // no refinement pass after a synchronous first pass
    IVParameter* object = nullptr;  // owned; deleted when the entry ends or is dropped
};
