#include "api/video/VMpeg2Dicom.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/ViewCommandIds.h"
#include "ui/User.h"

int CVMpeg2Dicom::MPEG2_EXPORT(CString path, CVView* view)
{
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager))
        layout->DoCommand(corbant::kLayoutExportSeriesToVideo, view, &path, &cursor);
    return 0;
}
