/*
 * Forwards undo-point requests to the active object; the operation's address it passes is valid
 * only during the call.
 */
#include "api/segmentation/VBasicSegmentExManager.h"

#include "api/framework/IVParameter.h"
#include "api/framework/WindowHelpers.h"

int CVBasicSegmentExManager::UndoSave(int operation, int* slot)
{
    if (m_active == nullptr)
        return 0;
    BEGINWAITCURSOR();
    const int result = m_active->SetParam(30149, &operation, slot);
    ENDWAITCURSOR();
    return result;
}
