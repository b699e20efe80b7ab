// The 2D view of a window pane: the root view holds the pane, one child view per cell while
// the layout has more than one. Every view carries the full set of image, overlay, annotation
// and navigation components, so each cell draws and hit-tests them by itself.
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
    ApplyPresentationState, ShowSettingsSheet, ProcessKeyObjectCommand, SelectImages, CaptureImageOnly, Capture,
    SetOverlayDisplay, ShowStudyPreview, SetDemographicDisplay, MoveSelectedImagesFirst, MoveSelectedImagesLast,
    ChangeSorting, SetAnnotationDisplay, KeepSelectedImages, MoveKeptImagesHere, ApplyWindowingPreset,
    ShowWindowingPresetSheet, ConfigureModalities, ZoomOrTool, ResetViewParameter, StartOrthoViewIntegration,
    SendSelectedInstanceKeys, SearchStudyReports, ShowHideImagesDialog, StartMediCADIntegration, ExportToSite,
    SelectExportFolder, OpenMferECG, StartQMassIntegration, SendEmail, OnMenuTallKid, DSA_Multiframe, SendToQze,
    StartMosaren, SendCriticalResult, SendStudyKeyNotice, SendStudyUIDToViewer, ToggleScoutSync, ShowSeriesPreview,
    StartVCeph, SendStudyStatus, SendStudyKey1969, StartDrCeph, ApplyCustomZoom, OnMenuSRView, OpenECGDocument,
    ShareImage, VolumeMeasureManager, PasteAnnotations, CopyRegionToClipboard, ScoutManager,
    CopySelectedImagesToClipboard, CopyToClipboard, UploadCaptures,
};

// One score of the peer-review list: a review code and its description.
struct PRI_PEERREVIEW_SCORE {
    CString code;
    CString description;
};

class CV2DView : public CVView {
public:
    explicit CV2DView(int kind);
    ~CV2DView() override;

    int ReDrawView(int index) override;
    // The cell layout of a root view (rows and columns times the row and column factors):
    // 2, or -1 for fewer than one cell or without the view's parameter.
    int SetViewLayout(int rows, int cols, int flag) override;
    // The layout while switching the maximised state; page start goes with the layout.
    int ToggleMaximizedLayout(int rows, int cols, int pageStart);
    // The layout of a loaded layout presentation state.
    int ApplyViewLayout(int rows, int cols);
    int ProcessCommand(UINT id) override { return CmdExcute(static_cast<int>(id)); }
    int ProcessCommandUI(CCmdUI* cmdUI) override { return UpdateCommandState(cmdUI); }
    int BuildContextMenu() override { return 0; }
    // Enables the host's entries 102, 103, 110 and 111; 2, or 0 without the data unit.
    int UpdateCommandState(CCmdUI* cmdUI);
    bool IsMaximized() const override { return m_bMaximized != 0; }
    int SetSyncAllFlag(int flag) override;
    int SetDibInfo(int pane, const _DISPLAY_INFO& info) override;
    // The first cell's picture is of the image at index.
    bool IsShowingImage(int index) override;
    CVDib* GetDib(int index) override;
    int GetAbsolutePostion(POINT* point) override;
    CRect GetBitmapRect() override { return m_outerRect2D; }
    int ChangePalette(const void* entries, CString name) override;
    int RemovePalette() override;
    int SelectViewStatusUpdate(std::uint64_t id, IVParameter* params, int value) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    // Tells the root view's parameter this view's cell rectangle (10115).
    int UpdateCellSize();

    // Geometry, page indicator and captures.
    using CVUIComponent::SetPosition;
    int SetPosition(RECT* rect, int flag) override;
    CRect CalRealViewRect(CRect rect) override;
    int GetPageIndicatorWidth() override;
    int DrawPageIndicator(CDC* dc) override;
    // The image alone; nothing for a hidden image without privilege 302.
    int DrawImageOnly(CDC* dc) override;
    // A cell whose picture is of another study than the image it now shows (its pane was just
    // given another patient's or exam's images) stays black, texts and all, until its own
    // picture comes: the new study's texts never stand over the former study's picture.
    int Draw(CDC* dc) override;
    // The privilege test of the system (a test may stand in for it).
    virtual int CheckViewPrivilege(int code);
    int GetCaptureImage(WORD kind, CVDib* dib) override;
    int GetScaledCaptureImage(WORD kind, int width, CVDib* dib);
    // The cell as shown for a scaled capture: its navigation marks are not hidden.
    virtual int GetUnscaledCaptureImage(WORD kind, CVDib* dib) { return RenderCapture(kind, false, dib); }
    int GetAreaCalculationFromPseudo(int* count, int* width, int* height, double* spacingX, double* spacingY,
                                     int mode, int lower, int upper) override;

