// A plug-in whose code queues work for the user-interface thread, loaded and unloaded by the
// test while that work still waits.
#include "ui/UiThread.h"

#include <thread>

extern "C" __attribute__((visibility("default"))) void QueueWorkFromPlugin(int* ran, bool delayed)
{
    if (delayed)
        RunOnUiThreadAfter(0, [ran] { ++*ran; });
    else
        std::thread([ran] { RunOnUiThread([ran] { ++*ran; }); }).join();
}
