// The one-line study descriptions of the bars: the parts the user chose in the viewer
// configuration (the toolbox data manager's three code lists), joined by ", ".
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVToolboxDataManager;

enum class StudyFieldVariant : int {
    VirtualMonitorTitle = 0,
    EnhancedToolbarTitle = 1,
    OpenedExamEntry = 2,
    RelatedExamEntry = 3,
};

// The text of one study field code (0 to 21); empty for another code, for a series code
// without a series, or without a study.
HALVEX_EXPORT CString StudyFieldValue(int code, CVDataStudyInfo* study, CVDataSeriesInfo* series);

// Reads the variant's list from the given toolbox data manager (none: an empty list).
HALVEX_EXPORT CString MakeStudyFieldText(StudyFieldVariant variant, CVDataStudyInfo* study,
                                         CVDataSeriesInfo* series, const CVToolboxDataManager* toolbox);
// The same with the viewer's own toolbox data manager.
HALVEX_EXPORT CString MakeStudyFieldText(StudyFieldVariant variant, CVDataStudyInfo* study,
                                         CVDataSeriesInfo* series);
