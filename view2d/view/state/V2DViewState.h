// The state every part of the 2D view shares: its components, the mouse settings, the cell layout
// and the values the function unit hands the view, with their plain accessors.
#pragma once

#include "api/render2d/VView.h"
#include "base/CString.h"
#include "base/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCmdUI;
class CDC;
class CV2DParamSet;
class CV2DUICapture;
class CV2DUIDisplayDICOM;
class CV2DUIDisplayImage;
class CV2DUIDisplayScaleBar;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVDataFrameInfo;
class CVEmailSendDlg;
class CVDlgHideShowImage;
class CVDlg2DSubtract;
class CV2DMaskFrameWait;
enum class MaskWaitOutcome : int;
class CVDataUnit;
class CVProperties;
class CVUIAnnotateTIC;
class CVUICineControl;
class CVUIDeleteImage;
class CVUIDisplayOutline;
class CVUIEncapsulatedPDFctrl;
class CVUIErrorImage;
class CVUIScoutLine;
class CVUISequenceCtrl;
class CVUIShutterEllipse;
class CVUIShutterPolyline;
class CVUIShutterRectangle;
class CVUISpineLabel;
class CVUIVolumeMeasure;
class CVUIWholeAnnotateManager;
class CStringArray;
class CVWnd;
class CWnd;
class IVEngine;
class IXMLDOMNodePtr;
class cvUIDisplayMsg;

// The operations the dispatcher hands on: the view's own parameter work and the handlers that
// their own parts fill in.
enum class V2DOperation {
    ApplyPresentationState,
    ShowSettingsSheet,
    ProcessKeyObjectCommand,
    SelectImages,
    CaptureImageOnly,
    Capture,
    SetOverlayDisplay,
    ShowStudyPreview,
    SetDemographicDisplay,
    MoveSelectedImagesFirst,
    MoveSelectedImagesLast,
    ChangeSorting,
    SetAnnotationDisplay,
    KeepSelectedImages,
    MoveKeptImagesHere,
    ApplyWindowingPreset,
    ShowWindowingPresetSheet,
    ConfigureModalities,
    ZoomOrTool,
    ResetViewParameter,
    StartOrthoViewIntegration,
    SendSelectedInstanceKeys,
    SearchStudyReports,
    ShowHideImagesDialog,
    StartMediCADIntegration,
    ExportToSite,
    SelectExportFolder,
    OpenMferECG,
    StartQMassIntegration,
    SendEmail,
    OnMenuTallKid,
    DSA_Multiframe,
    SendToQze,
    StartMosaren,
    SendCriticalResult,
    SendStudyKeyNotice,
    SendStudyUIDToViewer,
    ToggleScoutSync,
    ShowSeriesPreview,
    StartVCeph,
    SendStudyStatus,
    SendStudyKey1969,
    StartDrCeph,
    ApplyCustomZoom,
    OnMenuSRView,
    OpenECGDocument,
    ShareImage,
    VolumeMeasureManager,
    PasteAnnotations,
    CopyRegionToClipboard,
    ScoutManager,
    CopySelectedImagesToClipboard,
    CopyToClipboard,
    UploadCaptures,
};

// One score of the peer-review list: a review code and its description.
struct PRI_PEERREVIEW_SCORE {
    CString code;
    CString description;
};

class CV2DView;
class CV2DViewActions;
class CV2DViewCommands;
class CV2DViewCore;
class CV2DViewGeometry;
class CV2DViewMouse;
class CV2DViewServices;

// The view owns one and hands each of its parts a reference to it; the parts read and write its
// values directly, everyone else through the accessors.
class CV2DViewState {
public:
    // Values the function unit hands the view.
    void SetOperationMode(int mode) { m_bOperationMode = mode; }
    void SetLayoutByManager(int flag) { m_bLayoutByManager = flag; }
    int IsLayoutByManager() const { return m_bLayoutByManager; }
    void SetCaptureHideNavigation(int flag) { m_bCaptureHideNavigation = flag; }
    int GetImageInvalid() const { return m_imageInvalid; }
    void SetImageInvalid(int flag) { m_imageInvalid = flag; }
    int GetMaximizedCell() const { return m_nMaximizedCell; }
    void SetMaximizedCell(int cell) { m_nMaximizedCell = cell; }
    int GetIgnorePaddingValue() const { return m_bIgnorePaddingValue; }
    int GetRButtonMode() const { return m_nRButtonMode; }
    int GetLRButtonMode() const { return m_nLRButtonMode; }
    int GetConfiguredPageIndicatorWidth() const { return m_pageIndicatorWidth; }
    std::vector<PRI_PEERREVIEW_SCORE>& PeerReviewScores() { return m_listPeerReviewScore; }

