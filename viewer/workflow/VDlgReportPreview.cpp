/*
 * Shows a study's report as read-only text in a child window. ShowStudyReport finds the study,
 * asks CanShowReport whether the user may see it, has the reader load the report and puts its
 * three texts under fixed headings into the edit control. That control is reached through
 * TextWindow, which gives null before the window exists, so early calls leave the text alone.
 */
#include "viewer/workflow/VDlgReportPreview.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/workflow/IVReportReader.h"

namespace vdlgreportpreview {

constexpr UINT kDialogTheme = 903000022;
constexpr int kFinishedStatuses[] = {240, 250, 340, 350};

void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate window(L"", WS_CHILD | DS_CONTROL, 0, 0, 160, 120, L"Tahoma", 9);
        window.EditText(CVDlgReportPreview::kText, 0, 0, 160, 120,
                        ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL);
        AfxRegisterDialogTemplate(CVDlgReportPreview::kTemplateId, window);
        return true;
    }();
    (void)registered;
}

} // namespace vdlgreportpreview

CVDlgReportPreview::CVDlgReportPreview(CWnd* parent)
    : CEXDialog((vdlgreportpreview::RegisterTemplate(), kTemplateId), parent)
{
}

CVDlgReportPreview::~CVDlgReportPreview() = default;

int CVDlgReportPreview::HoldsPrivilege(int code)
{
    return CheckPrivilege(code);
}

// Statuses are compared one by one, not as a range: with the second privilege alone 250 is shown
// and 245 is not.
int CVDlgReportPreview::CanShowReport(int statusCode)
{
    if (HoldsPrivilege(kAnyReport) != 0)
        return 1;
    if (HoldsPrivilege(kFinishedReports) == 0)
        return 0;
    for (const int status : vdlgreportpreview::kFinishedStatuses)
        if (status == statusCode)
            return 1;
    return 0;
}

CWnd* CVDlgReportPreview::TextWindow()
{
    return GetSafeHwnd() != nullptr ? GetDlgItem(kText) : nullptr;
}

void CVDlgReportPreview::ClearReport()
{
    if (CWnd* text = TextWindow())
        text->SetWindowText(L"");
}

CString CVDlgReportPreview::NormaliseLineBreaks(const CString& text)
{
    CString normal = text;
    // Folding to "\n" first keeps an existing pair from becoming "\r\r\n": "a\r\nb\nc" turns into
    // "a\nb\nc" and then into "a\r\nb\r\nc". A lone "\r" stays.
    normal.Replace(L"\r\n", L"\n");
    normal.Replace(L"\n", L"\r\n");
    return normal;
}

int CVDlgReportPreview::ShowStudyReport(const CString& studyUID)
{
    // Each return of 0 leaves the text shown before in place; ClearReport empties it.
    CWnd* text = TextWindow();
    if (text == nullptr)
        return 0;
    auto* data = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->GetCurrentStudy() : nullptr;
    if (study != nullptr && study->GetStudyUID() != studyUID)
        study = study->GetRelatedExam(studyUID);
    if (study == nullptr || CanShowReport(study->Record().GetStudyStatusCode()) == 0)
        return 0;
    CString saved;
    CString reading;
    CString conclusion;
    if (m_reader != nullptr) {
        // LoadReport comes first: the key of the current report is asked of the reader afterwards,
        // and the three texts are fetched by that key.
        m_reader->LoadReport(study->GetWDataObject(), study->GetStudyKey(), nullptr);
        const CString key = m_reader->GetCurReportKey();
        saved = m_reader->GetSavedReport(key);
        reading = m_reader->GetReading(key);
        conclusion = m_reader->GetConclusion(key);
    }
    CString shown;
    // The texts are arguments and not part of the format, so a % in a report is printed as it
    // stands.
    shown.Format(L" [ Saved report ]\r\n %s\r\n\r\n [ Reading ]\r\n %s\r\n\r\n [ Conclusion ]\r\n %s",
                 NormaliseLineBreaks(saved).GetString(), NormaliseLineBreaks(reading).GetString(),
                 NormaliseLineBreaks(conclusion).GetString());
    text->SetWindowText(shown);
    return 1;
}

BOOL CVDlgReportPreview::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint())))
        SetTheme(resources->GetTheme(vdlgreportpreview::kDialogTheme));
    return TRUE;
}

LRESULT CVDlgReportPreview::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The text fills the window.
    if (message == WM_SIZE)
        if (CWnd* text = TextWindow())
            text->MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
    // The base class still gets every message, WM_SIZE included. A WM_SIZE sent before the edit
    // control exists finds no text window and moves nothing.
    return CEXDialog::WindowProc(message, wParam, lParam);
}