    // Pages of the view's images. The remainder of the division goes to remainder when given.
    int GetPageCount(int* remainder = nullptr);
    int GetCurrentPage(int* remainder = nullptr);
    int GoToPage(int page);
    CRect GetPageIndicatorRect();
    int GetPageIndicatorUnit();
    CRect GetPageIndicatorTrack();
    CRect GetPageThumbRect();
    int IsInPageIndicator(CPoint point);
    int GetPageAtPosition(CPoint point);
    // Wheel scrolling: mode 0 one image, 1 a row, 2 a page, 3 the sequence.
    int WheelScroll(short delta, int mode);
    int WheelSequence(short delta);
    int SetViewRectAndCellSize(int left, int top, int right, int bottom);
    static int DampDragDelta(int delta);
    static int DominantDragDelta(POINT* point);
    int InvalidateCells(int index, int keepCine);
    int SetSavedLayout(int rows, int cols);
    void GetSavedLayout(int& rows, int& cols) const;
    int IsCinePlaying();
    int CanMaximizeCell();
    // The view's images written for the site's outside system as its profile names it (flag 1
    // from the function unit: a key-image site takes the layout's current data). -1 when a
    // needed record or the site name is missing or a sequence is full, 0 when a cell has no
    // view, 1 otherwise.
    int ExportToSite(int flag);
    // Creates every folder along the path ("/" separated, the part before each separator after
    // the first); the last one made goes to last. Always 2.
    static int CreateFolderPath(const CString& path, CString& last);
    // The image's DICOM file written to target: copied for a study opened from local files,
    // else downloaded (a JPEG 2000 file header taken out of its pixel data). 2 when the file is
    // there, -1 when it cannot be had, 0 when the JPEG 2000 rewrite failed (the download stays).
    static int FetchInstanceFile(CVDataInstanceInfo* instance, const CString& target);
    // A folder the user chooses, kept as the export folder of the system information; empty
    // when cancelled or without the view's window.
    CString SelectExportFolder();
    // The scout manager's answers for the menu: scout lines following the views (the scout mode
    // and automatic synchronisation both on), and the synchronisation between monitors.
    int IsScoutLineActive();
    int GetScoutLineState();
    // Scout synchronisation between monitors switched; 0 without the scout manager.
    int ToggleScoutSync();
    // 130: the simple-view dialog on the view's study, handed to the scout manager; 0 without
    // the parameter set or the data unit.
    int ShowStudyPreview();
    // 102 shows the note of the shown key-object series, 103 saves the key images as a key
    // object; 0 without a data unit or parameter, or when the save is refused.
    int ProcessKeyObjectCommand(int command);
    // One instance fetched by WADO from the server into the download file and copied (or,
    // with decompress, rewritten uncompressed) as "<output folder>/<uid>.dcm": 2 when done, -1
    // otherwise (nothing of a failed answer left behind). caFile: the authorities an https
    // peer must chain to, empty for the system's store.
    static int GetDICOMFromServer(CString serverURL, CString wadoPath, CString objectUID, CString outputFolder,
                                  CString downloadFile, int decompress, const CString& caFile = CString());
    // A UID the server may be asked for: digits and dots, at most 64.
    static bool IsRequestableUID(const CString& uid);
    // The OrthoView save-job files of the remote folder copied into the local folder; 2 or -1.
    int GetOrthoViewSaveJobFiles(const CString& remoteFolder, const CString& localFolder);
    // Hand-overs of images and documents to outside programs. Every program starts from its
    // path with an argument vector; files with patient data go to folders of the user's own.
    // Structured report n of the study copied and opened in Torvel (local files only); -1
    // without the relation manager or when the copy failed, else 2.
    int OnMenuSRView(int index);
    // ECG document n of the study fetched and opened in Kestrin; -1 without the relation
    // manager, else 2.
    int OpenECGDocument(int index);
    // The ECGs of this view and its synchronised views as MFER files for Corveth, or without
    // Corveth the ECG under the pointer in Kestrin; 0 without window, parameter or data unit.
    int OpenMferECG(int first, int second);
    // This view's relation key, then the synchronised views', each once (its last place kept).
    int CollectSyncViews(std::vector<int>& keys);
    // FileInfo.xml from Corveth's template beside its program, written into the folder; the
    // arguments for Corveth ("-f" and the file).
    static std::vector<CString> WriteECGFileInfo(const CString& ecgList, const CString& corvethPath,
                                                 const CString& folder);
    // The selected images sent to the tele-consultation program; 2 when it was started.
    int SendToQze();
    // The selected images downloaded into mediCAD's import folder, its parameter file written
    // and mediCAD started; 0.
    int StartMediCADIntegration();
    // The selected images downloaded into OrthoView's study folder, its parameter file written
    // and its number posted to the main window (1530); 0.
    int StartOrthoViewIntegration();
    // The study (scope 1) or series (2) downloaded for QMass (qmass 1) or QFlow, its load
    // script written and posted to the main window (5024); 0.
    int StartQMassIntegration(int qmass, int scope);
    // Two or three selected images handed to the composer; 2 when it was started.
    int StartMosaren();
    // VCeph: the selected images downloaded, its patient file written and the program started
    // in its folder; 0.
    int StartVCeph();
    // The VCeph program folder of the user's keys, ending with "/"; empty when not installed.
    static CString GetVCephFolder();
    // The downloaded images' UIDs appended; 2 when the loop ran, 0 when it did not start, -1
    // when a download failed.
    int PrepareVCephImages(std::vector<CString>& uids);
    // test.txt in the folder; 2 when written, 0 without the view's study.
    int WriteVCephPatientFile(const std::vector<CString>& uids, const CString& folder);
    // A date as VCeph reads it, "YYYY.MM.DD" from the date's own digits; others unchanged.
    static CString VCephDate(const CString& date);
    // DrCeph (407 X-ray, 408 photograph): the first selected image as a JPEG; 0.
    int StartDrCeph(int command);
    int PrepareDrCephImage(CString& name);
    int ImportToDrCeph(const CString& name, int command);
    // The current image captured for TallKid with its exchange file, and TallKid started;
    // 2 when the start was tried, -1 when the hand-over ended before it.
    int OnMenuTallKid();
    // TallKid's exchange document of the study and series (patient data as the study has it).
    static IXMLDOMNodePtr BuildTallKidDocument(const CVDataStudyInfo& study, const CVDataSeriesInfo& series);
    // An element with the text appended to the parent by the parent's document.
    static IXMLDOMNodePtr AppendTextChild(IXMLDOMNodePtr parent, const CString& name, const CString& text);
    // A date as eight digits YYYYMMDD from its own digits; empty when it has not eight.
    static CString EightDigitDate(const CString& date);
    // The temporary folder of the system information ending with "/"; empty when unset.
    static CString HandoverTempFolder();
    // A new folder only the user may enter, in the temporary folder; empty on failure.
    static CString NewHandoverFolder(LPCWSTR prefix);
    // The structured-report program Torvel (system information 10054 in IHE mode, else
    // 10032) and the waveform viewer Kestrin (10034) started with the parameters; 2 or -1.
    int OpenTorvel(const CString& parameters);
    int OpenECZAdizav(const CString& parameters);
    // Starts the program in that folder, waits half a second; always 1.
    int StartECZAdizav(const CString& program, const CString& parameters, const CString& folder);
    int StartECZAdizav(const CString& program, const std::vector<CString>& arguments, const CString& folder);
    // The load script of QMass (qmass 1; scope 1 the study, else the series) or QFlow.
    static CString QMassLoadScript(int qmass, int scope, const CString& studyPath, int studyNumber);
    // The script written over scriptPath; 1, or 0 when the file cannot be written.
    static int WriteQMassLoadScript(int qmass, int scope, const CString& scriptPath, const CString& studyPath,
                                    int studyNumber);
    // The file rewritten uncompressed in its place; 1, or 0 with the file as it was.
    static int DecompressDicomFile(const CString& path);
    static ATOM AddGlobalAtom(const CString& text);
    // The mediCAD folder of the machine's keys: its DICOM import or export folder, or (flag
    // clear) the program's path; 1 with out filled, 0 when a key or value is missing.
    static int GetMediCADPath(CString& out, int importExport, int exportFlag);
    // The TallKid folder of the machine's keys; 1 with out filled, else 0 and out unchanged.
    static int GetTallKidFolder(CString& out);
    // Whether the machine's keys name a TallKid folder, asked once.
    static bool IsTallKidInstalled();
    // The JPEG copy's size: the width rounded up to 4, the height made square by the pixel
    // spacing when it has two non-zero values; empty for a picture of no size.
    static CSize JpegCopySize(int columns, int rows, double rowSpacing, double columnSpacing, bool twoSpacings);
    // Frame 0 of the DICOM file as a 150 dpi JPEG file: 0, the parser's code when the file does
    // not open, 39 when it cannot be rendered or written.
    static int ConvertImage(const CString& source, const CString& destination);
    // The instance ("SERVER" or "DICOMDIR") as "<folder><name>.jpg", numbered "_0", "_1" ...
    // beside existing files; 1 when written.
    static int ProcessConvertImage(CString folder, CString name, CString kind, CVDataInstanceInfo* instance);
    // The first key-image mark (1 or 5) of the set's images; 0 when none carries one.
    static int HasKeyImage(CV2DParamSet* set);
    // The key images captured into the temporary folder and handed to the main window
    // (message 4025); 2 when done, 0 without a key image or data unit, -1 when a capture failed.
    int SendKOGReport();
    // The key images captured as JPEG files named by the site's export template; 2 when done,
    // 0 without a template, data unit or key image, -1 when a capture failed.
    int SaveKOImage();
    // The number after the highest "%seq" number of existing files (0 when none) and its digits.
    static int GetNextSequenceNumber(const CString& pathTemplate, int& digits);
    // The template filled for the instance, "%seq" numbered; a template without it numbers the
    // name ("_1" ...) rather than write over an existing file.
    static CString KeyImageExportPath(const CString& pathTemplate, CVDataInstanceInfo& instance, int& digits);
    // 187: the study's reports and the selected images handed to the study list's send dialog.
    int SearchStudyReports();
    // 186: the selected images' keys with the patient's and study's data (study-list 1728).
    int SendSelectedInstanceKeys();
    // 205 (flag 0) and 206 (flag 1): the study key for the assignment of a review doctor.
    int SendStudyKeyNotice(int flag);
    // Appends the study list's peer-review scores to the view's list.
    void LoadPeerReviewScores();
    // The result document of 187 before its reports and images: worklist/response/study.
    static IXMLDOMNodePtr BuildStudyReportsDocument(CVDataStudyInfo& study);
    // The text as a timed message for the "OPTION" display time; none when that is 0.
    static void ShowTimedText(const CString& text);
    static void AppendInstanceElement(IXMLDOMNodePtr parent, CVDataInstanceInfo& instance);
    // 401: the fusion dialog on the last selected image's series and instance; 0 without one.
    int ShowSeriesPreview();
    // Updates the series preview with the last selected image and the flag.
    int UpdateSeriesPreview(int flag);

