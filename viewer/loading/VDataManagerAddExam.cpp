// Exams added from an open answer: a record per answered study, or the missing series of a
// study already loaded, with the related studies that the next response lists.
#include "viewer/loading/VDataManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManipulator.h"
#include "api/host/IVLoader.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VKeptKeyObjects.h"
#include "api/study/VKeptPresentationStates.h"
#include "base/CodePage.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/loading/VHeaderReadAhead.h"
#include "viewer/loading/VLoader.h"
#include "viewer/workflow/VExtCallBroker.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vdatamanageraddexam {

// Passed to the system info at the end of AddExam. Only a stored value of 1, together with a study
// marked related_new_open='T' in the answer, selects TriggerOpenRelated over TriggerOpenStudy.
constexpr UINT kIntegrationFlag = 10062;

IVDataManipulator* Manipulator()
{
    return GetViewerObject<IVDataManipulator>(corbant::kViewerDataManipulator);
}

// Does nothing when the viewer has no manipulator. AddExam calls it with 0 and -1 before each
// response and again on leaving the loop, so progress started for one study does not run on into
// the next.
void SetProgress(int enable, int total)
{
    if (IVDataManipulator* manipulator = Manipulator())
        manipulator->SetLoadingProgress(enable, total);
}

// A negative count becomes 0, so the total can't be mistaken for the -1 that AddExam passes when
// it switches progress off.
int InstanceCount(const IXMLDOMNodePtr& studyNode)
{
    const int count = GetNodeCountByName(studyNode, L"series/instance");
    return count > 0 ? count : 0;
}

// The series move into the loaded record one by one; those it refuses are destroyed.
int MoveSeries(CVDataStudyInfo& from, CVDataStudyInfo* into)
{
    int moved = 0;
    // Each pass takes out index 0 and the rest move up, so no index is advanced. With three series
    // of which the second is refused, the loop runs three times and returns 2.
    while (from.GetNumOfSeries() > 0) {
        std::unique_ptr<CVDataSeriesInfo> series(from.GetNRemoveAtSeriesInfo(0));
        // An entry that comes back null ends the loop; going on could ask for the same index
        // forever.
        if (!series)
            break;
        if (into->AddSeries(series.get(), 0) == 0)
            continue;
        // Ownership is given up only after AddSeries has accepted the series. Until then the
        // unique_ptr still frees it on the refusal path above.
        CVDataSeriesInfo* kept = series.release();
        // The caller destroys the source record right after the move, so the series and each of
        // its instances must point to the new study, or they would keep a dangling parent.
        kept->SetParentStudy(into);
        for (int i = 0; i < kept->GetInstanceCount(); ++i)
            if (CVDataInstanceInfo* instance = kept->GetInstanceInfo(i))
                instance->Identity().SetParentStudy(into);
        ++moved;
    }
    return moved;
}

// The four kinds of series are counted separately, so a study that holds nothing but structured
// reports or ECGs still counts as having content.
bool HasNoSeries(const CVDataStudyInfo& study)
{
    return study.GetNumOfSeries() == 0 && study.GetNumOfNonImageSeries() == 0 && study.GetNumOfSRSeries() == 0 &&
           study.GetNumOfECGSeries() == 0;
}

std::string Narrow(const CString& text)
{
    return base::ToNarrow(text.str(), CP_UTF8);
}

// While a medium's image series are built, each instance's header is read from its file
// location, in the answer's order: those files are read ahead, and the reading ends with the
// build, finished or not.
struct MediumReadAhead {
    MediumReadAhead(const IXMLDOMNodePtr& studyNode, const CVDataStudyInfo& study, int openType)
    {
        // For any other open type, or when ExistBurnXml is not 0, loader stays null, and with it
        // GivenUp answers false and the destructor does nothing.
        if (openType != 3 || study.ExistBurnXml() != 0)
            return;
        loader = dynamic_cast<CVLoader*>(GetViewerObject<IVLoader>(corbant::kViewerLoader));
        // KO series are left out because AddExam builds them only after this object is gone.
        IXMLDOMNodeListPtr locations = SelectNodes(studyNode, L"series[modality/text() !='KO']/instance/file_location");
        if (loader == nullptr || !locations)
            return;
        std::vector<CString> paths;
        paths.reserve(static_cast<size_t>(locations->Getlength()));
        for (long i = 0; i < locations->Getlength(); ++i)
            paths.push_back(GetNodeText(locations->Getitem(i)));
        loader->BeginHeaderReadAhead(paths);
    }
    ~MediumReadAhead()
    {
        if (loader != nullptr)
            loader->EndHeaderReadAhead();
    }
    // Whether the reads were given up (the main window is being closed): the study is not opened.
    bool GivenUp() const
    {
        // The shared pointer is held for the length of the test, so the read-ahead object cannot
        // vanish between the null check and Cancelled.
        const std::shared_ptr<CVHeaderReadAhead> ahead = loader != nullptr ? loader->HeaderReadAhead() : nullptr;
        return ahead && ahead->Cancelled();
    }
    // A copy would call EndHeaderReadAhead a second time when it is destroyed.
    MediumReadAhead(const MediumReadAhead&) = delete;
    MediumReadAhead& operator=(const MediumReadAhead&) = delete;

