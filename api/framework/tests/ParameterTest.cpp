/*
 * Checks how CVParameter passes GetParam and SetParam to its children and, when none handles the
 * id, to its add-ons, and how CVMultiParam picks one child by an index packed into the 64-bit id.
 * IntParam leaves hold the values and count the calls they get, which shows who was asked and who
 * was passed over. A leaf answers 2 when it handled an id and 0 when the id is not its own.
 * Children are created with new and handed to the parent, while add-ons stay locals of the test.
 * An observer counts notifications, and a log manager collects the texts logged for a part that
 * throws.
 */
#include "api/framework/IVObserver.h"
#include "api/framework/VMultiParam.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "base/Exception.h"

#include "TestLookups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A leaf parameter holding one int under its id, taken under the parameter's lock.
class IntParam : public CVParameter {
public:
    // The answer is what a matching id returns; passing 0 makes a leaf that knows the id and moves
    // the value but still reports it as not handled.
    explicit IntParam(unsigned int id, int value = 0, int answer = 2) : m_id(id), m_value(value), m_answer(answer) {}

    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        // Counted before the id check, so a call with a foreign id counts too.
        ++gets;
        if (CVParamIDGen::FetchID(id) != m_id)
            return 0;
        LockParam();
        *static_cast<int*>(value) = m_value;
        UnlockParam();
        return m_answer;
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        ++sets;
        // Throws before the id is compared, so a broken leaf fails for any id, not just its own.
        if (throws)
            throw std::runtime_error("broken");
        if (CVParamIDGen::FetchID(id) != m_id)
            return 0;
        LockParam();
        m_value = *static_cast<int*>(value);
        UnlockParam();
        // Called after UnlockParam, so observers do not run while this method holds the lock.
        Notify(id);
        return m_answer;
    }
    // The copy takes id, value and answer; the counters and the throws flag start afresh.
    IVParameter* Duplicate() override { return new IntParam(m_id, Value(), m_answer); }
    int CopyParam(CVParameter* source) override
    {
        auto* from = dynamic_cast<IntParam*>(source);
        // A source that is not an IntParam, a null one included, is refused with 0 and the value
        // stays.
        if (from == nullptr)
            return 0;
        LockParam();
        // Value() takes the source's lock while this parameter's lock is held, so two leaves
        // should not copy from each other on two threads at once.
        m_value = from->Value();
        UnlockParam();
        return 2;
    }
    CVParameter& operator=(const CVParameter& source) override
    {
        // The source is const and Value() is not, so the field is read directly. No lock is taken
        // here: assignment needs both leaves to be idle.
        if (auto* from = dynamic_cast<const IntParam*>(&source))
            m_value = from->m_value;
        return *this;
    }
    int Value()
    {
        LockParam();
        const int v = m_value;
        UnlockParam();
        return v;
    }

    // The counters are atomic because the thread test calls one leaf from several threads; the
    // throws flag is plain and is set before the leaf is used.
    std::atomic<int> gets{0};
    std::atomic<int> sets{0};
    bool throws = false;

private:
    unsigned int m_id;
    int m_value;
    int m_answer;
};

// Counts notifications and keeps the last packed id. Both fields are atomic, since Update runs on
// whichever thread made the change.
class CountingObserver : public IVObserver {
public:
    int Update(CVSubject* subject, std::uint64_t packedId) override
    {
        ++calls;
        lastId = packedId;
        return 0;
    }
    std::atomic<int> calls{0};
    std::atomic<std::uint64_t> lastId{0};
};

// Joins source, text and extra with bars, so one comparison covers all three; kind and level are
// dropped. The list has no lock and suits single-threaded tests.
class LogManager : public IXLogManager {
public:
    int WriteLog(int kind, int level, LPCWSTR source, LPCWSTR text, LPCWSTR extra) override
    {
        entries.push_back(CString(source) + L"|" + text + L"|" + extra);
        return 1;
    }
    std::vector<CString> entries;
};