    // The components the view uses by name.
    CV2DUIDisplayImage* GetDisplayImage() const { return m_pDisplayImage; }
    CV2DUIDisplayDICOM* GetDisplayDICOM() const { return m_pDisplayDICOM; }
    CV2DUIDisplayScaleBar* GetScaleBar() const { return m_pScaleBar; }
    CVUICineControl* GetCineControl() const { return m_pCineControl; }
    CV2DUICapture* GetCapture() const { return m_pCapture; }
    CVUIErrorImage* GetErrorImage() const { return m_pErrorImage; }
    cvUIDisplayMsg* GetDisplayMsg() const { return m_pDisplayMsg; }
    void SetMonitorCols(int cols) { m_monitorCols = cols; }
    void SetSyncValue(int value) { m_syncValue = value; }
    int GetFirstVisibleIndex() const { return m_firstVisible; }
    void SetFirstVisibleIndex(int index) { m_firstVisible = index; }
    int GetAlternateFlag() const { return m_alternate; }
    void SetAlternateFlag(int flag) { m_alternate = flag; }

    int GetRedrawCount() const { return m_redraws; }
    int GetMonitorCols() const { return m_monitorCols; }
    int GetSyncValue() const { return m_syncValue; }

private:
    friend class CV2DView;
    friend class CV2DViewCore;
    friend class CV2DViewGeometry;
    friend class CV2DViewServices;
    friend class CV2DViewCommands;
    friend class CV2DViewActions;
    friend class CV2DViewMouse;

    int m_dragRows = 1;
    int m_dragCols = 1;
    int m_selectedComponent = -1;
    int m_monitorCols = 1;
    int m_pairFirst = 0;
    int m_pairSecond = 0;
    int m_syncValue = 0;
    int m_firstVisible = 0;
    int m_alternate = 0;
    int m_redraws = 0;

    CPoint m_ptLast{-1, -1};
    CPoint m_ptStart{0, 0};
    int m_nMaximizedCell = 0;
    CV2DUIDisplayImage* m_pDisplayImage = nullptr;
    CV2DUIDisplayDICOM* m_pDisplayDICOM = nullptr;
    CV2DUIDisplayScaleBar* m_pScaleBar = nullptr;
    CVUICineControl* m_pCineControl = nullptr;
    CVUIWholeAnnotateManager* m_pWholeAnnotateManager = nullptr;
    CVUISpineLabel* m_pSpineLabel = nullptr;
    CV2DUICapture* m_pCapture = nullptr;
    CVUIErrorImage* m_pErrorImage = nullptr;
    CVUIDeleteImage* m_pDeleteImage = nullptr;
    CVUIVolumeMeasure* m_pVolumeMeasure = nullptr;
    CVUISequenceCtrl* m_pSequenceCtrl = nullptr;
    CVUIAnnotateTIC* m_pAnnotateTIC = nullptr;
    CVUIEncapsulatedPDFctrl* m_pEncapsulatedPDF = nullptr;
    CVUIShutterEllipse* m_pShutterEllipse = nullptr;
    CVUIShutterRectangle* m_pShutterRectangle = nullptr;
    CVUIShutterPolyline* m_pShutterPolyline = nullptr;
    cvUIDisplayMsg* m_pDisplayMsg = nullptr;
    CVUIScoutLine* m_pScoutLine = nullptr;
    CVUIDisplayOutline* m_pDisplayOutline = nullptr;
    // The wait for a mask frame under way, for Escape and for a view closed meanwhile.
    CV2DMaskFrameWait* m_pMaskWait = nullptr;
    int m_bOperationMode = 0;
    int m_nSavedRows = 0;
    int m_nSavedCols = 0;
    int m_nRButtonMode = 0;
    int m_nRButtonWindowingVertical = 0;
    int m_nRButtonWindowingHorizontal = 0;
    int m_bRButtonOppositePanZoom = 0;
    int m_nLRButtonMode = 0;
    int m_bDragStarted = 0;
    // The drag holds the monitor cine; released however the drag ends.
    int m_bMonitorCineHeld = 0;
    int m_nRowFactor = 1;
    int m_nColFactor = 1;
    int m_bMaximized = 0;
    int m_bLayoutByManager = 0;
    int m_bPageIndicatorDrag = 0;
    int m_bIgnorePaddingValue = 0;
    int m_bCaptureHideNavigation = 0;
    int m_bPageIndicatorChanged = 0;
    std::vector<PRI_PEERREVIEW_SCORE> m_listPeerReviewScore;

    // Kept here beside the base's: the image-invalid flag, the configured page-indicator
    // width, the view and bitmap rectangles the geometry sets.
    int m_imageInvalid = 0;
    // The image of the picture last handed over; -1 before the first.
    int m_shownImage = -1;
    int m_pageIndicatorWidth = 0;
    CRect m_viewRect;
    CRect m_outerRect2D;
    // The MFER files of this view's last ECG hand-over, removed at the next one.
    CString m_mferFolder;
    // Delayed work checks it: the view may be gone when the delay is over.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