    // Values the function unit hands the view.
    void SetOperationMode(int mode) { m_bOperationMode = mode; }
    void SetLayoutFactors(int rows, int cols);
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
    // Tells the related parameter the view's rectangle (parameter 10115).
    void ReportPosition();
    // The stored layout pair (rows and cols the unit last gave).
    void SetDragOrigin(int rows, int cols);
    void GetDragOrigin(int& rows, int& cols) const;
    void ScrollByCells(int rows, int cols);
    void SelectComponent(int component, int flag) { m_selectedComponent = component; }
    void SetMonitorCols(int cols) { m_monitorCols = cols; }
    void SetCellPair(int first, int second);
    void SetSyncValue(int value) { m_syncValue = value; }
    int GetFirstVisibleIndex() const { return m_firstVisible; }
    void SetFirstVisibleIndex(int index) { m_firstVisible = index; }
    int GetAlternateFlag() const { return m_alternate; }
    void SetAlternateFlag(int flag) { m_alternate = flag; }

    void ResetView();
    void HideView() { Hide(); }
    void StopCineControl() { PrepareCineControl(0, 0); }
    // The tool window's cine button shows or hides the control.
    void ShowCineControl(int show, int mode) { PrepareCineControl(show, mode); }
    void RefreshCine() { RefreshCineControl(1); }
    // The toolbox's "Play Cine" (on: the pane's cine bar shown and played forward) and "Stop
    // Cine"; 0 when the pane has no bar to play.
    int PlayCine(int on);
    // The selected images to the tele-consultation program (function-unit value 5601); 2.
    int SendToTeachingFile()
    {
        RunOperation(V2DOperation::SendToQze, 0, 0);
        return 2;
    }
    // The number of a function key's viewer action (F1 to F12 by default): the windowing preset
    // of that number, which the preset box lists beside the key's name.
    int SetDataLayout(int value) { return RunOperation(V2DOperation::ApplyWindowingPreset, value, 0); }
    // The single entry of the host's menus, toolbars and the popup menu; always 2.
    int CmdExcute(int command);
    // One operation of the dispatcher with its values; 2 when it acted.
    virtual int RunOperation(V2DOperation operation, int first, int second);
    // 170-173 zoom 0.5, 1, 2, 3 of the current image; 174-177 the pan, zoom, windowing or pointer tool.
    int ZoomOrTool(int id);
    // Zoom step n of the 2D settings.
    int ApplyCustomZoom(int n);
    int SendZoomNotice(double zoom);

