/*
 * Checks load orders and the queue that holds them, without loading a frame. Orders are built with
 * a kind, a target, a series and caller IDs, then compared with probe orders through IsSameOrder;
 * the queue's Contains, Find and CancelMatching are tried with probes of the same sort. Further
 * cases cover the byte steps of progressive loading and the reference counts, which show when the
 * queue or a pointer lets an order go. Targets and series are bare addresses in a static array, so
 * code under test must not read through them.
 */
#include "api/framework/XPointer.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VLoadOrder.h"
#include "viewer/loading/VQueue.h"
#include "viewer/loading/VolumeOrderParam.h"

#include <gtest/gtest.h>

namespace {

using OrderPtr = CXPointer<CVLoadOrder>;

// Stand-ins for frame and series records: the orders only compare their addresses.
alignas(8) char g_records[4][8];
// Valid for 0 to 3. Series below draws from the same slots, so equal indexes give equal addresses;
// the cases use 0 and 1 for targets, 2 and 3 for series.
void* Record(int i) { return g_records[i]; }
CVDataSeriesInfo* Series(int i) { return reinterpret_cast<CVDataSeriesInfo*>(g_records[i]); }

// The returned pointer holds the only reference, so a count of 2 later on means that one other
// holder, such as a queue, has the order. AddCallerID runs once per list entry, duplicates
// included.
OrderPtr MakeOrder(int kind, void* target, CVDataSeriesInfo* series, std::initializer_list<const wchar_t*> callers)
{
    OrderPtr order(new CVLoadOrder);
    order->SetKind(kind);
    order->SetTarget(target);
    order->SetSeries(series);
    for (const wchar_t* id : callers)
        order->AddCallerID(id);
    return order;
}

// GetCallerIDs is paired with Unlock: the size is copied out first, because the array belongs to
// the order and may be read only until the lock is given back.
int CallerCount(CVLoadOrder* order)
{
    const int count = static_cast<int>(order->GetCallerIDs().GetSize());
    order->Unlock();
    return count;
}

TEST(VLoadOrder, StartsAsTheRecordSays)
{
    OrderPtr order(new CVLoadOrder);
    EXPECT_EQ(order->GetKind(), 0);
    EXPECT_EQ(order->GetLastProgress(), 100);
    EXPECT_EQ(order->GetStepIndex(), 0);
    EXPECT_EQ(order->GetTarget(), nullptr);
    EXPECT_EQ(CallerCount(order.Get()), 0);
    // The bound is inclusive, as the table has one slot beyond kMaxSteps for the end mark. A new
    // order holds 0.0 there, not kStepEnd, until SetStepTable has run.
    for (int i = 0; i <= CVLoadOrder::kMaxSteps; ++i)
        EXPECT_EQ(order->GetStep(i), 0.0);
}

TEST(VLoadOrder, CallerIdsAreKeptOnceAndRemovedByAnotherOrdersList)
{
    // Four IDs give three entries: the second VIEW1 is dropped, while view1 stays because the
    // comparison is case-sensitive.
    OrderPtr order = MakeOrder(LTT_IMAGE, Record(0), nullptr, {L"VIEW1", L"VIEW1", L"view1", L"THUMB"});
    EXPECT_EQ(CallerCount(order.Get()), 3);
    OrderPtr other = MakeOrder(LTT_IMAGE, nullptr, nullptr, {L"VIEW1", L"NOBODY"});
    // Only VIEW1 is found and removed; NOBODY is ignored. The two IDs left keep the order in which
    // they were added.
    EXPECT_EQ(order->RemoveCallerIDs(other.Get()), 2);
    const CStringArray& left = order->GetCallerIDs();
    ASSERT_EQ(left.GetSize(), 2);
    EXPECT_EQ(left[0], CString(L"view1"));
    EXPECT_EQ(left[1], CString(L"THUMB"));
    order->Unlock();
}

// Targets and series are indexes for Record and Series, with -1 standing for a null pointer.
struct MatchCase {
    const char* name;
    int queuedKind;
    int queuedTarget;  // -1: none
    int queuedSeries;
    int probeKind;
    int probeTarget;
    int probeSeries;
    bool match;
};

TEST(VLoadOrder, IsSameOrderFollowsTheThreeRules)
{
    // A null target or series in the probe leaves that field out of the comparison: the same frame
    // matches with series -1 or 2, but not with 3. The comparison is one-sided: a kind 3 probe
    // takes a queued kind 1, while a queued kind 3 is not taken by a kind 1 probe.
    const MatchCase cases[] = {
        {"null probe of kind 2 matches a kind 2 order", LTT_TEMP_IMAGE, 0, 2, LTT_TEMP_IMAGE, -1, -1, true},
        {"null probe of kind 2 skips kind 1", LTT_IMAGE, 0, 2, LTT_TEMP_IMAGE, -1, -1, false},
        {"kind 0 probe matches kind 0", 0, 0, 2, 0, -1, -1, true},
        {"kind 0 probe skips kind 1", LTT_IMAGE, 0, 2, 0, -1, -1, false},
        {"volume order takes any target", LTT_VOLUME, -1, 2, LTT_VOLUME, 1, -1, true},
        {"other frame", LTT_IMAGE, 0, 2, LTT_IMAGE, 1, -1, false},
        {"same frame", LTT_IMAGE, 0, 2, LTT_IMAGE, 0, -1, true},
        {"other series", LTT_IMAGE, 0, 2, LTT_IMAGE, 0, 3, false},
        {"same series", LTT_IMAGE, 0, 2, LTT_IMAGE, 0, 2, true},
        {"any image takes 1", LTT_IMAGE, 0, 2, LTT_ANY_IMAGE, 0, -1, true},
        {"any image takes 2", LTT_TEMP_IMAGE, 0, 2, LTT_ANY_IMAGE, 0, -1, true},
        {"any image takes 18", LTT_LOW_PRIORITY_IMAGE, 0, 2, LTT_ANY_IMAGE, -1, -1, true},
        {"any image skips pre-loading", LTT_PRELOAD, 0, 2, LTT_ANY_IMAGE, -1, -1, false},
        {"any image skips pending", LTT_PENDING_IMAGE, 0, 2, LTT_ANY_IMAGE, -1, -1, false},
        {"a queued kind 3 is matched only by kind 3", LTT_ANY_IMAGE, 0, 2, LTT_IMAGE, -1, -1, false},
    };
    for (const MatchCase& c : cases) {
        OrderPtr queued = MakeOrder(c.queuedKind, c.queuedTarget < 0 ? nullptr : Record(c.queuedTarget),
                                    c.queuedSeries < 0 ? nullptr : Series(c.queuedSeries), {L"A"});
        // The probe has no callers while the queued order has one, so a match also shows that
        // caller IDs play no part.
        OrderPtr probe = MakeOrder(c.probeKind, c.probeTarget < 0 ? nullptr : Record(c.probeTarget),
                                   c.probeSeries < 0 ? nullptr : Series(c.probeSeries), {});
        // Comparing with FALSE turns the BOOL into a bool first; otherwise a nonzero result other
        // than 1 would differ from true.
        EXPECT_EQ(queued->IsSameOrder(probe.Get()) != FALSE, c.match) << c.name;
    }
}

// The steps list holds the expected fractions without the end mark, which the test checks in the
// slot after them.
struct StepCase {
    const char* name;
    DWORD size;
    std::vector<double> table;
    int progressive;
    std::vector<double> steps;
};

TEST(VLoadOrder, StepTableFromTheProgressTable)
{
    const std::vector<double> table = {0.05, 0.10, 0.20, 0.50, 1.00, -1.0};
    // A fraction is kept when it gives at least 4096 bytes: 0.05 of 50000 is 2500 and is dropped,
    // 0.05 of 81920 is exactly 4096 and stays. If none qualifies, a single step of 4096 bytes
    // remains, as for 8000 bytes, where 0.2 gives only 1600. With seven usable fractions the first
    // five are taken and 1.0 is never reached.
    const StepCase cases[] = {
        {"small frame in one step", 3000, table, 1, {1.0}},
        {"every fraction of a large frame", 100000, table, 1, {0.05, 0.10, 0.20, 0.50, 1.00}},
        {"fraction below 4096 bytes dropped", 50000, table, 1, {0.10, 0.20, 0.50, 1.00}},
        {"terminator first", 100000, {-1.0}, 1, {4096.0 / 100000}},
        {"not progressive", 100000, table, 0, {1.0}},
        {"at most five entries", 1000000, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 1.0, -1.0}, 1, {0.1, 0.2, 0.3, 0.4, 0.5}},
        {"no fraction large enough", 8000, {0.1, 0.2, -1.0}, 1, {4096.0 / 8000}},
        {"exactly 4096 bytes kept", 81920, {0.05, -1.0}, 1, {0.05}},
    };
    for (const StepCase& c : cases) {
        // The order is a local variable, so its count is raised by hand and not released: the last
        // release deletes an order, which must not happen to an object on the stack.
        CVLoadOrder order;
        order.IncRefCount();
        order.SetStepTable(c.size, c.table.data(), c.progressive);
        size_t i = 0;
        for (; i < c.steps.size(); ++i)
            EXPECT_DOUBLE_EQ(order.GetStep(static_cast<int>(i)), c.steps[i]) << c.name << " step " << i;
        // The loop leaves i one past the last expected step, where the end mark has to stand.
        EXPECT_EQ(order.GetStep(static_cast<int>(i)), CVLoadOrder::kStepEnd) << c.name;
    }
}

