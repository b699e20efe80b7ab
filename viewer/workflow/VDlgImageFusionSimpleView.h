// The image-fusion dialog ("Image Fusion View"), which blends a second image over the image of
// an instance key: it names the study, series and key and shows the blend in its preview.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "viewer/workflow/VPreviewDialog.h"

#include <memory>

class CVSimpleViewContainer2;

class HALVEX_EXPORT CVDlgImageFusionSimpleView : public CVPreviewDialog {
public:
    // The blend shown once both images are there, until the dialog has its slider.
    static constexpr int kDefaultBlend = 50;

    explicit CVDlgImageFusionSimpleView(int key);
    ~CVDlgImageFusionSimpleView() override;
    // flag 0 for the base image, 1 for the image blended over it.
    void SetStudy(CVDataStudyInfo* study, int seriesIndex, const CString& key, int flag);
    CVSimpleViewContainer2* GetPreview() const { return m_preview.get(); }

private:
    std::unique_ptr<CVSimpleViewContainer2> m_preview;
};