    // Handlers of the dispatcher's commands (V2DViewHandlers.cpp).
    // 105 selects the page's images; 106 and 107 switch the view's selection mark.
    int SelectImages(int id);
    // The sorting commands 135-142, 147, 360 and 361.
    int ChangeSorting(int id);
    // Presentation state n (0 none) of the image under the popup.
    int ApplyPresentationState(int n);
    // The annotations of all images (0) or of the selected ones (1) saved as one presentation
    // state on the server; 0 for a study from elsewhere than the main database.
    int SaveAnnotations(int selectedOnly);
    // Preset n of the modality, -1 the default windowing.
    int ApplyWindowingPreset(int n);
    // Commands 162 and 163: the windowing-preset sheet of the view's modality and the editor of
    // the preset modalities.
    int ShowWindowingPresetSheet();
    // The 2D settings sheet (command 101); OK applies its display settings to the view at once.
    // -1 without the view's window.
    int ShowSettingsSheet();
    int ConfigureModalities();
    // Asks the windowing presets (10755-10757) of the view's parameter, else of its data unit's
    // own parameters, which hold them.
    int AskWindowingPresets(unsigned int id, void* value, void* extra);
    // The menu texts of the modality's windowing presets (at most twelve, one per command 150
    // to 161); their count.
    int WindowingPresetTexts(const CString& modality, CStringArray& texts);
    int CopySelectedImagesToClipboard();
    // Demographic texts on or off in every open 2D view.
    int SetDemographicDisplay(int on);
    int SendStudyUIDToViewer();
    int SendStudyStatus(int code);
    int SendStudyKey1969();

