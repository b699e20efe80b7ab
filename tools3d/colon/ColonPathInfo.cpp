/*
 * Frees and replaces what a path record owns. The points are held as void*, and kind alone tells
 * their class, so the setters free the old points before they change kind.
 */
#include "colon/ColonPathInfo.h"

#include "api/framework/VCurve.h"
#include "api/framework/VFreehandLine.h"

#include <new>

namespace colonpathinfo {

// The items are raw storage, so no destructor runs for them; emptying the list leaves no freed
// pointers behind.
void FreeItems(CPtrArray& items)
{
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        ::operator delete(items.GetAt(i));
    items.RemoveAll();
}

} // namespace colonpathinfo

_COLON_PATH_INFO::~_COLON_PATH_INFO()
{
    FreeCurve();
    colonpathinfo::FreeItems(firstItems);
    colonpathinfo::FreeItems(secondItems);
}

void _COLON_PATH_INFO::FreeCurve()
{
    if (curve == nullptr)
        return;
    if (kind == 1) {
        auto* line = static_cast<CVFreehandLine*>(curve);
        line->Reset();
        delete line;
    } else {
        auto* points = static_cast<CVCurve*>(curve);
        points->Reset();
        delete points;
    }
    curve = nullptr;
}

void _COLON_PATH_INFO::SetCurve(CVCurve* points)
{
    FreeCurve();
    kind = 0;
    curve = points;
}

void _COLON_PATH_INFO::SetLine(CVFreehandLine* points)
{
    FreeCurve();
    kind = 1;
    curve = points;
}
