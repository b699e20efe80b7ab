// The report of an exam closed on screen whose study record stays loaded.
#include "viewer/loading/VDataManager.h"

#include "api/framework/ZeltoTrace.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/VExamCloseReport.h"

namespace vdatamanagerreportclose {

bool SelectedOrBookmarked(const CVDataStudyInfo* exam)
{
    return exam != nullptr && (exam->GetSelectedFlag() != 0 || exam->GetBookmark() != 0);
}

} // namespace vdatamanagerreportclose

// Units may still show the record, so any reference count is accepted; the related exams
// another opened study lists stay unreported, as on a real close.
int CVDataManager::ReportStudyClosed(CString studyUID, int notify)
{
    using vdatamanagerreportclose::SelectedOrBookmarked;
    if (CVDataStudyInfo* study = FindLoaded(studyUID); study != nullptr && notify != 0) {
        CVExamCloseReport report;
        report.SetContext(study->GetWDataObject());
        report.Append(L"opened_study", study->GetStudyKey());
        for (int i = 0; i < study->GetRelatedExamCount(); ++i)
            if (CVDataStudyInfo* exam = study->GetRelatedExam(i);
                SelectedOrBookmarked(exam) && !IsHeldByOtherStudy(study, exam, false))
                report.Append(L"related_study", exam->GetStudyKey());
        for (int i = 0; i < study->GetCSRelatedExamCount(); ++i)
            if (CVDataStudyInfo* exam = study->GetCSRelatedExam(i);
                SelectedOrBookmarked(exam) && !IsHeldByOtherStudy(study, exam, true))
                report.Append(L"related_study", exam->GetStudyKey(), exam->Record().GetCSCode());
        ZeltoTraceEx(L"CVDataManager::ReportStudyClosed %s\n", studyUID.GetString());
        report.Send();
    }
    RemoveOpenedKey(studyUID);
    return 1;
}