    // Image order and sharing (V2DViewImageOrder.cpp).
    int MoveSelectedImagesFirst() { return MoveSelectedImages(true); }
    int MoveSelectedImagesLast() { return MoveSelectedImages(false); }
    int KeepSelectedImages();
    int MoveKeptImagesHere();
    // 1 when the data unit is a study's image set (a study, no series) with an image at the page start.
    int IsStudyLevelUnit();
    // The data manipulator's key of the view's kept set.
    CString KeptSetKey();
    // The selected images as JPEG files for the desktop's sharing program; 2, or the server's 0.
    int ShareImage();
    // Pastes the annotation clipboard into the cells of the selected images (or the popup cell).
    int PasteAnnotations();
    // The shared file of an image; empty when a key could lead outside the temporary folder.
    CString SharedImagePath(int index);
    // Dots-per-inch densities into a JFIF buffer: 1 done or not JFIF-started, 0 refused.
    static int SetJpegDensity(unsigned char* buffer, int length, int xDensity, int yDensity);

    // The parameter set of the view's relation (the unit's when no relation manager answers).
    CV2DParamSet* GetRelatedParamSet();
    // The study of the view's data; null without one.
    virtual CVDataStudyInfo* GetViewStudy();
    // The pane's tool window, null without one.
    CWnd* GetRelatedToolWindow();
    // The data unit of the view's relation (the parameter set's when none answers); null without.
    CVDataUnit* GetRelatedDataUnit();
    // The index of the image this cell shows: the page start plus the cell's place.
    int GetCellImageIndex();
    // The frame record image index shows (its frame in frame mode); null without one.
    CVDataFrameInfo* GetImageFrame(int index);
    CVWnd* GetPaneWindow() { return PaneWindow(); }
    // The dialog's selected images mailed (after its OK): 1 when it ran to the end (sent,
    // refused or failed with a message), 0 without a dialog or a mail program.
    int SendImagesByEmail(CVEmailSendDlg* dialog);
    // The hide/show images dialog over the view's hidden count, and its choice applied: 2 when
    // one was, 0 when the dialog was cancelled or refused the choice.
    int ShowHideImagesDialog();
    // Every image hidden, or shown again for the show-all command (188).
    int HideAllImages(UINT id);
    virtual INT_PTR RunHideShowDialog(CVDlgHideShowImage& dialog);
    // Subtraction of the current multiframe image switched off, or on after the dialog's OK:
    // 1 when it was, 0 when nothing changed.
    int DSA_Multiframe();
    virtual INT_PTR RunSubtractDialog(CVDlg2DSubtract& dialog);
    // Until the frame of the image is decoded and its pixels are the image's, with the
    // windows running; Escape in the view stops it.
    virtual MaskWaitOutcome WaitForMaskFrame(int imageIndex, int frame);

