// The thumbnail container of a viewer frame (control id 1006): its position and show state,
// the strip it takes, how many thumbnails it lays out, and what the layout manager asks of it.
#pragma once

#include "api/framework/IVObserver.h"
#include "base/CString.h"
#include "viewer/module/VStripWnd.h"

class CStringList;
class CVDataStudyInfo;

class HALVEX_EXPORT CVThumbnailContainer : public CVStripWnd, public IVObserver {
public:
    static constexpr int kDesignSize = 128;

    CVThumbnailContainer() : CVStripWnd(kDesignSize, -1, RGB(52, 82, 62)) {}
    void SetOwnerFrame(CWnd* frame) { m_frame = frame; }
    CWnd* GetOwnerFrame() const { return m_frame; }
    // The rectangle the container takes of a frame client area at a zoom ratio.
    CRect CalcRect(CRect client, float ratio) const { return CutStrip(client, ratio); }
    void SetThumbnailCount(int count) { m_thumbnails = count; }
    int GetThumbnailCount() const { return m_thumbnails; }
    int Update(CVSubject* subject, std::uint64_t code) override;

    // The study the bar marks current, null when none, and its UID (empty when none).
    virtual CVDataStudyInfo* GetCurrentStudy() { return nullptr; }
    virtual CString GetCurrentStudyUID() { return CString(); }
    // 1 image thumbnails, otherwise series thumbnails.
    virtual int GetThumbnailMode() { return m_mode; }
    virtual void SetThumbnailMode(int mode) { m_mode = mode; }
    virtual int OpenThumbnail(CString /*studyUID*/, int /*imageMode*/, int /*keptState*/, CStringList* /*keys*/)
    {
        return 0;
    }
    virtual void SelectStudyTab(int /*tab*/) {}
    virtual void RedrawIfChanged(int /*series*/, int /*instance*/) {}
    virtual void SaveSeriesAsAvi(void* /*value*/) {}
    virtual void ExportSeriesToVideo(void* /*first*/, void* /*second*/) {}
    virtual void UpdateStudyTab(CString /*studyUID*/, int /*imageMode*/) {}
    virtual void SetTNPos(int position) { SetPosition(position); }
    virtual void ShowContainer(int show) { SetShowState(show); }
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

private:
    CWnd* m_frame = nullptr;
    int m_thumbnails = 10;
    int m_mode = 0;

public:
    // Marks of a dimension view and of the mammography series a unit shows.
    virtual void UpdateDimensionThumbnail(CString /*studyUID*/, CString /*dimensionKey*/, int /*dimensionIndex*/,
                                          int /*first*/, int /*here*/)
    {
    }
    virtual void UpdateMammoSeriesThumbnail(CString /*studyUID*/, CString /*seriesUID*/, int /*first*/, int /*here*/,
                                            unsigned int /*viewType*/)
    {
    }
    virtual void UpdateMammoInstanceThumbnail(CString /*studyUID*/, CString /*seriesUID*/, int /*first*/,
                                              int /*here*/, int /*firstImage*/, int /*secondImage*/,
                                              unsigned int /*viewType*/)
    {
    }
    // The study the bar shows from now (-1: by its own choice of tab), and whether a click
    // selects thumbnails (1) rather than opening them (0).
    virtual void OpenStudy(CString /*studyUID*/, int /*tab*/) {}
    virtual void SetSelectMode(int /*mode*/) {}
};
