// The thumbnail bar of a viewer frame (control id 1006): a tab strip with the series or image
// thumbnails of the frame's study (tab 0) and its capture list (tab 1), two paging buttons and
// four buttons that shift the series through the frame's panes. The bar keeps a thumbnail mode
// per study, follows the layout manager's marks and, for a study still fetched from near-line
// storage, polls once a second until the study is ready.
#pragma once

#include "api/framework/IVObserver.h"
#include "base/CString.h"
#include "base/StringArray.h"
#include "viewer/module/VStripWnd.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CEXButton;
class CEXTabCtrl;
class CRImage;
class CStringList;
class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVDataUnit;
class CVThumbnailParamSet;
class CVThumbnailRenderer;
class CVThumbnailView;
class CVThumbnailWnd;
class CVThumbnaillist4Capture;
class CVAviWriter;
class CXTooltipWnd;

class HALVEX_EXPORT CVThumbnailContainer : public CVStripWnd, public IVObserver {
public:
    static constexpr int kDesignSize = 100;
    static constexpr UINT kTabId = 6200;
    static constexpr UINT kPreviousId = 6201;
    static constexpr UINT kNextId = 6202;
    static constexpr UINT kCaptureListId = 6203;
    static constexpr UINT kThumbnailWndId = 2100;
    static constexpr UINT kOneBackId = 32791;
    static constexpr UINT kPageBackId = 32792;
    static constexpr UINT kOneForwardId = 32793;
    static constexpr UINT kPageForwardId = 32794;
    static constexpr UINT_PTR kHsmTimer = 30030;
    static constexpr UINT kSeriesModeText = 1194;
    static constexpr UINT kCaptureText = 1195;
    static constexpr UINT kImageModeText = 1196;

    CVThumbnailContainer();
    ~CVThumbnailContainer() override;
    CVThumbnailContainer(const CVThumbnailContainer&) = delete;
    CVThumbnailContainer& operator=(const CVThumbnailContainer&) = delete;

    // Set before Create: the bar of the advanced thumbnail dialog, without tab pages.
    void SetEmbedded(int embedded) { m_embedded = embedded; }
    int IsEmbedded() const { return m_embedded; }
    void SetOwnerFrame(CWnd* frame) { m_frame = frame; }
    CWnd* GetOwnerFrame() const { return m_frame; }
    // Set while the bar stands in its frame's floating thumbnail dialog.
    void SetFloatingMark(int mark) { m_floatingMark = mark; }
    int GetFloatingMark() const { return m_floatingMark; }
    // The rectangle the bar takes of a frame client area at a zoom ratio.
    CRect CalcRect(CRect client, float ratio) const { return CutStrip(client, ratio); }
    // Takes the bar's rectangle out of the frame rectangle (position -1: GetTNPos).
    CRect CalcThumbnailRect(CRect* bar, CRect* frame, int position);
    // The frame's thumbnails per row or column.
    void SetThumbnailCount(int count) { SetPageCount(count); }
    int GetThumbnailCount() const { return m_pageCount; }
    void SetPageCount(int count);
    int Update(CVSubject* subject, std::uint64_t code) override;

    // Position and visibility of the bar on its frame.
    int GetTNPos();
    int GetTNVisible();
    virtual void SetTNPos(int position);
    virtual void ShowContainer(int show);
    void SetVisibleAndStore(int show);
    void ApplyBarOrientation(int horizontal);

    // Pages and buttons.
    void ShowTab(int tab);
    void SelectTab(int tab);
    int GetSelectedTab() const;
    void UpdateScrollButtons();
    // Page and step commands 1024 (page back) to 1027 (page forward): the layout manager shifts
    // a normal layout; a frame showing a dimension of enhanced data moves its frames by one or
    // by the cells of its preset.
    void ShiftSeries(UINT command);
    void SetDrawSuspended(int flag);
    int IsDragging();
    void HideTooltip();
    void ShowCaptureList(int show);
    void ShowThumbnailPane(int show);
    int OnContextCommand(UINT command);
    // The export commands (the thumbnail under the last right-click, or the whole study): the
    // images through the export dialog into files; how many were written.
    int ExportImages(UINT command);
    // The send command: the images of the thumbnail under the last right-click to the study
    // list's DICOM send dialog; 0 when the study did not come from the main database.
    int SendToRemoteHost();
    // 0 off tab 0; else 1 on a thumbnail, 2 beside them.
    int HitTestThumbnail(CPoint point);

