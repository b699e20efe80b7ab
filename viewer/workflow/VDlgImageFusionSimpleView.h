// The image-fusion dialog ("Image Fusion View"), which blends a second image over the image of
// an instance key; until its fusion view is built it names the study, series and key it shows.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "viewer/workflow/VPreviewDialog.h"

class HALVEX_EXPORT CVDlgImageFusionSimpleView : public CVPreviewDialog {
public:
    explicit CVDlgImageFusionSimpleView(int key) : CVPreviewDialog(L"Image Fusion View", key) {}
    // flag 0 for the base image, 1 for the image blended over it.
    void SetStudy(CVDataStudyInfo* study, int seriesIndex, const CString& key, int flag)
    {
        ShowStudy(study, seriesIndex, (flag != 0 ? L"Second: " : L"Base: ") + key);
    }
};
