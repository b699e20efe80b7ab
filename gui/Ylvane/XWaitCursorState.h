// The wait of one CXWaitCursor and its copies: the cursor it replaced, and whether one of
// them has ended it. Counted, so that the last copy frees it.
#pragma once

#include "ui/WinDef.h"

class CXWaitCursorState {
public:
    CXWaitCursorState();
    CXWaitCursorState(const CXWaitCursorState&) = delete;
    CXWaitCursorState& operator=(const CXWaitCursorState&) = delete;

    void AddRef() { ++m_refs; }
    // Ends the wait (once) and frees the state when no copy holds it any more.
    void EndAndRelease();

private:
    ~CXWaitCursorState() = default;

    HCURSOR m_previous;
    bool m_ended = false;
    int m_refs = 1;
};
