// The worker thread base: creation held back or by class record, the steps of the body,
// suspend and resume counts with their hooks, the stop request and its bounded wait (never a
// kill), and the thread releasing its own handle and clean-back variable when it ends.
#include "common/VyxLogger.h"
#include "common/VyxThread.h"

#include "BrevantTestSupport.h"

#include "base/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

namespace {

using brevanttest::WaitUntil;

// Writes a word for each hook into one string, so a test can compare the whole order of a run at
// once. Add runs on the worker while the test may call Steps(), so both take the mutex. The
// atomics are the test's switches and the values it reads from outside.
class StepThread : public VyxThread {
    DECLARE_DYNCREATE(StepThread)

public:
    std::mutex mutex;
    std::string steps;
    std::atomic<bool> honourStop{true};
    std::atomic<bool> release{false};
    std::atomic<int> passes{0};
    // Returned by InitInstance. It is a plain int because the tests set it before CreateThread and
    // leave it alone afterwards.
    int initResult = 1;
    // -1 means ExitInstance has not run yet.
    std::atomic<int> exitInit{-1};
    std::atomic<int> exitCode{-1};

    // release ends the loop even when honourStop is false, so the unlimited wait can finish. The
    // wait has to be here and not in a base destructor: by then the members and overrides the
    // worker still uses would be gone.
    ~StepThread() override
    {
        release = true;
        WaitForEnd(INFINITE);
    }

    void Add(const char* step)
    {
        std::lock_guard lock(mutex);
        steps += step;
    }
    std::string Steps()
    {
        std::lock_guard lock(mutex);
        return steps;
    }
    using VyxThread::LeaveIdle;

protected:
    BOOL InitInstance() override
    {
        Add("init ");
        return initResult;
    }
    int RunInstance() override
    {
        Add("run ");
        // release ends the loop in every case, a stop request only while honourStop is set. passes
        // rises before the idle wait, so passes > 0 proves that the body was entered.
        while (!release && !(honourStop && IsTerminate())) {
            ++passes;
            EnterIdle(1);
        }
        return 7;
    }
    void InstanceSuspended() override { Add("suspended "); }
    void InstanceResumed() override { Add("resumed "); }
    int ExitInstance(BOOL initialized, int code) override
    {
        Add("exit ");
        exitInit = initialized;
        exitCode = code;
        return code;
    }
    void Delete() override
    {
        Add("delete ");
        VyxThread::Delete();
    }
};
IMPLEMENT_DYNCREATE(StepThread, VyxThread)

TEST(VyxThreadTest, CreatedByClassRecordAndHeldUntilResumed)
{
    EXPECT_EQ(VyxThread::Create(nullptr), nullptr);
    EXPECT_EQ(VyxThread::Create(RUNTIME_CLASS(CObject)), nullptr);  // not a thread class
    VyxThread* created = VyxThread::Create(RUNTIME_CLASS(StepThread), nullptr, 1, L"Step");
    ASSERT_NE(created, nullptr);
    auto* thread = static_cast<StepThread*>(created);
    EXPECT_TRUE(thread->IsRunning());
    EXPECT_FALSE(thread->IsTerminate());
    EXPECT_NE(static_cast<HANDLE>(*thread), nullptr);
    EXPECT_EQ(thread->GetLogPrefix(), CString(L"Step"));
    // The return value is the count before the call: 1 from the held creation, which makes it 2
    // now.
    EXPECT_EQ(thread->SuspendThread(), 1u);  // still held: no hook
    EXPECT_EQ(thread->Steps(), "");
    // The object already has a thread, even if a held one, so a second creation throws.
    EXPECT_THROW(thread->CreateThread(0, 0, nullptr), CInvalidArgException);
    // The argument 1 brings the count from 2 to 0 in one call and returns the count before the
    // last step. With 0, as further down, each call takes off one.
    EXPECT_EQ(thread->ResumeThread(1), 1u);  // twice suspended, resumed completely, one hook
    EXPECT_EQ(thread->Steps().rfind("resumed ", 0), 0u);  // before the body's first step
    ASSERT_TRUE(WaitUntil([&] { return thread->passes > 0; }));
    // The count goes 0, 1, 2 and then back 2, 1, 0. Only leaving 0 and reaching 0 again call a
    // hook, which is why the expected steps hold a single "suspended resumed" pair after "run".
    EXPECT_EQ(thread->SuspendThread(), 0u);
    EXPECT_EQ(thread->SuspendThread(), 1u);
    EXPECT_EQ(thread->ResumeThread(0), 2u);
    EXPECT_EQ(thread->ResumeThread(0), 1u);
    EXPECT_EQ(thread->ResumeThread(0), 0u);
    EXPECT_EQ(thread->TerminateThread(INFINITE, 0), TRUE);
    EXPECT_FALSE(thread->IsRunning());
    EXPECT_TRUE(thread->IsTerminate());
    EXPECT_EQ(thread->Steps(), "resumed init run suspended resumed exit delete ");
    EXPECT_EQ(thread->exitCode, 7);
    // Without a thread: stopping only deletes, resuming and suspending fail.
    EXPECT_EQ(thread->TerminateThread(INFINITE, 1), TRUE);
    // The failure value of the Win32 calls of the same names.
    EXPECT_EQ(thread->ResumeThread(1), 0xFFFFFFFFu);
    EXPECT_EQ(thread->SuspendThread(), 0xFFFFFFFFu);
    // The object takes a new thread once the last one has ended.
    ASSERT_EQ(thread->CreateThread(0, 0, nullptr), TRUE);
    EXPECT_EQ(thread->TerminateThread(INFINITE, 0), TRUE);
    // The test owns this object: it was still used after both stops, so neither of them freed it.
    delete created;
}

TEST(VyxThreadTest, EndsByItselfAndClearsItsCleanback)
{
    StepThread thread;
    VyxThread* watch = &thread;
    thread.SetCleanbackAddress(&watch);
    // Set before the start, so the loop condition fails at its first check and the body returns
    // without a pass.
    thread.release = true;
    ASSERT_EQ(thread.CreateThread(0, 0, nullptr), TRUE);
    ASSERT_EQ(thread.WaitForEnd(INFINITE), 1);
    // Read straight after the wait, so the variable has to be cleared before the end of the thread
    // is reported.
    EXPECT_EQ(watch, nullptr);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.Steps(), "init run exit delete ");
    EXPECT_EQ(static_cast<HANDLE>(thread), nullptr);  // released by the thread itself
    EXPECT_EQ(thread.TerminateThread(10, 1), TRUE);  // nothing left to stop
}

