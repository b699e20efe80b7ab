// The advanced thumbnail dialog: the current study and its related exams filtered by modality
// conditions, the thumbnails of the chosen study and one preview per monitor whose cells take
// series dropped from those thumbnails; OK lays the monitors out as the previews show.
#pragma once

#include "Wendril/EXDialog.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <utility>
#include <vector>

class CButton;
class CComboBox;
class CListCtrl;
class CVAdvTNMonitor;
class CVDataStudyInfo;
class CVThumbnailContainer;

class HALVEX_EXPORT CVDlgAdvancedThumbnail : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6427;
    static constexpr int kBoxCount = 12;
    enum : UINT {
        kSearchGroup = 7619, kAll = 7562, kOthers = 7569, kConditionConfig = 7566, kList = 7400,
        kBarGroup = 7398, kMonitorGroup = 7620, kPreviewGroup = 7399, kComboPlace = 7402, kShowLayout = 7621,
        kBarId = 1000, kHelperList = 1001, kFirstCombo = 3000,
    };
    static constexpr UINT kDropDone = 3024;
    static constexpr UINT kShowStudy = 3025;
    static constexpr UINT kBoxIds[kBoxCount] = {7562, 7569, 7563, 7564, 7565, 7567,
                                                7568, 7570, 7571, 7572, 7573, 7574};

    // One row of the list: the study's UID and the seven column texts.
    struct Row {
        CString studyUID;
        CString texts[7];
    };

    CVDlgAdvancedThumbnail(int left, int top, int right, int bottom, CWnd* parent);
    ~CVDlgAdvancedThumbnail() override;
    // A modeless dialog made with new deletes itself once its window is gone.
    void SetAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

    // Rows and columns of a layout name "R X C" ("10 X 12" too); {0, 0} for no such name.
    static std::pair<int, int> ParseLayoutName(const CString& name);
    // A caption "CT" or "CT /CHEST" as its modality (no blanks) and keyword (trimmed).
    static std::pair<CString, CString> SplitCaption(const CString& caption);
    // Whole numbers compare as numbers, other texts ignoring case.
    static int CompareItems(const CString& a, const CString& b);

    void RefreshRelatedExams();
    int LoadConditions();
    void SaveConditions();
    bool MatchConditions(CVDataStudyInfo* study) const;
    void ShowMonitorLayout(BOOL show);
    void SortByColumn(int column);
    void ShowStudyThumbnails(int row);
    void ReleaseAll();

    CButton* GetBox(int index) const;
    CListCtrl* GetList() const { return m_list.get(); }
    const std::vector<Row>& GetRows() const { return m_rows; }
    CVAdvTNMonitor* GetPreview(int index) const;
    int GetPreviewCount() const { return static_cast<int>(m_previews.size()); }
    CComboBox* GetCombo(int index) const;
    CVThumbnailContainer* GetBar() const { return m_bar.get(); }
    // The series under the bar's thumbnail into the preview cell at the screen point.
    bool DropAt(int thumbnail, CPoint screen);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    void CreateBar();
    void CreatePreviews();
    void PlacePreviews();
    void FillCombo(CComboBox& combo, int monitor);
    void DefaultConditions();
    void InitColumns();
    void InsertStudy(CVDataStudyInfo* study);
    static void SetCounts(Row& row, CVDataStudyInfo& study);
    void UpdateCounts(int row, CVDataStudyInfo& study);
    void InsertWithRelated(CVDataStudyInfo* base, bool& baseInserted);
    void FillList();
    void OnConditionConfig();
    void OnBoxClicked(int index);
    int ApplyPreviews(int studyListMonitor);
    void ApplyStudySeries(CVDataStudyInfo* study);
    // A frame whose active pane was emptied would keep an empty bar: it shows the thumbnails of
    // the first study one of its panes shows.
    void RefillEmptyBars();
    CString ConditionText(bool names) const;
    // Tumbnail_mode of the default layout's monitor node; Combine_series of the modality.
    int ThumbnailModeOf(const CString& modality, int monitor) const;
    int CombineOf(const CString& modality) const;

    CRect m_monitor;
    std::unique_ptr<CListCtrl> m_list;
    std::unique_ptr<CVThumbnailContainer> m_bar;
    std::vector<std::unique_ptr<CVAdvTNMonitor>> m_previews;
    std::vector<std::unique_ptr<CComboBox>> m_combos;
    std::vector<Row> m_rows;
    int m_sortAscending = 0;
    bool m_autoDelete = false;
};
