// The reload of an opened study known without its series: the series request to the worklist
// side and the answer's series built into the study's own record.
#include "viewer/loading/VDataManipulator.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IVLayoutManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/NewExamMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VWorklistRequest.h"
#include "viewer/viewmodel/VParamLayout.h"

namespace vdatamanipulatorreload {


CString ReloadAction(int openMode)
{
    if (openMode == 0)
        return L"STUDY_INFO2";
    return openMode == 1 ? CString(L"STUDY_INFO_KO") : CString();
}

int InstanceCountOfStudy(const IXMLDOMNodePtr& study)
{
    const int count = GetNodeCountByName(study, L"series/instance");
    return count > 0 ? count : 0;
}

void RemoveSeriesNotOpened(CVDataStudyInfo& study)
{
    for (int i = 0; i < study.GetNumOfSeries();) {
        CVDataSeriesInfo* series = study.GetSeriesInfo(i);
        if (series != nullptr && series->IsOpenedSeries() == 0)
            study.RemoveSeries(series);
        else
            ++i;
    }
}

} // namespace vdatamanipulatorreload

int CVDataManipulator::ReloadStudy(CString studyUID)
{
    using namespace vdatamanipulatorreload;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->FindOpenedStudyByUID(studyUID) : nullptr;
    if (study == nullptr || study->IsHasSeriesInfo() != 0)
        return 0;
    CVWorklistRequest request(L"VIEWER", ReloadAction(study->GetOpenMode()));
    request.AddAttribute(L"id", L"1");
    request.SetFolder(study->GetFolderName());
    request.SetStudy(study->GetStudyKey(), CString(), CString(), false, CString());
    auto* worklist = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    if (request.Send(worklist, corbant::kMsgWorklistSearch, study->GetWDataObject()) == 0)
        return 0;
    const IXMLDOMDocumentPtr answer = request.GetAnswer();
    ReadReloadAnswer(answer, study);
    _NEWEXAM_MSG opened;
    opened.context = study->GetWDataObject();
    opened.studyKey = study->GetStudyKey();
    const int result = worklist->Send(corbant::kMsgOpenNewExam, nullptr, &opened);
    if (result != 0) {
        ZeltoTraceEx(L"Error code : %d ", result);
        return 0;
    }
    return 2;
}

bool CVDataManipulator::ReadReloadAnswer(IXMLDOMNodePtr answer, CVDataStudyInfo* study)
{
    using namespace vdatamanipulatorreload;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    IXMLDOMNodeListPtr responses = answer ? SelectNodes(answer, L"//response") : IXMLDOMNodeListPtr();
    const long count = responses ? responses->Getlength() : 0;
    bool unmigrated = false;
    int instances = 0;
    for (long r = 0; r < count; ++r) {
        IXMLDOMNodePtr studyNode = SelectSingleNode(responses->Getitem(r), L"study");
        if (!studyNode)
            continue;
        CString version;
        GetAttribute(studyNode, L"ver", version);
        if (version.CompareNoCase(L"p") == 0) {
            instances += InstanceCountOfStudy(studyNode);
            if (m_nLoadingMode == 0 && !AskToLoadUnmigrated())
                return false;
            unmigrated = true;
        }
        if (unmigrated)
            SetLoadingProgress(1, instances);
        const int openType = unmigrated ? 1 : 0;
        if (SelectSingleNode(studyNode, L"series")) {
            IXMLDOMNodeListPtr images = SelectNodes(studyNode, L"series[modality/text() !='KO']");
            for (long i = 0; images && i < images->Getlength(); ++i)
                study->CreateSeries(images->Getitem(i), openType, 0, 1, 0);
            IXMLDOMNodeListPtr keyObjects = SelectNodes(studyNode, L"series[modality/text() ='KO']");
            for (long i = 0; keyObjects && i < keyObjects->Getlength(); ++i)
                study->CreateSeries(keyObjects->Getitem(i), 0, 1, 0, 0);
            RemoveSeriesNotOpened(*study);
            if (study->GetNumOfSeries() == 0)
                return true;
        }
        if (data != nullptr)
            data->LoadPresentationStates(study);
        // The response after a study's own lists its related studies.
        IXMLDOMNodePtr related = r + 1 < count ? responses->Getitem(r + 1) : IXMLDOMNodePtr();
        if (related)
            ++r;
        if (data != nullptr)
            data->AddRelatedExamsFromNode(related, study);
    }
    return true;
}

bool CVDataManipulator::AskToLoadUnmigrated() const
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr)
        return true;
    int monitor = -1;
    if (CVParamLayout* parameter = layout->GetParamLayout()) {
        int active = -1;
        parameter->GetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
        parameter->GetParam(CVParamLayout::kFrameOfImageSet, 0, &monitor, &active);
    }
    CXMsgBox box(L"This exam is not yet migrated, and may take a few minutes to load. Would you like to continue ?", 1,
                 nullptr);
    box.SetMonitorIndex(monitor);
    return box.DoModal() == 1;
}
