// The viewer module's hand-over of structured reports to the report viewer.
#include "viewer/module/XQuenrrAdarov.h"

#include "api/framework/StandInJournal.h"

int CXQuenrrAdarov::SetMultiSRParse(CVDataStudyInfo* study, int count, CString& path)
{
    (void)study;
    (void)count;
    NoteStandInCall("CXQuenrrAdarov::SetMultiSRParse");
    path.Empty();
    return 0;
}

void CXQuenrrAdarov::ViewSRFile(CVDataInstanceInfo* instance, CString path)
{
    (void)instance;
    (void)path;
    NoteStandInCall("CXQuenrrAdarov::ViewSRFile");
}
