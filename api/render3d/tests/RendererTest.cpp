#include "api/framework/VParameter.h"
#include "api/render3d/VRWLock.h"
#include "api/render3d/VRenderer.h"
#include "api/render3d/VSequenceRenderer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// An entry object that counts its deletions.
class Tracked : public CVParameter {
public:
    explicit Tracked(std::atomic<int>* deaths) : m_deaths(deaths) {}
    ~Tracked() override { ++*m_deaths; }

private:
    // Borrowed: each test declares its counter before the engine, so the counter outlives entries
    // released as late as the engine's destruction.
    std::atomic<int>* m_deaths;
};

// What m_current held when a pass ended, and whether the pass was cut short.
struct Pass {
    int index, level, cancelable;
    bool cancelled;
};

// Renders by waiting on a gate (or a fixed time), polling IsCanceled as a band loop would.
class TestEngine : public CVRenderer {
public:
    TestEngine() : CVRenderer(0) {}
    // The thread calls the Render below and touches these members, so it has to end here, before
    // they are destroyed and the virtual call stops resolving to this class.
    ~TestEngine() override { Stop(); }
    int Update(CVSubject*, std::uint64_t) override { return 0; }

    std::mutex lock;
    std::vector<Pass> passes;
    // Returned by a pass that was not cancelled; 1 asks for a refinement, 0 ends the chain.
    std::atomic<int> answer{0};
    // Read once per pass, when its deadline is computed.
    std::atomic<int> holdMs{0};
    // A pass also lasts while this holds (unless cancelled): the test ends it when it is ready.
    std::atomic<bool> held{false};
    std::atomic<bool> rendering{false};

