#include "viewer/workflow/VPreviewDialog.h"

#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/WinStyles.h"

#include <algorithm>

namespace vpreviewdialog {

constexpr int kStudyText = 6101;
constexpr int kSeriesText = 6102;
constexpr int kImageText = 6103;

} // namespace vpreviewdialog

CVPreviewDialog::CVPreviewDialog(LPCWSTR caption, int key) : m_template(MakeTemplate(caption)), m_key(key) {}

CVPreviewDialog::~CVPreviewDialog()
{
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

CDialogTemplate CVPreviewDialog::MakeTemplate(LPCWSTR caption)
{
    CDialogTemplate dialog(caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 199, 226, L"Tahoma", 9);
    dialog.LText(L"", vpreviewdialog::kStudyText, 7, 7, 185, 10)
        .LText(L"", vpreviewdialog::kSeriesText, 7, 21, 185, 10)
        .LText(L"", vpreviewdialog::kImageText, 7, 35, 185, 10);
    return dialog;
}

bool CVPreviewDialog::CreateAt(POINT point, CWnd* parent)
{
    if (!CreateIndirect(&m_template, parent))
        return false;
    ::SetWindowPos(m_hWnd, HWND_TOP, point.x, point.y, 0, 0, SWP_NOSIZE);
    ShowWindow(SW_SHOW);
    return true;
}

int CVPreviewDialog::IsShown() const
{
    return ::IsWindow(m_hWnd) && IsWindowVisible() ? 1 : 0;
}

void CVPreviewDialog::Hide()
{
    if (::IsWindow(m_hWnd))
        ShowWindow(SW_HIDE);
}

bool CVPreviewDialog::Contains(POINT point) const
{
    if (!::IsWindow(m_hWnd))
        return false;
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(&rect);
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

void CVPreviewDialog::ShowStudy(CVDataStudyInfo* study, int seriesIndex, const CString& image)
{
    if (!::IsWindow(m_hWnd) || study == nullptr)
        return;
    CString text;
    text.Format(L"%s  %s  %s", study->GetPatientID().GetString(), study->GetPatientName().GetString(),
                study->GetStudyDate().GetString());
    SetDlgItemText(vpreviewdialog::kStudyText, text);
    CString series;
    if (const CVDataSeriesInfo* shown = study->GetSeriesInfo(seriesIndex))
        series.Format(L"Series %s  %s", shown->GetSeriesNO().GetString(), shown->GetSeriesDescription().GetString());
    SetDlgItemText(vpreviewdialog::kSeriesText, series);
    SetDlgItemText(vpreviewdialog::kImageText, image);
}

CRect CVPreviewDialog::PreviewArea() const
{
    CRect client;
    if (!::IsWindow(m_hWnd))
        return client;
    GetClientRect(&client);
    int top = client.top;
    if (CWnd* last = GetDlgItem(vpreviewdialog::kImageText)) {
        CRect text;
        last->GetWindowRect(&text);
        ScreenToClient(&text);
        top = text.bottom + 4;
    }
    return CRect(client.left + 4, top, client.right - 4, std::max(top, static_cast<int>(client.bottom) - 4));
}
