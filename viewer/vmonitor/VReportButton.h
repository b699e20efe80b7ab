// The small report button of a study row: bound to the current study or one of its related
// exams by UID, drawn disabled without the right to view that study's report; a press loads
// the report and posts it to the list that holds the button.
#pragma once

#include "Wendril/EXButton.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <functional>

class CVDataStudyInfo;

class HALVEX_EXPORT CVReportButton : public CEXButton {
public:
    // Posted to the parent: wParam the study UID, lParam the report text, both new CStrings
    // the receiver frees.
    static constexpr UINT kMsgShowReport = 2024;
    static constexpr int kViewAnyReport = 101, kViewSignedReport = 113;

    // The privilege service (the system's by default) and the report reader (none is built:
    // without one a press loads nothing).
    using PrivilegeCheck = std::function<int(int privilege)>;
    using ReportReader = std::function<bool(void* dataObject, const CString& studyKey, CString& report)>;
    using StudySource = std::function<CVDataStudyInfo*()>;
    static void SetPrivilegeCheck(PrivilegeCheck check);
    static void SetReportReader(ReportReader reader);
    static void SetStudySource(StudySource source);

    CVReportButton() = default;

    void SetStudy(const CString& uid);
    static int CanViewReport(int statusCode);
    CString GetStudyUID() const { return m_strStudyUID; }
    int HasReportRight() const { return m_bReportRight; }
    // What a left-button release does before the themed button's own handling.
    void LoadReport();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static CVDataStudyInfo* FindStudy(const CString& uid);

    CString m_strStudyUID;
    int m_bReportRight = 0;
};
