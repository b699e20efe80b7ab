// The 2D view of a window pane: the root view holds the pane, one child view per cell while
// the layout has more than one. Every view carries the full set of image, overlay, annotation
// and navigation components, so each cell draws and hit-tests them by itself.
#pragma once

#include "view2d/view/core/V2DViewCore.h"

// The facade of the 2D view: the operations other objects and the host call it by. Its parts
// (state, geometry, services, commands, actions, mouse) are members its core owns, under
// view2d/view/; a caller reaches one through the view's accessor of it.
class CV2DView : public CV2DViewCore {
public:
    explicit CV2DView(int kind);
    ~CV2DView() override;
    // The cell layout of a root view (rows and columns times the row and column factors):
    // 2, or -1 for fewer than one cell or without the view's parameter.
    int SetViewLayout(int rows, int cols, int flag) override;
    // The layout while switching the maximised state; page start goes with the layout.
    int ToggleMaximizedLayout(int rows, int cols, int pageStart);
    // The layout of a loaded layout presentation state.
    int ApplyViewLayout(int rows, int cols);
    int SetSyncAllFlag(int flag) override;
    int GetCaptureImage(WORD kind, CVDib* dib) override;
    int GetScaledCaptureImage(WORD kind, int width, CVDib* dib);

    // Pages of the view's images. The remainder of the division goes to remainder when given.
    int GetPageCount(int* remainder = nullptr);
    int GetCurrentPage(int* remainder = nullptr);
    int GoToPage(int page);
    CRect GetPageIndicatorRect();
    int GetPageIndicatorUnit();
    CRect GetPageIndicatorTrack();
    // The y of the page thumb's centre on the track: its top for the first page, its bottom for
    // the last, between them by the page's share.
    int GetPageThumbCentre();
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
    // DrCeph (407 X-ray, 408 photograph): the first selected image as a JPEG; 0.
    int StartDrCeph(int command);
    int PrepareDrCephImage(CString& name);
    int ImportToDrCeph(const CString& name, int command);
    // The current image captured for TallKid with its exchange file, and TallKid started;
    // 2 when the start was tried, -1 when the hand-over ended before it.
    int OnMenuTallKid();
    // An element with the text appended to the parent by the parent's document.
    static IXMLDOMNodePtr AppendTextChild(IXMLDOMNodePtr parent, const CString& name, const CString& text);
    // The structured-report program Torvel (system information 10054 in IHE mode, else
    // 10032) and the waveform viewer Kestrin (10034) started with the parameters; 2 or -1.
    int OpenTorvel(const CString& parameters);
    int OpenECZAdizav(const CString& parameters);
    // Starts the program in that folder, waits half a second; always 1.
    int StartECZAdizav(const CString& program, const CString& parameters, const CString& folder);
    int StartECZAdizav(const CString& program, const std::vector<CString>& arguments, const CString& folder);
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
    // 187: the study's reports and the selected images handed to the study list's send dialog.
    int SearchStudyReports();
    // 186: the selected images' keys with the patient's and study's data (study-list 1728).
    int SendSelectedInstanceKeys();
    // 205 (flag 0) and 206 (flag 1): the study key for the assignment of a review doctor.
    int SendStudyKeyNotice(int flag);
    // Appends the study list's peer-review scores to the view's list.
    void LoadPeerReviewScores();
    static void AppendInstanceElement(IXMLDOMNodePtr parent, CVDataInstanceInfo& instance);
    // 401: the fusion dialog on the last selected image's series and instance; 0 without one.
    int ShowSeriesPreview();
    // Updates the series preview with the last selected image and the flag.
    int UpdateSeriesPreview(int flag);
    // The stored layout pair (rows and cols the unit last gave).
    void SetDragOrigin(int rows, int cols);
    void ScrollByCells(int rows, int cols);
    void SelectComponent(int component, int flag);
    // The single entry of the host's menus, toolbars and the popup menu; always 2.
    int CmdExcute(int command);
    // Windowing preset k of the tool window's box through the dispatcher (command 150 + k).
    int ApplyPresetCommand(int k);
    // 170-173 zoom 0.5, 1, 2, 3 of the current image; 174-177 the pan, zoom, windowing or pointer tool.
    int ZoomOrTool(int id);
    // Zoom step n of the 2D settings.
    int ApplyCustomZoom(int n);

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
    // The 2D settings sheet (command 101); OK applies its display settings to the view at once.
    // -1 without the view's window.
    int ShowSettingsSheet();
    int CopySelectedImagesToClipboard();
    // Demographic texts on or off in every open 2D view.
    int SetDemographicDisplay(int on);
    int SendStudyUIDToViewer();
    int SendStudyStatus(int code);
    int SendStudyKey1969();

