/*
 * Owns a study's series and answers look-ups over them. The UID and key look-ups walk the four
 * lists in the order image, non-image, structured report, ECG, and what they return stays owned by
 * the study. Series combined into an image series are kept in a fifth list that these look-ups do
 * not search; GetCombineSourceSeries reaches them through the image series that refers to them.
 * Removal either hands ownership to the caller (GetNRemoveAtSeriesInfo) or destroys the series
 * (RemoveSeries, DeleteSeries), and it shifts the indexes of the series behind it.
 */
#include "api/study/studyinfo/series/VStudySeries.h"

#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/studyinfo/ListAt.h"

CVStudySeries::CVStudySeries(CVDataStudyInfo& study) : m_study(study) {}

CVStudySeries::~CVStudySeries()
{
    // Left to the members' own destructors, m_combinedSeries, declared last, would go first, while
    // image series still refer to its entries.
    m_imageSeries.clear();
    m_nonImageSeries.clear();
    m_srSeries.clear();
    m_ecgSeries.clear();
    // After every series that lists them.
    m_combinedSeries.clear();
}

CVDataSeriesInfo* CVStudySeries::AppendToList(int list, std::unique_ptr<CVDataSeriesInfo> series)
{
    SeriesList* lists[] = {&m_imageSeries, &m_nonImageSeries, &m_srSeries, &m_ecgSeries};
    // A series refused here is destroyed with the parameter, so the caller cannot try again with
    // it.
    if (list < 0 || list > 3 || !series)
        return nullptr;
    lists[list]->push_back(std::move(series));
    return lists[list]->back().get();
}

CVDataSeriesInfo* CVStudySeries::GetSeriesInfo(int index) const
{
    return studyinfo::At(m_imageSeries, index);
}

CVDataSeriesInfo* CVStudySeries::GetNonImageSeriesInfoByIndex(int index) const
{
    return studyinfo::At(m_nonImageSeries, index);
}

CVDataSeriesInfo* CVStudySeries::GetSRSeriesInfoByIndex(int index) const
{
    return studyinfo::At(m_srSeries, index);
}

CVDataSeriesInfo* CVStudySeries::GetECGSeriesInfoByIndex(int index) const
{
    return studyinfo::At(m_ecgSeries, index);
}

CVDataSeriesInfo* CVStudySeries::GetSeriesInfo(CString uid, int useOriginalUID) const
{
    for (const SeriesList* list : Lists()) {
        for (const auto& series : *list) {
            if (series->GetSeriesUID(useOriginalUID, -1) == uid)
                return series.get();
        }
    }
    return nullptr;
}

CVDataSeriesInfo* CVStudySeries::GetSeriesInfo(CString seriesUID, CString sopInstanceUID) const
{
    for (const SeriesList* list : Lists()) {
        for (const auto& series : *list) {
            // Both UIDs must match, and the search goes on past a series that has the series UID
            // but lacks the instance.
            if (series->GetSeriesUID(1, -1) == seriesUID && series->GetInstanceInfo(sopInstanceUID) != nullptr)
                return series.get();
        }
    }
    return nullptr;
}

CVDataSeriesInfo* CVStudySeries::GetSeriesInfoByKey(CString key) const
{
    for (const SeriesList* list : Lists()) {
        for (const auto& series : *list) {
            if (series->GetSeriesKey() == key)
                return series.get();
        }
    }
    return nullptr;
}

int CVStudySeries::GetSeriesIndex(CString uid, int useOriginalUID) const
{
    for (const SeriesList* listed : Lists()) {
        const SeriesList& list = *listed;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->GetSeriesUID(useOriginalUID, -1) == uid)
                return static_cast<int>(i);
        }
    }
    return -1;
}

CVDataSeriesInfo* CVStudySeries::GetNRemoveAtSeriesInfo(int index)
{
    // Tested before the iterator is formed, since begin() + index must stay inside the list.
    if (studyinfo::At(m_imageSeries, index) == nullptr)
        return nullptr;
    const auto at = m_imageSeries.begin() + index;
    // Released before the erase, which would otherwise delete the series being handed out.
    CVDataSeriesInfo* series = at->release();
    m_imageSeries.erase(at);
    return series;
}

CVDataSeriesInfo* CVStudySeries::GetNRemoveAtSeriesInfo(CString uid, int useOriginalUID)
{
    // The look-up yields only the series; the second pass finds its slot by address, so exactly
    // this one leaves even if others share its UID.
    CVDataSeriesInfo* series = GetSeriesInfo(uid, useOriginalUID);
    if (series == nullptr)
        return nullptr;
    for (SeriesList* list : {&m_imageSeries, &m_nonImageSeries, &m_srSeries, &m_ecgSeries}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->get() == series) {
                it->release();
                list->erase(it);
                return series;
            }
        }
    }
    return series;
}

