// The simple-view dialog ("SimpleView"), a browser of one image of a study at a time beside the
// reading layout; until its browser is built it names the study, series and image it shows.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "viewer/workflow/VPreviewDialog.h"

class HALVEX_EXPORT CVDlgSimpleView : public CVPreviewDialog {
public:
    explicit CVDlgSimpleView(int key) : CVPreviewDialog(L"SimpleView", key) {}
    // Series and image from 0.
    void SetStudy(CVDataStudyInfo* study, int seriesIndex, int imageIndex)
    {
        CString image;
        image.Format(L"Image %d", imageIndex + 1);
        ShowStudy(study, seriesIndex, image);
    }
};
