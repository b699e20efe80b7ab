// What every part of the layout manager shares: the viewer frames, the virtual monitors, the layout
// parameter, the options of the viewer configuration, and the lookups and start-up steps over them.
#pragma once

#include "viewer/layout/VLayoutManager.h"

#include "base/CriticalSection.h"
#include "viewer/layout/DemographicFontInfo.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

class HALVEX_EXPORT CVLayoutCore {
public:
    explicit CVLayoutCore(CVLayoutManager& manager);
    ~CVLayoutCore();
    CVLayoutCore(const CVLayoutCore&) = delete;
    CVLayoutCore& operator=(const CVLayoutCore&) = delete;
    cvDemoFolder3DLoader* GetDemoFolderLoader() const { return m_pDemoFolderLoader.get(); }

    // The frames placed over the screens of the screen layout, the study list on its screen.
    void PlaceViewerFrames(CString screenLayout, int worklist);

    // Options of GUI_Option.
    void ReadGUIOptions();
    void SetCheckBeforeClosing(int flag) { m_nCheckBeforeClosing = flag; }
    int GetCheckBeforeClosing() const { return m_nCheckBeforeClosing; }
    int GetOpenFromWorklist() const { return m_nOpenFromWorklist; }

    // Only stores the flag (SetOpenRelatedExam also writes the configuration).
    void SetOpenRelatedExamFlag(int value) { m_nOpenRelatedExam = value; }

    // What the general option page hands over on OK.
    void SetAutoCloseOption(int count, int openFromWorklist);
    void SetCheckAddImage(int enabled, int seconds) { SetAdditionalImageCheck(enabled, seconds); }
    void SetConfirmModification(int flag) { m_nCheckBeforeClosing = flag != 0 ? 1 : 0; }
    void SetConfirmBeforeClose(int flag) { m_nConfirmBeforeClose = flag; }
    int GetWarnNotAllViewed() const { return m_nWarnNotAllViewed; }
    void SetWarnNotAllViewed(int flag) { m_nWarnNotAllViewed = flag; }
    int GetAutoLoadingSeconds() const { return m_nAutoLoadingSeconds; }
    int GetAdditionalImageSeconds() const { return m_nAddImageSeconds; }
    int IsAdditionalImageCheck() const { return m_nAddImageCheck; }
    int GetHoverIndex() const { return m_nHoverIndex; }
    CVViewerFrm* FindViewerFrameOfEntity(void* entity) const;
    int GetMonitorsInUse() const;
    void GetToolbarNameAt(int index, CString& name) const;
    void SetCurrentMonitorIndex(int index) { m_nCurrentMonitor = index; }
    void SetToolbarModeAll(int mode);
    void UpdateToolboxes(CVToolboxDataManager* manager);
    void RelayoutAllMonitors();
    void RelayoutMonitor(int monitor, int busy);

    // New virtual monitors come from here (tests give their own).
    using VirtualMonitorFactory = std::function<std::unique_ptr<CVVirtualMonitor>(int position)>;
    void SetVirtualMonitorFactory(VirtualMonitorFactory factory) { m_factory = std::move(factory); }
    CVVirtualMonitor* VirtualMonitorOfEntity(void* entity) const;

    // The virtual monitor whose unit relates the view, else the one whose pane holds it.
    CVVirtualMonitor* VirtualMonitorShowingView(CVView* view) const;

    // The virtual monitor held in the list that is the object, or owns it as a pane or as a
    // pane's window; null for any other pointer, which is only compared.
    CVVirtualMonitor* VirtualMonitorOfObject(const void* object) const;
    void CollectSorted(UINT id, void* names, void* ids);
    void AnswerHitTest(const POINT* point, int* out) const;
    int AnswerSideMonitor() const;
    std::unique_ptr<CVVirtualMonitor> NewVirtualMonitor(int position);
    CVVirtualMonitor* InsertVirtualMonitor(int at, std::unique_ptr<CVVirtualMonitor> monitor);

