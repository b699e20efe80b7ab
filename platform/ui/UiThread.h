// Work for the user-interface thread from any thread: queued to it and run there in order,
// or run at once on the user-interface thread itself (or where no user interface exists).
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

#include <functional>

PLATFORM_UI_EXPORT void RunOnUiThread(std::function<void()> task);
// True on the user-interface thread; makes the application first when none exists yet.
PLATFORM_UI_EXPORT bool MakeUiThread();
// Runs the work queued for the user-interface thread (from that thread).
PLATFORM_UI_EXPORT void RunQueuedUiWork();
// Runs the task on the user-interface thread once delay milliseconds have passed, while the
// message loop goes on (windows repaint meanwhile); at once where no user interface exists.
PLATFORM_UI_EXPORT void RunOnUiThreadAfter(unsigned int delay, std::function<void()> task);
// Waits the milliseconds. On the user-interface thread its message loop goes on meanwhile
// (windows repaint, input and queued work are handled, as in a modal loop); elsewhere, or
// where no user interface exists, a plain sleep.
PLATFORM_UI_EXPORT void PauseWhileUiRuns(unsigned int milliseconds);
// A wait that runs the message loop through PauseWhileUiRuns (a file read on another thread)
// can be given up from a handler the loop runs, as EndMenu ends a menu's loop: the wait keeps
// the count it started at and gives up once the count has changed. CancelUiWaits changes it
// (a close of the main window that waits for the handlers under it to return).
PLATFORM_UI_EXPORT unsigned int UiWaitCancelCount();
PLATFORM_UI_EXPORT void CancelUiWaits();
// Posts a message whose parameters point at something the message owns: release runs when
// the message has been handled or dropped (also at once when the window is gone: FALSE).
PLATFORM_UI_EXPORT BOOL AfxPostMessageOwning(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                             std::function<void()> release);
