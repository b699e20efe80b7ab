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
};
