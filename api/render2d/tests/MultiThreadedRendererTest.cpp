#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/render2d/VMultiThreadedRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

class PoolEngine : public CVMultiThreadedRenderer {
public:
    explicit PoolEngine(int threads) : CVMultiThreadedRenderer(0, threads) {}
    // Workers call RenderOneSegment of this class and use its members, so they must have ended
    // before either is gone; a Stop in the base destructor would come too late.
    ~PoolEngine() override { Stop(); }
    int Update(CVSubject*, std::uint64_t) override { return 0; }

    std::mutex lock;
    std::vector<int> segments;
    std::set<std::thread::id> threads;
    std::vector<int> counts;
    int failSegment = -1;

    int RenderNow() { return Render(); }

protected:
    int RenderOneSegment(int segment, int count) override
    {
        std::lock_guard<std::mutex> guard(lock);
        segments.push_back(segment);
        counts.push_back(count);
        threads.insert(std::this_thread::get_id());
        // 0 reports a failed segment, and -1 in failSegment matches none.
        return segment == failSegment ? 0 : 1;
    }
};

struct SystemInfo : SystemInfoFake {
    SystemInfo() { numbers[corbant::kSystemInfoRenderThreads] = 3; }
};

SystemInfo g_info;

void* LookupForPool(int id)
{
    return id == corbant::kGlobalSystemInfo ? &g_info : nullptr;
}

} // namespace

TEST(MultiThreadedRenderer, EverySegmentRendersOnceForEachPoolSize)
{
    struct Case {
        int threads, workers, segments;
    };
    // A thread count of 0 takes the 3 from the system information; 1 means no workers at all.
    for (const Case c : {Case{0, 3, 6}, Case{1, 0, 1}, Case{2, 2, 4}, Case{4, 4, 8}, Case{8, 8, 16}}) {
        SetGlobalObjectInterface(LookupForPool);
        PoolEngine engine(c.threads);
        // The lookup is withdrawn right after construction, so the thread number has to be read in
        // the constructor.
        SetGlobalObjectInterface(nullptr);
        ASSERT_EQ(engine.Start(), 2);
        EXPECT_EQ(engine.GetThreadCount(), c.workers) << c.threads;
        for (int pass = 0; pass < 3; ++pass) {
            // Only the segments are cleared; the counts gather over all passes and are checked
            // together below.
            engine.segments.clear();
            EXPECT_EQ(engine.RenderNow(), 1);
            std::multiset<int> seen(engine.segments.begin(), engine.segments.end());
            ASSERT_EQ(static_cast<int>(seen.size()), c.segments) << c.threads;
            for (int s = 0; s < c.segments; ++s)
                EXPECT_EQ(seen.count(s), 1u) << c.threads << " segment " << s;
        }
        for (int count : engine.counts)
            EXPECT_EQ(count, c.segments);
        if (c.workers == 0) {
            EXPECT_EQ(engine.threads.size(), 1u);
        }
        EXPECT_EQ(engine.Stop(), 2);
    }
}

TEST(MultiThreadedRenderer, AFailingSegmentFailsTheRenderAndTheOthersFinish)
{
    PoolEngine engine(4);
    ASSERT_EQ(engine.Start(), 2);
    engine.failSegment = 3;
    EXPECT_EQ(engine.RenderNow(), 0);
    // The pool is ready for the next render: one done signal was given, not two.
    engine.failSegment = -1;
    engine.segments.clear();
    EXPECT_EQ(engine.RenderNow(), 1);
    EXPECT_EQ(engine.segments.size(), 8u);
}

TEST(MultiThreadedRenderer, WorkersThatCannotStartAreLeftOut)
{
    {
        PoolEngine engine(4);
        CWorkerThread::FailNextCreations(2);
        ASSERT_EQ(engine.Start(), 2);
        EXPECT_EQ(engine.GetThreadCount(), 2);
        EXPECT_EQ(engine.RenderNow(), 1);
        EXPECT_EQ(engine.segments.size(), 4u);
    }
    {
        PoolEngine engine(4);
        CWorkerThread::FailNextCreations(4);
        ASSERT_EQ(engine.Start(), 2);
        EXPECT_EQ(engine.GetThreadCount(), 0);
        EXPECT_EQ(engine.RenderNow(), 1);
        // With no worker left, the render falls back to one segment, number 0.
        EXPECT_EQ(engine.segments, (std::vector<int>{0}));
    }
}

TEST(MultiThreadedRenderer, StopEndsSleepingWorkersAndARestartBuildsThemAgain)
{
    PoolEngine engine(2);
    ASSERT_EQ(engine.Start(), 2);
    EXPECT_EQ(engine.Stop(), 2);
    ASSERT_EQ(engine.Start(), 2);
    EXPECT_EQ(engine.GetThreadCount(), 2);
    EXPECT_EQ(engine.RenderNow(), 1);
}

TEST(MultiThreadedRenderer, RenderingScopeSplitsWithTheRemainderLast)
{
    struct Case {
        int segment, total, count;
        bool inclusive;
        int first, last;
    };
    // Each segment gets total / count, cut to a whole number, and the last one runs to the end: 10
    // in 3 parts gives 0 to 3, 3 to 6 and 6 to 10. With the inclusive flag the last index is one
    // lower, so segment 2 ends at 9.
    for (const Case c : {Case{2, 10, 3, true, 6, 9}, Case{2, 10, 3, false, 6, 10}, Case{0, 10, 3, false, 0, 3},
                         Case{1, 10, 3, true, 3, 5}, Case{0, 5, 1, false, 0, 5}}) {
        int first = -1, last = -1;
        CVMultiThreadedRenderer::CalcRenderingScope(c.segment, c.total, c.count, first, last, c.inclusive);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}