    CVLoader* loader = nullptr;
};

} // namespace vdatamanageraddexam

// Walks the successful responses, normally in pairs: a study's own, then the one that lists its
// related studies. Each study is first built as a fresh record; then either its series are merged
// into the record already loaded for that UID, or the record itself is stored. Exits that load
// nothing put the previous current study UID back.
int CVDataManager::AddExam(_WORKLIST_MSG* record, std::vector<CVDataStudyInfo*>* out, int notify)
{
    using namespace vdatamanageraddexam;
    auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
    if (captures == nullptr)
        return 0;
    // A null record or answer becomes an empty document, which fails the series test below and so
    // returns 0.
    const IXMLDOMDocumentPtr answer =
        record != nullptr && record->answer ? record->answer : CreateEmptyXMLDocument(FALSE);
    // An answer whose series are all presentation states opens nothing.
    if (!SelectSingleNode(answer, L"//series[modality/text() !='PR']"))
        return 0;
    IXMLDOMNodePtr extra = SelectSingleNode(answer, L"//response_ex[@status='SUCCESS']");
    const CString lockType = extra ? GetNodeText(SelectSingleNode(extra, L"folder_lock/type")) : CString();
    const CString keptCurrent = m_strCurrentStudyUID;
    CVDataStudyInfo* last = nullptr;
    bool first = true;
    IXMLDOMNodeListPtr responses = SelectNodes(answer, L"//response[@status='SUCCESS']");
    const long count = responses ? responses->Getlength() : 0;
    // With the responses study A, related of A, study B, related of B, the body runs for r = 0 and
    // r = 2; the increment further down steps over the related ones.
    for (long r = 0; r < count; ++r) {
        SetProgress(0, -1);
        IXMLDOMNodePtr studyNode = SelectSingleNode(responses->Getitem(r), L"study");
        if (!studyNode)
            continue;
        if (GetNodeText(SelectSingleNode(studyNode, L"study_instance_uid")).IsEmpty()) {
            // A study no UID names cannot be told from any other; it is left out.
            ZeltoTraceEx(L"[AddExam] a study without study_instance_uid is skipped\n");
            continue;
        }
        const int openType = OpenTypeOf(studyNode);
        auto study = std::make_unique<CVDataStudyInfo>(studyNode, openType);
        study->Record().SetWDataObject(record != nullptr ? record->context : nullptr);
        study->SetStudyStatus();
        ZeltoTraceEx(L"[AddExam] 1");
        study->ViewState().SetExternalOpenType(lockType);
        if ((openType == 1 || openType == 3) && study->ExistBurnXml() == 0)
            SetProgress(1, InstanceCount(studyNode));
        bool givenUp = false;
        {
            // The inner scope ends the read-ahead as soon as the image series are built, before
            // the KO series and the registration.
            const MediumReadAhead ahead(studyNode, *study, openType);
            // The path compares text nodes, so a series without modality text matches neither this
            // list nor the KO list below.
            IXMLDOMNodeListPtr images = SelectNodes(studyNode, L"series[modality/text() !='KO']");
            for (long i = 0; images && i < images->Getlength() && !givenUp; ++i) {
                study->CreateSeries(images->Getitem(i), openType, 0, 1, 0);
                // Checked after each series, so a cancelled read stops the build at the next
                // series boundary.
                givenUp = ahead.GivenUp();
            }
        }
        // Leaves the whole call, not just this study. The unfinished record is freed by its
        // unique_ptr; studies stored from earlier responses stay loaded.
        if (givenUp) {
            ZeltoTraceEx(L"[AddExam] the headers' read was given up: the study is not opened\n");
            SetProgress(0, -1);
            m_strCurrentStudyUID = keptCurrent;
            return 0;
        }
        IXMLDOMNodeListPtr keyObjects = SelectNodes(studyNode, L"series[modality/text() ='KO']");
        for (long i = 0; keyObjects && i < keyObjects->Getlength(); ++i)
            study->CreateSeries(keyObjects->Getitem(i), 0, 1, 0, 0);
        CVDataManipulator::RemoveSeriesNotOpened(*study);
        // Copied out now, because the record is reset or moved away below while the UID is still
        // needed.
        const CString uid = study->GetStudyUID();
        // The response after a study's own lists its related studies; it opens nothing itself.
        IXMLDOMNodePtr related = r + 1 < count ? responses->Getitem(r + 1) : IXMLDOMNodePtr();
        if (related)
            ++r;
        CVDataStudyInfo* handled = nullptr;
        int moved = 0;
        if (MarkLoadedStudy(uid) != 0 && FindLoaded(uid) != nullptr) {
            handled = FindLoaded(uid);
            moved = MoveSeries(*study, handled);
            // These values must be taken over before the fresh record is freed. From here on a
            // non-null handled marks the merge path.
            handled->Record().SetOpenMode(study->Record().GetOpenMode());
            handled->Record().SetDemoFolderKey(study->Record().GetDemoFolderKey());
            study.reset();
        } else {
            if (IsKeyInList(uid) == 0)
                RegisterOpenedStudy(uid);
            GetMaxSeriesNumber(study.get());
        }
        CVDataStudyInfo* shown = handled != nullptr ? handled : study.get();
        // Only the first study built can become current, and one of open type 3 only with notify.
        if (first && (openType != 3 || notify != 0)) {
            m_strCurrentStudyUID = uid;
            m_strDisplayedStudyUID = uid;
            if (CVDataSeriesInfo* series = shown->GetSeriesInfo(0))
                m_strDisplayedSeriesUID = series->GetSeriesUID(0, -1);
            captures->SelectCaptureSet(uid);
        }
        // Cleared even when the study did not become current: with notify 0 and open types 3 then
        // 1, neither study does.
        first = false;
        if (handled != nullptr) {
            // Without a moved series the loaded record has gained nothing to read, so its states
            // are not loaded again.
            if (moved > 0)
                LoadPresentationStates(handled);
            if (IsKeyInList(uid) == 0)
                RegisterOpenedStudy(uid);
            IXMLDOMNodeListPtr selected = SelectNodes(related, L"study[@select='TRUE']");
            for (long i = 0; selected && i < selected->Getlength(); ++i) {
                const CString key = GetNodeText(SelectSingleNode(selected->Getitem(i), L"study_key"));
                // On the merge path related exams are not added; those already listed with the
                // study are flagged when their key matches a selected one.
                for (int e = 0; e < handled->GetRelatedExamCount(); ++e) {
                    if (CVDataStudyInfo* exam = handled->GetRelatedExam(e); exam->GetStudyKey() == key) {
                        exam->SetSelectedFlag(1);
                        break;
                    }
                }
            }
        } else {
            // Ownership passes here, so shown must not be used afterwards. A null answer means the
            // record was freed, and the study then does not count as the last one handled.
            CVDataStudyInfo* added = StoreLoadedStudy(std::move(study));
            if (added == nullptr)
                continue;
            handled = added;
            LoadPresentationStates(handled);
            AddRelatedExamsFromNode(related, handled);
        }
        last = handled;
    }
    SetProgress(0, -1);
    if (notify != 0 && last == nullptr) {
        m_strCurrentStudyUID = keptCurrent;
        return 0;
    }
    // The list's former content is replaced by one record, the last study handled, however many
    // the answer held. Without notify the list is left untouched.
    if (notify != 0 && out != nullptr)
        out->assign(1, last);
    // Only the last study is tested, and its record stays loaded although 0 is returned.
    if (last != nullptr && HasNoSeries(*last)) {
        m_strCurrentStudyUID = keptCurrent;
        return 0;
    }
    if (notify != 0) {
        // Stays 0 when there is no system info, which leads to the plain TriggerOpenStudy.
        int integration = 0;
        if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
            info->GetInfo(kIntegrationFlag, &integration, nullptr);
        if (integration == 1 && SelectSingleNode(answer, L"//study[@related_new_open='T']"))
            CVExtCallBroker::TriggerOpenRelated(last);
        else
            CVExtCallBroker::TriggerOpenStudy(last);
    }
    // Reached only on success; the exits that return 0 leave the pending study UID as it was.
    m_strPendingStudyUID.Empty();
    return 1;
}