    // Image order and sharing (V2DViewImageOrder.cpp).
    int MoveSelectedImagesFirst() { return Commands().MoveSelectedImages(true); }
    int MoveSelectedImagesLast() { return Commands().MoveSelectedImages(false); }
    int KeepSelectedImages();
    int MoveKeptImagesHere();
    // 1 when the data unit is a study's image set (a study, no series) with an image at the page start.
    int IsStudyLevelUnit();
    // The selected images as JPEG files for the desktop's sharing program; 2, or the server's 0.
    int ShareImage();
    // Dots-per-inch densities into a JFIF buffer: 1 done or not JFIF-started, 0 refused.
    static int SetJpegDensity(unsigned char* buffer, int length, int xDensity, int yDensity);
    // The dialog's selected images mailed (after its OK): 1 when it ran to the end (sent,
    // refused or failed with a message), 0 without a dialog or a mail program.
    int SendImagesByEmail(CVEmailSendDlg* dialog);
    // Every image hidden, or shown again for the show-all command (188).
    int HideAllImages(UINT id);
    // Subtraction of the current multiframe image switched off, or on after the dialog's OK:
    // 1 when it was, 0 when nothing changed.
    int DSA_Multiframe();
    // The display cycle of demographic texts and annotations over the open 2D views.
    int ToggleDemographicAndAnnotation();
    // 204: the study key to the study list as a critical result (message 1951).
    int SendCriticalResult();
    // The right-click menu at the cursor, built for the image under it; 0 without the view's
    // parameter, data unit or server information.
    virtual int ShowPopupMenu(CPoint point);

    // The scrolling, windowing, zoom and filter actions of the action table, each taking the
    // step (the parent's cell count) and a value they do not use.
    int OnActionSelectAll(UINT count, int value);
    int OnActionScrollForward(UINT count, int value);
    int OnActionScrollBackward(UINT count, int value);
    int OnActionWindowLevelUp(UINT count, int value);
    int OnActionWindowLevelDown(UINT count, int value);
    int OnActionWindowWidthUp(UINT count, int value);
    int OnActionWindowWidthDown(UINT count, int value);
    int OnActionZoomIn(UINT count, int value);
    int OnActionZoomOut(UINT count, int value);
    int OnActionFirstImage(UINT count, int value);
    int OnActionLastImage(UINT count, int value);
    int OnActionFilterAPlus(UINT count, int value);
    int OnActionFilterAMinus(UINT count, int value);
    int OnActionFilterBPlus(UINT count, int value);
    int OnActionFilterBMinus(UINT count, int value);
    int OnActionToggleSingleCell(UINT count, int value);
    int OnActionAnnotationCommand(UINT count, int value);
    int OnActionResetWindowing(UINT count, int value);
    int OnActionPreviousRow(UINT count, int value);
    int OnActionNextRow(UINT count, int value);
    int OnActionPreviousImage(UINT count, int value);
    int OnActionNextImage(UINT count, int value);
    // The scroll of the forward action by count images, without the action's frame; the
    // parameter's answer.
    int ScrollImages(int count);
    // The overlay and annotation display of the view on (1) or off, drawn again; 2, or 0
    // without the parameter set.
    int SetOverlayDisplay(int on);
    int SetAnnotationDisplay(int on);
    // One of the view parameter's resets (its ids from 31100, commands 180 to 183); the
    // parameter's answer, 0 without the parameter set.
    int ResetViewParameter(UINT param);
    // Whether the monitor cine of the view's monitor plays, and its hold (1) or release (0),
    // through the layout manager; 0 without it.
    int IsMonitorCinePlaying();
    void SuspendMonitorCine(int flag);

    // An action of the action table as an operation of the view (the form the host's key map
    // calls), run by the view's action part.
    template <int (CV2DViewActions::*Action)(UINT, int)>
    int RunAction(UINT count, int value)
    {
        return (Actions().*Action)(count, value);
    }
};
