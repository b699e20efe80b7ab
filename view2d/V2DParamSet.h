// The parameter of one 2D view window: one image parameter per image of the data unit it shows,
// the page (cells shown and the image in the first cell), the selection, the overlay switches
// and the hanging protocol's display record. Views, tool windows and the state-variable manager
// reach it only by packed parameter id.
#pragma once

#include "api/framework/VParameter.h"
#include "base/Types.h"

#include <cstdint>

#include "base/CString.h"

#include <memory>
#include <vector>

class CV2DParam;
class CVParamBasicSegment;
class CV2DPixelLoans;
class CVComposite;
class CVDataUnit;

class CV2DParamSet : public CVParameter {
public:
    explicit CV2DParamSet(int argument);
    ~CV2DParamSet() override;
    // The segmentation state of the unit (an add-on the set owns).
    CVParamBasicSegment* GetBasicSegment() const { return m_basicSegment.get(); }

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int kind) override;
    int Refresh() override;
    IVParameter* Duplicate() override;
    int CopyParam(CVParameter* other) override;
    CVParameter& operator=(const CVParameter& other) override;
    // The stored forms (V2DParamSetForms.cpp): the images' own forms, the start index and the
    // display switches; the stream's load answers the tag after the set.
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;

    // The children as image parameters; null outside the list.
    CV2DParam* GetImage(int index) const;
    int GetImageCount() const;
    void AppendImage(CV2DParam* image);
    int GetSelectedCount() const;
    int IsSelectedAt(int index) const;
    int IsVisibleIndex(int index) const;
    int GetPageSize() const { return m_pageA * m_pageB; }
    int GetStartIndex() const { return m_startIndex; }
    void GetDisplayRecord(int record[12]) const;
    int NotifyVisiblePage();
    // Restarts the view's renderer on the current page, so that it draws the page's images in
    // order from the first.
    void StartRenderSequence();
    int IsPresentationStateAutoApply() const { return m_autoGSPSApply; }
    int IsMultiFrameUnit() const { return m_multiFrameUnit; }
    // The SOP instance UID of the presentation state applied by number last.
    CString GetPresentationStateUID() const { return m_presentationStateUID; }
    void SetPresentationStateUID(const CString& uid) { m_presentationStateUID = uid; }
    int UpdateAllPSToData();
    int UpdateVisibleFromData();
    // Raised by the function unit while it hands the set a new layout.
    void SetLayoutChanging(int flag) { m_layoutChanging = flag; }
    int IsLayoutChanging() const { return m_layoutChanging; }
    // The function unit's notice that a stored state has been loaded.
    void LoadDone() {}

    // One position of the data unit's order of images.
    struct ImageKey {
        CString sopInstanceUID;
        int frame = 0;
    };
    int ReorderParams(const std::vector<ImageKey>& order);

    // The modality lists of settings 10140 and 10141 cut at every comma (appending); an empty
    // item between two commas counts, a trailing comma adds none.
    static void SplitModalities(const CString& text, std::vector<CString>& items);
    // 2 for a modality of the last-image list, 1 of the middle-page list, 0 for an empty one,
    // -1 otherwise.
    int GetStartPositionForModality(const CString& modality) const;
    // The first image of a newly shown series of that many images and that modality, by the
    // hanging protocol's start mode and the settings' lists.
    int ChooseStartIndex(int images, const CString& modality);
    // Whether the scroll being taken was asked for by the user in this view.
    bool IsInputScroll() const { return m_inputScroll; }
    // Marks the scrolls set while it lives as asked for by the user (the wheel, keys, the page
    // box or the page indicator): their pause lets the message loop run, the steps that come
    // meanwhile join one scroll, and the view becomes the scout source.
    class InputScroll {
    public:
        explicit InputScroll(CV2DParamSet* set);
        ~InputScroll();
        InputScroll(const InputScroll&) = delete;
        InputScroll& operator=(const InputScroll&) = delete;

    private:
        CV2DParamSet* m_set;
        bool m_was;
    };
    // The order SET 10005 applies; the data unit hands it over.
    void SetDataOrder(std::vector<ImageKey> order) { m_dataOrder = std::move(order); }

