// A stretch of work that asks many windows of a shown top-level window to paint at once (a
// layout of the whole frame), some of them more than once. While a batch lasts, a window of a
// shown top-level window asked to update now keeps its invalid part, and when the last batch
// ends its top-level window is painted and shown once: the toolkit's repaint-now would paint and
// send to the screen every part of the top-level window invalid so far, once for each ask. A
// window whose top-level window is not on the screen yet paints into its pixels at once, as
// outside a batch.
#pragma once

#include "ui/UiExport.h"

class PLATFORM_UI_EXPORT CPaintBatch {
public:
    CPaintBatch();
    ~CPaintBatch();
    CPaintBatch(const CPaintBatch&) = delete;
    CPaintBatch& operator=(const CPaintBatch&) = delete;

    // Whether a batch lasts on the user-interface thread.
    static bool IsOpen();
};
