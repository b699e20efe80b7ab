// Exams added to the open ones, the studies of a batch, and the closing of the oldest exams
// beyond the configured number when a batch of open requests ends.
#include "viewer/module/XQuenrrAdarov.h"

#include "api/framework/ZeltoTrace.h"
#include "Ylvane/XTokenString.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ModulePayloads.h"
#include "api/host/WorklistMsg.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "api/framework/StandInJournal.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/XQuenrrAdarovOpenRun.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "api/host/ViewCommandIds.h"

namespace quenrr_adarov_exams {

CVViewerObjectSet& Objects()
{
    return CVViewerObjectSet::Get();
}

// A null record gives a null node, so callers can pass the message data on unchecked.
IXMLDOMNodePtr RequestOf(void* data)
{
    auto* record = static_cast<ModuleMessageRecord*>(data);
    return record != nullptr ? record->second : IXMLDOMNodePtr();
}

constexpr UINT kMsgAuditLog = 1732;

// Modes 0 to 6 index the table, 1000 and 1001 are the audit modes of opens made from the viewer,
// and anything else, such as 7 or -1, gives an empty name.
CString OpenModeName(int mode)
{
    static const wchar_t* const kNames[] = {L"OPEN_NORMAL",      L"OPEN_COMPLEX", L"OPEN_RELATED",
                                            L"OPEN_ADD_RELATED", L"OPEN_SERIES",  L"OPEN_LOCAL_SERIES",
                                            L"OPEN_ADD_SERIES"};
    // The 7 is the length of the table above; the two have to change together.
    if (mode >= 0 && mode < 7)
        return kNames[mode];
    if (mode == 1000)
        return L"OPEN_NORMAL_FROM_VIEWER";
    return mode == 1001 ? CString(L"OPEN_RELATED_FROM_VIEWER") : CString();
}

} // namespace quenrr_adarov_exams

// With no exam open this becomes an ordinary open in mode 0; otherwise the studies join the open
// ones. Either way the batch flag is cleared afterwards, so the first request of a batch sees 1
// and the following ones 0, until CloseExamsBeyondLimit sets it again.
int CXQuenrrAdarov::AddToOpenExams(void* data)
{
    CVViewerObjectSet& objects = quenrr_adarov_exams::Objects();
    if (objects.DataManager().GetOpenedStudyCount() == 0) {
        const int result = OpenStudy(data, 0);
        m_nBatchStart = 0;
        return result;
    }
    HandVolumesToServer(quenrr_adarov_exams::RequestOf(data));
    const int result = objects.DataManipulator().OpenStudiesFromResponse(data, m_nBatchStart);
    // The layout is told only on the answer 1; any other result goes back to the caller without a
    // refresh.
    if (result == 1)
        objects.LayoutManager().DoCommand(corbant::kLayoutStudyDataChanged, nullptr, nullptr, nullptr);
    m_nBatchStart = 0;
    return result;
}

int CXQuenrrAdarov::AddStudiesOfBatch(void* data)
{
    auto* record = static_cast<ModuleMessageRecord*>(data);
    // Lives on the stack and is passed by pointer, so it is valid only for the duration of the
    // call below.
    _WORKLIST_MSG message;
    if (record != nullptr) {
        message.context = record->originator;
        message.answer = quenrr_adarov_openrun::DocumentOf(record->second);
    }
    CVViewerObjectSet& objects = quenrr_adarov_exams::Objects();
    // A null record is passed on as a null message, not as an empty one.
    _WORKLIST_MSG* passed = record != nullptr ? &message : nullptr;
    if (objects.LayoutManager().GetOpenRelatedExam() == 0)
        return objects.DataManager().AddDemoStudiesFromResponse(passed);
    return objects.DataManager().AddStudiesFromResponse(passed);
}

