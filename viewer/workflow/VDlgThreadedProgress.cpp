/*
 * Runs a job's worker on its own thread while a modal dialog shows how far it has got.
 * OnInitDialog fills the controls and starts the worker; from then on the worker's reports arrive
 * as posted messages and OnReport redraws from the job's current fields. The job is the shared
 * state: the dialog clears its running flag to ask for an end and sets its window and thread
 * pointers. The dialog ends with IDOK or IDCANCEL after a wait confirms that the worker is done,
 * and a window destroyed earlier stops the worker first.
 */
#include "viewer/workflow/VDlgThreadedProgress.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStatic.h"
#include "Ylvane/HostObjectIds.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/workflow/VProgressThread.h"

#include <thread>

namespace vdlgthreadedprogress {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kTextTheme = 912000022;
constexpr UINT kBarTheme = 908000022;
// String ids for CVViewerMLSupport::GetString, shown in the text control.
constexpr UINT kStarting = 1431;
constexpr UINT kFinished = 1432;
constexpr UINT kCancelling = 1433;

// The lambda initialises a function static, so the template is built and registered on the first
// call and later calls do nothing.
void RegisterTemplate()
{
    static const bool registered = [] {
        using D = CVDlgThreadedProgress;
        CDialogTemplate box(L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 220, 62, L"Tahoma", 9);
        box.LText(L"", D::kText, 8, 6, 204, 10);
        box.Control(L"", D::kBar, L"msctls_progress32", WS_VISIBLE, 8, 20, 204, 10);
        box.PushButton(L"Cancel", IDCANCEL, 85, 40, 50, 14, WS_TABSTOP);
        AfxRegisterDialogTemplate(D::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

// Picks the resource set by zoom, each bound belonging to the higher set: 119 gives ordinary, 120
// gives high and 160 gives very high.
CEXResMngr* ManagerFor(float percent)
{
    const int id = percent < 120.0F   ? corbant::kGlobalResMngrOrdinary
                   : percent < 160.0F ? corbant::kGlobalResMngrHigh
                                      : corbant::kGlobalResMngrVeryHigh;
    return GetGlobalObject<CEXResMngr>(id);
}

} // namespace vdlgthreadedprogress

// The comma expression registers the template before the base constructor receives its id.
CVDlgThreadedProgress::CVDlgThreadedProgress(float zoomPercent, CWnd* parent, BOOL cancellable)
    : CEXDialog((vdlgthreadedprogress::RegisterTemplate(), kTemplateId), parent), m_zoomPercent(zoomPercent),
      m_cancellable(cancellable)
{
}

// A dialog never made or already ended has no thread left; one torn down without its window
// ending waits for the worker here.
CVDlgThreadedProgress::~CVDlgThreadedProgress()
{
    // Clearing the flag comes before the reset, so a worker still running has been asked to stop
    // by the time its thread object is destroyed.
    if (m_job != nullptr && m_thread != nullptr)
        m_job->running = 0;
    m_thread.reset();
}

int CVDlgThreadedProgress::Percent(int position, int total)
{
    if (total <= 0)
        return 0;
    // The product is taken in double, so a large position cannot overflow int. Adding 0.5 before
    // the cast rounds: 2 of 3 gives 66.67 + 0.5, cut to 67, while 1 of 3 gives 33.
    const int percent = static_cast<int>(static_cast<double>(position) * 100.0 / total + 0.5);
    return percent > 100 ? 100 : percent;
}

// A job that shows a count or a percentage supplies its message as a format for one integer; the
// count is tested first and wins when both are set. The values are read from the job at the time
// of the call, so a late report shows the newest position.
CString CVDlgThreadedProgress::ReportText(const _PROGRESS_JOB& job)
{
    const CString message = job.GetMessageText();
    CString text;
    if (job.ShowCount())
        text.Format(message.GetString(), job.position.load());
    else if (job.ShowPercent())
        text.Format(message.GetString(), Percent(job.position.load(), job.total.load()));
    else
        text = message;
    return text;
}

void CVDlgThreadedProgress::ShowText(const CString& text)
{
    SetDlgItemText(kText, text);
    // Repaints the label at once instead of leaving it to a later paint message, so the text is
    // visible even when the caller goes on to block.
    if (CWnd* label = GetDlgItem(kText))
        label->UpdateWindow();
}

void CVDlgThreadedProgress::ApplyThemes()
{
    CEXResMngr* resources = vdlgthreadedprogress::ManagerFor(m_zoomPercent);
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(vdlgthreadedprogress::kDialogTheme));
    // The cast gives null when no permanent wrapper of that class is attached to the control, and
    // the control then keeps its look.
    if (auto* cancel = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDCANCEL))))
        cancel->SetTheme(resources->GetTheme(vdlgthreadedprogress::kButtonTheme));
    if (auto* label = dynamic_cast<CEXStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kText))))
        label->SetTheme(resources->GetTheme(vdlgthreadedprogress::kTextTheme));
    m_bar.SetTheme(resources->GetTheme(vdlgthreadedprogress::kBarTheme));
}

bool CVDlgThreadedProgress::StartWorker()
{
    // The flag and the window are set before the thread starts, because the worker may test the
    // one and post to the other immediately. The job gets only a plain pointer; m_thread keeps
    // ownership.
    m_job->running = 1;
    m_job->window = m_hWnd;
    auto thread = std::make_unique<CVProgressThread>(*m_job);
    if (!thread->Start())
        return false;
    m_thread = std::move(thread);
    m_job->thread = m_thread.get();
    std::this_thread::yield();
    return true;
}