TEST(ParameterTest, StartsAsSubjectOfTypeTwelve)
{
    CVParameter param(33);
    EXPECT_EQ(param.GetSubjectType(), 12);
    EXPECT_EQ(param.GetComponentID(), 33);
    EXPECT_EQ(param.GetRelationID(), 0);
    EXPECT_EQ(param.GetRelationData(), -1);
    EXPECT_EQ(param.IsSelected(), 0);
    EXPECT_EQ(param.GetParentFU(), nullptr);
    EXPECT_EQ(param.SetNewVolume(1), 0);
    _IMAGE_COMMON image;
    EXPECT_EQ(param.SetCommonImageAttribute(image), 0);
    EXPECT_EQ(param.ResetAddOnParam(0, nullptr), 0);
}

TEST(ParameterTest, SetParamReachesEveryChildAndNotifiesOnce)
{
    CVParameter param;
    auto* a = new IntParam(10);
    // Both children have the same id on purpose: a set must not stop at the first one that handles
    // it.
    auto* b = new IntParam(10);
    IntParam addOn(10);
    param.AddComponent(a);
    param.AddComponent(b);
    param.AddOnParam(&addOn);
    CountingObserver observer;
    param.Attach(&observer);

    int value = 42;
    EXPECT_EQ(param.SetParam(10, &value, nullptr), 2);
    EXPECT_EQ(a->Value(), 42);
    EXPECT_EQ(b->Value(), 42);
    EXPECT_EQ(addOn.sets, 0); // children handled it
    // Each child also calls Notify on itself, yet the observer attached to the parent hears of the
    // change once.
    EXPECT_EQ(observer.calls, 1);
    EXPECT_EQ(observer.lastId, 10u);

    // Both children answer 0 to id 11, and so does the add-on, which counts the call before it
    // rejects the id. Nothing changed, so nobody is notified.
    EXPECT_EQ(param.SetParam(11, &value, nullptr), 0);
    EXPECT_EQ(addOn.sets, 1); // no child handled it: the add-ons are asked
    EXPECT_EQ(observer.calls, 1);
    // The observer is declared after the parameter and so is destroyed first; it has to be
    // detached while both still exist.
    param.Detach(&observer);
}

TEST(ParameterTest, AddOnHandlesWhenThereAreNoChildren)
{
    CVParameter param;
    IntParam addOn(10);
    EXPECT_EQ(param.AddOnParam(&addOn), 0);
    // Adding the same add-on twice answers -1 and leaves the count at 1.
    EXPECT_EQ(param.AddOnParam(&addOn), -1);
    EXPECT_EQ(param.GetAddOnParamCount(), 1);
    CountingObserver observer;
    param.Attach(&observer);
    int value = 5;
    EXPECT_EQ(param.SetParam(10, &value, nullptr), 2);
    EXPECT_EQ(addOn.Value(), 5);
    EXPECT_EQ(observer.calls, 1);
    int read = 0;
    EXPECT_EQ(param.GetParam(10, &read, nullptr), 2);
    EXPECT_EQ(read, 5);
    EXPECT_EQ(param.RemoveAddOnParam(&addOn), 2);
    // A second removal finds nothing and answers 0, and from then on id 10 has no handler.
    EXPECT_EQ(param.RemoveAddOnParam(&addOn), 0);
    EXPECT_EQ(param.GetParam(10, &read, nullptr), 0);
    param.Detach(&observer);
}

TEST(ParameterTest, GetParamStopsAtTheFirstChildThatAnswers)
{
    CVParameter param;
    auto* a = new IntParam(10, 1, 0); // knows the id but does not answer 2
    auto* b = new IntParam(10, 2);
    auto* c = new IntParam(10, 3);
    param.AddComponent(a);
    param.AddComponent(b);
    param.AddComponent(c);
    int value = 0;
    EXPECT_EQ(param.GetParam(10, &value, nullptr), 2);
    // The first child wrote 1 into value before it answered 0; the second overwrote it with 2 and
    // ended the search. A caller can rely on value only when the answer is 2.
    EXPECT_EQ(value, 2);
    EXPECT_EQ(c->gets, 0);
}

