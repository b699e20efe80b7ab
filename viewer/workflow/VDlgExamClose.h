// The exam-close dialog: how far a close reaches (the exam, all exams, the patient's exams) and
// what comes next, preset from the toolbox container's close options and stored back into them
// and into the viewer configuration; the image changes of the closed exams saved when asked.
#pragma once

#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVDlgExamClose : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6049;
    static constexpr UINT kModeGroup = 7222;
    static constexpr UINT kCloseExam = 6204;
    static constexpr UINT kCloseAll = 6205;
    static constexpr UINT kClosePatient = 6206;
    static constexpr UINT kSaveChanges = 7220;
    static constexpr UINT kNextList = 6240;

    explicit CVDlgExamClose(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // After OK: 0 the current exam, 1 all exams, 2 the current patient's exams.
    int GetCloseOption() const { return m_scope; }
    // The chosen entry of the next-operation list, -1 for none.
    int GetNextOperation() const { return m_nextOperation; }

    // Writes the three close options into Exam_close_option from the first value that
    // differs from the stored one; true when something was written.
    static bool StoreCloseOptions(int next, int mode, int save);
    // True for the keys that end the dialog: Shift+Alt or Ctrl+Shift+Alt with a key bound as
    // a dedicated hot key; ok is set for Ctrl+Shift+Alt+End.
    static bool IsDedicatedKey(UINT modifierSum, UINT key, UINT flags, bool& ok);

    void OnOK() override;


private:
    void ApplyThemes();
    void ShowStoredOptions();
    void SaveImageChanges(bool save);

    int m_scope = 0;
    int m_nextOperation = 0;
    CEXComboBox m_next;
};
