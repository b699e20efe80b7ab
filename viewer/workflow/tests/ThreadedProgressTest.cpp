// The threaded progress dialog run modally over real worker threads: reports as fast as the
// worker can post them, a restart above 16 bits, cancelling with and without waiting for the
// worker, a worker that outlives the (shortened) wait, Enter and a dialog that cannot be
// cancelled, and the window destroyed under a running worker. Whatever ends the dialog, the
// worker has ended before it does: nothing touches the job or the thread afterwards.
#include "api/config/tests/ConfigTestHost.h"
#include "ui/ProgressCtrl.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/workflow/VDlgThreadedProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace threadedprogresstest {

// What a worker of the tests does, and what it saw.
struct Script : _PROGRESS_JOB {
    _PROGRESS_JOB& job = *this;
    std::atomic<bool> done{false};
    std::atomic<bool> release{false};
    std::atomic<bool> sawStop{false};
    int reports = 0;
    int cancelAfter = -1; // posts the Cancel command after that many reports
    int enterAfter = -1;
    bool restart = false;
    bool outlive = false; // after the stop, waits for the test's release
};

int RunScript(int /*userData*/, _PROGRESS_JOB* job)
{
    auto* script = static_cast<Script*>(job);
    if (script->restart) {
        job->total = 100000;
        job->position = 70000;
        job->Post(_PROGRESS_JOB::kRestart);
        while (!script->release)
            std::this_thread::yield();
    }
    for (int i = 0; job->running != 0 && (script->reports < 0 || i < script->reports); ++i) {
        job->position = i + 1;
        job->Post(_PROGRESS_JOB::kProgress);
        if (i == script->cancelAfter)
            ::PostMessageW(job->window, WM_COMMAND, IDCANCEL, 0);
        if (i == script->enterAfter)
            ::PostMessageW(job->window, WM_COMMAND, IDOK, 0);
        std::this_thread::yield();
    }
    script->sawStop = job->running == 0;
    while (script->outlive && !script->release)
        std::this_thread::yield();
    script->done = true;
    return 0;
}

// Runs a check on every tick of the dialog's modal loop.
class Ticker : public CWnd {
public:
    explicit Ticker(std::function<void()> tick) : m_tick(std::move(tick))
    {
        CreateEx(0, L"Static", L"", WS_POPUP, 0, 0, 1, 1, nullptr, 0);
        SetTimer(1, 5);
    }
    ~Ticker() override
    {
        if (GetSafeHwnd() != nullptr) {
            KillTimer(1);
            DestroyWindow();
        }
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && m_tick)
            m_tick();
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::function<void()> m_tick;
};

INT_PTR RunDialog(Script& script, BOOL cancellable, int wait = CVDlgThreadedProgress::kDefaultWorkerWait)
{
    script.job.worker = &RunScript;
    CVDlgThreadedProgress dialog(100.0F, nullptr, cancellable);
    dialog.SetJob(&script.job);
    dialog.SetWorkerWait(wait);
    return dialog.DoModal();
}

void ExpectEnded(Script& script)
{
    EXPECT_TRUE(script.done) << "the dialog ended before its worker";
    EXPECT_EQ(script.job.thread.load(), nullptr);
    EXPECT_EQ(script.job.window.load(), nullptr);
    EXPECT_EQ(script.job.running.load(), 0);
}

class ThreadedProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeUiThread());
        CVViewerMLSupport::LoadStringTable();
    }
    configtest::Lookups lookups;
};

