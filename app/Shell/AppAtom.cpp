/*
 * Puts a text into the global atom table and takes it out again, dropping one reference.
 */
#include "Shell/AppAtom.h"

#include "ui/Atom.h"

WORD TextToAtom(const CString& text) { return GlobalAddAtomW(text); }

CString AtomToText(WORD atom)
{
    wchar_t buffer[260] = L"";
    GlobalGetAtomNameW(atom, buffer, 260);
    GlobalDeleteAtom(atom);
    return CString(buffer);
}
