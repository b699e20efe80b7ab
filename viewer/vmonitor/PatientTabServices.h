// What the patient tab strip's files share: the viewer services it works with and lookups of
// studies by tab key. Only the strip's own sources include it.
#pragma once

#include "Ylvane/IXMonitorManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/PatientTabSlots.h"

#include <vector>

namespace patienttab {

inline CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// The slot holds the layout service's interface; a host may fill it with another manager
// than the viewer's own (the frame demo does), which has none of these services.
inline CVLayoutManager* Layout()
{
    return dynamic_cast<CVLayoutManager*>(GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager));
}

inline CVTBContainerData* Container()
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    return toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr;
}

inline IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

// Layout parameter 1061; 10 without a layout.
inline int MaxTabCount()
{
    CVLayoutManager* layout = Layout();
    CVParamLayout* param = layout != nullptr ? layout->GetParamLayout() : nullptr;
    int count = 10;
    if (param != nullptr)
        param->GetParam(CVParamLayout::kAuxCount, 0, &count, nullptr);
    return count;
}

// The study record a tab key (a study UID) or an opened-study key names; null when none.
inline CVDataStudyInfo* FindStudy(const CString& key)
{
    CVDataManager* data = Data();
    if (data == nullptr || key.IsEmpty())
        return nullptr;
    if (CVDataStudyInfo* study = data->GetStudyInfoByUID(key))
        return study;
    return data->GetStudyInfoByKey(key);
}

// The bookmarked exams among the study's related exams, in list order.
inline std::vector<CVDataStudyInfo*> BookmarkedExams(const CVDataStudyInfo& study)
{
    std::vector<CVDataStudyInfo*> exams;
    for (int i = 0; i < study.GetRelatedExamCount(); ++i)
        if (CVDataStudyInfo* exam = study.GetRelatedExam(i); exam != nullptr && exam->GetBookmark() != 0)
            exams.push_back(exam);
    return exams;
}

} // namespace patienttab
