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

// The registered message of that name sent to the top-level window of that title in the
// listening program with that process id (checked on the socket's peer, never this program),
// waiting at most timeoutMs for the answer. TRUE with the window's answer in *result; FALSE
// when that program does not listen, has no such window or does not answer in time.
PLATFORM_UI_EXPORT BOOL BusSendRegisteredMessageTimeout(DWORD processId, LPCWSTR windowName, LPCWSTR name,
                                                        WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                                                        LRESULT* result);
// The same message posted to that window; TRUE when the program had such a window.
PLATFORM_UI_EXPORT BOOL BusPostRegisteredMessageTo(DWORD processId, LPCWSTR windowName, LPCWSTR name,
                                                   WPARAM wParam, LPARAM lParam);
// TRUE when the listening program with that process id shows a top-level window of that title.
PLATFORM_UI_EXPORT BOOL BusFindWindow(DWORD processId, LPCWSTR windowName);
// The process id of another listening program of this user that shows a top-level window
// carrying the window property of that name (SetProp); 0 when there is none.
PLATFORM_UI_EXPORT DWORD BusFindPropertyWindow(LPCWSTR property);
