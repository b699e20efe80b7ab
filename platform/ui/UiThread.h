// Work for the user-interface thread from any thread: queued to it and run there in order,
// or run at once on the user-interface thread itself (or where no user interface exists).
#pragma once

#include "ui/UiExport.h"

#include <functional>

PLATFORM_UI_EXPORT void RunOnUiThread(std::function<void()> task);
// True on the user-interface thread; makes the application first when none exists yet.
PLATFORM_UI_EXPORT bool MakeUiThread();
// Runs the work queued for the user-interface thread (from that thread).
PLATFORM_UI_EXPORT void RunQueuedUiWork();
