// The exam-close dialog: what to close (the exam, all exams or the patient) and what comes
// next (the study list or the next exam), preset from the toolbox's close settings.
#pragma once

#include "Wendril/EXDialog.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVDlgExamClose : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6131;
    static constexpr UINT kCloseExam = 6132;
    static constexpr UINT kCloseAll = 6133;
    static constexpr UINT kClosePatient = 6134;
    static constexpr UINT kNextList = 6135;
    static constexpr UINT kNextExam = 6136;

    // closeOption 0 the exam, 1 all exams, 2 the patient; nextOperation 1 the study list, 2 the
    // next exam: the choices shown first.
    CVDlgExamClose(int closeOption, int nextOperation, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    int GetCloseOption() const { return m_closeOption; }
    int GetNextOperation() const { return m_nextOperation; }

protected:
    void OnOK() override;

private:
    int m_closeOption;
    int m_nextOperation;
};
