// Saved reading jobs of a study.
#include "api/study/VDataStudyInfo.h"

#include "api/framework/ZeltoTrace.h"

// Reads nothing from the answer: a trace line is written and 0 is returned for whatever is passed.
int CVDataStudyInfo::CreateJob(IXMLDOMNodePtr answer)
{
    (void)answer;
    ZeltoTraceEx(L"CVDataStudyInfo::CreateJob: saved jobs are not read yet\n");
    return 0;
}

int CVDataStudyInfo::DownloadJob(const _JOB_SAVE_INFO& job)
{
    (void)job;
    return 0;
}
