// Filing the series of a worklist answer into the study's four lists.
#include "api/framework/CorbantEntry.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "api/host/StudyListRequestIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataKOSeriesInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/studyinfo/series/VStudySeries.h"

namespace studyseriesbuild {

int AskCombineByDescription()
{
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    return profile != nullptr ? profile->IsCombineSeriesByDescription() : 0;
}

// Multi-frame instances of a series, in series order.
std::vector<CVDataInstanceInfo*> MultiFrameInstances(CVDataSeriesInfo* series, int minimumFrames)
{
    // The pointers still belong to series and hold only while it lives. Both callers pass 2 as the
    // minimum, so a single-frame instance is left out.
    std::vector<CVDataInstanceInfo*> found;
    for (int i = 0; i < series->GetInstanceCount(); ++i) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        if (instance != nullptr && instance->GetFrameCount() >= minimumFrames)
            found.push_back(instance);
    }
    return found;
}

// A series of one multi-frame instance: its series UID gets "." and the running number.
CVDataSeriesInfo* OneInstanceSeries(CVDataSeriesInfo* built, CVDataInstanceInfo* instance, int k)
{
    // instance belongs to another series object than built, and that one must still be alive here.
    // The callers number from 0, so the first multi-frame instance gets the suffix .0 and the
    // second .1.
    built->RemoveInstanceInfoExpectParam(instance);
    built->SetMultiFrameFlag(1);
    CString suffix;
    suffix.Format(L".%d", k);
    built->AddInstanceUID(suffix);
    return built;
}

} // namespace studyseriesbuild

CVDataSeriesInfo* CVStudySeries::FindFiledSeries(const CString& uid) const
{
    // Same lists, order and last match as IsInSeriesList, so the series returned is the one whose
    // instance count led to the answer 0.
    CVDataSeriesInfo* filed = nullptr;
    for (const SeriesList* list : {&m_nonImageSeries, &m_srSeries, &m_ecgSeries, &m_imageSeries})
        for (const auto& listed : *list)
            if (listed->GetSeriesUID(0, -1) == uid)
                filed = listed.get();
    return filed;
}