TEST(ParameterTest, ThrowingChildIsLoggedAndSkipped)
{
    ScopedLookups lookups;
    LogManager log;
    // The log manager is found through the global lookup, so it has to be in place before the
    // first throwing call.
    lookups.SetGlobal(corbant::kGlobalLogManager, &log);
    CVParameter param;
    auto* broken = new IntParam(10);
    broken->throws = true;
    auto* good = new IntParam(10);
    param.AddComponent(broken);
    param.AddComponent(good);
    int value = 9;
    EXPECT_EQ(param.SetParam(10, &value, nullptr), 2);
    EXPECT_EQ(good->Value(), 9);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0], L"Velorna_API|CVParameter|SetParam on ComponentParam Exception!");

    IntParam brokenAddOn(11);
    brokenAddOn.throws = true;
    param.AddOnParam(&brokenAddOn);
    // The broken child throws again, the good one rejects id 11 and the add-on throws. An
    // exception counts as not handled, so the answer is 0.
    EXPECT_EQ(param.SetParam(11, &value, nullptr), 0);
    ASSERT_EQ(log.entries.size(), 3u); // the broken child again, then the add-on
    EXPECT_EQ(log.entries[2], L"Velorna_API|CVParameter|SetParam on AddOnParam Exception!");
}

TEST(ParameterTest, AddOnIndexOutsideTheListRaises)
{
    CVParameter param;
    // With an empty list even index 0 is out of range and raises instead of giving null.
    EXPECT_THROW(param.GetAddOnParam(0), CInvalidArgException);
    IntParam addOn(1);
    param.AddOnParam(&addOn);
    EXPECT_EQ(param.GetAddOnParam(0), &addOn);
    EXPECT_THROW(param.GetAddOnParam(-1), CInvalidArgException);
}

TEST(ParameterTest, CopyParamCopiesTheChildrenBothHave)
{
    CVParameter source;
    source.AddComponent(new IntParam(1, 11));
    source.AddComponent(new IntParam(2, 22));
    source.AddComponent(new IntParam(3, 33));
    CVParameter target;
    auto* t1 = new IntParam(1);
    auto* t2 = new IntParam(2);
    target.AddComponent(t1);
    target.AddComponent(t2);
    // The source has three children and the target two: 11 and 22 are copied, 33 has no
    // counterpart, and no child is added to the target.
    EXPECT_EQ(target.CopyParam(&source), 2);
    EXPECT_EQ(t1->Value(), 11);
    EXPECT_EQ(t2->Value(), 22);
    EXPECT_EQ(target.GetComponentCount(), 2);

    // Add-ons are copied only when both have the same number.
    IntParam sourceAddOn(5, 55);
    IntParam targetAddOn(5, 0);
    source.AddOnParam(&sourceAddOn);
    target.AddOnParam(&targetAddOn);
    target.CopyParam(&source);
    EXPECT_EQ(targetAddOn.Value(), 55);
    IntParam extra(6, 66);
    source.AddOnParam(&extra);
    IntParam zero(5, 0);
    // Puts the 55 copied earlier back to 0; otherwise a skipped copy could not be told from a
    // repeated one.
    targetAddOn.CopyParam(&zero);
    target.CopyParam(&source);
    EXPECT_EQ(targetAddOn.Value(), 0); // one add-on against two: not copied
}

TEST(ParameterTest, AssignmentNeedsASourceWithEnoughChildren)
{
    CVParameter source;
    source.AddComponent(new IntParam(1, 7));
    CVParameter target;
    auto* child = new IntParam(1);
    target.AddComponent(child);
    // The target keeps its own child object and only that child's value changes, so the child
    // pointer stays valid.
    target = source;
    EXPECT_EQ(child->Value(), 7);

    CVParameter bigger;
    bigger.AddComponent(new IntParam(1));
    bigger.AddComponent(new IntParam(2));
    // The target has two children and the source one, so the second would have nothing to take its
    // value from; this raises, whereas CopyParam copies what both have.
    EXPECT_THROW(bigger = source, CInvalidArgException);

    CVParameter copy(source); // fresh parts: no children to assign
    EXPECT_EQ(copy.GetComponentCount(), 0);
    EXPECT_EQ(copy.GetComponentID(), 0);
}

