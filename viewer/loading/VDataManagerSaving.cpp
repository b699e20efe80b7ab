#include "viewer/loading/VDataManager.h"

#include "api/framework/StandInJournal.h"

int CVDataManager::CheckSaveStatus(int scope, CString& text)
{
    (void)scope;
    text.Empty();
    NoteStandInCall("CVDataManager::CheckSaveStatus");
    return 0;
}

int CVDataManager::SaveExam(int scope)
{
    (void)scope;
    NoteStandInCall("CVDataManager::SaveExam");
    return 0;
}

int CVDataManager::OpenCurrentStudyReport(CString key, int number)
{
    (void)key;
    (void)number;
    NoteStandInCall("CVDataManager::OpenCurrentStudyReport");
    return 0;
}