int CVStudySeries::RemoveSeries(CVDataSeriesInfo* series)
{
    // Only image series are searched: a series of another list stays where it is, and the result
    // is 2 either way.
    for (auto it = m_imageSeries.begin(); it != m_imageSeries.end(); ++it) {
        if (it->get() == series) {
            // Out of the list before it goes: its destructor must not find itself filed.
            const std::unique_ptr<CVDataSeriesInfo> removed = std::move(*it);
            m_imageSeries.erase(it);
            break;
        }
    }
    return 2;
}

void CVStudySeries::DeleteSeries(CString uid)
{
    for (SeriesList* list : {&m_imageSeries, &m_nonImageSeries, &m_srSeries, &m_ecgSeries}) {
        // Walking down keeps the index right: erasing slot 2 shifts only slots already visited.
        // Each series of the UID goes, and it is destroyed only after it has left the list.
        for (size_t i = list->size(); i-- > 0;) {
            if ((*list)[i]->GetSeriesUID(1, -1) != uid)
                continue;
            const std::unique_ptr<CVDataSeriesInfo> removed = std::move((*list)[i]);
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

int CVStudySeries::IsInSeriesList(CVDataSeriesInfo* series) const
{
    if (series == nullptr)
        return 1;
    const CString uid = series->GetSeriesUID(0, -1);
    int result = 1;
    // The loop runs on after a match, so the last one decides and image series have the final
    // word. With 10 instances filed, a series of 10 gives -1 and one of 12 gives 0.
    // FindFiledSeries walks the same order and must stay in step.
    for (const SeriesList* list : {&m_nonImageSeries, &m_srSeries, &m_ecgSeries, &m_imageSeries}) {
        for (const auto& listed : *list) {
            if (listed->GetSeriesUID(0, -1) == uid)
                result = listed->GetInstanceCount() == series->GetInstanceCount() ? -1 : 0;
        }
    }
    return result;
}

CVDataInstanceInfo* CVStudySeries::GetInstanceInfo(CString seriesUID, CString sopInstanceUID) const
{
    for (const SeriesList* list : Lists()) {
        for (const auto& series : *list) {
            if (series->GetSeriesUID(1, -1) != seriesUID)
                continue;
            for (int i = 0; i < series->GetInstanceCount(); ++i) {
                CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
                if (instance == nullptr)
                    continue;
                // An instance of a KO series is matched by its KO SOP instance UID instead of its
                // own SOP instance UID.
                const CString uid =
                    series->IsKOSeries() ? instance->Identity().GetKOSOPInstanceUID() : instance->GetSOPInstanceUID();
                if (uid == sopInstanceUID)
                    return instance;
            }
            return nullptr;
        }
    }
    return nullptr;
}

CVDataSeriesInfo* CVStudySeries::GetCombineSourceSeries(CString uid) const
{
    for (const auto& series : m_imageSeries) {
        for (int i = 0; i < series->GetCombineSeriesCount(); ++i) {
            CVDataSeriesInfo* combined = series->GetCombinedSeriesInfo(i);
            if (combined != nullptr && combined->GetSeriesUID(0, -1) == uid)
                return series.get();
        }
    }
    return nullptr;
}

int CVStudySeries::GetViewedFrameCount() const
{
    int count = 0;
    for (const auto& series : m_imageSeries)
        count += series->GetViewedFrameCount();
    return count;
}

void* CVStudySeries::GetSeriesThumbnail(int index, const _CALLERID& caller)
{
    CVDataSeriesInfo* series = GetSeriesInfo(index);
    return series != nullptr ? series->GetThumbnail(caller) : nullptr;
}

void* CVStudySeries::ReleaseSeriesThumbnail(int index, const _CALLERID& caller)
{
    // The index must still name the series whose thumbnail was fetched: a removal in between
    // shifts it to another one. The result is null whether or not a series was found.
    if (CVDataSeriesInfo* series = GetSeriesInfo(index))
        series->ReleaseThumbnail(caller);
    return nullptr;
}

int CVStudySeries::CompleteSeriesLoading(CString uid, int useOriginalUID)
{
    // An unknown UID is not reported: the result is 2 all the same.
    if (CVDataSeriesInfo* series = GetSeriesInfo(uid, useOriginalUID))
        series->ModifyStatus(0, 1);
    return 2;
}
