// Studies of an open request added while exams are open: each answered study becomes a
// related exam of the study on screen and is laid out beside it, its record kept by the data
// manager or, when the data manager already holds the study, only its marks carried over.
#include "viewer/loading/VDataManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVLoader.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VDataManager.h"

namespace vdatamanipulatorresponse {

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

std::unique_ptr<CVDataStudyInfo> MakeRecord(const IXMLDOMNodePtr& studyNode, int openType, void* handle)
{
    auto record = std::make_unique<CVDataStudyInfo>(studyNode, openType);
    record->Record().SetWDataObject(handle);
    record->SetStudyStatus();
    return record;
}

void MarkChosen(CVDataStudyInfo& record)
{
    record.SetSelectedFlag(1);
    record.SetBookmark(1);
}

// The record joins the current study's related exams in its group; one that no study takes
// is freed here, since the data manager does not hold it either.
CVDataStudyInfo* TieToCurrent(std::unique_ptr<CVDataStudyInfo> record, CVDataStudyInfo* current)
{
    if (current == nullptr || current->AddRelatedExam(record.get(), 0) == 0)
        return nullptr;
    CVDataStudyInfo* tied = record.release();
    tied->Record().SetStudyGroupID(current->Record().GetStudyGroupID());
    return tied;
}

// A study of the medium takes its study information from its first instance's header.
void ReadMediumStudyInfo(CVDataStudyInfo& record)
{
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    CVDataSeriesInfo* series = record.GetSeriesInfo(0);
    CVDataInstanceInfo* instance = series != nullptr ? series->GetInstanceInfo(0) : nullptr;
    if (loader == nullptr || instance == nullptr)
        return;
    CString callerId;
    CString imageType;
    void* header = nullptr;
    if (loader->Request(LTT_HEADER, instance, callerId, imageType, &header, 0, 0, 1) == 3 && header != nullptr)
        record.ParseStudyDICOMDIRInfo(static_cast<CDcmObject*>(header));
}

bool HasShowableSeries(const CVDataStudyInfo& record)
{
    if (record.GetNumOfSeries() == 0 && record.GetNumOfSRSeries() == 0 && record.GetNumOfECGSeries() == 0)
        return false;
    return record.GetNumOfSeries() != 0 || record.Record().GetOpenMode() != 1;
}

bool AnyOpenedSeries(const CVDataStudyInfo& study)
{
    for (int i = 0; i < study.GetNumOfSeries(); ++i)
        if (const CVDataSeriesInfo* series = study.GetSeriesInfo(i); series != nullptr && series->IsOpenedSeries() != 0)
            return true;
    return false;
}

// The related studies of a kept study's response: those the answer selects become selected
// related exams of the loaded study.
void SelectAnsweredRelatedExams(CVDataStudyInfo& loaded, const IXMLDOMNodePtr& related)
{
    IXMLDOMNodeListPtr selected = related ? SelectNodes(related, L"study[@select='TRUE']") : IXMLDOMNodeListPtr();
    for (long i = 0; selected && i < selected->Getlength(); ++i) {
        const CString key = GetChildText(selected->Getitem(i), L"study_key");
        for (int e = 0; e < loaded.GetRelatedExamCount(); ++e)
            if (CVDataStudyInfo* exam = loaded.GetRelatedExam(e); exam != nullptr && exam->GetStudyKey() == key) {
                exam->SetSelectedFlag(1);
                break;
            }
    }
}

} // namespace vdatamanipulatorresponse

struct CVDataManipulator::ResponseRun {
    CVDataManager* data = nullptr;
    CVLayoutManager* layout = nullptr;
    CVDataStudyInfo* current = nullptr;
    void* handle = nullptr;
    CVDataStudyInfo* displayed = nullptr;
};

int CVDataManipulator::OpenStudiesFromResponse(void* data, int allResponses)
{
    using namespace vdatamanipulatorresponse;
    auto* record = static_cast<ModuleMessageRecord*>(data);
    ResponseRun run;
    run.data = Data();
    run.layout = Layout();
    if (run.data == nullptr || run.layout == nullptr)
        return allResponses != 0 ? 1 : 0;
    const IXMLDOMNodePtr request = record != nullptr ? record->second : IXMLDOMNodePtr();
    IXMLDOMNodeListPtr responses = request ? SelectNodes(request, L"//response[@status='SUCCESS']") : IXMLDOMNodeListPtr();
    if (!responses)
        return allResponses != 0 ? 1 : 0;
    run.handle = record->originator;
    int monitor = -1;
    run.layout->GetValue(corbant::kQueryMonitorBesideStudyList, &monitor, nullptr);
    if (monitor != -1)
        run.current = run.data->FindOpenedStudyByUID(run.layout->GetMonitorStudyKey(monitor));
    if (allResponses == 0)
        return OpenFirstResponse(responses->Getlength() > 0 ? responses->Getitem(0) : IXMLDOMNodePtr(), run);
    OpenEveryResponse(responses, run);
    return run.displayed != nullptr && !AnyOpenedSeries(*run.displayed) ? 0 : 1;
}

