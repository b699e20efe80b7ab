// Requests of the data manipulator for studies named by key: a study the viewer does not
// hold yet, and the refresh of the opened studies' information and related exams.
#include "viewer/loading/VDataManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VWorklistRequest.h"
#include "viewer/loading/XmlRequestItem.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "api/host/LayoutDataCommandIds.h"

#include <memory>

namespace vdatamanipulatorrequest {

constexpr UINT kMsgRefreshStudyInfo = 1734;
// What a refresh changed, handed to the monitors' toolbars.
constexpr int kRelatedExamRefreshed = 1;
constexpr int kRelatedExamAdded = 4;
constexpr int kOpenedStudyRefreshed = 5;

IXCommonModule* Worklist()
{
    return GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
}

CVDataStudyInfo* RelatedExamOfKey(CVDataStudyInfo& study, const CString& key)
{
    for (int i = 0; i < study.GetRelatedExamCount(); ++i)
        if (CVDataStudyInfo* exam = study.GetRelatedExam(i); exam != nullptr && exam->GetStudyKey() == key)
            return exam;
    return nullptr;
}

} // namespace vdatamanipulatorrequest

// The study list answers -1 to messages it does not handle and 0 when it has no answer: only
// 1 is an answer, anything else leaves the caller without a study.
IXMLDOMNodePtr CVDataManipulator::RequestNewExamToWorklist(CString studyKey, void* context, int, CString action,
                                                           CString folderName)
{
    using namespace vdatamanipulatorrequest;
    CVWorklistRequest request(L"VIEWER", action);
    request.AddAttribute(L"id", L"1");
    request.SetFolder(folderName);
    request.SetStudy(studyKey, CString(), CString(), false, CString());
    const int result = request.Send(Worklist(), corbant::kMsgWorklistSearch, context);
    const IXMLDOMDocumentPtr answer = request.GetAnswer();
    if (result == 1) {
        if (answer)
            CXQuenrrAdarov::AuditOpenedStudies(answer, CXQuenrrAdarov::kAuditNewExam);
        return answer;
    }
    ZeltoTraceEx(L"CVDataManipulator::RequestNewExamToWorklist(%s)\n", studyKey.GetString());
    const CString error = answer ? GetNodeText(SelectSingleNode(answer, L"//response/error_msg")) : CString();
    ZeltoTraceEx(L"CVDataManipulator::RequestNewExamToWorklist: Error (%s)\n", error.GetString());
    return IXMLDOMNodePtr();
}

bool CVDataManipulator::AcceptsUnmigratedStudies(IXMLDOMNodePtr answer) const
{
    IXMLDOMNodeListPtr studies = answer ? SelectNodes(answer, L"//response/study") : IXMLDOMNodeListPtr();
    for (long i = 0; studies && i < studies->Getlength(); ++i) {
        CString version;
        GetAttribute(studies->Getitem(i), L"ver", version);
        if (version.CompareNoCase(L"p") == 0)
            return m_nLoadingMode != 0 || AskToLoadUnmigrated();
    }
    return true;
}

int CVDataManipulator::FileRefreshedStudies(IXMLDOMNodePtr answer, CVDataStudyInfo& opened, int& flags)
{
    using namespace vdatamanipulatorrequest;
    int result = 0;
    IXMLDOMNodeListPtr studies = answer ? SelectNodes(answer, L"//study") : IXMLDOMNodeListPtr();
    for (long i = 0; studies && i < studies->Getlength(); ++i) {
        IXMLDOMNodePtr element = studies->Getitem(i);
        const CString key = GetNodeText(SelectSingleNode(element, L"study_key"));
        if (key == opened.GetStudyKey()) {
            opened.RefreshStudyInfo(element);
            flags |= kOpenedStudyRefreshed;
        } else if (CVDataStudyInfo* exam = RelatedExamOfKey(opened, key)) {
            exam->RefreshStudyInfo(element);
            flags |= kRelatedExamRefreshed;
        } else {
            auto record = std::make_unique<CVDataStudyInfo>(element, 0);
            record->Record().SetWDataObject(opened.GetWDataObject());
            record->SetStudyStatus();
            IXMLDOMNodeListPtr series = SelectNodes(element, L"series");
            for (long s = 0; series && s < series->Getlength(); ++s)
                record->CreateSeries(series->Getitem(s), 0, 0, 0, 1);
            if (opened.AddRelatedExam(record.get(), 1) == 0)
                continue;
            record.release();
            flags |= kRelatedExamAdded;
            result = 2;
        }
    }
    return result;
}

int CVDataManipulator::RefreshRelatedExams()
{
    using namespace vdatamanipulatorrequest;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    IXCommonModule* worklist = Worklist();
    int result = 0;
    int flags = 0;
    for (int i = 0; data != nullptr && worklist != nullptr && i < data->GetOpenedStudyCount(); ++i) {
        CVDataStudyInfo* opened = data->GetOpenedStudyInfo(i);
        if (opened == nullptr || opened->IsFromMainDB() == 0)
            continue;
        XMLREQUESTITEM item;
        item.context = opened->GetWDataObject();
        item.studyKey = opened->GetStudyKey();
        item.answer = CreateEmptyXMLDocument(FALSE);
        if (worklist->Send(kMsgRefreshStudyInfo, nullptr, &item) != 0)
            continue;
        if (FileRefreshedStudies(item.answer, *opened, flags) == 2)
            result = 2;
    }
    if (auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager))
        layout->DoCommand(corbant::kDataRefreshToolbars, &flags, nullptr, nullptr);
    return result;
}