private:
    // Steps the frames of a multi-frame image shown alone; 0 when the images scroll instead.
    int StepFrames(int distance, int wrap, int count, int page);
    int Scroll(std::uint64_t id, void* value, void* extra);
    // One scroll by the distance, told to the views and passed on to synchronised ones;
    // false when the old page could not be given back (no pause follows then).
    bool TakeScroll(std::uint64_t id, int distance, int quiet, bool shiftDelay);
    void AddPendingScroll(std::uint64_t id, int quiet, int distance);
    struct PendingScroll;
    int ReachableDistance(const PendingScroll& pending);
    // Notices for the renderers go into told, to be sent once the set's lock is given back.
    int SetOwn(std::uint64_t id, void* value, void* extra, bool& handled, std::vector<std::uint64_t>& told);
    // 10115 and 10104: the view rectangle, and the refit they may ask for.
    int SetViewRect(std::uint64_t id, void* value, void* extra, bool& handled);
    int GetOwn(std::uint64_t id, void* value, void* extra, bool& handled);
    int Delegate(std::uint64_t id, void* value, void* extra, bool set);
    // The image, then the add-on parameters while none has answered 2.
    int Ask(CV2DParam& image, std::uint64_t id, void* value, void* extra, bool set);
    // 10441 and 10442, 10470 and 10471, and the copy 10411: an image's pixels and its
    // segmentation mask are waited for and given back outside the set's lock, since their
    // borrower may ask the set for values meanwhile.
    int LendPixels(std::uint64_t id, void* value, void* extra);
    int ReturnPixels(CV2DParam& image, std::uint64_t id, void* value, void* extra);
    void NotifyImage(unsigned int paramId, int index);
    int* Switch(unsigned int id);
    int WindowingOfInstance(unsigned int param, void* value, void* extra);
    // The function unit's tool window hears of rebuilds (1006), pages (1010) and resets (1013).
    void TellToolWindow(int command, void* value, void* extra);
    // The start image s of the display record or the start rules, kept within the images; -1
    // starts at the first.
    int ClampStartIndex(int start, int images);
    void RebuildImages();
    // Whether the images address frames within them: only while the unit folds a multi-frame
    // instance into one image; unfolded, every frame is an image of its own.
    static int FramesWithinImages(const CVDataUnit& unit);
    // Deletes images already taken out of the set, each once its pixels are given back.
    void DiscardImages(std::vector<std::unique_ptr<CVComposite>> images);
    // Gives the data unit back the pixels of the page that starts at start (the loader may
    // drop them or cancel their requests); flush also frees the images' own copies. False
    // without a data unit.
    bool ReleasePage(int start, bool flush, bool clearSelection);
    void ResetImages(int kind);

    int m_autoGSPSApply = 0;
    int m_frameMode = 0;
    // The data unit the image parameters were built for; a refit over another unit rebuilds them.
    const CVDataUnit* m_pBuiltFor = nullptr;
    int m_multiFrameUnit = 0;
    int m_pageA = 1;
    int m_pageB = 1;
    int m_startIndex = 0;
    RECT m_view = {0, 0, 0, 0};
    // Guards m_view alone and is taken under no other lock of the set or its images.
    std::mutex m_viewLock;
    int m_overlaySwitch = 1;
    int m_demographicSwitch = 1;
    int m_annotationSwitch = 1;
    int m_scaleBarSwitch = 1;
    int m_zoomSwitch = 1;
    int m_windowingSwitch = 1;
    int m_captureDemographic = 1;
    int m_captureAnnotation = 1;
    int m_captureScaleBar = 1;
    int m_captureZoom = 1;
    int m_captureWindowing = 1;
    int m_selectionAnchor = 0;
    int m_hp2D[12] = {0, 0, 0, 5, 0, 0, 2, -1, 0, 0, 0, 1};
    int m_pairA = 1;
    int m_pairB = 1;
    int m_startImageMissing = 0;
    int m_thickness = 1;
    int m_sequenceMode = 0;
    int m_layoutChanging = 0;
    int m_glassSizeOffset = 0;
    int m_glassZoomOffset = 0;
    double m_vectorA[3] = {0, 0, 0};
    double m_vectorB[3] = {0, 0, 0};
    std::vector<ImageKey> m_dataOrder;
    std::vector<CString> m_startMiddle;
    std::vector<CString> m_startLast;
    int m_notWaiting = 1;
    // A scroll's pause lets input in; the steps that come meanwhile wait, summed.
    struct PendingScroll {
        std::uint64_t id;
        int quiet;
        int distance;
        int step; // the greatest step that divides every step summed
    };
    bool m_inputPause = false;
    bool m_inputScroll = false;
    std::vector<PendingScroll> m_pendingScrolls;
    int m_lastShiftFirst = -1;
    CString m_presentationStateUID;

    // The commands on several images or the whole view (V2DParamSetCommands.cpp).