BOOL CVDlgThreadedProgress::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    m_bar.SubclassDlgItem(kBar, this);
    // Without a job there is nothing to run, so the modal loop ends with IDCANCEL.
    if (m_job == nullptr) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SetWindowText(m_job->GetCaption());
    const CString message = m_job->GetMessageText();
    // A count or percentage message is a format still lacking its number, so the starting text
    // stands in for it until the first report.
    ShowText(m_job->ShowPercent() || m_job->ShowCount() || message.IsEmpty()
                 ? CVViewerMLSupport::GetString(vdlgthreadedprogress::kStarting)
                 : message);
    if (m_job->total > 0) {
        m_bar.SetRange32(0, m_job->total);
        m_bar.SetStep(1);
        m_bar.SetPos(m_job->position);
    }
    ApplyThemes();
    if (!StartWorker()) {
        m_job->window = nullptr;
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(m_cancellable);
    return TRUE;
}

// A timeout leaves the thread and the job untouched, so the caller can wait again later. On
// success the job's pointer is cleared before the thread object is freed, so it does not dangle.
// With no thread held, the answer is true at once.
bool CVDlgThreadedProgress::WaitForWorker(int milliseconds)
{
    if (m_thread == nullptr)
        return true;
    if (!m_thread->WaitEnd(milliseconds))
        return false;
    m_job->thread = nullptr;
    m_thread.reset();
    m_job->running = 0;
    return true;
}

void CVDlgThreadedProgress::Finish(int result)
{
    // The job outlives the dialog, so it must not keep the handle of a window about to go.
    m_job->window = nullptr;
    EndDialog(result);
}

void CVDlgThreadedProgress::OnReport(int code)
{
    switch (code) {
    case _PROGRESS_JOB::kProgress:
        m_bar.SetPos(m_job->position);
        ShowText(ReportText(*m_job));
        break;
    case _PROGRESS_JOB::kText:
        ShowText(ReportText(*m_job));
        break;
    case _PROGRESS_JOB::kRestart:
        m_bar.SetRange32(0, m_job->total);
        m_bar.SetStep(1);
        m_bar.SetPos(m_job->position);
        break;
    case _PROGRESS_JOB::kCaption:
        SetWindowText(m_job->GetCaption());
        // The caption belongs to the window frame; wParam 1 asks for the whole frame to be
        // repainted now.
        SendMessage(WM_NCPAINT, 1, 0);
        break;
    case _PROGRESS_JOB::kFinished:
        // A finished report may still be queued when the dialog is already ending, and must not
        // end it a second time.
        if (m_finishing)
            break;
        ShowText(CVViewerMLSupport::GetString(vdlgthreadedprogress::kFinished));
        m_bar.SetPos(m_job->total);
        // The report comes as the worker returns: its thread ends at once. Should it not
        // within the wait, the report is read again later instead of letting the thread go.
        if (!WaitForWorker(m_workerWait)) {
            PostMessage(_PROGRESS_JOB::kReportMessage, _PROGRESS_JOB::kFinished, reinterpret_cast<LPARAM>(m_job));
            break;
        }
        m_finishing = true;
        // A cancelled job also arrives here when its worker ends late, so the result follows
        // m_cancelled and not the report.
        Finish(m_cancelled ? IDCANCEL : IDOK);
        break;
    default:
        break;
    }
}

void CVDlgThreadedProgress::OnCancel()
{
    if (!m_cancellable || m_job == nullptr || m_cancelled)
        return;
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(FALSE);
    // The flag must drop before the wait below, or the worker would not learn that it should stop.
    m_job->running = 0;
    m_cancelled = true;
    // Such a job is not waited for here: messages keep flowing, and the worker's finished report
    // ends the dialog later.
    if (m_job->waitOnCancel) {
        ShowText(CVViewerMLSupport::GetString(vdlgthreadedprogress::kCancelling));
        if (!m_job->cancelCaption.IsEmpty())
            SetWindowText(m_job->cancelCaption);
        return;
    }
    // A worker that outlives the wait keeps the dialog until its finished report comes.
    if (WaitForWorker(m_workerWait)) {
        m_finishing = true;
        Finish(IDCANCEL);
        return;
    }
    ShowText(CVViewerMLSupport::GetString(vdlgthreadedprogress::kCancelling));
}

LRESULT CVDlgThreadedProgress::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == _PROGRESS_JOB::kReportMessage) {
        // The pointer is only compared, so a report for another job is dropped without being read.
        if (m_job != nullptr && reinterpret_cast<_PROGRESS_JOB*>(lParam) == m_job)
            OnReport(static_cast<int>(wParam));
        return 0;
    }
    // Enter can send IDOK without an OK button; swallowing it keeps the dialog open while the
    // worker runs.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        return 0;
    if (message == WM_DESTROY)
        StopWorker();
    return CEXDialog::WindowProc(message, wParam, lParam);
}

// Safe to call repeatedly: DestroyWindow and WM_DESTROY both come here, and the second call finds
// no thread.
void CVDlgThreadedProgress::StopWorker()
{
    if (m_thread == nullptr)
        return;
    m_job->running = 0;
    m_cancelled = true;
    m_job->window = nullptr;
    m_thread.reset();
    m_job->thread = nullptr;
}

BOOL CVDlgThreadedProgress::DestroyWindow()
{
    StopWorker();
    return CEXDialog::DestroyWindow();
}
