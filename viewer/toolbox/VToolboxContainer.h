// The toolbox window of a viewer frame: exam navigation, the hanging-protocol switch and
// layout list, the worklist, report and close-exam buttons, one button group per toolbox of
// the current type, the more-tools strip and the minimise, resize-mode and exit buttons. Its
// position (0 left, 1 top, 2 right, 3 bottom) and type (1 simple, 2 advanced) are kept per
// monitor by the toolbox data manager, or by the window itself in layout-manager mode 1.
#pragma once

#include "api/framework/IVObserver.h"
#include "base/CString.h"
#include "base/Module.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/module/FrameMenuCommandIds.h"
#include "viewer/module/ViewerToolCommandIds.h"

#include <memory>
#include <vector>

class CEXButton;
class CEXComboBox;
class CEXComboBoxTheme;
class CRFont;
class CRFontSet;
class CRImage;
class CVToolbox;
class CVToolboxDataManager;
class CVDlgReportPreview;
class CVToolboxMore;
class CVToolsInfoDlg;
class CVToolsInfoWnd;
class CVWndMammoHPSeq;
class CVWndPatienInfo;
class CXButtonBmp;
class CXTooltipWnd;
struct _HPRESPONSEINFO;

class HALVEX_EXPORT CVToolboxContainer : public CWnd, public IVObserver {
public:
    enum : UINT {
        kPrevExam = 1101,
        kNextExam = 1102,
        kPatientInfo = 1103,
        kHPList = 1104,
        kLayoutList = 1105,
        kWorklist = 1106,
        kExit = 1111,
        kHPSwitch = 1112,
        kMinimise = 1113,
        kMammoSequence = 1114,
        kConfigurationList = 1115,
        kGroupsUp = 1116,
        kGroupsDown = 1117,
        kOptionSheet = 1110,
        kReport = corbant::kViewerToolReport,
        kCloseExam = corbant::kViewerToolCloseExam,
        kResizeMode = 7629,
    };

    CVToolboxContainer();
    ~CVToolboxContainer() override;

    // A child of the frame with its control id; the rectangle comes from the layout.
    BOOL CreateContainer(CWnd* parent, UINT id);
    virtual bool IsWindow() { return GetSafeHwnd() != nullptr; }

    int GetToolboxType();
    int GetToolboxPos();
    int GetToolboxVisible();
    virtual void ShowToolbox(int state);
    // 0 for -1 or a floating toolbox; else 2.
    virtual int SetToolboxType(int type);
    virtual int SetToolboxPos(int position);
    int GetColumnCount();
    // The viewer frame of the monitor the toolbox stands on (counting the viewer's monitors),
    // which carries out its commands: the docked toolbox's parent, but not the floating one's.
    // Null when that monitor has no frame.
    CWnd* GetMonitorFrameWnd();
    std::vector<std::unique_ptr<CVToolbox>>* GetToolboxList(int type);
    // The toolbox's rectangle out of the frame rectangle, which keeps the rest; position -1
    // is the current one, a position outside 0 to 3 changes neither.
    void CalcToolboxRect(CRect& toolboxRect, CRect& frameRect, int position);
    int RecalcLayout();
    void CreateToolboxes();
    // With the global manager when null; 2.
    int SyncToolboxes(CVToolboxDataManager* manager, int redraw);
    void HidePopups();
    // Ends the strip's more-tools dialog where it shows; whether it did.
    bool CloseShownMoreDialog();
    BOOL PreTranslateMessage(MSG* msg) override;
    // The frame's menu commands for the toolbox; a type or a position also shows a hidden
    // toolbox. The exam steps are the hot-key actions'.
    enum MenuCommand : UINT {
        kMenuPrevExam = corbant::kFrameMenuPrevExam,
        kMenuNextExam = corbant::kFrameMenuNextExam,
        // The same two ids in the toolbox's own context menu: the tool information at the
        // cursor and the option sheet.
        kMenuToolInfo = corbant::kFrameMenuPrevExam,
        kMenuOptionSheet = corbant::kFrameMenuNextExam,
        kMenuShow = corbant::kFrameMenuToolboxShow,
        kMenuHide = corbant::kFrameMenuToolboxHide,
        kMenuType1 = corbant::kFrameMenuToolboxType1,
        kMenuType2 = corbant::kFrameMenuToolboxType2,
        kMenuLeft = corbant::kFrameMenuToolboxLeft,     // position 0
        kMenuRight = corbant::kFrameMenuToolboxRight,   // position 2
        kMenuTop = corbant::kFrameMenuToolboxTop,       // position 1
        kMenuBottom = corbant::kFrameMenuToolboxBottom, // position 3
    };
    // 1 for a menu command, 0 otherwise.
    int OnContextCommand(UINT id);

