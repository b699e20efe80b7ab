// The small window of the tool palette that shows the report of the study the user points at:
// the saved report, the reading and the conclusion, one under the other, for a user whose
// rights allow it.
#pragma once

#include "Wendril/EXDialog.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

class IVReportReader;

class HALVEX_EXPORT CVDlgReportPreview : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6497;
    static constexpr UINT kText = 7560;
    static constexpr UINT kShowStudyReport = 3246; // the container's message; wParam a study UID text
    static constexpr int kAnyReport = 101;
    static constexpr int kFinishedReports = 113;

    explicit CVDlgReportPreview(CWnd* parent = nullptr);
    ~CVDlgReportPreview() override;

    // The reader of the server's reports; without one the three texts are empty. Not owned.
    void SetReportReader(IVReportReader* reader) { m_reader = reader; }

    // 1 for every status with privilege 101; with privilege 113 only, 1 for the statuses 240,
    // 250, 340 and 350; else 0.
    int CanShowReport(int statusCode);
    void ClearReport();
    // The report of the current study or of its related exam with the UID; 1 when shown, 0 when
    // there is none or the user may not see it (nothing is asked of the server then).
    int ShowStudyReport(const CString& studyUID);
    // Each line break as "\r\n".
    static CString NormaliseLineBreaks(const CString& text);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Whether the current user holds the privilege; the viewer's own privilege check.
    virtual int HoldsPrivilege(int code);

private:
    CWnd* TextWindow();

    IVReportReader* m_reader = nullptr;
};
