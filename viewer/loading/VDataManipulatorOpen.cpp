// The data manipulator's handling of the open messages: the parent study of a prior made
// current with the answered studies already loaded, the listed related exams opened by
// request, and the report of closed exams.
#include "viewer/loading/VDataManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/workflow/VExtCallBroker.h"
#include "api/host/ViewCommandIds.h"

#include <cwchar>
#include <vector>

namespace vdatamanipulatoropen {

constexpr int kMsgExamClose = 1712;

// Another opened study than this one lists the exam (a related exam of its group, or a CS
// related exam of the same code) with the same key.
bool ListedByOtherStudy(const CVDataManager& data, const CVDataStudyInfo& study, const CVDataStudyInfo& exam, bool cs)
{
    for (int i = 0; i < data.GetOpenedStudyCount(); ++i) {
        const CVDataStudyInfo* other = data.FindLoaded(data.GetStudyKeyAt(i));
        if (other == nullptr || other == &study)
            continue;
        // Plain related exams are compared only within one study group. CS related exams are
        // compared across groups, but must share the CS code as well as the key.
        if (!cs && other->Record().GetStudyGroupID() != exam.Record().GetStudyGroupID())
            continue;
        const int count = cs ? other->GetCSRelatedExamCount() : other->GetRelatedExamCount();
        for (int e = 0; e < count; ++e) {
            const CVDataStudyInfo* held = cs ? other->GetCSRelatedExam(e) : other->GetRelatedExam(e);
            if (held->GetStudyKey() == exam.GetStudyKey() &&
                (!cs || held->Record().GetCSCode() == exam.Record().GetCSCode()))
                return true;
        }
    }
    return false;
}

// Called once for the plain related exams and once for the CS ones. An exam is written when it is
// selected or bookmarked and no other opened study lists it; a CS exam also carries its code,
// unless that is empty.
void AppendRelated(IXMLDOMNodePtr target, const CVDataManager& data, const CVDataStudyInfo& study, bool cs)
{
    const int count = cs ? study.GetCSRelatedExamCount() : study.GetRelatedExamCount();
    for (int i = 0; i < count; ++i) {
        const CVDataStudyInfo* exam = cs ? study.GetCSRelatedExam(i) : study.GetRelatedExam(i);
        // The flags are tested first, so the walk over the opened studies runs only for an exam
        // that could be written.
        if ((exam->GetSelectedFlag() == 0 && exam->GetBookmark() == 0) || ListedByOtherStudy(data, study, *exam, cs))
            continue;
        IXMLDOMNodePtr element = AppendChildElement(target, L"related_study", exam->GetStudyKey(), 0);
        if (cs && element && !exam->Record().GetCSCode().IsEmpty())
            SetAttribute(element, L"cs_code", exam->Record().GetCSCode());
    }
}

constexpr UINT kRequestOpenRelated = 1557;

// The opened parent study of a prior becomes current and is shown again; false when a named
// parent could not be made current.
bool ChangeToParentStudy(CVDataManager& manager, const CString& parentKey)
{
    // A current study must exist here; OpenParentAndRelatedStudies checks that before the call.
    const CVDataStudyInfo* current = manager.GetCurrentStudy();
    if (parentKey.IsEmpty() || parentKey == current->GetStudyKey())
        return true;
    // A parent that is not found, or a change that returns anything but 1, still gives true, so
    // the caller goes on with the answered studies. False comes only when the change succeeded and
    // yet no study is current.
    const CVDataStudyInfo* parent = manager.FindStudyByKey(parentKey);
    if (parent == nullptr)
        return true;
    // Copied before the change, because ShowChangedCurrentStudy is given the UID of the study that
    // was current until then.
    const CString previous = current->GetStudyUID();
    if (manager.ChangeOpenedStudy(parent->GetStudyUID(), 1) != 1)
        return true;
    if (manager.GetCurrentStudy() == nullptr)
        return false;
    manager.ShowChangedCurrentStudy(previous);
    return true;
}

// The first related exam of the UID, else the first CS related exam of it.
CVDataStudyInfo* RelatedExamOfUID(const CVDataStudyInfo& study, const CString& uid, bool& cs)
{
    // The plain list wins when both lists hold the UID. The cs flag is written only on a hit, so
    // the caller has to initialise it.
    for (int i = 0; i < study.GetRelatedExamCount(); ++i)
        if (CVDataStudyInfo* exam = study.GetRelatedExam(i); exam != nullptr && exam->GetStudyUID() == uid) {
            cs = false;
            return exam;
        }
    for (int i = 0; i < study.GetCSRelatedExamCount(); ++i)
        if (CVDataStudyInfo* exam = study.GetCSRelatedExam(i); exam != nullptr && exam->GetStudyUID() == uid) {
            cs = true;
            return exam;
        }
    return nullptr;
}

// One answered study: a related exam of the current study already loaded is opened on
// screen, so is an opened study the answer names with mode 0 or 2.
void OpenAnsweredStudy(CVDataManager& manager, CVLayoutManager& layout, CVDataStudyInfo& current,
                       const IXMLDOMNodePtr& request, const IXMLDOMNodePtr& studyNode, std::vector<CString>& remembered)
{
    if (!GetChildText(studyNode, L"cs_code").IsEmpty())
        if (auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer))
            server->SetVolumeInfo(SelectSingleNode(request, L"//vol"));
    const CString uid = GetChildText(studyNode, L"study_instance_uid");
    const CString mode = GetAttributeText(studyNode, L"mode");
    // MarkLoadedStudy runs only when the study was filed under the current one. Once both calls
    // return 2 the mode attribute no longer counts, since the branch returns even if no exam of
    // that UID is found.
    if (manager.AddRelatedStudyFromNode(studyNode, &current) == 2 && manager.MarkLoadedStudy(uid) == 2) {
        bool cs = false;
        if (CVDataStudyInfo* exam = RelatedExamOfUID(current, uid, cs)) {
            layout.OpenWorklistStudies(exam);
            // Only CS exams are remembered; the caller files the other answered studies under them
            // afterwards.
            if (cs)
                remembered.push_back(uid);
        }
        return;
    }
    // A mode that is not a number counts as 0.
    const int number = static_cast<int>(std::wcstol(mode.GetString(), nullptr, 10));
    // An empty mode would convert to 0 as well, so the emptiness test keeps a study without the
    // attribute from being opened here. A mode of 2 opens the study, 1 does not, and a word such
    // as abc opens it as 0.
    if (!mode.IsEmpty() && (number == 0 || number == 2))
        if (CVDataStudyInfo* opened = manager.FindOpenedStudyByUID(uid))
            layout.OpenWorklistStudies(opened);
}