    // The state codes of the frame and the layout manager; 2 (flag non-zero: nothing done).
    virtual int UpdateState(int code, int flag, int value);
    int Update(CVSubject* subject, std::uint64_t code) override;
    int Update(CVSubject* subject, int code, int flag);
    // The layout list's selection; "1 X 1" while a virtual monitor of the monitor is maximised.
    virtual void SetSingleLayout(CString name)
    {
        m_singleLayout = name;
        FillLayoutList(0, name);
    }
    void SetSingleLayout(int single) { SetSingleLayout(single != 0 ? CString(L"1 X 1") : CString()); }
    CString GetSingleLayout() const { return m_singleLayout; }
    // The image-set layout list: with rebuild the presets that fit the monitor's protocol, a
    // separator and "Config..."; the name (empty: the monitor's layout) selected, or inserted
    // before "Config..." when it is not listed.
    void FillLayoutList(int rebuild, CString name);
    CString GetCurrentLayout() const { return m_currentLayout; }
    // The layout names behind the list's items, in list order ("Seperator", "Config").
    const std::vector<CString>& GetLayoutItems() const { return m_layoutItems; }
    // The option sheet through the viewer's GUI command, opened at that page (viewer texts:
    // the viewer's page from the button, the toolbars' page from the context menu).
    enum : UINT { kViewerPage = 1159, kToolbarsPage = 1164 };
    void ShowOptionSheet(UINT defaultPage);
    // The hanging-protocol list's entry at the index chosen as by the user; nothing outside it.
    virtual void SelectComboItemByIndex(int index);
    // From the entry holding the protocol id (-1 none): step 1 the protocol before, 2 the one after,
    // wrapping within the protocol entries; any other step that entry itself.
    virtual void SelectComboItemByData(int protocol, int step);
    // The list rebuilt: none, the monitor's protocols, the dialog entry; the current one selected.
    void FillHPList();
    // The monitor manager's configurations, the one in force selected; none with one monitor.
    void FillConfigurationList();