// The headers of the study's presentation-state instances, read at once so that the views
// can apply them; an instance without a readable header is passed over. The states kept on
// this computer for the study (saved where no archive took them) join them.
int CVDataManager::LoadPresentationStates(CVDataStudyInfo* study)
{
    // The kept states and key objects need no loader, so they are added before the loader is
    // looked up and also when there is none.
    if (study != nullptr) {
        CVKeptPresentationStates::LoadInto(*study);
        CVKeptKeyObjects::LoadInto(*study);
    }
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    if (study == nullptr || loader == nullptr)
        return 1;
    for (int s = 0; s < study->GetNumOfNonImageSeries(); ++s) {
        CVDataSeriesInfo* series = study->GetNonImageSeriesInfoByIndex(s);
        // The non-image list may hold other modalities too; only PR instances are requested as
        // headers.
        if (series == nullptr || series->GetModality() != L"PR")
            continue;
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            CString callerId;
            CString imageType;
            void* header = nullptr;
            // Both the result 3 and a non-null header are required before the pointer is cast and
            // handed to the study.
            if (instance != nullptr &&
                loader->Request(LTT_HEADER, instance, callerId, imageType, &header, 0, 0, 1) == 3 && header != nullptr)
                study->AddGSPS(static_cast<CDcmObject*>(header));
        }
    }
    return 1;
}
