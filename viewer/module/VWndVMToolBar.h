// The toolbar of a virtual monitor over its panes: the title of the shown study, "Study" and
// "Series" buttons that drop the monitor's study and series lists, a sequence box for series
// of several sequences and the scout-mode toggle. The bar is also the handle that drags the
// monitor's study to another virtual monitor; a right click opens the exam information.
#pragma once

#include "base/CString.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CEXButton;
class CEXComboBox;
class CVDataStudyInfo;
class CVDlgVMToolbarSeriesList;
class CVDlgVMToolbarStudyList;
class CVVirtualMonitor;
class CXTooltipWnd;

class HALVEX_EXPORT CVWndVMToolBar : public CWnd {
public:
    static constexpr COLORREF kActiveColour = RGB(31, 31, 31);
    static constexpr COLORREF kInactiveColour = RGB(75, 77, 93);
    static constexpr UINT kStudyButton = 3001;
    static constexpr UINT kSeriesButton = 3002;
    static constexpr UINT kSequenceBox = 112;
    static constexpr UINT kScoutToggle = 109;

    explicit CVWndVMToolBar(CVVirtualMonitor* monitor);
    ~CVWndVMToolBar() override;

    // A child window "VMTool" (id 101 by the monitor's call).
    BOOL Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Bit 1 rebuilds the title, bit 4 refills the study list from the shown study.
    void Update(int flags);
    // The lists and the "Series" caption after the monitor's data changed; bit 1 also
    // rebuilds the title.
    void UpdateStudyItem(int flags, CString studyUID, CString seriesUID);
    void UpdateStudyList(CVDataStudyInfo* study, CString studyUID, int rebuildColumns, int select);
    void UpdateTitle();
    int ClearTitle();
    void SetActiveLook(int active);
    // Hides the pop-ups whose button does not hold the screen point.
    void HidePopupsOutside(POINT point);
    void SelectNextSeries(int next);
    // Hides the study pop-up and shows the exam of the row after (next non-zero) or before the
    // shown one in that list: the study keys step through the monitor's study and its related
    // exams in the order the list shows them.
    void SelectNextRelatedExam(int next);
    void UpdateSequenceList(CString sequenceUID);
    void RefreshLayout();
    void UpdateSeriesCaption();

    CVVirtualMonitor* GetMonitor() const { return m_pMonitor; }
    int IsActiveTheme() const { return m_bActive; }
    const CString& GetTitle() const { return m_strTitle; }
    int GetZoomPercent() const { return m_nZoom; }
    CEXButton* GetStudyButton() const { return m_pStudy.get(); }
    CEXButton* GetSeriesButton() const { return m_pSeries.get(); }
    CEXButton* GetScoutToggle() const { return m_pToggle.get(); }
    CEXComboBox* GetSequenceBox() const { return m_pSequence.get(); }
    CVDlgVMToolbarStudyList* GetStudyList() const { return m_pStudyList.get(); }
    CVDlgVMToolbarSeriesList* GetSeriesList() const { return m_pSeriesList.get(); }

    // The rectangles of the two big buttons in a client area of that width and height at that
    // zoom; empty ones for a zero-size area.
    static void ButtonRects(int width, int height, int zoom, RECT& series, RECT& study);
    // The sequence box's width and the toggle's width at a zoom.
    static int SequenceBoxWidth(int zoom) { return zoom < 120 ? 50 : zoom < 160 ? 60 : 80; }
    static int ToggleWidth(int zoom) { return zoom < 120 ? 36 : zoom < 160 ? 45 : 58; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc) { (void)dc; return TRUE; }
    afx_msg void OnStudyClicked();
    afx_msg void OnSeriesClicked();
    afx_msg void OnToggleClicked();
    afx_msg void OnSequenceChosen();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void RecalcLayout();
    void ApplyThemes();
    void CheckStudyChange(CVDataStudyInfo* study, const CString& shownStudy, const CString& shownSeries,
                          const CString& studyUID, const CString& seriesUID);
    CVDataStudyInfo* MonitorStudy() const;
    CVDataStudyInfo* ExamOfShownSeries(CVDataStudyInfo* study, const CString& shownStudy) const;
    void DropPopup(CWnd* popup, CWnd* button);
    void EndDrag(int dropMode);
    void OpenExamInformation(CPoint screen, int mode);
    int SharedMonitorCount() const;
    // The monitor's place among the layout manager's virtual monitors.
    int MonitorIndex() const;

    CVVirtualMonitor* m_pMonitor;
    CString m_strTitle;
    std::unique_ptr<CXTooltipWnd> m_pTooltip;
    int m_bTracking = 0;
    std::unique_ptr<CEXButton> m_pStudy;
    std::unique_ptr<CEXButton> m_pSeries;
    std::unique_ptr<CVDlgVMToolbarStudyList> m_pStudyList;
    std::unique_ptr<CVDlgVMToolbarSeriesList> m_pSeriesList;
    std::unique_ptr<CEXComboBox> m_pSequence;
    std::unique_ptr<CEXButton> m_pToggle;
    int m_bDoubleClicked = 0;
    int m_nZoom = 100;
    POINT m_rightDown{-1, -1};
    int m_bKeepStudyList = 0;
    int m_bSeriesUnchanged = 0;
    int m_bLeftPressed = 0;
    int m_bDragging = 0;
    int m_bRightPressed = 0;
    int m_bActive = 0;
};
