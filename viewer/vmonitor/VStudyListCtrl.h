// The list of the current patient's studies in the monitor toolbar's popup: a cell may carry a
// report button, whose report shows in a tooltip box over the list's parent. The list owns the
// controls of every row that has one.
#pragma once

#include "Wendril/EXListCtrl.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CRImage;
class CVReportButton;
class CXToolTipEdit;

struct HALVEX_EXPORT ST_REPORT_UI {
    ST_REPORT_UI();
    ~ST_REPORT_UI();
    ST_REPORT_UI(const ST_REPORT_UI&) = delete;
    ST_REPORT_UI& operator=(const ST_REPORT_UI&) = delete;

    std::unique_ptr<CVReportButton> button;
    std::unique_ptr<CRImage> icon;
    std::unique_ptr<CXToolTipEdit> tooltip;
    CString caption;
    int row = 0;
    int column = 0;
};

class HALVEX_EXPORT CVStudyListCtrl : public CEXListCtrl {
public:
    static constexpr UINT kMsgShowReport = 2024, kMsgHideReportTips = 2025;
    static constexpr UINT kReportBitmap = 6544;
    static constexpr int kButtonWidth = 18, kTextOffset = 22;

    CVStudyListCtrl();
    ~CVStudyListCtrl() override;

    void CreateItemControls(int row, int column, const CString& studyUID, const CString& caption);
    void DeleteItemControls();
    ST_REPORT_UI* FindItemControls(const CString& studyUID) const;
    CVReportButton* FindReportButton(int row, int column) const;
    int GetItemControlsCount() const { return static_cast<int>(m_records.size()); }
    LRESULT OnShowReport(WPARAM wParam, LPARAM lParam);
    LRESULT HideReportTips();
    // Posts a study's report to the list itself (message 2024 with the two texts); the list
    // keeps the posted texts until it handles them or goes, since the window layer cannot take
    // a posted message back out of its queue.
    BOOL PostReport(const CString& studyUID, const CString& report);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawCellControls(CDC* dc, CRect& rect, int item, int column) override;

private:
    void FreePostedReports();

    std::vector<std::unique_ptr<ST_REPORT_UI>> m_records;
    std::vector<std::pair<CString*, CString*>> m_posted;
};
