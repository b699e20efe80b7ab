/*
 * Tells the main window about a study event and, when a study is opened, writes a small XML file
 * for a dictation program. TriggerWhen sends the event number itself as the window message, with
 * the study's identifiers as two texts, and then logs the event. The file is written after that
 * send returns, and only if the server settings enable the integration and a folder is configured.
 * The host services are looked up on each call, so nothing is kept between events.
 */
#include "viewer/workflow/VExtCallBroker.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXLogManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

namespace {

constexpr wchar_t kBrokerSource[] = L"[CVExtCallBroker::TriggerWhen]";
constexpr UINT kRequestResultViewing = 1947;
constexpr UINT kRequestResultViewingUse = 1948;

const wchar_t* BrokerEventTag(unsigned event)
{
    // An event without a tag of its own is still logged, with an empty tag.
    switch (event) {
    case CVExtCallBroker::kOpenStudy: return L"[OPEN_STUDY]";
    case CVExtCallBroker::kOpenRelated: return L"[OPEN_RELATED]";
    case CVExtCallBroker::kChangePatient: return L"[CHANGE_PATIENT]";
    default: return L"";
    }
}

// Identifiers of patients and studies stay out of the log: the entry names the event only.
void WriteBrokerLog(IXLogManager* log, const wchar_t* tag)
{
    if (log != nullptr)
        log->WriteLog(2, 2, kBrokerSource, tag, L"");
}

// Both requests answered 1; an unanswered request counts as off.
bool ResultViewingOn()
{
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    if (studyList == nullptr)
        return false;
    // Both start at 0, so a request that leaves its result alone cannot pass the test for 1.
    int first = 0, second = 0;
    studyList->Request(kRequestResultViewing, nullptr, nullptr, &first);
    studyList->Request(kRequestResultViewingUse, nullptr, nullptr, &second);
    return first == 1 && second == 1;
}

} // namespace

// Turns a displayed name into caret-separated parts: "Doe, John" becomes "Doe^^John" after the
// first two replacements and "Doe^John" after the third. The parameter is a copy, so the caller's
// text stays as it was.
CString CVExtCallBroker::NormalizeName(CString name)
{
    name.Replace(L',', L'^');
    name.Replace(L' ', L'^');
    name.Replace(L"^^", L"^");
    name.Remove(L' ');
    return name;
}

void CVExtCallBroker::TriggerWhen(unsigned event, CVDataStudyInfo* study)
{
    auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager);
    const bool resultViewing = ResultViewingOn();
    CWnd* main = AfxGetMainWnd();
    // With no study or no window to receive it, nothing is sent and no file is written, but the
    // event is still logged.
    if (study == nullptr || main == nullptr || main->GetSafeHwnd() == nullptr) {
        WriteBrokerLog(log, BrokerEventTag(event));
        return;
    }
    // The texts live only during the synchronous sends.
    const CString ids = study->Record().GetAccessionNo() + L"\\" + study->GetPatientID();
    const CString patient =
        resultViewing ? study->GetPatientID() + L"|" + study->GetStudyKey() + L"|" : study->GetPatientID();
    ::SendMessageW(main->GetSafeHwnd(), event, reinterpret_cast<WPARAM>(ids.GetString()),
                   reinterpret_cast<LPARAM>(patient.GetString()));
    if (resultViewing)
        WriteBrokerLog(log, L"[OPEN_OZVRESULTS]");
    // SendMessageW returns only after the main window has handled the event, so the file follows
    // that handling.
    if (event == kOpenStudy)
        WriteDictationFile(*study);
    WriteBrokerLog(log, BrokerEventTag(event));
}

void CVExtCallBroker::WriteDictationFile(const CVDataStudyInfo& study)
{
    auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    auto* system = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo);
    if (server == nullptr || system == nullptr)
        return;
    const int enabled = server->IsPeerReviewIntegration();
    CString folder;
    system->GetInfo(corbant::kSystemInfoPeerVueFolder, &folder, nullptr);
    ZeltoTraceEx(L"[PEERVUE Integration]1\n");
    // Both conditions must hold: the setting is exactly 1 and the folder is not empty. The second
    // also keeps the last-character lookup below within the text.
    if (enabled != 1 || folder.IsEmpty())
        return;
    ZeltoTraceEx(L"[PEERVUE Integration]2\n");
    CString user;
    user.Format(L"%d", server->GetUserID());
    CString patient = study.GetPatientID();
    // Carets are dropped from the ID, so "12^34" is written as "1234", whereas the two name fields
    // gain them as separators.
    patient.Remove(L'^');
    const struct {
        const wchar_t* name;
        CString value;
    } fields[] = {
        {L"UserID", user},
        {L"AccessionNumber", study.Record().GetAccessionNo()},
        {L"PatientID", patient},
        {L"Radiologist", NormalizeName(study.Record().GetReadDoctor())},
        {L"Technologist", NormalizeName(study.Record().GetOperator())},
        {L"Modality", study.GetModality()},
    };
    ZeltoTraceEx(L"[PEERVUE Integration]3\n");
    IXMLDOMNodePtr root = CreateXMLDocument(L"DictationData", TRUE);
    // A failed root leaves the entry null too, so the one test below covers both failures.
    IXMLDOMNodePtr entry = root ? AppendChildElement(root, L"New", CString(), 0) : nullptr;
    ZeltoTraceEx(L"[PEERVUE Integration]4\n");
    if (!entry)
        return;
    for (const auto& field : fields)
        AppendChildElement(entry, field.name, field.value, 0);
    // The folder is meant to end with a separator; one is added when it does not.
    const wchar_t last = folder[folder.GetLength() - 1];
    // Either slash counts as a separator: "D:/out" and "D:/out/" both give "D:/out/voicelink.xml".
    // The file name is the same for every study.
    const CString path = folder + (last == L'/' || last == L'\\' ? L"" : L"/") + L"voicelink.xml";
    ZeltoTraceEx(L"[PEERVUE Integration]5\n");
    ZeltoTraceEx(L"[PEERVUE Integration] Path = [%s]\n", path.GetString());
    SaveOwnerDocument(root, path);
}
