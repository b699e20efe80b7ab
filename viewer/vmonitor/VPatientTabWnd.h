// The patient tab strip at the top of a viewer frame (control id 1008): one main tab per opened
// study, keyed by study UID, as many as its slots allow; the tab of the study its monitor shows
// is expanded into sub tabs for that patient's exams. Clicking a main tab switches the monitor
// to that study; the tabs' menus page through them and close exams. It observes the toolbox
// container data: 173 rebuilds, 174/175 follow a scroll, 176 refreshes display states, 178 a
// page command, 179 the exam texts.
#pragma once

#include "api/framework/IVObserver.h"
#include "base/CString.h"
#include "viewer/module/VStripWnd.h"

#include <memory>
#include <vector>

class CVDataStudyInfo;
class CVLayoutManager;
class CXTooltipWnd;
class CXTreeTab;

class HALVEX_EXPORT CVPatientTabWnd : public CVStripWnd, public IVObserver {
public:
    static constexpr int kDesignHeight = 60;
    static constexpr UINT kMainTabId = 1000;
    static constexpr UINT kMainTabLastId = 1100;
    // The wheel turned over a main tab (the tree tab's own wheel message).
    static constexpr UINT kMainTabWheel = 2031;
    static constexpr UINT kSubTabId = 2000;
    // Menu commands.
    enum : UINT {
        kMainHome = 1001,
        kMainEnd,
        kMainPageUp,
        kMainPageDown,
        kSubHome,
        kSubEnd,
        kSubPageUp,
        kSubPageDown,
        kMainClose,
        kSubClose,
    };

    CVPatientTabWnd();
    ~CVPatientTabWnd() override;

    void SetVisible(int show);
    int IsVisible() const { return m_bVisible; }
    // The frame reserves the strip's room only while it is visible.
    int IsInUse() const { return m_bVisible; }
    // The strip's rectangle at the top of area, cut from area; the tabs follow at once when the
    // window already stands there.
    RECT* CalcLayout(RECT* result, RECT* area);
    // The key of the first main tab of that patient when related exams open with their
    // patient's study; the study key itself otherwise.
    CString GetOriginalStudyKey(const CString& studyKey, const CString& patientId) const;
    int Update(CVSubject* subject, std::uint64_t code) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    int CalcStartIndex();
    void RebuildTabs(int first, CString activeKey);
    void RecalcTabs();
    void RefreshSubTabs();
    void UpdateSubTabStates();
    void UpdateSubTabTexts();
    int CloseSelectedExam();

    // What tests and the screen see.
    int GetMainTabCount() const { return static_cast<int>(m_listTab.size()); }
    CXTreeTab* GetMainTab(int index) const;
    int GetMainTabSlots() const { return m_nMainTabCount; }
    int GetSubTabSlots() const { return m_nSubTabCount; }
    int GetActiveTab() const { return m_nActiveTab; }
    void SetSelectedKeys(const CString& mainKey, const CString& subKey);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnTabsScrolled(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMainTabClick(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSubTabClick(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDropTab(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMainTabMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSubTabMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMainTabMiddleClick(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSubTabMiddleClick(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWheel(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSubTabWheel(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTabCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    struct Services;
    float Ratio() const;
    int MonitorIndex() const;
    CString MonitorStudyKey() const;
    int StoredStart() const;
    void StoreStart(int start);
    void Broadcast(std::uint64_t code);

    std::unique_ptr<CXTreeTab> NewMainTab(float ratio);
    void DropMainTab(size_t index);
    void DropAllMainTabs();
    void FitMainTabCount();
    void WidenTabsToTheirTexts(int shownTabs, int slotWidth, int height);
    void FillMainTab(CXTreeTab& tab, CVDataStudyInfo& study, CVDataStudyInfo& shown, bool refill);
    void FillSubTabs(CXTreeTab& tab, CVDataStudyInfo& study, bool refill);
    void SetSubTabState(CXTreeTab& tab, int state);
    CString GetExamTabLine(int line, CVDataStudyInfo& exam) const;
    CString GetExamCaption(CVDataStudyInfo& exam) const;
    void RebuildTooltips();
    CXTreeTab* FirstExpandedTab() const;
    CXTreeTab* MainTabAt(CPoint screenPoint) const;
    void Repaint();

    bool OpenByJob(CVLayoutManager& layout, CVDataStudyInfo& study);
    void ScrollPrev(int start);
    void ScrollNext(int start);
    void ApplyScroll(int start, std::uint64_t code);
    void PageCommand(UINT id);
    // The keys of the main tab and its sub tab under a packed screen point.
    void PickSubTabKeys(LPARAM lParam);
    void TrackMenu(bool sub);
    void DrawScrollButtons(CDC& dc, const CRect& client, float ratio);
    void DrawBaseline(CDC& dc, const CRect& client);

    std::vector<std::unique_ptr<CXTreeTab>> m_listTab;
    int m_nActiveTab = 0;
    int m_nMainTabCount = 0;
    int m_nSubTabCount = 0;
    std::unique_ptr<CXTooltipWnd> m_pTooltip;
    int m_bVisible = 0;
    int m_nMaxTabCount = 10;
    int m_nMaxSubTabCount = 5;
    CString m_strMainKey;
    CString m_strSubKey;
};
