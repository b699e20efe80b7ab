// The simple-view dialog ("SimpleView"), a browser of one image of a study at a time beside the
// reading layout: it names the study, series and image and shows that image in its preview.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "viewer/workflow/VPreviewDialog.h"

#include <memory>

class CVDataUnit;
class CVSimpleViewContainer;

class HALVEX_EXPORT CVDlgSimpleView : public CVPreviewDialog {
public:
    explicit CVDlgSimpleView(int key);
    ~CVDlgSimpleView() override;
    // Series and image from 0.
    void SetStudy(CVDataStudyInfo* study, int seriesIndex, int imageIndex);
    // The scout lines of the preview go (its view's command 18000 without a data unit).
    void ClearScoutLines();
    // The unit whose planes the preview's scout lines show (none clears them); 2.
    virtual int SetDataUnit(CVDataUnit* unit);
    // The highlighted plane of that unit: a value and a text; 2.
    int SetDataUnitEx(int value, const CString& text);
    CVSimpleViewContainer* GetPreview() const { return m_preview.get(); }

private:
    std::unique_ptr<CVSimpleViewContainer> m_preview;
};