// The virtual monitor that shows the study, -1 when none does.
int PlacementOf(CVLayoutManager& layout, const CString& studyUID)
{
    // An empty UID gives -1 rather than matching a monitor whose own study UID is empty.
    for (int i = 0; i < layout.GetVirtualMonitorCount(); ++i)
        if (const CVVirtualMonitor* monitor = layout.GetVirtualMonitor(i);
            monitor != nullptr && !studyUID.IsEmpty() && monitor->Core().GetStudyUID() == studyUID)
            return i;
    return -1;
}

void RefreshExamButtons()
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr)
        for (unsigned int button : {103u, 100u, 173u})
            container->RefreshButton(button, 0);
}

} // namespace vdatamanipulatoropen

// The parent is made current first, so that the answered studies are filed under it and not under
// the prior. A first pass files and opens them, a second completes the related exams of the CS
// studies among them.
int CVDataManipulator::OpenParentAndRelatedStudies(void* data)
{
    using namespace vdatamanipulatoropen;
    auto* record = static_cast<ModuleMessageRecord*>(data);
    CVDataManager* manager = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (record == nullptr || manager == nullptr || layout == nullptr || manager->GetCurrentStudy() == nullptr)
        return 0;
    const IXMLDOMNodePtr request = record->second;
    if (!ChangeToParentStudy(*manager, GetChildText(request, L"//response_ex/parent_study_key")))
        return 0;
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule)) {
        int openRelated = 0;
        studyList->Request(kRequestOpenRelated, nullptr, nullptr, &openRelated);
    }
    // Read again, because ChangeToParentStudy may have made another study current.
    CVDataStudyInfo* current = manager->GetCurrentStudy();
    IXMLDOMNodeListPtr studies = SelectNodes(request, L"//response[@status='SUCCESS']/study");
    std::vector<CString> remembered;
    for (long i = 0; current != nullptr && studies && i < studies->Getlength(); ++i)
        OpenAnsweredStudy(*manager, *layout, *current, request, studies->Getitem(i), remembered);
    // Runs after the first pass has gone through the whole answer. With answered studies A, B and
    // C and only B remembered, B gets A and C; its own UID is skipped so that it does not become
    // its own related exam.
    for (const CString& uid : remembered) {
        CVDataStudyInfo* study = manager->FindOpenedStudyByUID(uid);
        for (long i = 0; study != nullptr && studies && i < studies->Getlength(); ++i)
            if (GetChildText(studies->Getitem(i), L"study_instance_uid") != uid)
                manager->AddRelatedStudyFromNode(studies->Getitem(i), study);
    }
    // Sent once, after both passes have filed their exams.
    layout->DoCommand(corbant::kLayoutStudyDataChanged, nullptr, nullptr, nullptr);
    return 2;
}

