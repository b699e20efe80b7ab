// E-mail of the selected images: DICOM files or JPEG pictures written to a fresh private
// folder and handed to the desktop's mail program (xdg-email), which shows the message.
#include "view2d/V2DView.h"

#include "Ylvane/HostObjectIds.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataStudyInfo.h"
#include "api/wlreport/WLReportImplBase.h"
#include "base/PrivateFolder.h"
#include "base/StartedProcess.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/VEmailSendDlg.h"

#include <vector>

namespace v2dviewemail {

constexpr int kPrivilegeMail = 402;
constexpr UINT kTextSent = 1100;
constexpr UINT kTextMailFailed = 1226;
constexpr UINT kTextNoMailRight = 1227;
// The mail program hands the message over and ends; one that lingers is left to the user.
constexpr DWORD kMailProgramWait = 60000;

CString MailTemporaryFolder()
{
    auto* info = static_cast<IXSystemInfo*>(GetHostObject(corbant::kGlobalSystemInfo));
    CString folder;
    if (info != nullptr)
        info->GetInfo(corbant::kSystemInfoTempFolder, &folder, nullptr);
    return folder;
}

// The attachment's name in the folder: the prefix without what a file name cannot hold
// (separators, wildcards, control characters), then the number and the extension.
CString AttachmentName(const CString& prefix, int number, const wchar_t* extension)
{
    CString name;
    for (int i = 0; i < prefix.GetLength(); ++i) {
        const wchar_t c = prefix[i];
        if (c >= 0x20 && c != 0x7F && wcschr(L"/\\:*?\"<>|", c) == nullptr)
            name += c;
    }
    CString numbered;
    numbered.Format(L"%s%d%s", name.GetString(), number, extension);
    return numbered;
}

// The study's saved report as the worklist keeps it; empty without a study or a report.
CString SavedReportText(CVDataUnit& unit)
{
    CVDataStudyInfo* study = unit.GetBaseStudy();
    if (study == nullptr)
        return CString();
    corbant::CWLReportImplBase reader;
    reader.LoadReport(study->GetWDataObject(), study->GetStudyKey(), nullptr);
    return reader.GetSavedReport(nullptr);
}

} // namespace v2dviewemail

int CV2DView::SendImagesByEmail(CVEmailSendDlg* dialog)
{
    namespace m = v2dviewemail;
    if (dialog == nullptr)
        return 0;
    if (CheckViewPrivilege(m::kPrivilegeMail) == 0) {
        CXMsgBox(CV2DMLSupport::GetString(m::kTextNoMailRight), 2, nullptr).DoModal();
        return 1;
    }
    const CString program = FindProgramOnPath(L"xdg-email");
    if (program.IsEmpty())
        return 0;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = Geometry().GetRelatedDataUnit();
    // A fresh folder only this user can read: the images are patient data.
    const CString temporary = m::MailTemporaryFolder();
    const CString folder = temporary.IsEmpty() ? CString() : CreatePrivateFolder(temporary, L"mail");
    if (set == nullptr || unit == nullptr || folder.IsEmpty()) {
        CXMsgBox(CV2DMLSupport::GetString(m::kTextMailFailed), 2, nullptr).DoModal();
        return 1;
    }
    std::vector<CString> attachments;
    for (int i = 0; i < set->GetImageCount(); ++i) {
        CV2DParam* image = set->GetImage(i);
        int selected = 0;
        set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DSelected, i), &selected, nullptr);
        if (image == nullptr || selected == 0)
            continue;
        const int number = static_cast<int>(attachments.size()) + 1;
        if (dialog->m_nAttachFormat == 0) {
            const CString path = folder + m::AttachmentName(dialog->m_strFilePrefix, number, L".dcm");
            const int fetched = FetchInstanceFile(unit->GetInstanceInfo(static_cast<unsigned int>(i)), path);
            if (fetched == 2)
                attachments.push_back(path);
            else if (fetched == -1)
                ZeltoTraceEx(L"[CVEmailSendDlg::IDM_2DVIEW_EMAIL] %dth DICOM Capture Error\n", i);
        } else if (dialog->m_nAttachFormat == 1) {
            const CString path = folder + m::AttachmentName(dialog->m_strFilePrefix, number, L".jpg");
            if (image->CaptureImageOnlyJPG(L"2D", 0, path) != 0)
                attachments.push_back(path);
            else
                ZeltoTraceEx(L"[CVEmailSendDlg::IDM_2DVIEW_EMAIL] %dth JPG Capture Error\n", i);
        }
    }
    std::vector<CString> arguments = {L"--subject", dialog->m_strSubject};
    const CString report = dialog->m_bWithReport != 0 ? m::SavedReportText(*unit) : CString();
    if (!report.IsEmpty()) {
        arguments.push_back(L"--body");
        arguments.push_back(report);
    }
    for (const CString& path : attachments) {
        arguments.push_back(L"--attach");
        arguments.push_back(path);
    }
    BEGINWAITCURSOR();
    const DWORD process = StartRecordedProcess(program, arguments);
    DWORD code = 1;
    const bool ended = process != 0 && WaitRecordedProcess(process, m::kMailProgramWait, &code) != FALSE;
    ENDWAITCURSOR();
    if (process != 0 && !ended) {
        ZeltoTraceEx(L"[CVEmailSendDlg::IDM_2DVIEW_EMAIL] the mail program is still open\n");
        return 1;
    }
    // Only a message the mail program took is reported as sent.
    if (ended && code == 0)
        CV2DViewActions::ShowTimedText(CV2DMLSupport::GetString(m::kTextSent));
    else
        CXMsgBox(CV2DMLSupport::GetString(m::kTextMailFailed), 2, nullptr).DoModal();
    return 1;
}

int CV2DViewServices::RunEmailDialog(int count)
{
    CVEmailSendDlg dialog(View().Geometry().PaneWindow());
    dialog.SetSelectedCount(count);
    CVDataStudyInfo* study = View().GetViewStudy();
    dialog.SetFilePrefix(study != nullptr ? study->GetPatientName() : CString());
    if (dialog.DoModal() != IDOK)
        return 0;
    return View().SendImagesByEmail(&dialog);
}