    void SetFloating(int floating) { m_floating = floating; }
    int GetZoomPercent() const { return m_zoomPercent; }
    CString GetDedicatedFunction() const { return m_dedicatedFunction; }
    void SetDedicatedFunction(const CString& name) { m_dedicatedFunction = name; }
    void SetDisplayListFlag(int flag) { m_displayList = flag; }
    CWnd* GetChild(UINT id);
    CVToolboxMore* GetMoreStrip() const { return m_more.get(); }
    CVToolsInfoDlg* GetToolsInfoDlg() const { return m_infoDlg.get(); }
    CVToolsInfoWnd* GetToolsInfoWnd() const { return m_infoWnd.get(); }
    CVWndPatienInfo* GetPatientInfo() const { return m_patientInfo.get(); }
    CVWndMammoHPSeq* GetMammoSequence() const { return m_mammo.get(); }
    // The report preview above the more-tools strip, made on the first study report asked for;
    // collapsed when the study has no report the user may see. 1 when shown.
    int ShowStudyReport(const CString& studyUID);
    CVDlgReportPreview* GetReportPreview() const { return m_reportPreview.get(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Geometry;
    int MonitorIndex(int shownOnly);
    int LayoutMode();
    CVToolboxDataManager* GlobalToolboxData();
    void ReadZoomPercent();
    void CreateNavigation();
    void CreateEndButtons();
    void ThemeButtons();
    void MakeIcons();
    void MakeLayoutListTheme();
    std::unique_ptr<CVToolbox> MakeGroup(int type, int index, UINT id, CVToolboxDataManager* manager);
    void FillGroup(CVToolbox* group, int type, int index, CVToolboxDataManager* manager);
    // Notifications 104 (add), 105 (remove) and 106 (refresh) for the group at the index.
    void ChangeGroup(int code, int type, int index);
    void RedrawAll();
    void StorePlacement(int value, bool position);
    void StoreVisibility(int state);
    void LayoutHorizontal(int width, int height);
    void LayoutVertical(int width, int height);
    void PlaceGroupsHorizontal(int x0, int limit);
    // The groups after the first `skip` shown ones, from y0 down to the limit.
    void PlaceGroupsVertical(int y0, int limit, int width, int skip = 0);
    // The groups of the vertical toolbox from y0 down to the limit; when they do not all fit, a
    // row of two scroll buttons stands at the limit and the groups start at the first shown one.
    void PlaceScrolledGroupsVertical(int y0, int limit, int width);
    // Moves the first shown group of a vertical toolbox by `step` groups; false when it stays.
    bool ScrollGroups(int step);
    void HideGroupsOfOtherType();
    void PlaceGroup(CVToolbox* group, const CRect& rect);
    void PaintArea(CDC& target, CRect area, bool vertical);
    void PaintDecorations(CDC& dc, const CRect& area, bool vertical);
    void PaintGripRow(CDC& dc, CRect area, int along, bool horizontalRow);
    void DestroyChildControls();
    void ShowExamInfo(CPoint point);
    void ApplyProtocolRemoved(int redraw);
    // The cross-link switch: scout lines on or off for every monitor, or for this one alone while
    // each monitor shows its own patient.
    void OnCrossLinkSwitch();
    void OnHPListChoice();
    // The layout on the screen saved as a new protocol through the save dialog, then made current.
    void SaveLayoutAsProtocol();
    void OnLayoutChoice();
    void RunLayoutConfiguration();
    void ApplyUserPreset(const CString& name, int monitor);
    void ApplyLayoutChoice(const CString& name, int monitor);
    void ApplyEnhancedLayout(int monitor);
    void ApplyPreset(const CString& name, int monitor);
    // The index of the first virtual monitor on the screen under the toolbox's centre; -1 none.
    int VirtualMonitorAtCentre();
    void AddLayoutItem(const CString& name, int at = -1);
    int FindLayoutItem(const CString& name) const;
    void ShowToolInfoAtCursor();
    // Posts a toolbar action to the viewer frame of the toolbox's monitor; nothing without one.
    void PostToolbarAction(int action, LPARAM value = 0);
    void SetSwitchFromParameter(std::uint64_t parameter);
    int MonitorHPLayoutFactor();
    bool HasMonitorProtocol();
    void ApplyProtocolRemovedTabs();
    void OnConfigurationChoice();
    // Another frame may have switched the configuration since this list last showed it.
    void SelectCurrentConfiguration();
    bool ShowsConfigurations() const;
    bool IsListedProtocol(const _HPRESPONSEINFO& record, const CString& modalities) const;
    int CurrentProtocolKey();

    std::vector<std::unique_ptr<CVToolbox>> m_groups1;
    std::vector<std::unique_ptr<CVToolbox>> m_groups2;
    std::unique_ptr<CXButtonBmp> m_prevExam;
    std::unique_ptr<CXButtonBmp> m_nextExam;
    std::unique_ptr<CVWndPatienInfo> m_patientInfo;
    std::unique_ptr<CEXButton> m_worklist;
    std::unique_ptr<CEXButton> m_report;
    std::unique_ptr<CEXButton> m_hpSwitch;
    std::vector<std::unique_ptr<CRImage>> m_icons;
    std::unique_ptr<CEXComboBox> m_layoutList;
    std::unique_ptr<CEXComboBox> m_hpList;
    std::unique_ptr<CEXComboBox> m_configurationList;
    std::unique_ptr<CVToolboxMore> m_more;
    std::unique_ptr<CVDlgReportPreview> m_reportPreview;
    std::unique_ptr<CEXButton> m_closeExam;
    std::unique_ptr<CEXButton> m_minimise;
    std::unique_ptr<CEXButton> m_resizeMode;
    std::unique_ptr<CEXButton> m_exit;
    // A short screen's vertical toolbox scrolls its groups with these (and the wheel).
    std::unique_ptr<CEXButton> m_groupsUp;
    std::unique_ptr<CEXButton> m_groupsDown;
    int m_firstGroup = 0;
    int m_lastFirstGroup = 0;
    std::unique_ptr<CVToolsInfoDlg> m_infoDlg;
    std::unique_ptr<CVToolsInfoWnd> m_infoWnd;
    int m_zoomPercent = 100;
    std::unique_ptr<CXTooltipWnd> m_tooltip;
    CPoint m_pressed;
    std::unique_ptr<CEXComboBoxTheme> m_layoutTheme;
    std::unique_ptr<CRFontSet> m_layoutFontSet;
    std::unique_ptr<CRFont> m_layoutFont;
    CString m_dedicatedFunction;
    std::unique_ptr<CVWndMammoHPSeq> m_mammo;
    int m_floating = 0;
    CString m_currentLayout;
    int m_localPos = 0;
    int m_localType = 1;
    int m_localShow = 5;
    int m_displayList = 0;
    int m_onlyMatched = 0;
    CString m_singleLayout;
    std::vector<CString> m_layoutItems;
};
