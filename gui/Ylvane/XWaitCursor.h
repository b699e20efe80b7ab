// Shows the wait cursor for the lifetime of the object, also while the user-interface thread
// is busy and handles no messages. Copies share one wait: the first of them to end restores
// the cursor from before it.
#pragma once

#include "Ylvane/YlvaneExport.h"

class CXWaitCursorState;

class YLVANE_EXPORT CXWaitCursor {
public:
    CXWaitCursor();
    CXWaitCursor(const CXWaitCursor& other);
    // Ends this object's own wait first, then shares the other's.
    CXWaitCursor& operator=(const CXWaitCursor& other);
    virtual ~CXWaitCursor();

    void Restore() {}

private:
    CXWaitCursorState* m_pState;
};
