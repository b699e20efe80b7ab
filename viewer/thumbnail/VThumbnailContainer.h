// The thumbnail bar of a viewer frame, as far as the layout manager uses it.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

class CStringList;
class CVDataStudyInfo;

class HALVEX_EXPORT CVThumbnailContainer {
public:
    virtual ~CVThumbnailContainer() = default;

    // The study the bar marks current, null when none, and its UID (empty when none).
    virtual CVDataStudyInfo* GetCurrentStudy() { return nullptr; }
    virtual CString GetCurrentStudyUID() { return CString(); }
    // 1 image thumbnails, otherwise series thumbnails.
    virtual int GetThumbnailCount() { return 0; }
    virtual void SetThumbnailMode(int /*mode*/) {}
    virtual int OpenThumbnail(CString /*studyUID*/, int /*imageMode*/, int /*keptState*/, CStringList* /*keys*/)
    {
        return 0;
    }
    virtual void SelectStudyTab(int /*tab*/) {}
    virtual void RedrawIfChanged(int /*series*/, int /*instance*/) {}
    virtual void SaveSeriesAsAvi(void* /*value*/) {}
    virtual void ExportSeriesToVideo(void* /*first*/, void* /*second*/) {}
    virtual void UpdateStudyTab(CString /*studyUID*/, int /*imageMode*/) {}
    virtual void SetTNPos(int /*position*/) {}
    virtual void ShowContainer(int /*show*/) {}
    virtual void CloseThumbnails() {}
    virtual void ClearThumbnails() {}
    virtual void ApplyStudyThumbnails(CString /*key*/, int /*value*/) {}

    // Marks of the shown series: first starts a new pass, here says whether the virtual
    // monitor lies on the bar's own monitor.
    virtual void UpdateSeriesThumbnailAndRedraw(CString /*studyUID*/, CString /*seriesUID*/, int /*first*/,
                                                int /*here*/)
    {
    }
    virtual void UpdateSeriesThumbnail(CString /*studyUID*/, CString /*seriesUID*/, int /*first*/, int /*here*/,
                                       int /*firstImage*/, int /*secondImage*/)
    {
    }
};