TEST(VLoadOrder, StepBytesCutTowardsZero)
{
    // 99999 * 0.05 is 4999.95, and the fraction is cut off, not rounded up to 5000.
    EXPECT_EQ(CVLoadOrder::StepBytes(99999, 0.05), 4999u);
    EXPECT_EQ(CVLoadOrder::StepBytes(100000, 1.0), 100000u);
    EXPECT_EQ(CVLoadOrder::StepBytes(100000, CVLoadOrder::kStepEnd), 0u);
}

TEST(VLoadOrder, VolumeOrderDeletesItsParameters)
{
    const std::uint32_t before = CXRefObject::GetTotalObjectCount();
    {
        OrderPtr order(new CVLoadOrder);
        order->SetKind(LTT_VOLUME);
        auto param = std::make_unique<VOLUME_ORDER_PARAM>();
        // This frame is an address in the static array, so deleting the parameters must not delete
        // the frames they list.
        param->m_arrFrames.push_back(reinterpret_cast<CVDataFrameInfo*>(Record(0)));
        order->SetVolumeParam(std::move(param));
        OrderPtr copy = order;
        EXPECT_EQ(order->GetRefCount(), 2);
    }
    // The last release deleted the order (and, under LeakSanitizer, its parameters).
    EXPECT_EQ(CXRefObject::GetTotalObjectCount(), before);
}