// Keys found among the study's related exams are opened by index. The others are collected and
// tried afterwards against the studies the data manager knows, where they must belong to the same
// study group and are opened by UID.
int CVDataManipulator::OpenListedRelatedExams(IXMLDOMNodePtr firstKey, CVDataStudyInfo* study)
{
    using namespace vdatamanipulatoropen;
    CVDataManager* manager = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (manager == nullptr || layout == nullptr || !firstKey || study == nullptr)
        return 0;
    int placement = -1;
    std::vector<CString> unmatched;
    // Siblings that are not elements, such as text or comments between the keys, are passed over.
    for (IXMLDOMNodePtr node = firstKey; node; node = node->GetnextSibling()) {
        if (node->GetnodeType() != NODE_ELEMENT)
            continue;
        const CString key = GetNodeText(node);
        bool matched = false;
        // The walk goes on after a match, so several entries with the same key are each requested,
        // while the external call is triggered only for the first of them.
        for (int i = 0; i < study->GetRelatedExamCount(); ++i) {
            CVDataStudyInfo* exam = study->GetRelatedExam(i);
            if (exam == nullptr || exam->GetStudyKey() != key)
                continue;
            // A result of -1 leaves the placement as it was. Otherwise the latest request decides
            // it, so with two exams opened on monitors 1 and 3 the activation below gets 3. It can
            // still become -1 when no monitor shows the study.
            if (manager->RequestOpenRelatedExam(i, 0, CString(), 0, study) != -1)
                placement = PlacementOf(*layout, exam->GetStudyUID());
            if (!matched)
                CVExtCallBroker::TriggerOpenRelated(exam);
            matched = true;
        }
        if (!matched)
            unmatched.push_back(key);
    }
    for (const CString& key : unmatched) {
        CVDataStudyInfo* opened = manager->FindStudyByKey(key);
        if (opened != nullptr && opened->Record().GetStudyGroupID() == study->Record().GetStudyGroupID() &&
            manager->RequestOpenRelatedExam(0, 0, opened->GetStudyUID(), 0, study) != -1)
            placement = PlacementOf(*layout, opened->GetStudyUID());
    }
    // The stored active monitor is set to -1 before the command below is given the new one. That
    // command runs even when nothing was opened, and then carries -1.
    if (CVParamLayout* parameter = layout->GetParamLayout()) {
        int none = -1;
        parameter->SetParam(CVParamLayout::kActiveVirtualMonitor, &none, nullptr);
    }
    layout->DoCommand(corbant::kLayoutActivateVirtualMonitor, &placement, nullptr, nullptr);
    RefreshExamButtons();
    return 2;
}

// The opened_study element is written even if no related exam qualifies. It comes first, then the
// plain related exams, then the CS ones.
int CVDataManipulator::ListOpenedAndRelatedStudies(IXMLDOMNodePtr target, CString studyUID)
{
    using namespace vdatamanipulatoropen;
    CVDataManager* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    const CVDataStudyInfo* study = data != nullptr ? data->FindLoaded(studyUID) : nullptr;
    if (!target || study == nullptr)
        return 0;
    AppendChildElement(target, L"opened_study", study->GetStudyKey(), 0);
    AppendRelated(target, *data, *study, false);
    AppendRelated(target, *data, *study, true);
    return 2;
}

// Exams the viewer no longer holds, or holds unreferenced, are reported closed.
int CVDataManipulator::ReportExamClose(IXMLDOMNodePtr listed)
{
    if (!listed)
        return 0;
    IXMLDOMNodePtr root = CreateXMLDocument(L"exam_close", TRUE);
    // The leading double slash searches from the root of the document, so opened_study elements
    // outside the passed node are found too.
    IXMLDOMNodeListPtr opened = SelectNodes(listed, L"//opened_study");
    if (!root || !opened || opened->Getlength() == 0)
        return 0;
    CVDataManager* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    for (long i = 0; i < opened->Getlength(); ++i) {
        IXMLDOMNodePtr element = opened->Getitem(i);
        const CString key = GetNodeText(element);
        const CVDataStudyInfo* study = data != nullptr ? data->FindStudyByKey(key) : nullptr;
        // A study that still has references stays off the report. Without a data manager no study
        // is found, and each listed key is reported.
        if (study != nullptr && study->ViewState().GetRefrenceCount() != 0)
            continue;
        IXMLDOMNodePtr reported = AppendChildElement(root, L"opened_study", key, 0);
        MergeChildElements(reported, element, FALSE, TRUE);
    }
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    if (studyList == nullptr)
        return 0;
    _WORKLIST_MSG message;
    message.context = GetGlobalObject<void>(corbant::kGlobalSettingManager);
    message.request = GetOwnerDocument(root);
    message.answer = CreateEmptyXMLDocument(FALSE);
    // The document goes out even when it got no entries because the listed studies are still
    // referenced. The request is the document that owns the root, and the answer is an empty
    // document made for this message.
    studyList->Send(vdatamanipulatoropen::kMsgExamClose, nullptr, &message);
    return 1;
}