    int GetRedrawCount() const { return m_redraws; }
    int GetMonitorCols() const { return m_monitorCols; }
    void GetCellPair(int& first, int& second) const;
    int GetSyncValue() const { return m_syncValue; }

    // The actions of the action table (count, value).
    int ActionAutoWindowing(UINT count, int value);
    int ActionNextPage(UINT count, int value);
    int ActionPrevPage(UINT count, int value);
    int ActionLevelDown(UINT count, int value);
    int ActionLevelUp(UINT count, int value);
    int ActionWidthDown(UINT count, int value);
    int ActionWidthUp(UINT count, int value);
    int ActionZoomIn(UINT count, int value);
    int ActionZoomOut(UINT count, int value);
    int ActionFirstImage(UINT count, int value);
    int ActionLastImage(UINT count, int value);
    int ActionScrollTool(UINT count, int value);
    int ActionToggleDemographic(UINT count, int value);
    // The display cycle of demographic texts and annotations over the open 2D views.
    int ToggleDemographicAndAnnotation();
    int ActionSharpenMore(UINT count, int value);
    int ActionSharpenLess(UINT count, int value);
    int ActionSmoothMore(UINT count, int value);
    int ActionSmoothLess(UINT count, int value);
    int ActionToggleSingleCell(UINT count, int value);
    int ActionEmpty(UINT count, int value);
    int ActionCalibrationTool(UINT count, int value);
    int ActionCalibrationMode(UINT count, int value);
    // The sequence control's steps: -1 without one, 0 when it refuses.
    int ActionPrevSequence(UINT count, int value);
    int ActionNextSequence(UINT count, int value);
    int ActionSequenceMode(UINT count, int value);
    int ActionTogglePointer(UINT count, int value);
    int ActionOpenWaveform(UINT count, int value) { return RunOperation(V2DOperation::OpenMferECG, 0, 0); }
    int ActionImageMarker(UINT count, int value);
    int ActionSyncAll(UINT count, int value);
    int ActionAlignSync(UINT count, int value);
    int ActionExportJpeg(UINT count, int value) { return ShareImage(); }
    int ActionToolWindowDisplay(UINT count, int value);
    int ActionInvert(UINT count, int value);
    int ActionPrevRow(UINT count, int value);
    int ActionNextRow(UINT count, int value);
    int ActionPrevImage(UINT count, int value);
    int ActionNextImage(UINT count, int value);
    int ActionCellLayout1(UINT count, int value) { return ChangeCellLayout(1); }
    int ActionCellLayout2(UINT count, int value) { return ChangeCellLayout(2); }
    int ActionCellLayout3(UINT count, int value) { return ChangeCellLayout(3); }
    int ActionCellLayout4(UINT count, int value) { return ChangeCellLayout(4); }
    int ActionCellLayout5(UINT count, int value) { return ChangeCellLayout(5); }
    int ActionCellLayout6(UINT count, int value) { return ChangeCellLayout(6); }
    int ActionCellLayout7(UINT count, int value) { return ChangeCellLayout(7); }
    int ActionCellLayout8(UINT count, int value) { return ChangeCellLayout(8); }
    int ActionCellLayout9(UINT count, int value) { return ChangeCellLayout(9); }
    int ActionCellLayout10(UINT count, int value) { return ChangeCellLayout(10); }
    int ActionToggleSync(UINT count, int value);
    int ActionArchivePresentation(UINT count, int value) { return SaveAnnotations(0); }
    int ActionStudyPresentation(UINT count, int value) { return SaveAnnotations(1); }
    int ActionCopyPatientID(UINT count, int value);
    int ActionToggleOverlay(UINT count, int value);
    int ActionSaveMovie(UINT count, int value);
    int ActionKeyImage(UINT count, int value);
    int ActionCriticalResult(UINT count, int value);
    // 204: the study key to the study list as a critical result (message 1951).
    int SendCriticalResult();
    int SaveKeyObject(CVDataUnit& unit);
    int ShowKeyImageNote(CVDataUnit& unit);
    int ActionSaveImage(UINT count, int value) { return SaveImageForSite(0); }
    // The site export under the wait cursor for a user holding right 402 (flag 1 from the
    // function unit); 0.
    int SaveImageForSite(int flag);
    int RunVolumeMeasureCommand(UINT id);
    int RunScoutManagerCommand(int id);
    int ActionCapture409(UINT count, int value) { return RunCommand(409); }
    int ActionCapture410(UINT count, int value) { return RunCommand(410); }
    int ActionCapture411(UINT count, int value) { return RunCommand(411); }
    int ActionCapture412(UINT count, int value) { return RunCommand(412); }
    int ActionCapture413(UINT count, int value) { return RunCommand(413); }
    int ActionCapture415(UINT count, int value) { return RunCommand(415); }
    int ActionCapture414(UINT count, int value) { return RunCommand(414); }