TEST(VQueue, PutGetRotatePop)
{
    CVQueue<OrderPtr> queue;
    OrderPtr a = MakeOrder(LTT_IMAGE, Record(0), nullptr, {L"A"});
    OrderPtr b = MakeOrder(LTT_IMAGE, Record(1), nullptr, {L"B"});
    queue.Put(a);
    queue.Put(b);
    EXPECT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_TRUE(queue.GetAt(0) == a);
    // Past the end GetAt gives an empty pointer, whereas GetAtUnlocked throws.
    EXPECT_FALSE(queue.GetAt(2));
    EXPECT_THROW(queue.GetAtUnlocked(2), CInvalidArgException);
    // Moves the head to the back, a b becoming b a. Inserting c at 1 then gives b c a, so the pop
    // below returns b.
    queue.RotateHead();
    EXPECT_TRUE(queue.GetAt(0) == b);
    OrderPtr c = MakeOrder(LTT_IMAGE, Record(2), nullptr, {L"C"});
    queue.InsertAt(1, c, 1);
    EXPECT_TRUE(queue.GetAtUnlocked(1) == c);
    OrderPtr head;
    queue.PopHead(head);
    EXPECT_TRUE(head == b);
    EXPECT_EQ(queue.GetCount(), 2);
    queue.RemoveAll();
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(a->GetRefCount(), 1);
    OrderPtr none;
    // On an empty queue PopHead leaves its argument null and RotateHead does nothing.
    queue.PopHead(none);
    queue.RotateHead();
    EXPECT_FALSE(none);
}

