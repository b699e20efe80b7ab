/*
 * Finds a study by UID among the current study and its related exams, decides whether the user may
 * view its report, and on a left-button release reads the report and posts it to the parent
 * window. The privilege check, report reader and study source are replaceable functions shared by
 * all buttons. SetStudy stores the UID and the right that LoadReport works from, so it has to find
 * its study before a press can do anything.
 */
#include "viewer/vmonitor/VReportButton.h"

#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/WinMessages.h"
#include "viewer/vmonitor/VStudyListCtrl.h"

#include <utility>

namespace vreportbutton {

// A function-local static is built on the first call, so a setter can run before a button exists,
// even during another file's static initialization.
CVReportButton::PrivilegeCheck& Privileges()
{
    static CVReportButton::PrivilegeCheck check;
    return check;
}

CVReportButton::ReportReader& Reader()
{
    static CVReportButton::ReportReader reader;
    return reader;
}

CVReportButton::StudySource& Studies()
{
    static CVReportButton::StudySource source;
    return source;
}

CVDataStudyInfo* CurrentStudy()
{
    if (Studies())
        return Studies()();
    auto* data = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    return data != nullptr ? data->GetCurrentStudy() : nullptr;
}

} // namespace vreportbutton

void CVReportButton::SetPrivilegeCheck(PrivilegeCheck check)
{
    vreportbutton::Privileges() = std::move(check);
}

void CVReportButton::SetReportReader(ReportReader reader)
{
    vreportbutton::Reader() = std::move(reader);
}

void CVReportButton::SetStudySource(StudySource source)
{
    vreportbutton::Studies() = std::move(source);
}

// The current study wins over its related exams, and case is ignored: "1.2.A" matches "1.2.a". An
// empty UID or no current study gives null. The pointer is borrowed, so the members look the study
// up again instead of keeping it.
CVDataStudyInfo* CVReportButton::FindStudy(const CString& uid)
{
    CVDataStudyInfo* current = vreportbutton::CurrentStudy();
    if (uid.IsEmpty() || current == nullptr)
        return nullptr;
    if (current->GetStudyUID().CompareNoCase(uid) == 0)
        return current;
    for (int i = 0; i < current->GetRelatedExamCount(); ++i) {
        CVDataStudyInfo* related = current->GetRelatedExam(i);
        if (related != nullptr && related->GetStudyUID().CompareNoCase(uid) == 0)
            return related;
    }
    return nullptr;
}

// With privilege 113 alone, status 340 gives 1 and status 300 gives 0; with 101 the status is not
// looked at.
int CVReportButton::CanViewReport(int statusCode)
{
    const PrivilegeCheck& check = vreportbutton::Privileges();
    auto granted = [&check](int privilege) { return (check ? check(privilege) : CheckPrivilege(privilege)) != 0; };
    if (granted(kViewAnyReport))
        return 1;
    if (granted(kViewSignedReport))
        return statusCode == 240 || statusCode == 250 || statusCode == 340 || statusCode == 350 ? 1 : 0;
    return 0;
}

void CVReportButton::SetStudy(const CString& uid)
{
    const CVDataStudyInfo* study = FindStudy(uid);
    // An unknown study leaves the button as it was; a new button then keeps an empty UID and no
    // right.
    if (study == nullptr)
        return;
    m_strStudyUID = uid;
    m_bReportRight = CanViewReport(study->Record().GetStudyStatusCode());
}

void CVReportButton::LoadReport()
{
    CVDataStudyInfo* study = FindStudy(m_strStudyUID);
    if (study == nullptr || study->GetWDataObject() == nullptr || study->GetStudyKey().IsEmpty() ||
        m_bReportRight == 0 || !vreportbutton::Reader())
        return;
    CString report;
    if (!vreportbutton::Reader()(study->GetWDataObject(), study->GetStudyKey(), report))
        return;
    CWnd* parent = GetParent();
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return;
    // The list keeps track of the texts it posts and can free those it never handled; another
    // parent gets bare pointers and has to free them itself.
    if (auto* list = dynamic_cast<CVStudyListCtrl*>(parent)) {
        list->PostReport(m_strStudyUID, report);
        return;
    }
    auto* uid = new CString(m_strStudyUID);
    auto* text = new CString(report);
    // A post that fails leaves the strings with the sender.
    if (!parent->PostMessage(kMsgShowReport, reinterpret_cast<WPARAM>(uid), reinterpret_cast<LPARAM>(text))) {
        delete uid;
        delete text;
    }
}

LRESULT CVReportButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP)
        LoadReport();
    return CEXButton::WindowProc(message, wParam, lParam);
}
