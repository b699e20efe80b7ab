// Save state of the opened exams and the report hand-over to the host.
#include "viewer/loading/VDataManager.h"

#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"

namespace vdatamanagersaving {

constexpr int kPrivilegeVerify = 202;
constexpr int kMsgReportKey = 1983;
constexpr UINT kReportStudyKey = 10040;

// Can be null; each caller tests it before use.
IXInfoFromServer* SiteProfile()
{
    return GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
}

// "Saved", or its form for an exam of a demonstration folder.
CString AllSaved(bool demo)
{
    return demo ? CString(L"Saved in the original image") : CString(L"Saved");
}

} // namespace vdatamanagersaving

// Gives 1 when the status is not above the site's standard save status: with a standard of 5,
// status 5 passes and 6 does not. Without a site profile nothing passes. CheckSaveStatus adds
// these results up as a count.
int CVDataManager::MeetsSaveStatus(int status)
{
    IXInfoFromServer* profile = vdatamanagersaving::SiteProfile();
    return profile != nullptr && profile->GetStandardSaveStatus() >= status ? 1 : 0;
}

// Returns 2 when all exams counted are saved, 1 when some are and 0 when none is, with the
// matching wording in text. If the site profile or the current study is missing, it returns 0 and
// leaves the caller's text as it was.
int CVDataManager::CheckSaveStatus(int scope, CString& text)
{
    using namespace vdatamanagersaving;
    IXInfoFromServer* profile = SiteProfile();
    CVDataStudyInfo* current = GetCurrentStudy();
    if (profile == nullptr || current == nullptr)
        return 0;
    ZeltoTraceEx(L"[CVDataManager] Standard Status To Save Exam = %d \n", profile->GetStandardSaveStatus());
    // The one case where 0 comes with a text, so a caller can tell a missing permission from
    // nothing saved.
    if (CheckPrivilege(kPrivilegeVerify) == 0) {
        text = L"No Verify Permission";
        return 0;
    }
    // Nothing counted is no verdict on permission: an empty text.
    text.Empty();
    if (scope == 0) {
        // The exam judged here is the layout's current study; the manager's own current study only
        // had to exist.
        auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
        CVDataStudyInfo* base = layout != nullptr ? layout->GetCurrentStudy() : nullptr;
        if (base == nullptr || base->IsFromMainDB() == 0)
            return 0;
        ZeltoTraceEx(L"[CVDataManager] Current Exam Status = %d(%d) \n", base->Record().GetStudyStatusCode(), 0);
        if (MeetsSaveStatus(base->Record().GetStudyStatusCode()) != 1)
            return 0;
        text = AllSaved(!base->Record().GetDemoFolderKey().IsEmpty());
        return 2;
    }
    if (scope != 1 && scope != 2)
        return 0;
    // Scope 2 weighs the current patient's opened exams only.
    int total = 0;
    int saved = 0;
    bool demo = false;
    for (int i = 0; i < GetOpenedStudyCount(); ++i) {
        CVDataStudyInfo* study = GetOpenedStudyInfo(i);
        if (scope == 2 && (study == nullptr || study->GetPatientID().CompareNoCase(current->GetPatientID()) != 0))
            continue;
        // Counted before the checks below, so an exam from outside the main database raises the
        // total but not the saved count. With three opened exams, one of them from outside and two
        // that pass, the text is "2/3 Saved" and the result 1.
        ++total;
        if (study == nullptr || study->IsFromMainDB() == 0)
            continue;
        demo = demo || !study->Record().GetDemoFolderKey().IsEmpty();
        ZeltoTraceEx(L"[CVDataManager] Current Exam Status = %d(%d) \n", study->Record().GetStudyStatusCode(), scope);
        saved += MeetsSaveStatus(study->Record().GetStudyStatusCode());
    }
    if (saved == 0)
        return 0;
    // For one patient the current study alone decides the demo wording, replacing what the loop
    // collected. In scope 1 a single exam with a demo folder key is enough.
    if (scope == 2)
        demo = !current->Record().GetDemoFolderKey().IsEmpty();
    if (saved == total) {
        text = AllSaved(demo);
        return 2;
    }
    if (scope == 2 && demo)
        text.Format(L"%d/%d Saved  in Quintal folder(Main)", saved, total);
    else if (demo)
        text.Format(L"%d/%d Saved in the original image", saved, total);
    else
        text.Format(L"%d/%d Saved", saved, total);
    return 1;
}

// Hands the host a study key and the caller's number for the report. It returns 0 when the report
// option is off, when neither privilege 102 nor 104 is held, or when the study list gives no key.
int CVDataManager::OpenCurrentStudyReport(CString key, int number)
{
    using namespace vdatamanagersaving;
    IXInfoFromServer* profile = SiteProfile();
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    if (profile == nullptr || profile->IsReportOptionOn() == 0 || studyList == nullptr ||
        (CheckPrivilege(102) == 0 && CheckPrivilege(104) == 0))
        return 0;
    ZeltoTraceEx(L"CVDataManager::OpenCurrentStudyReport S\n");
    CString report;
    // The study list module fills in the key through the pointer; an empty string afterwards ends
    // the call.
    studyList->Send(kMsgReportKey, nullptr, &report);
    auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo);
    if (info == nullptr || report.IsEmpty())
        return 0;
    const CVDataStudyInfo* asked = key.IsEmpty() ? nullptr : FindStudyByKey(key);
    const CVDataStudyInfo* named = FindStudyByKey(report);
    // Guards against a report of another patient: if the exam asked for and the one the study list
    // named differ in patient ID, the key is replaced by that of a loaded exam of the asked
    // patient. If either exam cannot be found, the study list's key stands.
    if (asked != nullptr && named != nullptr && asked->GetPatientID() != named->GetPatientID()) {
        // The search does not stop at a match, so with two exams of that patient the key of the
        // later one is kept.
        for (const CString& uid : m_openedKeys)
            if (const CVDataStudyInfo* study = uid.IsEmpty() ? nullptr : FindLoaded(uid);
                study != nullptr && study->GetPatientID() == asked->GetPatientID())
                report = study->GetStudyKey();
    }
    info->SetInfo(kReportStudyKey, &report, &number);
    ZeltoTraceEx(L"CVDataManager::OpenCurrentStudyReport E\n");
    return 1;
}