TEST(VQueue, ContainsAndFindFromTheFront)
{
    CVQueue<OrderPtr> queue;
    OrderPtr first = MakeOrder(LTT_TEMP_IMAGE, Record(0), nullptr, {L"A"});
    OrderPtr second = MakeOrder(LTT_TEMP_IMAGE, Record(1), nullptr, {L"B"});
    // A kind 1 order in front makes sure that the search passes over what does not match before it
    // settles on the first of the two kind 2 orders.
    queue.Put(MakeOrder(LTT_IMAGE, Record(0), nullptr, {L"X"}));
    queue.Put(first);
    queue.Put(second);
    OrderPtr probe = MakeOrder(LTT_TEMP_IMAGE, nullptr, nullptr, {});
    EXPECT_TRUE(queue.Contains(probe.Get()));
    OrderPtr found;
    EXPECT_EQ(queue.Find(probe.Get(), found, 1), 1);
    EXPECT_TRUE(found == first);
    OrderPtr volumeProbe = MakeOrder(LTT_VOLUME, nullptr, nullptr, {});
    EXPECT_FALSE(queue.Contains(volumeProbe.Get()));
    OrderPtr missing;
    queue.Lock();
    // The test holds the queue's lock around this call and passes 0, where the earlier Find, made
    // without the lock, passes 1.
    EXPECT_EQ(queue.Find(volumeProbe.Get(), missing, 0), 0);
    queue.Unlock();
    EXPECT_FALSE(missing);
}

TEST(VQueue, CancelMatchingActsOnTheLastMatchOnly)
{
    CVQueue<OrderPtr> queue;
    OrderPtr first = MakeOrder(LTT_IMAGE, Record(0), nullptr, {L"VIEW"});
    // Both orders match the same probes; they differ only in their callers and their place in the
    // queue.
    OrderPtr last = MakeOrder(LTT_IMAGE, Record(0), nullptr, {L"VIEW", L"THUMB"});
    queue.Put(first);
    queue.Put(last);
    OrderPtr probe = MakeOrder(LTT_IMAGE, Record(0), nullptr, {L"VIEW"});
    // The last one keeps THUMB: nothing is removed although the first could have been.
    EXPECT_EQ(queue.CancelMatching(probe.Get()), 0);
    EXPECT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(CallerCount(last.Get()), 1);
    EXPECT_EQ(CallerCount(first.Get()), 1);

    // With no target and kind 3 this probe matches both orders, and the last is again the one
    // acted on. THUMB was its only remaining caller, so it leaves the queue and the result is 1.
    OrderPtr thumbProbe = MakeOrder(LTT_ANY_IMAGE, nullptr, nullptr, {L"THUMB"});
    EXPECT_EQ(queue.CancelMatching(thumbProbe.Get()), 1);
    EXPECT_EQ(queue.GetCount(), 1);
    EXPECT_TRUE(queue.GetAt(0) == first);
    // The queue has dropped its reference; only the local pointer is left.
    EXPECT_EQ(last->GetRefCount(), 1);

    // The caller VIEW is still on the remaining order, but the kind does not match, so the order
    // stays.
    OrderPtr noMatch = MakeOrder(LTT_PRELOAD, nullptr, nullptr, {L"VIEW"});
    EXPECT_EQ(queue.CancelMatching(noMatch.Get()), 0);
    EXPECT_EQ(queue.GetCount(), 1);
}

} // namespace
