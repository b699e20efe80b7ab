// The study's status text, which the study list translates from its status code.
#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/StudyStatusMsg.h"
#include "api/study/VDataStudyInfo.h"

// Two pairs of status codes are settled locally; every other pair goes to the study list module,
// whose reply replaces both text and code.
void CVDataStudyInfo::SetStudyStatus()
{
    if (m_pWDataObject == nullptr) {
        ZeltoTraceEx(L"[ CVDataStudyInfo ] Error while ::SetStudyStatus()\n");
        return;
    }
    ZeltoTraceEx(L"!!!!!!!!!---!!!!!!!  Set Study Stat Before -> m_iStudyStat(%d)\n", m_nStudyStatusCode);
    if (m_nStudyStatusCode == -1 && m_nAddendumStatus == -1) {
        m_strStudyStatus = L"Local";
    } else if (m_nStudyStatusCode == 0 && m_nAddendumStatus == 0) {
        m_strStudyStatus.Empty();
        // The addendum status stays 0, so a second call sees -1 and 0 and takes the module branch
        // instead.
        m_nStudyStatusCode = -1;
    } else {
        StudyStatusRecord record;
        record.worklistObject = m_pWDataObject;
        record.statusCode = m_nStudyStatusCode;
        record.addendumStatus = m_nAddendumStatus;
        auto* module = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
        // The record carries the request and the reply, so it is read back only after Send
        // returned 0; without a module, or on another result, the text is emptied and the code
        // becomes -1.
        if (module != nullptr && module->Send(corbant::kMsgStudyStatusText, nullptr, &record) == 0) {
            m_strStudyStatus = record.statusText;
            m_nStudyStatusCode = record.statusCode;
        } else {
            m_strStudyStatus.Empty();
            m_nStudyStatusCode = -1;
        }
    }
    ZeltoTraceEx(L"!!!!!!!!!---!!!!!!!  Set Study Stat After -> m_iStudyStat(%d), m_strStudyStatus(%s) \n",
                 m_nStudyStatusCode, m_strStudyStatus.GetString());
}