TEST(ParameterTest, DuplicateCopiesChildrenThenAddOns)
{
    CVParameter param(4);
    param.AddComponent(new IntParam(1, 10));
    IntParam addOn(2, 20);
    param.AddOnParam(&addOn);
    IVParameter* duplicate = param.Duplicate();
    auto* copy = dynamic_cast<CVParameter*>(duplicate);
    ASSERT_NE(copy, nullptr);
    // The id 4 is not carried over: a duplicate starts with component id 0.
    EXPECT_EQ(copy->GetComponentID(), 0);
    // The add-on is duplicated into an ordinary child, which makes two children and no add-ons. Id
    // 2 is therefore answered by a child of the copy with the add-on's 20.
    ASSERT_EQ(copy->GetComponentCount(), 2);
    EXPECT_EQ(copy->GetAddOnParamCount(), 0);
    int value = 0;
    EXPECT_EQ(copy->GetParam(2, &value, nullptr), 2);
    EXPECT_EQ(value, 20);
    // The caller owns the duplicate and frees it through the interface pointer.
    delete duplicate;
}

TEST(ParameterTest, ResetRefreshAndLoadAnswerFromTheChildren)
{
    CVParameter empty;
    EXPECT_EQ(empty.Reset(0), 0);
    EXPECT_EQ(empty.Refresh(), 0);
    // The casts choose the overload, since a bare nullptr would fit both LoadParam forms. Without
    // children the two forms answer differently: 0 for the agent and 2 for the plain pointer.
    EXPECT_EQ(empty.SaveParam(static_cast<CVPresentationStateAgent*>(nullptr)), 2);
    EXPECT_EQ(empty.LoadParam(static_cast<CVPresentationStateAgent*>(nullptr)), 0);
    EXPECT_EQ(empty.LoadParam(static_cast<void*>(nullptr)), 2);
}

// Multi-parameter -------------------------------------------------------------------------

std::uint64_t AtIndex(unsigned int paramId, int index)
{
    std::uint64_t id = 0;
    CVParamIDGen::SetParamID(id, paramId, index);
    return id;
}

TEST(MultiParamTest, CountGrowsWithCopiesOfTheFirstChild)
{
    CVMultiParam multi;
    CountingObserver observer;
    multi.Attach(&observer);
    int count = 5;
    // New children are copies of the first one, so an empty multi-parameter has nothing to copy:
    // it answers -1 and notifies nobody.
    EXPECT_EQ(multi.SetParam(CVMultiParam::kSetCount, &count, nullptr), -1); // no children
    EXPECT_EQ(observer.calls, 0);

    multi.AddComponent(new IntParam(1, 100));
    multi.AddComponent(new IntParam(1, 200));
    multi.AddComponent(new IntParam(1, 300));
    EXPECT_EQ(multi.SetParam(CVMultiParam::kSetCount, &count, nullptr), 2);
    EXPECT_EQ(multi.GetComponentCount(), 5);
    EXPECT_EQ(observer.calls, 1);
    int value = 0;
    // Going from 3 to 5 adds the children at index 3 and 4, both with the 100 of child 0.
    EXPECT_EQ(multi.GetParam(AtIndex(1, 4), &value, nullptr), 2);
    EXPECT_EQ(value, 100); // a copy of child 0

    // A count below the present one removes nothing, but it still answers 2 and notifies.
    count = 2;
    EXPECT_EQ(multi.SetParam(CVMultiParam::kSetCount, &count, nullptr), 2);
    EXPECT_EQ(multi.GetComponentCount(), 5);
    EXPECT_EQ(observer.calls, 2);
    multi.Detach(&observer);
}

TEST(MultiParamTest, AppendAndFetchChildren)
{
    CVMultiParam multi;
    auto* child = new IntParam(1, 7);
    // For this id the value pointer is the child itself; for kGetChild it is the address of a
    // pointer, and extra points to the index.
    EXPECT_EQ(multi.SetParam(CVMultiParam::kAppendChild, child, nullptr), 2);
    CVParameter* fetched = nullptr;
    int index = 0;
    EXPECT_EQ(multi.GetParam(CVMultiParam::kGetChild, &fetched, &index), 2);
    EXPECT_EQ(fetched, child);
    index = 7;
    // Cleared so that the pointer from the earlier fetch cannot pass for a result of this one.
    fetched = nullptr;
    EXPECT_EQ(multi.GetParam(CVMultiParam::kGetChild, &fetched, &index), 0);
    EXPECT_EQ(fetched, nullptr);

    // The lock was released: another thread gets through at once.
    std::thread other([&] {
        int value = 3;
        EXPECT_EQ(multi.SetParam(AtIndex(1, 0), &value, nullptr), 2);
    });
    // A lock left held by either fetch would block the other thread and show up as a hang here.
    other.join();
    EXPECT_EQ(child->Value(), 3);
}