int CVDataManipulator::OpenFirstResponse(IXMLDOMNodePtr response, ResponseRun& run)
{
    using namespace vdatamanipulatorresponse;
    IXMLDOMNodePtr studyNode = response ? SelectSingleNode(response, L"study") : IXMLDOMNodePtr();
    if (!studyNode)
        return 0;
    const int openType = CVDataManager::OpenTypeOf(studyNode);
    std::unique_ptr<CVDataStudyInfo> first = MakeRecord(studyNode, openType, run.handle);
    const CString uid = first->GetStudyUID();
    CVLayoutManipulator monitors;
    if (run.data->MarkLoadedStudy(uid) == 2) {
        CVDataStudyInfo* loaded = run.data->FindLoaded(uid);
        MarkChosen(*first);
        if (first->GetSeriesCount() == 0 && ExistNode(studyNode, L"series[modality/text() !='KO']")) {
            IXMLDOMNodeListPtr images = SelectNodes(studyNode, L"series[modality/text() !='KO']");
            for (long i = 0; images && i < images->Getlength(); ++i)
                first->CreateSeries(images->Getitem(i), openType, 0, 0, 0);
        }
        CVDataStudyInfo* tied = TieToCurrent(std::move(first), run.current);
        if (monitors.IsAnyMonitorLoading() == 0)
            return 1;
        if (tied != nullptr && ReloadStudy(uid) == 2)
            run.layout->OpenWorklistStudies(tied);
        else if (loaded != nullptr && loaded->Series().IsHasSeriesInfo() != 0)
            run.layout->OpenWorklistStudies(loaded);
        return 1;
    }
    CVDataStudyInfo* registered = run.data->StoreLoadedStudy(std::move(first));
    if (registered == nullptr)
        return 1;
    std::unique_ptr<CVDataStudyInfo> second = MakeRecord(studyNode, openType, run.handle);
    MarkChosen(*second);
    CreateAnsweredSeries(*second, studyNode, openType, 0);
    RemoveSeriesNotOpened(*second);
    if (TieToCurrent(std::move(second), run.current) != nullptr && monitors.IsAnyMonitorLoading() != 0 &&
        ReloadStudy(uid) == 2)
        run.layout->OpenWorklistStudies(registered);
    return 1;
}

void CVDataManipulator::OpenEveryResponse(IXMLDOMNodeListPtr responses, ResponseRun& run)
{
    using namespace vdatamanipulatorresponse;
    const long count = responses->Getlength();
    for (long r = 0; r < count; ++r) {
        SetLoadingProgress(0, -1);
        IXMLDOMNodePtr studyNode = SelectSingleNode(responses->Getitem(r), L"study");
        if (!studyNode)
            continue;
        const int openType = CVDataManager::OpenTypeOf(studyNode);
        std::unique_ptr<CVDataStudyInfo> record = MakeRecord(studyNode, openType, run.handle);
        if (openType == 1 && record->ExistBurnXml() == 0)
            SetLoadingProgress(1, GetNodeCountByName(studyNode, L"series/instance"));
        CreateAnsweredSeries(*record, studyNode, openType, 1);
        RemoveSeriesNotOpened(*record);
        // A discarded study leaves the next response to be read as a study of its own.
        if (!HasShowableSeries(*record))
            continue;
        // The response after a kept study lists its related studies: it goes with it.
        IXMLDOMNodePtr related = r + 1 < count ? responses->Getitem(++r) : IXMLDOMNodePtr();
        CVDataStudyInfo* loaded =
            run.data->MarkLoadedStudy(record->GetStudyUID()) == 2 ? run.data->FindLoaded(record->GetStudyUID()) : nullptr;
        if (loaded != nullptr)
            OpenBesideLoaded(*loaded, std::move(record), related, run);
        else
            OpenAsNewRecord(std::move(record), studyNode, related, run);
    }
    SetLoadingProgress(0, -1);
}

void CVDataManipulator::OpenBesideLoaded(CVDataStudyInfo& loaded, std::unique_ptr<CVDataStudyInfo> record,
                                         IXMLDOMNodePtr related, ResponseRun& run)
{
    using namespace vdatamanipulatorresponse;
    loaded.Record().SetOpenMode(record->Record().GetOpenMode());
    loaded.Record().SetDemoFolderKey(record->Record().GetDemoFolderKey());
    if (record->GetOpenType() == 3)
        ReadMediumStudyInfo(*record);
    if (run.displayed == nullptr)
        run.displayed = &loaded;
    SelectAnsweredRelatedExams(loaded, related);
    MarkChosen(*record);
    TieToCurrent(std::move(record), run.current);
    run.layout->OpenWorklistStudies(&loaded);
}

void CVDataManipulator::OpenAsNewRecord(std::unique_ptr<CVDataStudyInfo> record, IXMLDOMNodePtr studyNode,
                                        IXMLDOMNodePtr related, ResponseRun& run)
{
    using namespace vdatamanipulatorresponse;
    if (record->GetOpenType() == 3)
        ReadMediumStudyInfo(*record);
    CVDataStudyInfo* registered = run.data->StoreLoadedStudy(std::move(record));
    if (registered == nullptr)
        return;
    if (run.displayed == nullptr)
        run.displayed = registered;
    run.data->LoadPresentationStates(registered);
    if (related)
        run.data->AddRelatedExamsFromNode(related, registered);
    std::unique_ptr<CVDataStudyInfo> second = MakeRecord(studyNode, registered->GetOpenType(), run.handle);
    MarkChosen(*second);
    CreateAnsweredSeries(*second, studyNode, registered->GetOpenType(), 1);
    RemoveSeriesNotOpened(*second);
    TieToCurrent(std::move(second), run.current);
    run.layout->OpenWorklistStudies(registered);
}