TEST(VyxThreadTest, FailedInitialisationSkipsTheBody)
{
    StepThread thread;
    thread.initResult = 0;
    ASSERT_EQ(thread.CreateThread(0, 0, nullptr), TRUE);
    ASSERT_EQ(thread.WaitForEnd(INFINITE), 1);
    // "run" is missing, but the exit and delete steps still come, so cleaning up there also works
    // after a failed start.
    EXPECT_EQ(thread.Steps(), "init exit delete ");
    EXPECT_EQ(thread.exitInit, FALSE);
    // RunInstance, which would have returned 7, was not called; ExitInstance gets this code in its
    // place.
    EXPECT_EQ(thread.exitCode, 0xDEAD);
}

TEST(VyxThreadTest, AWorkerThatIgnoresItsStopIsNeverKilled)
{
    const auto dir = brevanttest::Scratch("thread_ignores_stop");
    VyxLogger logger;
    logger.StartLogger(brevanttest::Wide(dir), nullptr, 1);
    logger.SetLoggerLevel(Vyx_LOGGER_LEVEL0);
    // Declared after the logger and so destroyed before it: the destructor waits for the worker
    // while the logger still exists.
    StepThread thread;
    thread.SetLogger(&logger);
    thread.honourStop = false;
    std::atomic<int> delivered{0};
    // A lambda without captures converts to a plain function pointer, so the counter's address
    // travels in the user value.
    thread.UseCallbackFunction([](VyxThreadNotify*, DWORD_PTR user) -> LONG {
        ++*reinterpret_cast<std::atomic<int>*>(user);
        return 0;
    }, reinterpret_cast<DWORD_PTR>(&delivered));
    ASSERT_EQ(thread.CreateThread(0, 0, nullptr), TRUE);
    ASSERT_TRUE(WaitUntil([&] { return thread.passes > 0; }));

    // The worker sees no reason to leave, so the 50 ms run out. The object stays usable although
    // the second argument is 1.
    EXPECT_EQ(thread.TerminateThread(50, 1), FALSE);
    EXPECT_EQ(thread.GetLogType(), Vyx_LOG_WARNING);
    EXPECT_TRUE(thread.IsTerminate());  // the request stays
    EXPECT_EQ(thread.IsCallbackEnabled(), 1);
    EXPECT_EQ(thread.TerminateThreadWithPeekMsg(50, 0), FALSE);
    // Taken after both failed stops, so a higher count can only come from a worker that is still
    // running.
    const int before = thread.passes;
    ASSERT_TRUE(WaitUntil([&] { return thread.passes > before; }));  // it runs on
    // The logger's lock was never taken from under it: it still writes.
    EXPECT_EQ(logger.AddComment(L"after the stop"), 1);
    EXPECT_NE(brevanttest::ReadFile(std::string(brevanttest::Narrow(logger.GetLogFileName()))).find("after the stop"),
              std::string::npos);
    // Called from the test's own thread: the failed stops have left the callback in place, and it
    // is delivered exactly once.
    EXPECT_EQ(thread.CallBack(1, 0, 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(delivered, 1);

    thread.release = true;
    EXPECT_EQ(thread.TerminateThread(INFINITE, 1), TRUE);
    EXPECT_EQ(thread.Steps(), "init run exit delete ");
}

TEST(VyxThreadTest, IdleWaitsAreCutShort)
{
    // Waits without a time limit, so woken rises only when something cuts the wait short.
    class Sleeper : public VyxThread {
    public:
        std::atomic<int> woken{0};
        using VyxThread::LeaveIdle;

    protected:
        int RunInstance() override
        {
            while (!IsTerminate()) {
                EnterIdle(INFINITE);
                ++woken;
            }
            return 0;
        }
    } thread;
    ASSERT_EQ(thread.CreateThread(0, 0, nullptr), TRUE);
    // This may run before the worker has reached EnterIdle, so the wake must be kept until the
    // wait begins.
    thread.LeaveIdle();
    ASSERT_TRUE(WaitUntil([&] { return thread.woken >= 1; }));
    // Only posts the request and does not wait, hence the WaitForEnd that follows.
    thread.PostTerminate();  // also ends an idle wait
    ASSERT_EQ(thread.WaitForEnd(INFINITE), 1);
    EXPECT_EQ(thread.SetThreadPriority(2), FALSE);
}

} // namespace