    // The study mode table.
    void SetStudyThumbnailMode(CString studyUID, int mode);
    void RemoveStudyMode(CString studyUID);
    void RemovePatientModes(CString patientID);
    void ClearStudyMap();
    // -1 when the table has no mode for the study.
    int GetStoredMode(const CString& studyUID) const;

    // The study the bar shows, null when none, and its UID (empty when none).
    virtual CVDataStudyInfo* GetCurrentStudy();
    virtual CString GetCurrentStudyUID() { return m_currentStudyUID; }
    CVDataSeriesInfo* GetCurrentSeries();
    // 1 image thumbnails, otherwise series thumbnails.
    virtual int GetThumbnailMode();
    virtual void SetThumbnailMode(int mode);
    // The study's thumbnails in the mode (open option: the layout manager's third value);
    // 0 when they are shown already, 2 when they were built.
    virtual int OpenThumbnail(CString studyUID, int imageMode, int openOption, CStringList* keys);
    virtual void SelectStudyTab(int tab) { SelectTab(tab); }
    virtual void RedrawIfChanged(int series, int instance);
    // Command 8313: the selected images of a 2D view through the export dialog, one file each,
    // or as one movie of their pictures as drawn when all have one frame and AVI is chosen.
    virtual void SaveSeriesAsAvi(void* view);
    // Command 8315: the view's movie file (a CString) converted by the outside encoder into an
    // AVI of the export dialog's codec; "Saved" only when the encoder finished it.
    virtual void ExportSeriesToVideo(void* view, void* movie);
    // The frames of a multi-frame DICOM file rendered into temporary frame files in its folder
    // and kept by the bar for its next movie; their names in frameFiles. 0, or -1 when the file
    // does not open or a frame cannot be rendered (nothing kept then).
    int SplitFramesToTempFiles(const CString& dicomPath, std::vector<CString>& frameFiles);
    // The frames the bar keeps as one movie on the first free name of target + ".avi", through
    // the compressor the first frame's format picks: 2, or -1 with nothing of it left behind.
    // The kept frames are gone either way.
    int WriteCapturedFramesToAvi(const CString& target);
    // 0 when the unit's images mix multi-frame and single-frame ones, else 2; the largest frame
    // count and the number of images.
    static int CheckFrameMix(CVDataUnit& unit, int& largest, int& images);
    virtual void UpdateStudyTab(CString studyUID, int imageMode);
    virtual void CloseThumbnails();
    virtual void ClearThumbnails();
    // Viewed marks: the series given by key (a series UID) are marked viewed.
    virtual void ApplyStudyThumbnails(CString key, int value);
    void SelectSeries(CString seriesUID);
    int OpenThumbnailInstance(int number);
    int CloseStudy(CString studyUID);
    int ClearCaptureList();

    // Loading marks of a series; reset clears every mark first, complete marks 1 (else 2).
    virtual void UpdateSeriesThumbnailAndRedraw(CString studyUID, CString seriesUID, int reset, int complete);
    virtual void UpdateSeriesThumbnail(CString studyUID, CString seriesUID, int reset, int complete, int firstImage,
                                       int secondImage);
    virtual void UpdateDimensionThumbnail(CString studyUID, CString dimensionKey, int dimensionIndex, int reset,
                                          int complete);
    virtual void UpdateMammoSeriesThumbnail(CString studyUID, CString seriesUID, int reset, int complete,
                                            unsigned int viewType);
    virtual void UpdateMammoInstanceThumbnail(CString studyUID, CString seriesUID, int reset, int complete,
                                              int firstImage, int secondImage, unsigned int viewType);
    // The study again in the mode (-1: the mode it has).
    virtual void OpenStudy(CString studyUID, int tab);
    virtual void SetSelectMode(int mode) { m_selectMode = mode; }

