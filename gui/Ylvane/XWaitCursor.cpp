/*
 * Passes one counted wait state between copies: each object holds one reference and gives it up
 * when it ends.
 */
#include "Ylvane/XWaitCursor.h"

#include "Ylvane/XWaitCursorState.h"

CXWaitCursor::CXWaitCursor() : m_pState(new CXWaitCursorState) {}

CXWaitCursor::CXWaitCursor(const CXWaitCursor& other) : m_pState(other.m_pState)
{
    m_pState->AddRef();
}

CXWaitCursor& CXWaitCursor::operator=(const CXWaitCursor& other)
{
    // Objects already on the same state, self-assignment included, leave the count alone.
    if (other.m_pState != m_pState) {
        other.m_pState->AddRef();
        m_pState->EndAndRelease();
        m_pState = other.m_pState;
    }
    return *this;
}

CXWaitCursor::~CXWaitCursor()
{
    m_pState->EndAndRelease();
}
