// Keeping a window responsive inside a long operation on its own thread.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

// Handles what is waiting for the calling thread's windows without waiting for more: a pending
// paint (returned in msg and dispatched), then the posted and queued events of the
// user-interface thread. Does nothing on other threads. TRUE when a paint was handled.
PLATFORM_UI_EXPORT BOOL AfxPumpPendingMessages(MSG* msg);
