// The exam-information column list: which columns an exam display shows and in which order,
// for the opened exams (kind 0), the related exams (1) or an image set's title bar (2); a
// borderless child of its container or of the study-information option page.
#pragma once

#include "Wendril/EXDialog.h"
#include "Wendril/EXListCtrl.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CEXListCtrlTheme;

class HALVEX_EXPORT CVDlgExamInfo : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6342;
    static constexpr UINT kList = 7242;

    CVDlgExamInfo(int kind, CWnd* parent, int divisor);
    ~CVDlgExamInfo() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Writes the rows into the toolbox data manager's list and the configuration; with close
    // set the dialog ends with OK.
    void ApplyColumnSelection(BOOL close);
    void MoveSelectedUp();
    void MoveSelectedDown();

    int GetKind() const { return m_kind; }
    CEXListCtrl& GetList() { return m_list; }
    // The candidate column ids of a kind, from its stored order text (none: every id); upgraded
    // is set when ids were appended to a stored order.
    static std::vector<int> CandidateIds(int kind, const CString* order, bool& upgraded);
    static bool IsOffered(int kind, int id);

private:
    void FillList();
    void SwapRows(int a, int b);
    void LayoutList();
    // The width the list's column needs to show its longest row whole.
    int WidestRow();

    int m_kind;
    int m_divisor;
    CEXListCtrl m_list;
    std::unique_ptr<CEXListCtrlTheme> m_listTheme;
};
