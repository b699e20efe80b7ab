// The window the viewer puts on each monitor (or merged group of monitors): it owns the bars
// of the reading environment, cuts their strips out of its client area and leaves the rest,
// the monitor area, to the layout manager.
#pragma once

#include "base/CString.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CCmdUI;
class CRUvorevFrmTheme;
class CScrollBar;
class CVDlgFloatThumnail;
class CVDlgFloatToolbar;
class CVPatientTabWnd;
class CVThumbnailContainer;
class CVToolboxContainer;
class CVToolboxDataManager;
class CVWndCineControlSCR;
class CVWndEnhancedToolbar;
class CVWndMonitorToolBar;
class CVWndScroll;

class HALVEX_EXPORT CVViewerFrm : public CWnd {
public:
    static constexpr int kFullRepaint = 65535;

    explicit CVViewerFrm(int frameIndex);
    ~CVViewerFrm() override;
    CVViewerFrm(const CVViewerFrm&) = delete;
    CVViewerFrm& operator=(const CVViewerFrm&) = delete;

    // The frame's theme, made once before the window exists; 1 even when it could not be
    // made (the frame then paints no border).
    int SetFrameTheme(int style);
    // Whether the layout parameter 1066 of this frame's monitor shows the cine control bar.
    bool IsCineBarShown() const;
    int ResetToolboxLayout(CVToolboxDataManager* manager, int shownOnly);
    int CopyToolboxSettings(CVToolboxDataManager* manager);
    // The layout pass; the repaint mask selects 1 the toolbox, 2 the thumbnail bar, 4 the
    // monitor area; value goes to the layout manager.
    virtual int RecalcLayout(int repaintMask, int informTheme, int value);
    // The same after a size change to width x height.
    int RecalcLayoutEx(int width, int height, int repaintMask, int informTheme, int value);
    // The monitor area a layout pass would leave, moving nothing.
    virtual void GetMonitorArea(CRect* rect);
    // Brings every toolbox container in line with a toolbox data manager (the global one when
    // none is given).
    int RefreshToolboxes(CVToolboxDataManager* manager = nullptr);
    // 5 shows, 0 hides the monitor toolbar.
    virtual void SetToolbarMode(int showState);
    // 0 the toolbox, 1 the thumbnail bar; any other value only lays the frame out again.
    virtual void ToggleBar(int bar);
    virtual void SetToolboxCount(int count);
    virtual CVToolboxContainer* GetToolboxContainer(int index);
    void ShowPatientTab(int show);
    virtual CString GetOriginalStudyKey(const CString& patient, const CString& study);
    virtual int StopCine();
    int ToggleCine();
    virtual int SetCineDirection(int direction);
    int SetCineMode(int mode);
    virtual bool IsCinePlaying();
    // 1 holds the monitor cine (it keeps playing, its ticks are skipped), 0 lets it run again.
    virtual void SuspendCine(int hold);
    void RefreshMonitorToolbar();
    virtual void UncheckMonitorToolbarSync();
    virtual void UpdateMonitorToolbarSync(int checked);
    // The enhanced toolbar's state and the closing notice come with their own work; the
    // layout manager's calls are noted until then.
    virtual void GetEnhancedToolbarState();
    virtual void NotifyViewerClosing();

    // Full screen hides the bars: they float over the monitor's edges while the mouse touches
    // them (the toolbox over the top, the thumbnail bar over the bottom), as they do while the
    // user switched them off.
    virtual void ToggleFullScreen();
    void ClearFullScreenFlag() { m_fullScreen = 0; }
    // The floating-toolbar check for the cursor (y at the monitor's top, within a toolbox's
    // column), and the floating-thumbnail check (y within 2 pixels of the monitor's bottom).
    void ShowFloatingToolbarAtEdge();
    virtual void CheckAutoHide();
    void CloseFloatingToolbar();
    void CloseFloatingThumbnail();
    CVDlgFloatThumnail* GetFloatThumbnail() const { return m_floatThumbnail.get(); }

    // Filters the frame's and its children's mouse and key messages: a right press and release
    // at one point over a bar opens the context menu there.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The context menu at a screen point; withThumbnailItems adds the thumbnail's own items,
    // excluded leaves out a section (0 none, 1 the toolbox's, 2 the thumbnail bar's).
    void ShowContextMenu(CPoint point, int withThumbnailItems, int excluded);
    // Whether the screen point lies on a shown toolbox of the frame.
    bool IsOverToolbox(CPoint point) const;
    // The study list's purge request of a series: worklist/request_ex/request/series_key.
    static CString MakePurgeRequest(const CString& seriesKey);
    // The palette kind of a context-toolbar message's code: 0 or below "2D", 1 "Mammo", any other
    // code the palette's initial "2D". The code is never read as a text.
    static CString ContextToolbarKind(LPARAM code);
    // Shows (non-zero) or hides the thumbnail container.
    virtual void ShowThumbnailWindow(int show);

