#include "Fendrix/VUIWholeAnnotateManager.h"

CVUIWholeAnnotateManager::CVUIWholeAnnotateManager(CVView* view, int mode) : CVUIComponent(0), m_view(view), m_mode(mode) {}

CVUIWholeAnnotateManager::~CVUIWholeAnnotateManager() = default;

int CVUIWholeAnnotateManager::PasteClipBoardAnnotate()
{
    return 0;
}

int CVUIWholeAnnotateManager::CreateAnnotate(unsigned int flags, POINT* point)
{
    (void)flags;
    (void)point;
    return 0;
}
