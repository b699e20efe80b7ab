// The "Study" drop-down of a virtual monitor toolbar: the monitor's study and its related exams,
// the shown one checked; a click shows that exam on the monitor.
#pragma once

#include "viewer/toolbox/VDlgVMToolbarListBase.h"

class CVDataStudyInfo;

class HALVEX_EXPORT CVDlgVMToolbarStudyList : public CVDlgVMToolbarListBase {
public:
    explicit CVDlgVMToolbarStudyList(CVVirtualMonitor* owner) : CVDlgVMToolbarListBase(owner) {}

    // The study first, then its related exams in their order; columns rebuilt first when asked,
    // the shown study checked when asked. Nothing without a study.
    void FillStudies(CVDataStudyInfo* study, const CString& shownStudyUID, int rebuildColumns, int select);
    void MarkStudy(const CString& studyUID);
    void SelectStudy(const CString& studyUID) { MarkStudy(studyUID); }
    // Marks again what the monitor shows now.
    void RefreshList() override;

protected:
    std::vector<Column> Columns() const override;
    void ApplySelection() override;
};