    CVThumbnailWnd* GetThumbnailWnd() const { return m_wnd.get(); }
    CVThumbnailView* GetThumbnailView() const { return m_view.get(); }
    CVThumbnailParamSet* GetParamSet() const { return m_paramSet.get(); }
    CVThumbnailRenderer* GetRenderer() const { return m_renderer.get(); }
    CVDataUnit* GetThumbnailDataUnit() const { return m_dataUnit.get(); }
    CEXTabCtrl* GetTabCtrl() const { return m_tab.get(); }
    CEXButton* GetButton(UINT id) const;
    CVThumbnaillist4Capture* GetCaptureList() const { return m_captures.get(); }
    int IsHsmTimerRunning() const { return m_hsmTimer; }
    CString GetPendingStudyUID() const { return m_pendingStudyUID; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnShiftCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // The frames a dimension frame moves by for a page or step command; 0 for none.
    int DimensionStep(int frameIndex, const CString& dimension, UINT command);
    void CreateSeries();
    void CreateButtons(float ratio);
    void LoadShiftImages(float ratio);
    void LayoutButtons(CRect frame, int side);
    void SetTabCaption(int imageMode);
    int FrameIndex();
    int DisplayMode();
    CString FrameDimension(int frameIndex);
    int AskCombineAnswer();
    int ExpectedThumbnails(CVDataStudyInfo* study, int mode, int combine) const;
    void BuildDataUnit(CVDataStudyInfo* study, int mode, int combine, const CString& dimension, int frameIndex);
    void ShowStudyThumbnails(CVDataStudyInfo* study, int mode, int combine);
    void PlaceView();
    void RequestFirstPage(int mode, int combine);
    void SetTooltips(CVDataStudyInfo* study, int mode);
    void RemoveTooltips();
    void StopHsmTimer();
    void MarkThumbnails(const std::vector<int>& targets, int reset, int complete, bool single);
    std::vector<int> SeriesTargets(const CString& seriesUID, unsigned int viewType, bool mammo);
    CString ThumbnailLabel(int index);

    std::unique_ptr<CEXTabCtrl> m_tab;
    std::unique_ptr<CEXButton> m_previous;
    std::unique_ptr<CEXButton> m_next;
    std::unique_ptr<CEXButton> m_shift[4];             // one-back, page-back, one-forward, page-forward
    std::unique_ptr<CRImage> m_shiftImages[2][4];      // [vertical, horizontal][button]
    CRImage* m_previousImages[2] = {nullptr, nullptr}; // the resource manager's
    CRImage* m_nextImages[2] = {nullptr, nullptr};
    std::unique_ptr<CVThumbnailWnd> m_wnd;
    std::unique_ptr<CVThumbnailRenderer> m_renderer;
    std::unique_ptr<CVThumbnailView> m_view;
    std::unique_ptr<CVThumbnailParamSet> m_paramSet;
    std::unique_ptr<CVThumbnaillist4Capture> m_captures;
    int m_relation = 0;
    CString m_currentStudyUID;
    int m_hitIndex = -1;
    int m_pageCount = 10;
    std::unique_ptr<CXTooltipWnd> m_tooltip;
    int m_floatingMark = 0;
    std::unique_ptr<CVDataUnit> m_dataUnit;
    CStringArray m_modeKeys;
    std::map<std::wstring, int> m_modes;
    int m_embedded = 0;
    ULONG_PTR m_gdiplusToken = 0;
    CString m_shownDimension;
    int m_openOption = 0;
    int m_storedPosition = 1;
    int m_storedVisibility = 5;
    int m_pendingMode = 0;
    CString m_pendingStudyUID;
    int m_hidden = 0;
    int m_hsmTimer = 0;
    int m_selectMode = 0;
    CWnd* m_frame = nullptr;
    // The movie writer of the bar's exports and the quality of its captured movies (-1: the
    // compressor's own), kept between a split or capture and the write.
    std::unique_ptr<CVAviWriter> m_pAviWriter;
    int m_nAviQuality = -1;
};
