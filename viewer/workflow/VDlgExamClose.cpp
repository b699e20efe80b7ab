#include "viewer/workflow/VDlgExamClose.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "ui/DialogTemplate.h"
#include "ui/WinStyles.h"

namespace vdlgexamclose {

constexpr UINT kDialogTheme = 903000022;
constexpr int kCloseGroup = 6137;
constexpr int kThenGroup = 6138;

// The template joins the program's templates the first time a dialog is made.
void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate box(L"Close exam", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 190, 126,
                            L"Tahoma", 9);
        box.GroupBox(L"Close", kCloseGroup, 7, 5, 85, 62);
        box.AutoRadioButton(L"This exam", CVDlgExamClose::kCloseExam, 14, 17, 74, 12, WS_GROUP);
        box.AutoRadioButton(L"All exams", CVDlgExamClose::kCloseAll, 14, 31, 74, 12);
        box.AutoRadioButton(L"This patient", CVDlgExamClose::kClosePatient, 14, 45, 74, 12);
        box.GroupBox(L"Then", kThenGroup, 98, 5, 85, 62);
        box.AutoRadioButton(L"Study list", CVDlgExamClose::kNextList, 105, 17, 74, 12, WS_GROUP);
        box.AutoRadioButton(L"Next exam", CVDlgExamClose::kNextExam, 105, 31, 74, 12);
        box.DefPushButton(L"OK", IDOK, 40, 100, 50, 14);
        box.PushButton(L"Cancel", IDCANCEL, 100, 100, 50, 14);
        AfxRegisterDialogTemplate(CVDlgExamClose::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

// The theme of the monitor the box opens on; its buttons take the theme's button look.
void ApplyTheme(CEXDialog& dialog)
{
    CRect rect;
    dialog.GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint())))
        dialog.SetTheme(resources->GetTheme(kDialogTheme));
    // Themed group boxes paint their whole rectangle: they stay beneath the buttons they frame.
    for (const int id : {kCloseGroup, kThenGroup})
        if (CWnd* group = dialog.GetDlgItem(id))
            group->SetWindowPos(reinterpret_cast<const CWnd*>(HWND_BOTTOM), 0, 0, 0, 0,
                                SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace vdlgexamclose

CVDlgExamClose::CVDlgExamClose(int closeOption, int nextOperation, CWnd* parent)
    : CEXDialog((vdlgexamclose::RegisterTemplate(), kTemplateId), parent), m_closeOption(closeOption),
      m_nextOperation(nextOperation)
{
}

BOOL CVDlgExamClose::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    vdlgexamclose::ApplyTheme(*this);
    const int option = m_closeOption >= 0 && m_closeOption <= 2 ? m_closeOption : 0;
    CheckRadioButton(kCloseExam, kClosePatient, static_cast<int>(kCloseExam) + option);
    CheckRadioButton(kNextList, kNextExam, m_nextOperation == 2 ? kNextExam : kNextList);
    return TRUE;
}

void CVDlgExamClose::OnOK()
{
    const int close = GetCheckedRadioButton(kCloseExam, kClosePatient);
    m_closeOption = close != 0 ? close - static_cast<int>(kCloseExam) : 0;
    m_nextOperation = GetCheckedRadioButton(kNextList, kNextExam) == static_cast<int>(kNextExam) ? 2 : 1;
    CEXDialog::OnOK();
}