    // Takes the monitor out of the list, then frees it; the caller has destroyed it.
    void FreeVirtualMonitorAt(int index);

    // Closes the frames' windows, then frees the frames and the layout parameter.
    void FreeFrames();
    POINT CursorPoint() const;
    int m_nDisplayMode = 0;
    int m_nOpenRelatedExam = 0;
    int m_nOpenTNMode = 0;
    std::map<CString, CString> m_dedicatedFunctions;
    std::vector<std::unique_ptr<CVViewerFrm>> m_frames;

    // The monitor whose cine each dragging view holds: let go by the view alone, even once no
    // unit relates it any more.
    std::map<const void*, int> m_cineHolds;
    std::vector<std::unique_ptr<CVVirtualMonitor>> m_virtualMonitors;
    CCriticalSection m_layoutLock;
    std::unique_ptr<CVParamLayout> m_pParamLayout;
    int m_nHoverIndex = -1;
    int m_nSyncOtherExam = 0;
    int m_nReservedFlag = 0;
    int m_nAutoCloseCount = 5;
    int m_nOpenFromWorklist = 0;
    int m_nAutoLoadingSeconds = 60;
    int m_nImageThumbnail = 0;
    int m_nUserValue = 0;
    CString m_strUserText;
    int m_nConfirmBeforeClose = 1;
    int m_nWarnNotAllViewed = 0;
    int m_nAutoCombine = 0;
    int m_nAddImageSeconds = 10;
    int m_nAddImageCheck = 0;
    int m_nCheckBeforeClosing = 0;
    int m_nLoadingCount = 0;
    int m_nCurrentMonitor = -1;
    VirtualMonitorFactory m_factory;
    void SetAdditionalImageCheck(int on, int seconds);
    RECT GetResizeRect() const { return m_resizeRect; }
    RECT GetChosenResizeRect() const { return m_chosenResizeRect; }
    int IsResized() const { return m_nResized; }
    const _DEMOGRAPHIC_FONTINFO& GetDemographicFont() const { return m_demographicFont; }
    const std::map<CString, CString>& GetDedicatedFunctions() const { return m_dedicatedFunctions; }
    void SetDedicatedFunction(const CString& studyUID, const CString& name) { m_dedicatedFunctions[studyUID] = name; }
    int GetReservedFlag() const { return m_nReservedFlag; }
    void ReadOpenMode(IXMLDOMNodePtr options, bool& dirty);
    void ReadOptionKeys(IXMLDOMNodePtr options);
    void ReadLayoutSetting(bool& dirty);
    void ReadDSPresets(IXMLDOMNodePtr layoutSetting, bool& dirty);
    void ReadDefaultLayout(IXMLDOMNodePtr layoutSetting, bool& dirty);
    void CreateMonitorFrames();
    void ReadResizeSetting();
    RECT m_resizeRect{0, 0, 0, 0};
    RECT m_chosenResizeRect{0, 0, 0, 0};
    std::unique_ptr<cvDemoFolder3DLoader> m_pDemoFolderLoader;
    RECT m_fullMonitorRect{0, 0, 0, 0};
    int m_nResized = 0;
    _DEMOGRAPHIC_FONTINFO m_demographicFont;
    int m_nSeriesBeforeStartUp = -1;

    // The capture-presentation dialog while it runs (command 8107).
    CVDlgCapturePresentation* m_pCapturePresentation = nullptr;

    // Whether the restore could make its stored protocol current again.
    bool m_bRestoredHP = false;
    CVMammoHPSeqManager* m_pMammoSequences = nullptr;
    int GetTamperFlag() const { return m_nTamperFlag; }
    CString GetWarningText() const { return m_strWarningText; }
    int m_nTamperFlag = 0;
    CString m_strWarningText;

private:
    CVLayoutManager& m_manager;
};