    std::vector<Pass> Passes()
    {
        std::lock_guard<std::mutex> guard(lock);
        return passes;
    }
    int Queued() { return static_cast<int>(m_queue.size()); }
    _THREAD_QUEUE Tail() { return m_queue.back(); }
    // With RaiseCancel, lets a test exercise IsCanceled on its own thread, with no pass running.
    void SetCurrent(_THREAD_QUEUE entry) { m_current = entry; }
    void RaiseCancel() { m_cancelEvent.Set(); }
    bool CancelRaised() { return m_cancelEvent.IsSet(); }

protected:
    int Render() override
    {
        rendering = true;
        bool cancelled = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(holdMs.load());
        while (held.load() || std::chrono::steady_clock::now() < end) {
            if (IsCanceled()) {
                cancelled = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        {
            // Recorded while m_current is still this pass's entry, and before the caller can
            // release the entry's object. A test that sees the pass listed can therefore not yet
            // count on the deletion.
            std::lock_guard<std::mutex> guard(lock);
            passes.push_back({m_current.index, m_current.level, m_current.cancelable, cancelled});
        }
        rendering = false;
        // The answer is read at the end, so a change made during the pass still counts. A
        // cancelled pass returns 0 and asks for no refinement.
        return cancelled ? 0 : answer.load();
    }
};

// Builds an entry whose remaining fields keep their defaults. With async 0 the first pass runs
// inside InsertQueue on the calling thread; with 1 it is left to the engine's thread. The object
// is handed over with the entry, and the test never deletes it.
_THREAD_QUEUE Entry(int index, int async, std::atomic<int>* deaths = nullptr)
{
    _THREAD_QUEUE entry;
    entry.index = index;
    entry.async = async;
    entry.object = deaths ? new Tracked(deaths) : nullptr;
    return entry;
}

using testkit::WaitUntil;

} // namespace

TEST(Renderer, StartsOnceStopsOnceAndAnEntryWithoutThreadIsDropped)
{
    std::atomic<int> deaths{0};
    TestEngine engine;
    EXPECT_EQ(engine.InsertQueue(Entry(1, 0, &deaths)), 0);
    // The refused entry's object is deleted before InsertQueue returns.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(engine.Stop(), 0);
    EXPECT_EQ(engine.Start(), 2);
    EXPECT_EQ(engine.Start(), 0);
    EXPECT_EQ(engine.Stop(), 2);
    EXPECT_EQ(engine.Stop(), 0);
    EXPECT_EQ(engine.Refresh(), 2);
    EXPECT_EQ(engine.IsCanceled(), 1);  // the stop stays raised until the next start
}

TEST(Renderer, AThreadThatCannotBeCreatedIsAFailureNotAStart)
{
    std::atomic<int> deaths{0};
    TestEngine engine;
    // Only one creation fails, so the second Start below succeeds and shows that the failure left
    // the engine startable.
    CWorkerThread::FailNextCreations(1);
    EXPECT_EQ(engine.Start(), -1);
    EXPECT_EQ(engine.InsertQueue(Entry(1, 0, &deaths)), 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(engine.Start(), 2);
}

TEST(Renderer, AnAsyncRequestReplacesTheWaitingTailUnlessItIsKept)
{
    std::atomic<int> deaths{0};
    TestEngine engine;
    ASSERT_EQ(engine.Start(), 2);
    engine.held = true;
    engine.InsertQueue(Entry(1, 1, &deaths));  // not cancelable: runs its whole pass
    // Entry 1 must have left the queue first, or entry 2 would find it as the waiting tail.
    WaitUntil([&] { return engine.rendering.load(); });
    engine.InsertQueue(Entry(2, 1, &deaths));
    engine.InsertQueue(Entry(3, 1, &deaths));  // replaces 2
    EXPECT_EQ(deaths, 1);
    _THREAD_QUEUE kept = Entry(4, 1, &deaths);
    kept.keep = 1;
    engine.InsertQueue(kept);  // replaces 3, and is kept
    // The tail, 4, is kept, so 5 is appended: the deaths stay at 2 (entries 2 and 3) and the queue
    // holds 4 and 5.
    engine.InsertQueue(Entry(5, 1, &deaths));
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(engine.Queued(), 2);
    engine.held = false;
    WaitUntil([&] { return engine.Passes().size() == 3; });
    engine.CleanUp();
    const auto passes = engine.Passes();
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].index, 1);
    EXPECT_FALSE(passes[0].cancelled);
    EXPECT_EQ(passes[1].index, 4);
    EXPECT_EQ(passes[2].index, 5);
    EXPECT_EQ(deaths, 5);
}

TEST(Renderer, ANewerRequestCancelsOnlyACancelablePass)
{
    std::atomic<int> deaths{0};
    TestEngine engine;
    ASSERT_EQ(engine.Start(), 2);
    engine.holdMs = 60000;  // ended by the cancel, however late it comes
    _THREAD_QUEUE first = Entry(1, 1, &deaths);
    first.cancelable = 1;
    engine.InsertQueue(first);
    WaitUntil([&] { return engine.rendering.load(); });
    engine.holdMs = 0;
    // Raises the cancel that the first pass polls for; without it that pass would last its full
    // minute.
    engine.InsertQueue(Entry(2, 1, &deaths));
    WaitUntil([&] { return engine.Passes().size() == 2; });
    const auto passes = engine.Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_TRUE(passes[0].cancelled);
    EXPECT_EQ(passes[1].index, 2);
}

TEST(Renderer, ASynchronousPassThatAsksForMoreQueuesOneRefinement)
{
    std::atomic<int> deaths{0};
    TestEngine engine;
    ASSERT_EQ(engine.Start(), 2);
    engine.answer = 1;
    _THREAD_QUEUE entry = Entry(7, 0, &deaths);
    entry.level = 3;
    EXPECT_EQ(engine.InsertQueue(entry), 1);  // the first pass, on this thread
    // The refinement (level 4, cancelable) and its own refinements follow on the thread.
    WaitUntil([&] { return engine.Passes().size() >= 3; });
    // Each pass that answers 1 queues the next level, so the chain would not end by itself. How
    // many passes have run by now depends on timing, hence the lower bound on their number.
    engine.answer = 0;
    engine.CleanUp();
    engine.Stop();
    const auto passes = engine.Passes();
    ASSERT_GE(passes.size(), 3u);
    EXPECT_EQ(passes[0].level, 3);
    EXPECT_EQ(passes[0].cancelable, 0);
    EXPECT_EQ(passes[1].level, 4);
    EXPECT_EQ(passes[1].cancelable, 1);
    EXPECT_EQ(passes[2].level, 5);
    EXPECT_EQ(deaths, 1);  // one object, shared by the passes, deleted once
}

