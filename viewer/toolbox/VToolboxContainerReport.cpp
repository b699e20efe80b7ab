// The study report preview of the tool palette.
#include "viewer/toolbox/VToolboxContainer.h"

#include "viewer/toolbox/VToolboxMore.h"
#include "viewer/workflow/VDlgReportPreview.h"

#include <memory>

namespace vtoolboxcontainerreport {

constexpr int kPreviewHeight = 120;

} // namespace vtoolboxcontainerreport

int CVToolboxContainer::ShowStudyReport(const CString& studyUID)
{
    if (GetSafeHwnd() == nullptr)
        return 0;
    if (!m_reportPreview) {
        m_reportPreview = std::make_unique<CVDlgReportPreview>(this);
        if (!m_reportPreview->Create(CVDlgReportPreview::kTemplateId, this)) {
            m_reportPreview.reset();
            return 0;
        }
    }
    if (m_reportPreview->ShowStudyReport(studyUID) == 0) {
        m_reportPreview->MoveWindow(0, 0, 0, 0);
        m_reportPreview->ShowWindow(SW_HIDE);
        return 0;
    }
    CRect client;
    GetClientRect(&client);
    int bottom = client.bottom;
    if (m_more && m_more->GetSafeHwnd() != nullptr) {
        CRect strip;
        m_more->GetWindowRect(&strip);
        ScreenToClient(&strip);
        bottom = strip.top;
    }
    m_reportPreview->MoveWindow(client.left, bottom - vtoolboxcontainerreport::kPreviewHeight, client.Width(),
                                vtoolboxcontainerreport::kPreviewHeight);
    m_reportPreview->ShowWindow(SW_SHOW);
    return 1;
}

LRESULT CVToolboxContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The study instance UID comes as a text in the first parameter.
    if (message == CVDlgReportPreview::kShowStudyReport) {
        const auto* uid = reinterpret_cast<const wchar_t*>(wParam);
        return ShowStudyReport(uid != nullptr ? CString(uid) : CString());
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
