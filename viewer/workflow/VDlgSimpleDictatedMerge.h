// The "Merge" dialog of a dictation: the patient's prior exams that are examined or verified but
// not yet dictated, filtered by modality and sorted by a clicked column; "Save" gives the study
// keys of the checked exams, joined by commas. Its columns are kept in the viewer configuration.
#pragma once

#include "Wendril/EXDialog.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/workflow/MergeListCtrl.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

struct CStringPair {
    // The list keeps rows' records of kinds derived from this one.
    virtual ~CStringPair() = default;
    CString first;  // the study key
    CString second; // the status code
};

class HALVEX_EXPORT CVDlgSimpleDictatedMerge : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6508;
    static constexpr UINT kAll = 32814;
    static constexpr UINT kList = 32813;
    static constexpr UINT kSave = 32812;
    // The modality boxes in the order of the filter flags after All: CT, MR, US, CR, XA, NM,
    // Others, MG.
    static constexpr UINT kModalityBoxes[8] = {32815, 32816, 32817, 32818, 32819, 32820, 32821, 32822};

    CVDlgSimpleDictatedMerge();
    ~CVDlgSimpleDictatedMerge() override;

    void SetPriorExams(IXMLDOMNodePtr answer) { m_answer = answer; }
    void SetCurrentStudyKey(const CString& key) { m_currentKey = key; }
    const CString& GetResult() const { return m_result; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CMergeListCtrl& GetList() { return m_list; }
    // The status text of a study status code; empty for a code without one.
    static CString StatusText(int code);
    // The query over the answer for the filter flags (All first, then the eight modalities).
    static CString FilterQuery(const CString& base, const bool flags[9]);
    void OnAllFilter();
    void OnModalityFilter();
    void OnColumnClick(int column);
    void OnSave();
    int GetSortColumn() const { return m_sortColumn; }
    bool IsAscending() const { return m_ascending; }

private:
    bool LoadColumns(bool withWidths);
    std::vector<CString> GetColumnKeys() const;
    void FillExamList();
    void SaveColumns();
    void ReadFilters();
    void ShowFilters();
    void SortRows();

    IXMLDOMNodePtr m_answer;
    CString m_currentKey;
    CString m_result;
    int m_sortColumn = -1;
    bool m_ascending = true;
    bool m_filters[9] = {true, true, true, true, true, true, true, true, true};
    bool m_headerThemed = false;
    CMergeListCtrl m_list;
    std::vector<std::unique_ptr<CStringPair>> m_records;
};