// The oldest exams are at the front of the opened-study list; they go from the last of them
// to the first, so that the positions still to come stay valid while entries leave.
void CXQuenrrAdarov::CloseExamsBeyondLimit(bool batchEnd)
{
    CVViewerObjectSet& objects = quenrr_adarov_exams::Objects();
    CVDataManager& data = objects.DataManager();
    CVLayoutManager& layout = objects.LayoutManager();
    const int limit = layout.GetAutoCloseCount();
    const int open = data.GetOpenedStudyCount();
    // A limit of -1 switches the closing off, while 0 closes every exam. The steps after this
    // block run in either case, so the buttons, the study list and the batch flag are brought up
    // to date even when nothing was closed.
    if (limit != -1 && open > limit) {
        const int mode = layout.GetDisplayMode();
        // Exists only at the end of a batch in a display mode other than 0; there the closed exams
        // are reported together in one document instead of one by one.
        IXMLDOMNodePtr report = batchEnd && mode != 0 ? CreateXMLDocument(L"exam_close", TRUE) : IXMLDOMNodePtr();
        // With 5 exams open and a limit of 3, i runs over 1 and 0, and the exams at positions 2 to
        // 4 stay.
        for (int i = open - limit - 1; i >= 0; --i) {
            // A copy of the key, since the steps below still need it after the exam has left the
            // list.
            const CString key = data.GetStudyKeyAt(i);
            if (batchEnd) {
                // Monitors showing this study are emptied first, so that none still displays it
                // when its data is removed.
                for (int m = 0; m < layout.GetViewerFrameCount(); ++m)
                    if (layout.GetMonitorStudyKey(m) == key)
                        layout.DisplayStudyInMonitor(m, CString());
                // Listed before RemoveExam, while the study is still among the opened ones.
                if (report)
                    objects.DataManipulator().ListOpenedAndRelatedStudies(report, key);
            }
            objects.HotKeyActions().RemoveStudyKey(key);
            // SendExamClose deals with this exam on its own; RemoveExam is used where the joint
            // report after the loop tells of the closing.
            if (mode == 0 || !batchEnd)
                data.SendExamClose(key);
            else
                data.RemoveExam(key, 0);
            objects.PresentationStateManager().RemovePresentation(key);
            objects.PresentationStateManager().ClearStudyPresentations(key);
        }
        if (batchEnd) {
            // Once after the loop, when all surplus exams are gone, so the layout is not rebuilt
            // for each of them.
            layout.ApplyDefaultLayout(CString(), 0, 0);
            if (mode != 0)
                objects.DataManipulator().ReportExamClose(report);
        }
    }
    RefreshOpenButtons();
    data.SendOpenedStudyList();
    data.ClearOpenHistory();
    // The next AddToOpenExams counts as the start of a new batch.
    m_nBatchStart = 1;
    data.RemoveNotDisplayingStudy();
}

// Collects the study_key of each study element, at any depth, whose mode attribute is not empty. A
// null request or one without such studies still sends a record, with no keys in it. The 1 says
// that the record was handed over, not what the study-list module answered.
int CXQuenrrAdarov::SetAuditLog(const IXMLDOMNodePtr& request, int mode)
{
    CXTokenString keys;
    IXMLDOMNodeListPtr studies = request ? SelectNodes(request, L"//study") : IXMLDOMNodeListPtr();
    for (long i = 0; studies && i < studies->Getlength(); ++i) {
        IXMLDOMNodePtr study = studies->Getitem(i);
        if (!GetAttributeText(study, L"mode").IsEmpty())
            keys.Add(GetChildText(study, L"study_key"));
    }
    // The framework's lookup: the data manager reaches this before the module's own is set.
    auto* studyList = ::GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    if (studyList == nullptr)
        return 0;
    AUDIT_LOG_RECORD report;
    report.strStudyKeys = static_cast<LPCWSTR>(keys);
    report.strAction = L"Study opened";
    report.strMode = quenrr_adarov_exams::OpenModeName(mode);
    studyList->Send(quenrr_adarov_exams::kMsgAuditLog, nullptr, &report);
    return 1;
}

int CXQuenrrAdarov::AuditOpenedStudies(const IXMLDOMNodePtr& request, int mode)
{
    // The host returns the general module interface; the dynamic_cast gives null when the
    // registered module is of another class, and the answer is then 0.
    auto* module = dynamic_cast<CXQuenrrAdarov*>(::GetGlobalObject<IXCommonModule>(corbant::kGlobalViewerModule));
    return module != nullptr ? module->SetAuditLog(request, mode) : 0;
}