TEST(MultiParamTest, ParameterIndexPicksTheChild)
{
    CVMultiParam multi;
    auto* first = new IntParam(1, 10);
    auto* second = new IntParam(1, 20);
    multi.AddComponent(first);
    multi.AddComponent(second);
    CountingObserver observer;
    multi.Attach(&observer);
    int value = 0;
    EXPECT_EQ(multi.GetParam(AtIndex(1, 1), &value, nullptr), 2);
    EXPECT_EQ(value, 20);
    // With two children the valid indexes are 0 and 1; one past the end and a negative index both
    // answer 0.
    EXPECT_EQ(multi.GetParam(AtIndex(1, 2), &value, nullptr), 0);
    EXPECT_EQ(multi.GetParam(AtIndex(1, -1), &value, nullptr), 0);
    value = 99;
    EXPECT_EQ(multi.SetParam(AtIndex(1, 0), &value, nullptr), 2);
    EXPECT_EQ(first->Value(), 99);
    EXPECT_EQ(second->Value(), 20);
    EXPECT_EQ(multi.SetParam(AtIndex(1, 5), &value, nullptr), 0);
    EXPECT_EQ(observer.calls, 0); // routed changes are announced by the child
    multi.Detach(&observer);
    EXPECT_EQ(multi.PrepareBatchParam(0, 0, 0), 2);
    EXPECT_EQ(multi.RemoveAllRecordingParam(), 2);
    EXPECT_EQ(multi.GetOriginalParam(), nullptr);
    EXPECT_EQ(multi.GetOriginalEngine(), nullptr);
}

// Several threads read and write values through the packed ids while another grows the
// multi-parameter; every value read must be one that some thread wrote.
TEST(ParameterThreadTest, GetAndSetFromSeveralThreads)
{
    CVMultiParam multi;
    multi.AddComponent(new IntParam(1, 0));
    multi.AddComponent(new IntParam(1, 0));
    CVParameter group;
    auto* shared = new IntParam(2, 0);
    group.AddComponent(shared);
    CountingObserver observer;
    group.Attach(&observer);

    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::atomic<bool> bad{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes it while threads run;
        // the other captures outlive the joins.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                // Gives each thread its own range: thread 0 writes 0 to 1999 and thread 3 writes
                // 6000 to 7999.
                int value = t * kRounds + i;
                multi.SetParam(AtIndex(1, i % 2), &value, nullptr);
                group.SetParam(2, &value, nullptr);
                int read = -1;
                // Reads the child this round did not write. The initial 0 lies in the accepted
                // range too, so a read before any write passes.
                if (multi.GetParam(AtIndex(1, (i + 1) % 2), &read, nullptr) != 2 || read < 0 ||
                    read >= kThreads * kRounds)
                    bad = true;
                if (group.GetParam(2, &read, nullptr) != 2)
                    bad = true;
                CVParameter* child = nullptr;
                int index = i % 2;
                if (multi.GetParam(CVMultiParam::kGetChild, &child, &index) != 2 || child == nullptr)
                    bad = true;
            }
        });
    }
    threads.emplace_back([&] {
        // Grows the children from 2 to 40 one at a time while the workers use index 0 and 1, which
        // exist from the start.
        for (int count = 3; count <= 40; ++count)
            multi.SetParam(CVMultiParam::kSetCount, &count, nullptr);
    });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(bad);
    EXPECT_EQ(multi.GetComponentCount(), 40);
    // Each set on the group notifies once, 4 * 2000 = 8000 in all; the growing thread works on the
    // multi-parameter, which has no observer here.
    EXPECT_EQ(observer.calls, kThreads * kRounds);
    group.Detach(&observer);
}

} // namespace