int CVStudySeries::AskStudyList1554()
{
    // Preset, so that a missing module or a request that leaves it untouched means no split.
    int answer = 0;
    if (auto* module = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        module->Request(corbant::kStudyListSplitMultiframe, nullptr, nullptr, &answer);
    return answer;
}

int CVStudySeries::CreateSeries(IXMLDOMNodePtr seriesNode, int openMode, int keyObject, int merge)
{
    // The element is turned into a series first, since duplicates are judged by its UID and
    // instance count; when it is rejected, the series is destroyed on return.
    std::unique_ptr<CVDataSeriesInfo> series;
    if (keyObject != 0)
        series = std::make_unique<CVDataKOSeriesInfo>(seriesNode, &m_study);
    else
        series = std::make_unique<CVDataSeriesInfo>(seriesNode, &m_study, openMode, CString(), 0);
    if (keyObject == 0 && merge != 0 && series->GetInstanceCount() == 0)
        return 0;
    // A series filed with 10 instances and sent again with 10 is rejected; sent with 12 it goes to
    // case 0; a UID found in no list goes on to filing.
    switch (IsInSeriesList(series.get())) {
    case -1:
        return 0;
    case 0: {
        // Re-sent with another instance count: the filed series takes the instances it lacks,
        // so that none of the new ones is lost.
        CVDataSeriesInfo* filed = FindFiledSeries(series->GetSeriesUID(0, -1));
        const bool plain = keyObject == 0 && filed != nullptr && filed->IsKOSeries() == 0;
        // The trial series goes before the filed one reads the element for itself. With a KO
        // series on either side nothing is merged, yet the result is still 2.
        series.reset();
        if (plain)
            filed->CreateInstance(seriesNode, openMode);
        m_nHasSeries = 1;
        return 2;
    }
    default:
        break;
    }
    // Settled before series is moved away below. Both answers count only for a series that is no
    // key object and comes with merge set.
    const int split = series->IsMultiFrameSeries() != 0 ? AskStudyList1554() : 0;
    const int combine = studyseriesbuild::AskCombineByDescription();
    if (series->IsNonImageSeries() != 0)
        FileNonImageSeries(std::move(series));
    else
        FileImageSeries(std::move(series), seriesNode, openMode, keyObject == 0 && merge != 0 ? split : 0,
                        keyObject == 0 && merge != 0 ? combine : 0);
    m_nHasSeries = 1;
    return 2;
}

void CVStudySeries::FileNonImageSeries(std::unique_ptr<CVDataSeriesInfo> series)
{
    const CString modality = series->GetRealModality();
    // SR anywhere in the modality is enough, while ECG must be the whole of it.
    if (modality.Find(L"SR") >= 0)
        m_srSeries.push_back(std::move(series));
    else if (modality == L"ECG")
        m_ecgSeries.push_back(std::move(series));
    else
        m_nonImageSeries.push_back(std::move(series));
}

void CVStudySeries::FileImageSeries(std::unique_ptr<CVDataSeriesInfo> series, const IXMLDOMNodePtr& seriesNode,
                                    int openMode, int split, int combine)
{
    // Splitting comes first, so the split series are not combined. CombineByDescription leaves
    // series in place when it returns false, so it can still be filed here.
    if (split != 0) {
        SplitMultiFrameSeries(std::move(series), seriesNode, openMode);
        return;
    }
    if (combine != 0 && CombineByDescription(series))
        return;
    m_imageSeries.push_back(std::move(series));
}

void CVStudySeries::SplitMultiFrameSeries(std::unique_ptr<CVDataSeriesInfo> series, const IXMLDOMNodePtr& seriesNode,
                                          int openMode)
{
    // Five instances, two of them multi-frame, give one series for the three others and then one
    // for each of the two, with the suffixes .0 and .1. All are built anew from the element;
    // series only supplies the instance pointers and, being a parameter, lives until the end.
    const std::vector<CVDataInstanceInfo*> multiFrame = studyseriesbuild::MultiFrameInstances(series.get(), 2);
    // False when every instance is multi-frame, so that no empty series is filed.
    if (static_cast<int>(multiFrame.size()) < series->GetInstanceCount()) {
        auto singles = std::make_unique<CVDataSeriesInfo>(seriesNode, &m_study, openMode, CString(), 1);
        singles->RemoveMultiFrameInstanceInfo();
        m_imageSeries.push_back(std::move(singles));
    }
    for (size_t k = 0; k < multiFrame.size(); ++k) {
        auto built =
            std::make_unique<CVDataSeriesInfo>(seriesNode, &m_study, openMode, multiFrame[k]->GetSOPInstanceUID(), 0);
        studyseriesbuild::OneInstanceSeries(built.get(), multiFrame[k], static_cast<int>(k));
        m_imageSeries.push_back(std::move(built));
    }
}

// The study owns a combined series; each image series of its description lists it and its
// instances without owning them, so that any of them may go first.
bool CVStudySeries::CombineByDescription(std::unique_ptr<CVDataSeriesInfo>& series)
{
    const CString description = series->GetSeriesDescription();
    bool combined = false;
    for (const auto& listed : m_imageSeries) {
        // An empty description matches nothing, or all series without one would run together. The
        // loop does not stop at a match: every image series of the description takes the series
        // in.
        if (listed->GetSeriesDescription().IsEmpty() || listed->GetSeriesDescription() != description)
            continue;
        listed->AddSeriesReference(series.get());
        for (int i = 0; i < series->GetInstanceCount(); ++i)
            listed->AddInstance(series->GetInstanceInfo(i));
        CVDataStudyInfo::ReflashSequenceData(listed.get());
        combined = true;
    }
    // Moving the unique_ptr leaves the series object where it is, so the references handed out
    // above stay good.
    if (combined)
        m_combinedSeries.push_back(std::move(series));
    return combined;
}

int CVStudySeries::AddSeries(CVDataSeriesInfo* series)
{
    if (series == nullptr)
        return 0;
    // Unlike CreateSeries this merges nothing: a UID already filed is refused whatever its
    // instance count. Nor is the series split or combined.
    const int filed = IsInSeriesList(series);
    if (filed == -1)
        return 0;
    if (filed == 0)
        return 0;
    SeriesList* list = &m_imageSeries;
    if (series->IsNonImageSeries() != 0) {
        const CString modality = series->GetRealModality();
        list = modality == L"SR" ? &m_srSeries : modality == L"ECG" ? &m_ecgSeries : &m_nonImageSeries;
    }
    // Taken only once filed: should filing fail, the caller still owns the series.
    list->emplace_back(series);
    m_nHasSeries = 1;
    return 1;
}

int CVStudySeries::CreateMultiframeSplitSeries(IXMLDOMNodePtr seriesNode, int openMode)
{
    auto whole = std::make_unique<CVDataSeriesInfo>(seriesNode, &m_study, openMode, CString(), 0);
    if (whole->GetInstanceCount() == 0)
        return 0;
    std::vector<CVDataInstanceInfo*> multiFrame;
    // Instances already held by an image series are dropped, so that a repeated call does not file
    // them twice. The pointers kept belong to whole, which must outlive the loop below.
    for (CVDataInstanceInfo* instance : studyseriesbuild::MultiFrameInstances(whole.get(), 2)) {
        bool filed = false;
        for (const auto& listed : m_imageSeries)
            filed = filed || listed->GetInstanceInfo(instance->GetSOPInstanceUID()) != nullptr;
        if (!filed)
            multiFrame.push_back(instance);
    }
    for (size_t k = 0; k < multiFrame.size(); ++k) {
        auto one = std::make_unique<CVDataSeriesInfo>(seriesNode, &m_study, openMode, CString(), 0);
        studyseriesbuild::OneInstanceSeries(one.get(), multiFrame[k], static_cast<int>(k));
        // Looks from the back for the last image series with the same UID and files right behind
        // it, so that parts sharing that UID follow each other in order; without a match the new
        // one goes last. The place is sought anew for each part because insert invalidates
        // iterators.
        auto after = m_imageSeries.end();
        for (auto it = m_imageSeries.end(); it != m_imageSeries.begin();) {
            --it;
            if ((*it)->GetSeriesUID(1, -1) == one->GetSeriesUID(1, -1)) {
                after = it + 1;
                break;
            }
        }
        m_imageSeries.insert(after, std::move(one));
    }
    m_nHasSeries = 1;
    return 2;
}
