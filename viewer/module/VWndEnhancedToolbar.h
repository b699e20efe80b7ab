// The enhanced toolbar of a viewer frame (control id 8000), shown above the monitor area while
// the monitor shows a study of a special type: the study's title, and lists of the image-set
// layouts (113), the patient's related exams (106) and the chosen exam's dimensions (114).
#pragma once

#include "api/framework/IVObserver.h"
#include "base/CString.h"
#include "viewer/module/VStripWnd.h"

#include <memory>
#include <vector>

class CEXComboBox;
class CVDataStudyInfo;
class CXToolTipComboBox;

class HALVEX_EXPORT CVWndEnhancedToolbar : public CVStripWnd, public IVObserver {
public:
    static constexpr int kDesignHeight = 48;
    static constexpr UINT kRelatedExams = 106;
    static constexpr UINT kDimensions = 114;
    static constexpr UINT kLayouts = 113;

    // One entry of the related-exam list: its text and the exam's key, kept as text.
    struct ExamEntry {
        CString text;
        CString key;
    };
    // One entry of the dimension list: "%d:%s" and the dimension's index.
    struct DimensionEntry {
        CString text;
        int index;
    };

    CVWndEnhancedToolbar();
    ~CVWndEnhancedToolbar() override;
    int Update(CVSubject* subject, std::uint64_t code) override;
    std::uint64_t GetLastCode() const { return m_lastCode; }

    // The related exams of the study in their order with "Exam(Original)" (the study's own
    // key) placed before the first exam dated earlier (dates compared as texts), else last;
    // with bookmarkOnly only bookmarked exams. selected: the entry of the shown study UID
    // (without regard to case), or "Exam(Original)" when the study itself is shown, else -1.
    static std::vector<ExamEntry> RelatedExamEntries(CVDataStudyInfo* study, const CString& shownUID, int bookmarkOnly,
                                                     int& selected);
    // The exam's dimensions that have an index property; selected: the entry of that
    // dimension UID, -1 when none matches.
    static std::vector<DimensionEntry> DimensionEntries(CVDataStudyInfo* exam, const CString& dimensionUID, int& selected);

    // Refills the related-exam list; 0 while it is dropped down or without a study.
    int UpdateRelatedExam(CVDataStudyInfo* study, const CString& shownUID, int bookmarkOnly);
    // Refills the dimension list for the exam of that UID; 0 without one.
    int UpdateDimensionList(CVDataStudyInfo* study, const CString& examUID, const CString& dimensionUID);
    void UpdateTitle();
    const CString& GetTitle() const { return m_strTitle; }
    CXToolTipComboBox* GetRelatedExamList() const { return m_related.get(); }
    CEXComboBox* GetDimensionList() const { return m_dimensions.get(); }
    // The key text of the related-exam entry at a row; empty outside the rows.
    CString GetExamKeyAt(int row) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnRelatedExamChosen();
    afx_msg void OnLayoutChosen();
    afx_msg void OnDimensionChosen();
    DECLARE_MESSAGE_MAP()

private:
    int PaneUnderBar() const;

    std::unique_ptr<CXToolTipComboBox> m_related;
    std::unique_ptr<CEXComboBox> m_dimensions;
    std::unique_ptr<CEXComboBox> m_layouts;
    std::vector<std::unique_ptr<CString>> m_examKeys;
    std::vector<int> m_dimensionIndexes;
    int m_nZoom = 100;
    CString m_strTitle;
    std::uint64_t m_lastCode = 0;
};