TEST(Renderer, TheQueuedRefinementOwnsTheObject)
{
    std::atomic<int> deaths{0};
    TestEngine engine;
    ASSERT_EQ(engine.Start(), 2);
    engine.answer = 1;
    _THREAD_QUEUE entry = Entry(1, 0, &deaths);
    EXPECT_EQ(engine.InsertQueue(entry), 1);
    engine.answer = 0;
    WaitUntil([&] { return engine.Passes().size() >= 2; });
    engine.CleanUp();
    // The synchronous pass passed its object on to the refinement, so there is one deletion, not
    // two.
    EXPECT_EQ(deaths, 1);
    const auto passes = engine.Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[1].level, 1);
    EXPECT_EQ(passes[1].cancelable, 1);

    // noRefine: the object goes with the first pass.
    engine.answer = 1;
    _THREAD_QUEUE single = Entry(2, 0, &deaths);
    single.noRefine = 1;
    // The pass still returns 1, but nothing is queued and the object is already gone when the call
    // returns.
    EXPECT_EQ(engine.InsertQueue(single), 1);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(engine.Queued(), 0);
}

TEST(Renderer, CancelOfANonCancelableEntryIsLeftSet)
{
    TestEngine engine;
    _THREAD_QUEUE entry;
    entry.cancelable = 0;
    engine.SetCurrent(entry);
    engine.RaiseCancel();
    // A pass that may not be cancelled leaves the event raised; a cancelable one, below, consumes
    // it.
    EXPECT_EQ(engine.IsCanceled(), 0);
    EXPECT_TRUE(engine.CancelRaised());
    entry.cancelable = 1;
    engine.SetCurrent(entry);
    EXPECT_EQ(engine.IsCanceled(), 1);
    EXPECT_FALSE(engine.CancelRaised());
}

