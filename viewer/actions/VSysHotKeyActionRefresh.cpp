// The user's refresh of the exam information: the study list is asked for the content of every
// loaded study, and what it answers is brought into the records and, once the user agrees, onto
// the monitors that show it.
#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringList.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/module/ViewerMLSupport.h"
#include "xml/XMLDOMNodeList.h"

#include <vector>

namespace sys_hotkey_refresh {

constexpr UINT kRefreshRequest = 1509;
constexpr UINT kMultiframeRequest = 1554;
constexpr UINT kIncompleteText = 1176;

// The current study's report opened again when the answer refreshed that study.
void ReopenCurrentReport(CVDataManager& data, IXMLDOMNodePtr answer)
{
    CVDataStudyInfo* current = data.GetCurrentStudyInfo();
    IXMLDOMNodeListPtr studies = answer ? SelectNodes(answer, L"//study") : IXMLDOMNodeListPtr();
    // With no current study or no answer the loop never runs. Otherwise the first match ends it,
    // so a study listed twice in the answer has its report opened once.
    for (long i = 0; current != nullptr && studies && i < studies->Getlength(); ++i) {
        CVDataStudyInfo* study = data.FindStudyByUID(GetChildText(studies->Getitem(i), L"study_instance_uid"));
        // The answer names studies by UID, so each is first resolved to a loaded record; the
        // comparison is then made by study key, not by object.
        if (study != nullptr && study->GetStudyKey() == current->GetStudyKey()) {
            data.OpenCurrentStudyReport(current->GetStudyKey(), 1);
            return;
        }
    }
}

} // namespace sys_hotkey_refresh

int CVSysHotKeyActionProcessor::ActionRefreshExamInfo(UINT, UINT)
{
    using namespace sys_hotkey_refresh;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudyInfo() : nullptr;
    if (current == nullptr)
        return 0;
    ZeltoTraceEx(L"ActionRefreshExamInfo Start\n");
    if (m_refreshBusy == 1)
        return 0;
    // From here on there must be no early return: the flag is cleared only at the end, and leaving
    // it at 1 would refuse every later refresh until the object is gone.
    m_refreshBusy = 1;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    auto* manipulator = GetViewerObject<CVDataManipulator>(corbant::kViewerDataManipulator);
    // Taken before the request goes out, so it describes the studies as they were when the user
    // asked. The message waits until the end.
    const bool incomplete = manipulator != nullptr && manipulator->CheckStudies() == 2;
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    // The 6 is the number of strings that follow, three name and value pairs; it must change along
    // with them.
    IXMLDOMNodePtr request =
        AppendChildElement(root, L"request", CString(), 6, L"object", L"VIEWER", L"action", L"REFRESH_STUDY", L"type", L"");
    for (int i = 0; i < data->GetLoadedStudyCount(); ++i)
        if (CVDataStudyInfo* study = data->GetLoadedStudy(i))
            AppendChildElement(request, L"study_key", study->GetStudyKey(), 0);
    ModuleMessageRecord record;
    record.originator = current->GetWDataObject();
    record.first = root;
    record.second = CreateXMLDocument(L"answer", FALSE);
    IXMLDOMNodePtr add = CreateXMLDocument(L"add", TRUE);
    // A refused refresh changes nothing and is no success.
    int result = 0;
    // Any answer but 1 skips the whole block, leaving records and monitors as they were, while the
    // documents are still released below.
    if (studyList != nullptr && studyList->Send(kRefreshRequest, nullptr, &record) == 1) {
        result = 2;
        // Stays 0 if the module does not fill it in.
        int multiframe = 0;
        studyList->Request(kMultiframeRequest, nullptr, nullptr, &multiframe);
        std::vector<CString> refreshed;
        CStringList changed;
        // Must come before the layout calls: it fills the three collections they work from, "add"
        // for the image sets, "refreshed" and "changed" for the update of the monitors.
        CompareRefreshAnswer(record.second, multiframe, add, refreshed, changed);
        ReopenCurrentReport(*data, record.second);
        ZeltoTraceEx(L"ActionRefreshExamInfo 2\n");
        if (layout != nullptr)
            layout->ResetImageSetDataAfterRefresh(add);
        ZeltoTraceEx(L"ActionRefreshExamInfo 3\n");
        // Both lists must hold something. Refreshed studies with an empty change list leave the
        // monitors alone.
        if (layout != nullptr && !refreshed.empty() && changed.GetCount() != 0) {
            CStringList studies;
            for (const CString& uid : refreshed)
                studies.AddTail(uid);
            layout->UpdateLayoutFromDataToPS(&studies, &changed);
        }
    }
    // Released through the record, not a local copy, so that a document the module put there in
    // exchange is the one let go. Nothing may use the answer or "add" after this point.
    ReleaseOwnerDocument(record.second);
    ReleaseOwnerDocument(root);
    ReleaseOwnerDocument(add);
    // Shown even when the refresh was refused, and it does not alter the result. The busy flag is
    // still set, so a refresh started while the message is up returns 0.
    if (incomplete)
        ShowTimedMessage(CVViewerMLSupport::GetString(kIncompleteText));
    ZeltoTraceEx(L"ActionRefreshExamInfo End\n");
    m_refreshBusy = 0;
    return result;
}