public:
    // SetParam's first step: handled says whether the command ended there; a command that
    // goes on to the image named by the id leaves it false.
    int SetCommand(std::uint64_t id, void* value, void* extra, bool& handled);
    // The data unit of the set's relation; null without one.
    CVDataUnit* GetBoundDataUnit();
    // The zoom of every image whose field of view differs from the reference, scaled by the ratio.
    void ZoomByFieldOfView(double referenceFOV, double zoom);
    // The smallest non-zero field of view below the limit and the zoom of its image.
    void FindSmallestFieldOfView(double limit, double& fieldOfView, double& zoom);
    // The set flag of the shared record of that kind (0 pan, 1 zoom, 2 windowing) and its
    // values; 0 when none is kept.
    int GetSequenceSharedValue(int kind, void* first, void* second) const;
    // In sequence mode the records the monitor of the view keeps are read in (Reset's step);
    // otherwise they are dropped.
    void FetchSequenceSharedValues();
    int IsSequenceMode() const { return m_sequenceMode; }

private:
    struct SharedPan {
        int set = 0;
        int x = 0;
        int y = 0;
    };
    struct SharedZoom {
        int set = 0;
        double zoom = 0.0;
    };
    struct SharedWindow {
        int set = 0;
        int first = 0;
        int second = 0;
    };
    int ApplyToImagesAndShare(unsigned int command, std::uint64_t id, void* value, void* extra);
    void ShareWithSequence(unsigned int inner, const void* value);
    int SequenceMonitor();
    int ToggleTextOverlays();
    int StepGlassSize(std::uint64_t id, int step);
    int StepGlassZoom(std::uint64_t id, int step);
    int StoreElapsedTime(std::uint64_t id);
    int CommitKeyImageStates(int commit, int allSeries);
    int HideImages(int hide, bool selectedOnly);
    // 31006: the annotations of all (0) or the selected (1) images as one presentation state
    // stored on the server; 2 when everything was kept, 0 when some annotation was not, -1
    // when the state could not be written or stored. refused: the save ended with its own
    // notice (the study's check said no, or no image had annotations).
    int SaveAnnotationsAsGSPS(int selectedOnly, bool& refused);
    // The save with its closing box; a result other than 2 or 0 goes on to the image.
    int SaveAnnotationsCommand(const void* value, bool& handled);
    void NotifyVisibleValid(unsigned int paramId);

    // Deleting the selected images from the archive (V2DParamSetDelete.cpp).
public:
    // One image to purge: the instance key, or the series key of a key-object image (kind 1).
    struct DeleteEntry {
        CString key;
        int index = 0;
        int kind = 0;
    };
    // The purge request for the list: 2 deleted, 0 nothing done (empty list, refused or
    // cancelled by the archive), -1 failed, also when the archive gave no answer. The flag
    // is not used.
    int ProcessDeleteImages(const std::vector<DeleteEntry>& list, int flag);
    int DeleteSelectedImagesAcrossSeries();
    // Server operations are refused, with a timed notice, for studies not from the main database.
    static bool IsStudyRefused(CVDataUnit* unit);

private:
    // 10492: handled is left false when the command goes on to the image named by the id.
    int DeleteSelectedImages(bool& handled);
    // The list of the selected images (under the set's lock); keyObjects counts kind 1.
    std::vector<DeleteEntry> BuildDeleteList(CVDataUnit& unit, bool acrossSeries, int& keyObjects);
    void MarkDeleted(const std::vector<DeleteEntry>& list, CVDataUnit& unit);

    // Slab thickness and frame mode (V2DParamSetSlabs.cpp).
public:
    int GetThickness() const { return m_thickness; }
    // Images set aside while slabs are shown.
    int GetSavedImageCount() const { return static_cast<int>(m_savedParams.size()); }

private:
    // 10010: the thickness changes by twice the step while the images allow whole slabs.
    int StepThickness(int step);
    // 0 when the images give no whole slab at the set's thickness.
    int BuildThicknessParams();
    int RestoreSavedParams();
    // The image count the slabs are cut from: the images set aside, else the children.
    int SlabSourceCount() const;
    // 10404: the flag, and with reload the data unit's rows and the images built again.
    int SetFrameMode(int flag, int reload);
    void SetRendererRunning(bool running);
    void RecomputeScoutLines(CVDataUnit* unit);
    std::vector<std::unique_ptr<CV2DParam>> m_savedParams;
    std::recursive_mutex m_thicknessLock;
    std::unique_ptr<SharedPan> m_sharedPan;
    std::unique_ptr<CV2DPixelLoans> m_pixelLoans;
    // The segmentation state, asked as an add-on after the image parameters.
    std::unique_ptr<CVParamBasicSegment> m_basicSegment;
    std::unique_ptr<SharedZoom> m_sharedZoom;
    std::unique_ptr<SharedWindow> m_sharedWindow;
    int m_allAnnotationsSaved = 1;
    // Whether the last saved presentation state was kept on this computer, no archive taking it.
    bool m_stateKeptHere = false;
    // The annotations the last save could not store, named for the user ("memo on image 3").
    CString m_unsavedAnnotations;
};
