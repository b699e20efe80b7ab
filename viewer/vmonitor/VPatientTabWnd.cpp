#include "viewer/vmonitor/VPatientTabWnd.h"

CString CVPatientTabWnd::GetOriginalStudyKey(const CString& patient, const CString& study) const
{
    (void)patient;
    (void)study;
    return CString();
}

int CVPatientTabWnd::Update(CVSubject* subject, std::uint64_t code)
{
    (void)subject;
    (void)code;
    return 0;
}
