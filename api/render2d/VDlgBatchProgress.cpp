/*
 * Runs the modal progress box of a batch and keeps its range and position. The values live in
 * members, and ShowProgress copies them to the bar and the text whenever a window exists, so a
 * range set before DoModal appears once OnInitDialog runs. SetProgress and Finish act only between
 * the start and the end of DoModal, which m_shown marks.
 */
#include "api/render2d/VDlgBatchProgress.h"

#include "base/CString.h"
#include "ui/DialogTemplate.h"
#include "ui/ProgressCtrl.h"
#include "ui/WinStyles.h"

namespace vdlgbatchprogress {

constexpr int kBar = 1001;
constexpr int kText = 1002;

CVDlgBatchProgress::ModalHook& Hook()
{
    static CVDlgBatchProgress::ModalHook hook;
    return hook;
}

const CDialogTemplate& BatchTemplate()
{
    // Built on first use and shared by all dialogs of this class.
    static const CDialogTemplate dialog = [] {
        CDialogTemplate t(L"Batch", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 200, 58, L"Tahoma", 9);
        t.LText(L"", kText, 7, 7, 186, 10);
        t.Control(L"", kBar, L"msctls_progress32", WS_VISIBLE, 7, 20, 186, 12);
        t.PushButton(L"Cancel", IDCANCEL, 75, 38, 50, 14);
        return t;
    }();
    return dialog;
}

} // namespace vdlgbatchprogress

CVDlgBatchProgress::CVDlgBatchProgress(CWnd* parent) : CDialog(vdlgbatchprogress::BatchTemplate(), parent) {}

CVDlgBatchProgress::~CVDlgBatchProgress() = default;

void CVDlgBatchProgress::SetModalHook(ModalHook hook)
{
    vdlgbatchprogress::Hook() = std::move(hook);
}

void CVDlgBatchProgress::SetRange(int last)
{
    m_last = last;
    m_position = 0;
    ShowProgress();
}

CString CVDlgBatchProgress::GetProgressText() const
{
    // Multiplies in 64 bits, since position times 100 can exceed an int. The division cuts off: 1
    // of 3 gives 33. A range of 0 or less gives 0 instead of dividing by zero.
    const long long percent = m_last > 0 ? static_cast<long long>(m_position) * 100 / m_last : 0;
    CString text;
    text.Format(L" Batch rendering... %d %%", static_cast<int>(percent));
    return text;
}

void CVDlgBatchProgress::SetProgress(int position)
{
    if (!m_shown)
        return;
    m_position = position;
    ShowProgress();
}

void CVDlgBatchProgress::ShowProgress()
{
    // Without a window the values just wait in the members.
    if (GetSafeHwnd() == nullptr)
        return;
    if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(vdlgbatchprogress::kBar))) {
        ::SendMessage(bar->GetSafeHwnd(), PBM_SETRANGE32, 0, m_last);
        ::SendMessage(bar->GetSafeHwnd(), PBM_SETPOS, static_cast<WPARAM>(m_position), 0);
    }
    if (CWnd* text = GetDlgItem(vdlgbatchprogress::kText))
        text->SetWindowText(GetProgressText());
}

void CVDlgBatchProgress::Finish(int result)
{
    if (m_shown && GetSafeHwnd() != nullptr)
        EndDialog(result);
}

BOOL CVDlgBatchProgress::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowProgress();
    return TRUE;
}

INT_PTR CVDlgBatchProgress::DoModal()
{
    // Set before the hook or the modal loop starts, because SetProgress and Finish called from
    // inside either would otherwise do nothing.
    m_shown = true;
    INT_PTR result = 0;
    if (vdlgbatchprogress::Hook())
        result = vdlgbatchprogress::Hook()(*this);
    else
        result = CDialog::DoModal();
    m_shown = false;
    return result;
}
