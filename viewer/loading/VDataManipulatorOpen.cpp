// The data manipulator's handling of the open messages: parent and related studies and exams
// added to the open ones (each still noted and answering 0), and the report of closed exams.
#include "viewer/loading/VDataManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/StandInJournal.h"
#include "api/host/IXCommonModule.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/VDataManager.h"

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
        if (!cs && other->GetStudyGroupID() != exam.GetStudyGroupID())
            continue;
        const int count = cs ? other->GetCSRelatedExamCount() : other->GetRelatedExamCount();
        for (int e = 0; e < count; ++e) {
            const CVDataStudyInfo* held = cs ? other->GetCSRelatedExam(e) : other->GetRelatedExam(e);
            if (held->GetStudyKey() == exam.GetStudyKey() && (!cs || held->GetCSCode() == exam.GetCSCode()))
                return true;
        }
    }
    return false;
}

void AppendRelated(IXMLDOMNodePtr target, const CVDataManager& data, const CVDataStudyInfo& study, bool cs)
{
    const int count = cs ? study.GetCSRelatedExamCount() : study.GetRelatedExamCount();
    for (int i = 0; i < count; ++i) {
        const CVDataStudyInfo* exam = cs ? study.GetCSRelatedExam(i) : study.GetRelatedExam(i);
        if ((exam->GetSelectedFlag() == 0 && exam->GetBookmark() == 0) || ListedByOtherStudy(data, study, *exam, cs))
            continue;
        IXMLDOMNodePtr element = AppendChildElement(target, L"related_study", exam->GetStudyKey(), 0);
        if (cs && element && !exam->GetCSCode().IsEmpty())
            SetAttribute(element, L"cs_code", exam->GetCSCode());
    }
}

} // namespace vdatamanipulatoropen

int CVDataManipulator::OpenParentAndRelatedStudies(void*)
{
    NoteStandInCall("CVDataManipulator::OpenParentAndRelatedStudies");
    return 0;
}

int CVDataManipulator::OpenStudiesFromResponse(void*, int batchStart)
{
    NoteStandInCall("CVDataManipulator::OpenStudiesFromResponse " + std::to_string(batchStart));
    return 0;
}

int CVDataManipulator::OpenListedRelatedExams(void*)
{
    NoteStandInCall("CVDataManipulator::OpenListedRelatedExams");
    return 0;
}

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
    IXMLDOMNodeListPtr opened = SelectNodes(listed, L"//opened_study");
    if (!root || !opened || opened->Getlength() == 0)
        return 0;
    CVDataManager* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    for (long i = 0; i < opened->Getlength(); ++i) {
        IXMLDOMNodePtr element = opened->Getitem(i);
        const CString key = GetNodeText(element);
        const CVDataStudyInfo* study = data != nullptr ? data->FindStudyByKey(key) : nullptr;
        if (study != nullptr && study->GetRefrenceCount() != 0)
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
    studyList->Send(vdatamanipulatoropen::kMsgExamClose, nullptr, &message);
    return 1;
}
