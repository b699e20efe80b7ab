// Answers for message boxes where nobody can answer them (tests). A hook set here is asked
// instead of showing the box, on the thread that called MessageBoxW; it returns the button id.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

using MessageBoxHook = int (*)(LPCWSTR text, LPCWSTR caption, UINT type, void* user);

// Null hook: boxes are shown again (or, on the offscreen platform, get their default button).
PLATFORM_UI_EXPORT void SetMessageBoxHook(MessageBoxHook hook, void* user);

// The answer a box gets where nobody can answer it: the hook's when one is set, else, without a
// display, its default button's. FALSE when a person is there to answer; themed boxes of our own
// ask this before they show themselves.
PLATFORM_UI_EXPORT BOOL AnswerUnattendedBox(LPCWSTR text, LPCWSTR caption, UINT type, int* answer);
