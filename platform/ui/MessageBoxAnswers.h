// Answers for message boxes where nobody can answer them (tests). A hook set here is asked
// instead of showing the box, on the thread that called MessageBoxW; it returns the button id.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

using MessageBoxHook = int (*)(LPCWSTR text, LPCWSTR caption, UINT type, void* user);

// Null hook: boxes are shown again (or, on the offscreen platform, get their default button).
PLATFORM_UI_EXPORT void SetMessageBoxHook(MessageBoxHook hook, void* user);

// Themed boxes of their own ask the same hook: TRUE with the hook's answer when one is set.
PLATFORM_UI_EXPORT BOOL AnswerByMessageBoxHook(LPCWSTR text, LPCWSTR caption, UINT type, int* answer);