TEST(ThreadedProgressText, PercentagesAndTexts)
{
    const struct {
        int position, total, percent;
    } cases[] = {{3, 7, 43}, {0, 0, 0}, {5, -4, 0}, {150, 100, 100}, {1, 200, 1}, {1, 201, 0}, {65537, 131072, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(CVDlgThreadedProgress::Percent(c.position, c.total), c.percent) << c.position << "/" << c.total;
    _PROGRESS_JOB job;
    job.position = 3;
    job.total = 7;
    job.SetMessage(L"done %d%%", true, false);
    EXPECT_EQ(std::wstring(CVDlgThreadedProgress::ReportText(job).GetString()), L"done 43%");
    job.SetMessage(L"image %d", true, true);
    EXPECT_EQ(std::wstring(CVDlgThreadedProgress::ReportText(job).GetString()), L"image 3") << "the count wins";
    job.SetMessage(L"plain %d", false, false);
    EXPECT_EQ(std::wstring(CVDlgThreadedProgress::ReportText(job).GetString()), L"plain %d");
}

TEST_F(ThreadedProgress, FastReportsEndWithOkOnceTheWorkerIsDone)
{
    Script script;
    script.reports = 2000;
    script.job.total = 2000;
    script.job.SetMessage(L"%d %%", true, false);
    EXPECT_EQ(RunDialog(script, TRUE), IDOK);
    ExpectEnded(script);
    EXPECT_FALSE(script.sawStop);
}

TEST_F(ThreadedProgress, CancelStopsTheWorkerWithAndWithoutWaitingForIt)
{
    for (const bool waitOnCancel : {true, false}) {
        SCOPED_TRACE(waitOnCancel ? "waiting for the worker's report" : "waiting at once");
        Script script;
        script.reports = -1;
        script.cancelAfter = 20;
        script.job.waitOnCancel = waitOnCancel;
        script.job.cancelCaption = L"Stopping";
        EXPECT_EQ(RunDialog(script, TRUE), IDCANCEL);
        ExpectEnded(script);
        EXPECT_TRUE(script.sawStop);
    }
}

TEST_F(ThreadedProgress, AWorkerThatOutlivesTheWaitKeepsTheDialogUntilItEnds)
{
    Script script;
    script.reports = -1;
    script.cancelAfter = 5;
    script.outlive = true;
    // The ticks run on the dialog's thread: a tick that sees the stop asked for comes after the
    // shortened wait has run out with the worker alive, and the dialog is still there.
    bool dialogThere = false;
    Ticker ticker([&script, &dialogThere] {
        if (script.job.running == 0 && !script.release) {
            dialogThere = script.job.window.load() != nullptr && script.job.thread.load() != nullptr;
            script.release = true;
        }
    });
    EXPECT_EQ(RunDialog(script, TRUE, 1), IDCANCEL);
    EXPECT_TRUE(script.release);
    EXPECT_TRUE(dialogThere) << "the dialog let its thread go while the worker ran";
    ExpectEnded(script);
}

TEST_F(ThreadedProgress, EnterAndCancelOfADialogThatCannotBeCancelledDoNothing)
{
    Script script;
    script.reports = 300;
    script.cancelAfter = 10;
    script.enterAfter = 20;
    EXPECT_EQ(RunDialog(script, FALSE), IDOK);
    ExpectEnded(script);
    EXPECT_FALSE(script.sawStop);
}

TEST_F(ThreadedProgress, ARestartTakesTotalsAbove16Bits)
{
    Script script;
    script.restart = true;
    script.reports = 0;
    int max = 0;
    int position = 0;
    Ticker ticker([&] {
        HWND window = script.job.window.load();
        if (window == nullptr || script.release)
            return;
        auto* bar = static_cast<CProgressCtrl*>(CWnd::FromHandle(::GetDlgItem(window, CVDlgThreadedProgress::kBar)));
        int min = 0;
        bar->GetRange(min, max);
        position = bar->GetPos();
        if (max == 100000)
            script.release = true;
    });
    EXPECT_EQ(RunDialog(script, TRUE), IDOK);
    EXPECT_EQ(max, 100000);
    EXPECT_EQ(position, 70000);
    ExpectEnded(script);
}

TEST_F(ThreadedProgress, DestroyingTheWindowStopsAndWaitsForTheWorker)
{
    Script script;
    script.reports = -1;
    script.job.worker = &RunScript;
    auto dialog = std::make_unique<CVDlgThreadedProgress>(100.0F, nullptr, TRUE);
    dialog->SetJob(&script.job);
    ASSERT_TRUE(dialog->Create(CVDlgThreadedProgress::kTemplateId, nullptr));
    while (script.job.position < 10)
        std::this_thread::yield();
    dialog->DestroyWindow();
    EXPECT_TRUE(script.done);
    EXPECT_TRUE(script.sawStop);
    EXPECT_EQ(script.job.thread.load(), nullptr);
    dialog.reset();
}

TEST_F(ThreadedProgress, NoJobOrNoWorkerEndsAtOnce)
{
    CVDlgThreadedProgress empty(100.0F, nullptr, TRUE);
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
    _PROGRESS_JOB job;
    job.total = -5;
    CVDlgThreadedProgress idle(150.0F, nullptr, TRUE);
    idle.SetJob(&job);
    EXPECT_EQ(idle.DoModal(), IDOK) << "a job without a worker finishes at once";
    EXPECT_EQ(job.thread.load(), nullptr);
}

} // namespace threadedprogresstest
