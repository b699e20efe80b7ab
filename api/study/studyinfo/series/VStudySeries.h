// The series of a study in four lists (image, non-image, structured report, ECG), and the
// series combined into image series of their description: filing them from the worklist
// answer, the look-ups over the lists, and the key images they mark.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <array>
#include <memory>
#include <vector>

struct _CALLERID;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;

class CORBANT_EXPORT CVStudySeries {
public:
    using SeriesList = std::vector<std::unique_ptr<CVDataSeriesInfo>>;

    // The series it builds belong to that study.
    explicit CVStudySeries(CVDataStudyInfo& study);
    CVStudySeries(const CVStudySeries&) = delete;
    CVStudySeries& operator=(const CVStudySeries&) = delete;
    ~CVStudySeries();

    // 2 when the element was taken (filed, split, combined, or merged into the series filed
    // under its UID), 0 when it was rejected.
    int CreateSeries(IXMLDOMNodePtr seriesNode, int openMode, int keyObject, int merge);
    // 0 for a null series or a duplicate (the caller keeps it); ownership passes to the study otherwise.
    int AddSeries(CVDataSeriesInfo* series);
    // 2 after splitting the multi-frame instances into series of their own, 0 without instances.
    int CreateMultiframeSplitSeries(IXMLDOMNodePtr seriesNode, int openMode);

    int GetSeriesCount() const { return static_cast<int>(m_imageSeries.size()); }
    CVDataSeriesInfo* GetSeriesInfo(int index) const;
    int GetNumOfNonImageSeries() const { return static_cast<int>(m_nonImageSeries.size()); }
    CVDataSeriesInfo* GetNonImageSeriesInfoByIndex(int index) const;
    int GetNumOfSRSeries() const { return static_cast<int>(m_srSeries.size()); }
    CVDataSeriesInfo* GetSRSeriesInfoByIndex(int index) const;
    int GetNumOfECGSeries() const { return static_cast<int>(m_ecgSeries.size()); }
    CVDataSeriesInfo* GetECGSeriesInfoByIndex(int index) const;
    const SeriesList& ImageSeries() const { return m_imageSeries; }
    CVDataSeriesInfo* GetSeriesInfo(CString uid, int useOriginalUID) const;
    CVDataSeriesInfo* GetSeriesInfo(CString seriesUID, CString sopInstanceUID) const;
    CVDataSeriesInfo* GetSeriesInfoByKey(CString key) const;
    // Position within the list that holds the series; -1 when none does.
    int GetSeriesIndex(CString uid, int useOriginalUID) const;
    // Ownership of the removed series passes to the caller.
    CVDataSeriesInfo* GetNRemoveAtSeriesInfo(int index);
    CVDataSeriesInfo* GetNRemoveAtSeriesInfo(CString uid, int useOriginalUID);
    int RemoveSeries(CVDataSeriesInfo* series);
    void DeleteSeries(CString uid);
    // 1 when no series has the UID, else -1 for an equal and 0 for a different instance count.
    int IsInSeriesList(CVDataSeriesInfo* series) const;
    CVDataInstanceInfo* GetInstanceInfo(CString seriesUID, CString sopInstanceUID) const;
    CVDataSeriesInfo* GetCombineSourceSeries(CString uid) const;
    int GetViewedFrameCount() const;
    void* GetSeriesThumbnail(int index, const _CALLERID& caller);
    void* ReleaseSeriesThumbnail(int index, const _CALLERID& caller);
    int CompleteSeriesLoading(CString uid, int useOriginalUID);
    // Marks the instance of that SOP instance UID (one of a single frame) or its frame
    // frameIndex as a key image (state 4), in the first image series that is no KO, SR or PR
    // series and holds it: 1, or 0 when nothing was marked.
    int SetAsKeyImage(CString sopInstanceUID, int frameIndex);
    int IsHasSeriesInfo() const { return m_nHasSeries; }
    // Appends the series as it stands to list 0 (image), 1 (non-image), 2 (structured report)
    // or 3 (ECG), whatever its modality: for series filed by hand. The study takes it.
    CVDataSeriesInfo* AppendToList(int list, std::unique_ptr<CVDataSeriesInfo> series);
    // Files the series' single-frame instances as one series and each multi-frame instance as
    // a series of its own.
    void SplitMultiFrameSeries(std::unique_ptr<CVDataSeriesInfo> series, const IXMLDOMNodePtr& seriesNode,
                               int openMode);

    // The study list's answer to request 1554 (split multi-frame series; link presentation
    // states only to series holding the instance); 0 when it does not answer.
    static int AskStudyList1554();

private:
    // The four lists in lookup order.
    std::array<const SeriesList*, 4> Lists() const
    {
        return {&m_imageSeries, &m_nonImageSeries, &m_srSeries, &m_ecgSeries};
    }
    void FileNonImageSeries(std::unique_ptr<CVDataSeriesInfo> series);
    void FileImageSeries(std::unique_ptr<CVDataSeriesInfo> series, const IXMLDOMNodePtr& seriesNode, int openMode,
                         int split, int combine);
    // Takes the series when an image series of its description took it in.
    bool CombineByDescription(std::unique_ptr<CVDataSeriesInfo>& series);
    CVDataSeriesInfo* FindFiledSeries(const CString& uid) const;

    CVDataStudyInfo& m_study;
    SeriesList m_imageSeries;
    SeriesList m_nonImageSeries;
    SeriesList m_srSeries;
    SeriesList m_ecgSeries;
    SeriesList m_combinedSeries; // combined into image series of their description; owned here
    int m_nHasSeries = 0;
};
