// Opened and reopened studies on the monitors. Until the layout routines that choose a
// protocol or the default layout land, a study is recorded as shown and loading restarts
// with it, as those routines end.
#include "viewer/layout/VLayoutManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/StandInJournal.h"

namespace vlayoutmanageropenedstudy {

int ShowAndReload(CVDataStudyInfo** study)
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (study == nullptr || *study == nullptr || data == nullptr)
        return 2;
    data->StopLoading(0);
    (*study)->SetDisplayWord(1);
    data->StartLoading(0);
    return 1;
}

} // namespace vlayoutmanageropenedstudy

int CVLayoutManager::ApplyLayoutForOpenedStudy(CVDataStudyInfo** study, int, CString rule, int, void*, int)
{
    NoteStandInCall("CVLayoutManager::ApplyLayoutForOpenedStudy " + std::string(rule.IsEmpty() ? "-" : "rule"));
    return vlayoutmanageropenedstudy::ShowAndReload(study);
}

int CVLayoutManager::ReloadStudy(CVDataStudyInfo** study, int, int)
{
    NoteStandInCall("CVLayoutManager::ReloadStudy");
    return vlayoutmanageropenedstudy::ShowAndReload(study);
}

int CVLayoutManager::OpenWorklistStudies(CVDataStudyInfo* study, CVDataStudyInfo*)
{
    NoteStandInCall("CVLayoutManager::OpenWorklistStudies");
    if (study != nullptr)
        study->SetDisplayWord(1);
    return study != nullptr ? 1 : 0;
}

int CVLayoutManager::AddSeriesToDisplay(CVDataStudyInfo* study, CVDataSeriesInfo* series)
{
    NoteStandInCall("CVLayoutManager::AddSeriesToDisplay");
    return study != nullptr && series != nullptr ? 1 : 0;
}
