// Texts that travel to another program as global atoms; the receiver reads and deletes them.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

// The atom that holds the text; 0 when the table refuses it.
WORD TextToAtom(const CString& text);
// The atom's text, at most 259 characters (empty for an unknown atom); the atom is deleted.
CString AtomToText(WORD atom);
