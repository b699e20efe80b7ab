// A modal progress dialog that runs a job's worker on a thread of its own, shows the progress
// the worker posts, lets the user cancel, and ends only once the worker has ended, so that
// neither the thread nor the job is touched after the dialog is gone.
#pragma once

#include "Wendril/EXDialog.h"
#include "Wendril/EXProgressCtrl.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/workflow/VProgressJob.h"

#include <memory>

class CVProgressThread;

class HALVEX_EXPORT CVDlgThreadedProgress : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6536;
    static constexpr UINT kText = 7594;
    static constexpr UINT kBar = 7559;
    static constexpr int kDefaultWorkerWait = 20000;

    CVDlgThreadedProgress(float zoomPercent, CWnd* parent, BOOL cancellable);
    ~CVDlgThreadedProgress() override;

    // Before DoModal; the job outlives the dialog.
    void SetJob(_PROGRESS_JOB* job) { m_job = job; }
    // How long a wait for the worker lasts before the dialog goes back to its messages.
    void SetWorkerWait(int milliseconds) { m_workerWait = milliseconds; }
    bool IsCancelled() const { return m_cancelled; }

    // The percentage shown: 0 for a total of 0 or less, else rounded and at most 100.
    static int Percent(int position, int total);
    // The report's text: the message formatted with the position or the percentage, or as is.
    static CString ReportText(const _PROGRESS_JOB& job);

    BOOL OnInitDialog() override;
    // A running worker is stopped and waited for before the window goes: it posts its reports
    // to this window until it ends.
    BOOL DestroyWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnOK() override {}
    void OnCancel() override;

private:
    void OnReport(int code);
    void ShowText(const CString& text);
    void ApplyThemes();
    bool StartWorker();
    // True when the worker has ended and its thread is let go.
    bool WaitForWorker(int milliseconds);
    void Finish(int result);
    void StopWorker();

    float m_zoomPercent;
    BOOL m_cancellable;
    bool m_cancelled = false;
    bool m_finishing = false;
    int m_workerWait = kDefaultWorkerWait;
    _PROGRESS_JOB* m_job = nullptr;
    std::unique_ptr<CVProgressThread> m_thread;
    CEXProgressCtrl m_bar;
};
