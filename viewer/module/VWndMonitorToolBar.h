// The monitor toolbar across the top of a viewer frame (control id 1004): five check boxes for
// the viewer-wide scout-line and synchronisation options of the scout manager. Every frame has
// one; a change in one is echoed to all through the layout manager's command 8101.
#pragma once

#include "viewer/module/VStripWnd.h"

#include <array>
#include <memory>

class CEXButton;

class HALVEX_EXPORT CVWndMonitorToolBar : public CVStripWnd {
public:
    static constexpr int kDesignHeight = 20;
    static constexpr COLORREF kBackground = RGB(26, 28, 37);
    // The boxes' ids, in the order they stand.
    static constexpr UINT kAutoSyncBox = 1000;
    static constexpr UINT kSyncOtherExamBox = 1001;
    static constexpr UINT kScoutLineBox = 1002;
    static constexpr UINT kAllLinesBox = 1003;
    static constexpr UINT kFocusImageBox = 1004;
    static constexpr std::array<UINT, 5> kBoxIds = {kAutoSyncBox, kSyncOtherExamBox, kScoutLineBox, kAllLinesBox,
                                                    kFocusImageBox};

    CVWndMonitorToolBar();
    ~CVWndMonitorToolBar() override;

    // 5 shows (the boxes read back first), 0 hides (box 1001 unchecked unless the 2D option
    // "lock_sync_other_exam" keeps it).
    void ShowBar(int showCommand);
    // The frame's show state: the boxes as ShowBar sets them, the state always applied.
    void SetShowState(int state) override;
    // The boxes from the scout manager; 1.
    int UpdateButtonStates();
    // Box 1001 from the scout manager; 0 without one.
    int UpdateSyncOtherExamButton();
    void UncheckSyncOtherExamButton();
    // The frame's older names.
    void Refresh() { UpdateButtonStates(); }
    void UncheckSync() { UncheckSyncOtherExamButton(); }
    void UpdateSync(int checked);

    CEXButton* GetBox(UINT id) const;
    int IsChecked(UINT id) const;
    int IsBoxEnabled(UINT id) const;
    int IsSyncChecked() const { return IsChecked(kSyncOtherExamBox); }
    int GetZoomPercent() const { return m_nZoom; }
    // The boxes' places at a zoom for captions of the given widths: each as wide as its caption
    // plus zoom/5 pixels, 10 pixels apart from the left edge + 10; empty for a zero-size area.
    static std::array<CRect, 5> BoxRects(const CRect& client, int zoom, const std::array<int, 5>& captionWidths);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc) { (void)dc; return TRUE; }
    afx_msg void OnBox(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void SetCheck(UINT id, int checked);
    void EnableBox(UINT id, int enable);
    static int LockSyncOtherExam();

    std::array<std::unique_ptr<CEXButton>, 5> m_boxes;
    int m_nZoom = 100;
};
