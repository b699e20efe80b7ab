// What the 2D plug-in asks of the viewer's simple-view manager (viewer object 5020): the
// simple-view dialog, a study browser beside the reading layout, and the image-fusion dialog,
// each recreated at the cursor when shown. Bodies answer "nothing there".
#pragma once

#include "base/CString.h"

class CVDataStudyInfo;
class CVDlgSimpleView;

class IVSimpleViewManager {
public:
    virtual ~IVSimpleViewManager() = default;
    // 2 once the dialog shows the study from that series and image.
    virtual int ShowSimpleView(CVDataStudyInfo* /*study*/, int /*seriesIndex*/, int /*imageIndex*/) { return 0; }
    virtual CVDlgSimpleView* GetSimpleViewDlg() { return nullptr; }
    virtual int IsSimpleViewVisible() { return 0; }
    // 2 once the fusion dialog shows the series and the instance of the key.
    virtual int ShowFusionView(CVDataStudyInfo* /*study*/, int /*seriesIndex*/, CString /*key*/) { return 0; }
    virtual int IsFusionViewShown() { return 0; }
    virtual int SetFusionStudy(CVDataStudyInfo* /*study*/, int /*seriesIndex*/, CString /*key*/, int /*unused*/)
    {
        return 0;
    }
    // 1 when the screen point lies on the fusion dialog's window, borders included.
    virtual int IsPointInFusionView(int /*x*/, int /*y*/) { return 0; }
};
