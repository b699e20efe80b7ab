// The work-queue thread (items from many threads, shared countdowns and events, the drain at a
// stop) and the waiting thread as a restartable timer.
#include "common/VyxWaitingThread.h"
#include "common/VyxWorkThread.h"

#include "BrevantTestSupport.h"

#include "base/SyncObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using brevanttest::WaitUntil;

struct Group {
    LONG counter = 0;
    CSyncEvent done{false};
    std::atomic<int> worked{0};
    std::atomic<int> early{0};  // items worked while the event was already set
};

struct Item {
    Group* group;
    int number;
};

class Worker : public VyxWorkThread {
    DECLARE_DYNCREATE(Worker)

public:
    std::mutex lock;
    std::vector<int> deleted;
    std::atomic<int> worked{0};
    std::atomic<bool> hold{false};
    std::atomic<bool> holding{false};

protected:
    void DoWork(const void* data) override
    {
        holding = true;
        while (hold)
            std::this_thread::yield();
        const auto* item = static_cast<const Item*>(data);
        if (item->group) {
            if (item->group->done.IsSet())
                ++item->group->early;
            ++item->group->worked;
        }
        ++worked;
    }
    void DeleteData(const void* data) override
    {
        const auto* item = static_cast<const Item*>(data);
        std::lock_guard hold(lock);
        deleted.push_back(item->number);
        delete item;
    }
};
IMPLEMENT_DYNCREATE(Worker, VyxWorkThread)

TEST(VyxWorkThreadTest, EightThreadsShareCountersAndEvents)
{
    constexpr int kGroups = 100, kPerGroup = 100, kPushers = 8;
    std::vector<std::unique_ptr<Group>> groups;
    for (int g = 0; g < kGroups; ++g) {
        groups.push_back(std::make_unique<Group>());
        groups.back()->counter = kPerGroup;
    }
    auto worker = std::unique_ptr<VyxThread>(VyxThread::Create(RUNTIME_CLASS(Worker)));
    ASSERT_NE(worker, nullptr);
    auto* work = static_cast<Worker*>(worker.get());
    worker->ResumeThread(1);
    std::vector<std::thread> pushers;
    for (int p = 0; p < kPushers; ++p)
        pushers.emplace_back([&, p] {
            for (int i = p; i < kGroups * kPerGroup; i += kPushers) {
                Group* group = groups[static_cast<size_t>(i % kGroups)].get();
                work->PushWork(new Item{group, i}, &group->done, &group->counter, 1);
            }
        });
    for (std::thread& pusher : pushers)
        pusher.join();
    for (auto& group : groups)
        ASSERT_EQ(group->done.Wait(60000), syncobject::kWaitObject0);
    EXPECT_EQ(worker->TerminateThread(INFINITE, 0), TRUE);
    EXPECT_EQ(work->worked, kGroups * kPerGroup);
    for (auto& group : groups) {
        EXPECT_EQ(group->counter, 0);
        EXPECT_EQ(group->worked, kPerGroup);
        EXPECT_EQ(group->early, 0);  // signalled only at its last item
    }
    EXPECT_EQ(work->deleted.size(), static_cast<size_t>(kGroups * kPerGroup));
}

TEST(VyxWorkThreadTest, ItemsWithoutSignalsAndTheDrainAtAStop)
{
    Worker worker;
    ASSERT_EQ(worker.CreateThread(0, 0, nullptr), TRUE);
    worker.PushWork(new Item{nullptr, 0}, nullptr, nullptr, 1);  // worked and freed, no signal
    ASSERT_TRUE(WaitUntil([&] { return worker.worked == 1; }));

    // Hold the worker inside one item, queue three more, then stop.
    worker.hold = true;
    worker.holding = false;
    Group first;
    first.counter = 1;
    worker.PushWork(new Item{&first, 1}, &first.done, &first.counter, 1);
    ASSERT_TRUE(WaitUntil([&] { return worker.holding.load(); }));
    Group queued;
    queued.counter = 2;
    CSyncEvent alone(false);
    worker.PushWork(new Item{&queued, 2}, &queued.done, &queued.counter, 1);
    worker.PushWork(new Item{&queued, 3}, &queued.done, &queued.counter, 1);
    worker.PushWork(new Item{nullptr, 4}, &alone, nullptr, 1);
    worker.PostTerminate();
    worker.hold = false;
    ASSERT_EQ(worker.WaitForEnd(INFINITE), 1);
    EXPECT_EQ(worker.worked, 2);  // the queued items were not worked
    // ...but they are done, so their waiters are let go, most recent first.
    EXPECT_TRUE(first.done.IsSet());
    EXPECT_TRUE(queued.done.IsSet());
    EXPECT_EQ(queued.counter, 0);
    EXPECT_TRUE(alone.IsSet());
    EXPECT_EQ(worker.deleted, (std::vector<int>{0, 1, 4, 3, 2}));
}

TEST(VyxWaitingThreadTest, EndsAfterItsTimeoutUnlessReset)
{
    VyxWaitingThread waiting;
    // A time-out long enough that a loaded machine's pauses between resets stay well inside it.
    waiting.SetTimeout(1000);
    VyxThread* watch = &waiting;
    waiting.SetCleanbackAddress(&watch);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(waiting.CreateThread(0, 0, nullptr), TRUE);
    // Reset every 100 ms for 2.5 s: still alive after more than twice the time-out.
    auto lastReset = start;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2500)) {
        lastReset = std::chrono::steady_clock::now();
        waiting.ResetTimer();
        ASSERT_EQ(waiting.WaitForEnd(100), 0);
    }
    ASSERT_EQ(waiting.WaitForEnd(60000), 1);
    // A full time-out after the last reset (the tick count has whole milliseconds).
    EXPECT_GE(std::chrono::steady_clock::now() - lastReset, std::chrono::milliseconds(998));
    EXPECT_EQ(watch, nullptr);
    EXPECT_FALSE(waiting.IsRunning());

    // A terminate request already present at the start ends it at once.
    ASSERT_EQ(waiting.CreateThread(CREATE_SUSPENDED, 0, nullptr), TRUE);
    waiting.SetTimeout(INFINITE);
    EXPECT_EQ(waiting.TerminateThread(60000, 0), TRUE);
}

} // namespace
