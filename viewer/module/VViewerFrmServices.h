// The services the viewer frame's sources reach through the viewer-object lookup.
#pragma once

#include "api/config/VToolboxDataManager.h"
#include "api/framework/VSubject.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/ObjectIds.h"
#include "viewer/module/ViewerObject.h"

namespace viewer_frm {

// The cast is not checked at run time, so the id must name an object of this type. The result can
// be null, and callers test for it.
inline CVToolboxDataManager* Toolbox()
{
    return static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager));
}

inline CVSubject* ChangeSubject()
{
    CVToolboxDataManager* toolbox = Toolbox();
    return toolbox != nullptr ? toolbox->GetChangeSubject() : nullptr;
}

inline IVLayoutManager* Layout()
{
    return static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager));
}

// An answer of 0 can also mean that there is no layout manager.
inline int LayoutMode()
{
    IVLayoutManager* layout = Layout();
    return layout != nullptr ? layout->GetMode() : 0;
}

} // namespace viewer_frm
