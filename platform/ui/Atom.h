// Global atoms: texts that travel between programs of the user by a 16-bit number. The table
// lives in the user's runtime folder, one file per atom, so that texts of any length survive
// the trip (the Windows table refuses texts over 255 characters).
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "ui/UiExport.h"

// A new atom for the text (0xC000 and up); 0 for an empty text or when the table cannot be
// written. Every call makes a new atom: the receiver deletes what it reads.
PLATFORM_UI_EXPORT ATOM GlobalAddAtomW(LPCWSTR text);
// Copies at most size - 1 characters and a terminator; the length copied, 0 for an unknown atom.
PLATFORM_UI_EXPORT UINT GlobalGetAtomNameW(ATOM atom, LPWSTR buffer, int size);
// The whole text; FALSE for an unknown atom.
PLATFORM_UI_EXPORT BOOL GlobalGetAtomText(ATOM atom, CString& text);
// 0 once deleted (also for an unknown atom), as Windows answers.
PLATFORM_UI_EXPORT ATOM GlobalDeleteAtom(ATOM atom);

#define GlobalAddAtom GlobalAddAtomW
#define GlobalGetAtomName GlobalGetAtomNameW
