// The " Tape dictated" dialog: marks the current exam as dictated after the user's right to
// dictate is confirmed, with the scope whose image changes are saved and what comes next, both
// kept in the toolbox container and the viewer configuration; "Merge" applies the dictation to
// prior exams too.
#pragma once

#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

class HALVEX_EXPORT CVDlgSimpleDictated : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 12002;
    static constexpr UINT kName = 7304;
    static constexpr UINT kStudyDate = 7305;
    static constexpr UINT kModality = 7306;
    static constexpr UINT kDescription = 7308;
    static constexpr UINT kSaveChanges = 7220;
    static constexpr UINT kCloseMode = 6241;
    static constexpr UINT kNextOperation = 7303;
    static constexpr UINT kMerge = 7570;

    CVDlgSimpleDictated(const CString& studyKey, CWnd* parent);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int GetCloseMode() const { return m_closeMode; }
    int GetNextOperation() const { return m_nextOperation; }
    const CString& GetMergeResult() const { return m_mergeResult; }

    // The prior-exam answer of the study list, or none.
    IXMLDOMNodePtr GetPriorExams() const;
    // The study list's answer to the right to dictate.
    static bool MayDictate();
    // Writes the three options into Simple_dicated_option: 2 stored, 1 without that element,
    // 0 without General.
    static int StoreOptions(int next, int mode, int save);
    void OnMerge();

    void OnOK() override;


private:
    void ApplyThemes();
    void ShowStoredOptions();
    void ShowExam();
    void PlaceMergeButton();
    void SaveImageChanges(bool save);

    CString m_studyKey;
    int m_closeMode = -1;
    int m_nextOperation = 0;
    CString m_mergeResult;
    CEXComboBox m_closeList;
    CEXComboBox m_nextList;
};