    // The mouse, wheel and keys, after the view's components have had their turn.
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    void CaptureLost() override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point) override;
    // The right-click menu at the cursor, built for the image under it; 0 without the view's
    // parameter, data unit or server information.
    virtual int ShowPopupMenu(CPoint point);
    // The function unit's context toolbar at the cursor, which the layout manager opens.
    void OpenContextToolbar();
    // Whether an Alt key is down (a test may stand in for the keyboard).
    virtual bool IsAltDown();
    // The drag modes of the mouse-button settings.
    enum DragMode { kDragPan = 0, kDragZoom = 1, kDragWindowing = 2, kDragScroll = 3 };

private:
    int CellImageIndex(CV2DParamSet* set);
    int SetCellParam(CV2DParamSet* set, UINT param, void* value, void* extra);
    int SendChangeNotice(CV2DParamSet* set, void* value, UINT target);
    void DragCursor(unsigned int flags, DWORD tool);
    void DragLeft(CV2DParamSet* set, unsigned int flags, DWORD tool, int dx, int dy);
    void FollowCurveCursor(POINT point, DWORD tool);
    void DragByMode(CV2DParamSet* set, int mode, unsigned int flags, int dx, int dy);
    void WindowingStep(CV2DParamSet* set, unsigned int flags, int dx, int dy);
    void ScrollByRightDrag(CV2DParamSet* set, int dx, int dy);
    int RightButtonMode(DWORD tool) const;
    void CommitPan(CV2DParamSet* set);
    void CommitZoom(CV2DParamSet* set);
    void CommitWindowing(CV2DParamSet* set);
    void CommitByMode(CV2DParamSet* set, int mode, bool moved);
    void EndLeftDrag(CV2DParamSet* set, unsigned int flags, DWORD tool, CPoint point);
    // The analysis dialogs over the image of the cell: the filter preview and the palettes.
    void ShowImageFilterDialog(CV2DParamSet* set);
    void ShowPseudoColourDialog(CV2DParamSet* set);
    void EndRightDrag(CV2DParamSet* set, DWORD tool, CPoint point);
    int WheelZoomNotice(short delta);
    int DClickCell(CV2DView& root, CV2DParamSet* set);

    int CurrentImage(CV2DParamSet* set);
    int MoveBy(CV2DParamSet* set, int distance);
    int ChangeRequest(CV2DParamSet* set, int value, UINT target, int index);
    int ZoomStep(int step);
    int Filter(int type, int strengthStep);
    int SelectTool(UINT group, UINT state, int value);
    int ChangeCellLayout(int n);
    int RunCommand(int command);

    void ReadMouseSettings(CVProperties* properties);
    // The view's window (the root's, relation manager), null without one.
    CVWnd* PaneWindow();
    float PaneRatio();
    IVEngine* Renderer();
    int LayoutCommon(int rows, int cols, int flag, bool traced);
    void CreateChildViews();
    void InvalidateLeaves();
    int PerPage(CV2DParamSet* set);
    int PageStart(CV2DParamSet* set);
    // The Study Instance UID of the image this cell shows now; empty without one.
    CString ShownStudyUID();
    int ForEachExportCell(const std::function<int(CV2DView&, int)>& visit, int selectedOnly);
    int ExportKorvalens(CVDataStudyInfo& study, CVDataUnit& unit, const CString& folder);
    int ExportMirkon(CVDataStudyInfo& study, CVDataUnit& unit, CString folder);
    // The root's layout switched between one cell and the saved layout, the tool window told.
    void SwitchMaximized(CV2DView& root, int savedRows, int savedCols, int pageStart);
    static bool IsExistingFolder(const CString& path);
    int ExportOneByTemplate(CV2DView& cell, CVDataStudyInfo& study, CVDataInstanceInfo* instance,
                            const CString& pathTemplate, LPCWSTR format, int first, int width, bool keyImage);
    int ExportByTemplate(CVDataStudyInfo& study, CVDataUnit& unit, const CString& pathTemplate, LPCWSTR format,
                         int first, int width, bool keyImage);
    int ExportKeyImages(CVDataStudyInfo& study, CVDataUnit& unit, const CString& pathTemplate, int width, int flag);
    int CellRectParam(CV2DParamSet* set, int width, int height, int rows, int cols, int index);
    void CreateComponents();
    CRect SingleCellRect(const CRect& position);
    void DrawOutlinedNumber(CDC* dc, int number, CRect text, int unit);
    int IsImageShowable();
    // The dispatcher's passes and its own rows.
    bool DispatchRanges(int id);
    bool DispatchMenuIds(int id);
    void DispatchImageIds(int id);
    bool DispatchSecondPass(int id);
    int CurrentImageIndex();
    int SendStudyMessage(UINT message, void* data);
    int SendStudyKeyMessage(UINT message);
    int SetCurrentImageParam(UINT param, void* value);
    int RunListedOperation(V2DOperation operation, int first);
    void AfterCaptureDelay(std::function<void(CV2DView&)> work);
    void DelayedCapture(int mode);
    int CaptureSelectedCells(int mode);
    int CaptureSelectedImagesOnly();
    int CaptureImagesOnlyOfPage();
    // Uploads the study's captures from index `before` on and shows how it went; 0 when none
    // was made.
    int UploadCaptures(int before);
    // The study's capture count (0 without a study or a capture set).
    int StudyCaptureCount();
    int UploadNewCaptures(int before);
    void ReleaseMonitorCineHold();
    int SendPeerReviewScore(int number);
    int SendEmailOfSelection();
    int RunEmailDialog(int count);
    bool IsMaskFrameReady(int imageIndex, int frame);
    int SwitchSubtractionOff(CV2DParamSet& set, int index);
    int ApplySubtraction(CV2DParamSet& set, int index, int frames, const CVDlg2DSubtract& dialog);
    int RunArchiveOnly(int id);
    void PostToPaneParent();
    int RenderCapture(WORD kind, bool navigation, CVDib* out);
    int MoveSelectedImages(bool first);
    int SortByOrdinal(CVDataUnit& unit);
    int ShareCell(CV2DView& cell, int index);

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