    // The key under which the monitor's study is known, the key of the study last put on it
    // and the modality the frame shows.
    CString GetMonitorStudyKey() const { return m_monitorStudyKey; }
    void SetMonitorStudyKey(const CString& key) { m_monitorStudyKey = key; }
    CString GetCurrentStudyKey() const { return m_currentStudyKey; }
    void SetCurrentStudyKey(const CString& key) { m_currentStudyKey = key; }
    CString GetModality() const { return m_modality; }
    void SetModality(const CString& modality) { m_modality = modality; }
    int IsFullScreen() const { return m_fullScreen; }

    // The zoom of the monitor that holds the frame's centre, divided by 100 (0 on no monitor).
    float GetZoomRatio();
    int GetFrameIndex() const { return m_frameIndex; }
    CRect GetLastMonitorArea() const { return m_monitorArea; }
    int GetToolbarShowState() const { return m_toolbarShowState; }
    void SetScrollBarFlag(int flag) { m_scrollBarFlag = flag; }
    virtual int GetToolboxCount() const { return static_cast<int>(m_toolboxes.size()); }
    CVWndMonitorToolBar* GetMonitorToolBar() const { return m_monitorToolbar.get(); }
    virtual CVThumbnailContainer* GetThumbnailContainer() const { return m_thumbnail.get(); }
    CVPatientTabWnd* GetPatientTabWnd() const { return m_patientTab.get(); }
    CVWndEnhancedToolbar* GetEnhancedToolbar() const { return m_enhancedToolbar.get(); }
    CVWndScroll* GetScrollBar() const { return m_scroll.get(); }
    CVWndCineControlSCR* GetCineBar() const { return m_cine.get(); }
    CVDlgFloatToolbar* GetFloatToolbar() const { return m_floatToolbar.get(); }
    CRUvorevFrmTheme* GetTheme() const { return m_theme.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params);
    // The theme paints the border; without one nothing is painted, the window system's frame
    // included.
    afx_msg void OnNcPaint();
    // TRUE at once: no class cursor over the frame or its children.
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnCommandRange(UINT id);
    afx_msg void OnUpdateCommandRange(CCmdUI* ui);
    // The layout manager applies the data layout of the object in the word parameter.
    afx_msg LRESULT OnLayoutMsg(WPARAM object, LPARAM unused);
    // The toolbar's actions; the long parameter is a text or null.
    afx_msg LRESULT OnToolbarMsg(WPARAM action, LPARAM text);
    void ApplyMonitorConfigurationAt(int position);
    void ShowExamOnOwnMonitor(LPCWSTR studyUID);
    DECLARE_MESSAGE_MAP()

private:
    // The toolbox, thumbnail bar and tabs out of the way, the panes over the whole client area
    // below the monitor toolbar.
    void LayoutFullScreen();
    struct LayoutPass;
    int Layout(CRect work, bool sizeChanged, int repaintMask, int informTheme, int value);
    void ReadShowStates(LayoutPass& pass);
    void CutToolboxAndTab(LayoutPass& pass);
    void PlaceToolboxContainers(LayoutPass& pass);
    void CutToolbarStrips(LayoutPass& pass);
    void PlaceCineBar(LayoutPass& pass);
    // The strip of work the monitor cine bar stands in, cut from work: the panes lie beside it,
    // so that it covers none of their texts.
    CRect CutCineStrip(CRect& work, float ratio) const;
    void RepaintAfterLayout(const LayoutPass& pass, int repaintMask);
    std::unique_ptr<CVToolboxContainer> AddToolboxContainer(int monitorIndex);
    void RemoveToolboxContainer(std::size_t index);
    int DefaultPosition() const;
    // Input helpers.
    bool InShownBar(CPoint screen, bool* inThumbnail) const;
    void OnRightButton(const MSG* msg, CPoint screen, bool down, bool* consumed);
    void SelectPaneUnderCursor();
    void RunToolboxCommand(UINT id);
    void RunThumbnailCommand(UINT id);
    void PurgeCurrentSeries();
    void RunStudyAction(int action);
    int FrameToolboxShowState();
    int FrameThumbnailShowState();

    std::unique_ptr<CRUvorevFrmTheme> m_theme;
    POINT m_lastRightButton{0, 0};
    // The bars below are child windows the frame owns: OnDestroy destroys them in order.
    std::unique_ptr<CVWndMonitorToolBar> m_monitorToolbar;
    std::vector<std::unique_ptr<CVToolboxContainer>> m_toolboxes;
    std::unique_ptr<CVThumbnailContainer> m_thumbnail;
    std::unique_ptr<CVPatientTabWnd> m_patientTab;
    CRect m_monitorArea;
    int m_controlKey = 0;
    int m_toolbarShowState = 0;
    int m_fullScreen = 0;
    std::unique_ptr<CVDlgFloatToolbar> m_floatToolbar;
    std::unique_ptr<CVDlgFloatThumnail> m_floatThumbnail;
    std::unique_ptr<CVWndEnhancedToolbar> m_enhancedToolbar;
    int m_scrollBarFlag = 0;
    std::unique_ptr<CVWndScroll> m_scroll;
    int m_toolboxCount = 1;
    int m_frameIndex;
    std::unique_ptr<CVWndCineControlSCR> m_cine;
    CString m_monitorStudyKey;
    CString m_currentStudyKey;
    CString m_modality;
};
