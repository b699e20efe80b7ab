// Messages between the programs of one user: a local socket per listening program in the
// user's runtime folder. A message is accepted only from a peer of the same user.
#pragma once

#include "base/Types.h"
#include "ui/UiExport.h"

// Opens this program's socket (once; later calls answer the first result). Messages that
// arrive are posted on the user-interface thread; FALSE when the socket cannot be made.
PLATFORM_UI_EXPORT BOOL BusStartListening();
PLATFORM_UI_EXPORT void BusStopListening();

// The registered message of that name, posted to every top-level window of every other
// listening program (PostMessage to HWND_BROADCAST does this for registered messages).
// Answers the number of programs reached.
PLATFORM_UI_EXPORT int BusBroadcastRegisteredMessage(LPCWSTR name, WPARAM wParam, LPARAM lParam);
// A plain message posted to the top-level windows of that class in every other listening
// program; the number of programs reached.
PLATFORM_UI_EXPORT int BusPostMessage(LPCWSTR className, UINT message, WPARAM wParam, LPARAM lParam);