TEST(Renderer, StopEndsALongPassThatPollsForCancel)
{
    TestEngine engine;
    ASSERT_EQ(engine.Start(), 2);
    engine.holdMs = 60000;
    engine.InsertQueue(Entry(1, 1));
    WaitUntil([&] { return engine.rendering.load(); });
    const auto before = std::chrono::steady_clock::now();
    // The entry is not cancelable, yet Stop still breaks off its 60 second pass, well inside the
    // 10 second bound.
    EXPECT_EQ(engine.Stop(), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    ASSERT_EQ(engine.Passes().size(), 1u);
    EXPECT_TRUE(engine.Passes()[0].cancelled);
}

namespace {

class TestSequence : public CVSequenceRenderer {
public:
    TestSequence() : CVSequenceRenderer(0, 1) {}
    ~TestSequence() override { Stop(); }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    std::mutex lock;
    std::vector<int> rendered;
    std::atomic<int> failIndex{-1};

    std::vector<int> Rendered()
    {
        std::lock_guard<std::mutex> guard(lock);
        return rendered;
    }

protected:
    int RenderOneSegment(int, int) override
    {
        std::lock_guard<std::mutex> guard(lock);
        rendered.push_back(m_current.index);
        // Evaluated under the lock, so a test that sees the index recorded can change failIndex
        // without altering this answer.
        return m_current.index == failIndex ? 0 : 1;
    }
};

} // namespace

TEST(SequenceRenderer, InOrderModeRendersFromTheStartKeyInSequence)
{
    std::atomic<int> deaths{0};
    TestSequence engine;
    ASSERT_EQ(engine.Start(), 2);
    EXPECT_EQ(engine.Start(), 0);
    engine.StartNewSequence(10, 99, 1);
    EXPECT_EQ(engine.GetSequenceValue(), 99);
    engine.InsertQueue(Entry(12, 1, &deaths));
    engine.InsertQueue(Entry(11, 1, &deaths));
    // Key 10 is missing, so 11 and 12 must wait; the pause gives the thread time to render one
    // wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(engine.Rendered().empty());
    engine.InsertQueue(Entry(12, 1, &deaths));  // overwrites the waiting 12
    EXPECT_EQ(deaths, 1);
    engine.InsertQueue(Entry(10, 1, &deaths));
    WaitUntil([&] { return engine.Rendered().size() == 3; });
    EXPECT_EQ(engine.Rendered(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(engine.Stop(), 2);
    // One object went with the overwritten 12 and three with their passes; counted after Stop,
    // when the last one has been released.
    EXPECT_EQ(deaths, 4);
}

TEST(SequenceRenderer, AFailedPassAcceptsTheSameFrameAgain)
{
    TestSequence engine;
    ASSERT_EQ(engine.Start(), 2);
    engine.StartNewSequence(0, 0, 1);
    // Frame 0 fails, so the sequence does not move on to 1 and a second 0 is rendered instead of
    // being refused.
    engine.failIndex = 0;
    engine.InsertQueue(Entry(0, 1));
    WaitUntil([&] { return engine.Rendered().size() == 1; });
    engine.failIndex = -1;
    engine.InsertQueue(Entry(0, 1));
    engine.InsertQueue(Entry(1, 1));
    WaitUntil([&] { return engine.Rendered().size() == 3; });
    EXPECT_EQ(engine.Rendered(), (std::vector<int>{0, 0, 1}));
}

TEST(SequenceRenderer, OutOfOrderModeTakesTheHead)
{
    TestSequence engine;
    ASSERT_EQ(engine.Start(), 2);
    engine.StartNewSequence(10, 0, 0);
    engine.InsertQueue(Entry(30, 1));
    engine.InsertQueue(Entry(20, 1));
    WaitUntil([&] { return engine.Rendered().size() == 2; });
    // Arrival order decides: 30 goes first although the sequence starts at 10 and 20 is lower.
    EXPECT_EQ(engine.Rendered(), (std::vector<int>{30, 20}));
}

TEST(RWLock, ReadersShareAndAWriterWaitsForTheLastReader)
{
    CVRWLock lock;
    ASSERT_TRUE(lock.LockRead(INFINITE));
    ASSERT_TRUE(lock.LockRead(INFINITE));
    bool wrote = true;
    // Tried from another thread while two read locks are held, so it gives up after 30 ms. The
    // join makes the result visible before it is read.
    std::thread([&] { wrote = lock.LockWrite(30); }).join();
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(lock.UnlockRead(INFINITE));
    EXPECT_TRUE(lock.UnlockRead(INFINITE));

    std::atomic<bool> writerIn{false};
    std::atomic<bool> looked{false};
    std::thread writer([&] {
        writerIn = lock.LockWrite(INFINITE);
        WaitUntil([&] { return looked.load(); });  // holds the lock until the reader has tried
        // Cleared before the unlock, so a reader that gets the lock must find it false; true would
        // mean it entered beside the writer.
        writerIn = false;
        lock.UnlockWrite(INFINITE);
    });
    WaitUntil([&] { return writerIn.load(); });
    EXPECT_FALSE(lock.LockRead(20));
    EXPECT_FALSE(lock.UnlockWrite(20));  // not this thread's write lock
    looked = true;
    EXPECT_TRUE(lock.LockRead(INFINITE));
    EXPECT_FALSE(writerIn.load());
    lock.UnlockRead(INFINITE);
    writer.join();
}
