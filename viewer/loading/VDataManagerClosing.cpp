// Closing exams: until the exam-closing work lands, the layout's calls are noted.
#include "viewer/loading/VDataManager.h"

#include "base/CodePage.h"
#include "viewer/module/StandInJournal.h"

#include <string>

namespace vdatamanagerclosing {

// Notes each call of RemoveExam, SendExamClose and RemoveNotDisplayingStudy as one journal line
// and leaves the study records untouched. The two methods with a result return 0. Narrow turns the
// wide key into UTF-8 so that it can be joined to the narrow text.
std::string Narrow(const CString& text)
{
    return base::ToNarrow(text.GetString(), CP_UTF8);
}

} // namespace vdatamanagerclosing

int CVDataManager::RemoveExam(CString studyKey, int flag)
{
    NoteStandInCall("CVDataManager::RemoveExam " + vdatamanagerclosing::Narrow(studyKey) + " " + std::to_string(flag));
    return 0;
}

int CVDataManager::SendExamClose(CString studyKey)
{
    NoteStandInCall("CVDataManager::SendExamClose " + vdatamanagerclosing::Narrow(studyKey));
    return 0;
}

void CVDataManager::RemoveNotDisplayingStudy()
{
    NoteStandInCall("CVDataManager::RemoveNotDisplayingStudy");
}
