// Loader notifications reaching the data manager's handlers, and the loading lock.
#include "viewer/loading/VDataManager.h"

#include "api/host/ObjectIds.h"
#include "api/host/IVImageReceiver.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/LVolume.h"
#include "api/study/CallerID.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/UiThread.h"
#include "viewer/loading/IVStoreHandles.h"
#include "testkit/TestKit.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace loadnotificationtest {

using namespace viewertesthost;

// Keeps each command with its two integers. They are copied during the call, as the pointers need
// not stay valid after it.
class LayoutFake : public IVLayoutManager {
public:
    int DoCommand(UINT id, void* p1, void* p2, void*) override
    {
        commands.push_back({id, *static_cast<int*>(p1), *static_cast<int*>(p2)});
        return 1;
    }
    struct Command {
        UINT id;
        int key;
        int value;
    };
    std::vector<Command> commands;
};

// Notes what was delivered and on which thread, so a test can check the handler's arguments
// afterwards.
class EntityFake : public IVImageReceiver {
public:
    int OnImageReady(const _CALLERID& record, void* store, int type, int instance, int frame) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        caller = record;
        image = store;
        imageType = type;
        instanceIndex = instance;
        frameIndex = frame;
        // SetUp has claimed the test's thread as the user-interface thread, so the test reads a
        // true answer here as a call made on that thread.
        onUiThread = MakeUiThread();
        // Raised last, after the fields are stored, because Drain watches this count without
        // taking the mutex.
        ++calls;
        return 1;
    }
    std::mutex mutex;
    _CALLERID caller;
    // Starts as a non-null value, so a null image in the error test proves that null was really
    // delivered.
    void* image = reinterpret_cast<void*>(1);
    int imageType = -1;
    int instanceIndex = -1;
    int frameIndex = -1;
    bool onUiThread = false;
    std::atomic<int> calls{0};
};

// Only relation 44 at index 0 has an entity. The notifications must therefore carry 44 in the
// right place of their caller_id to reach it.
class RelationsFake : public IVRelationManager {
public:
    IVImageReceiver* GetEntity(int relation, int index) override
    {
        asked = relation;
        return relation == 44 && index == 0 ? entity : nullptr;
    }
    IVImageReceiver* entity = nullptr;
    int asked = -1;
};

// Handle 7 names a live store; the deliveries of it are given back.
class HandlesFake : public IVStoreHandles {
public:
    void* FindImageStore(ULONGLONG handle) override { return handle == 7 ? &store : nullptr; }
    void* FindVolume(ULONGLONG handle) override { return handle == 9 ? &store : nullptr; }
    // A fresh empty record for handle 9, which the data manager owns once taken.
    void* TakeVolume(ULONGLONG handle) override { return handle == 9 ? new CLVolume(0) : nullptr; }
    // Notes each release with its frame, so the tests can tell a delivery that was given back from
    // one that never found its store.
    void ReleasePending(ULONGLONG handle, int frame) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        released.push_back({handle, frame});
    }
    int store = 0;
    std::mutex mutex;
    std::vector<std::pair<ULONGLONG, int>> released;
};

// Counts the calls only. Both answers grow from 1, so they are never 0.
class LoaderFake : public IVLoader {
public:
    int Request(int, void*, CString&, CString&, void**, int, int, int) override { return 0; }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
    int StartLoading() override { return ++starts; }
    int StopLoading() override { return ++stops; }
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
};

// Wraps a body in the envelope the loader sends. The cast is needed because Format takes variable
// arguments and expects a plain string pointer for %s.
CString Document(const wchar_t* type, const CString& body)
{
    CString text;
    text.Format(L"<?xml version='1.0' encoding='utf-8'?><loader><response status=\"SUCCESS\">"
                L"<notification_message_type>%s</notification_message_type>%s</response></loader>",
                type, static_cast<LPCWSTR>(body));
    return text;
}

// The series UID is the plain number 12, which the tests expect back as the integer key of the
// layout command.
CString Progress(int current, int total)
{
    CString body;
    body.Format(L"<progress><series_instance_uid>12</series_instance_uid><current_index>%d</current_index>"
                L"<total_count>%d</total_count></progress>",
                current, total);
    return body;
}

// A notification for one image, with only the address varying. The caller_id leads to relation 44,
// the one that has an entity.
CString Instance(const wchar_t* address)
{
    CString body;
    body.Format(L"<series><series_instance_uid>1.2.3</series_instance_uid><instance><image_type>2</image_type>"
                L"<caller_id>5/11/44/22/3/6</caller_id><sop_instance_uid>1.2.3.4</sop_instance_uid>"
                L"<image_addr>%s</image_addr></instance></series>",
                address);
    return body;
}

// Globals, because the progress callback is a plain function with no context argument.
int g_callbackCalls = 0;
int g_callback[4] = {0, 0, 0, 0};

void RecordProgress(int kind, int unit, int current, int total)
{
    ++g_callbackCalls;
    g_callback[0] = kind;
    g_callback[1] = unit;
    g_callback[2] = current;
    g_callback[3] = total;
}

// The manager is driven with parsed documents and no running loader. Its partners are fakes
// registered with the host.
class LoadNotificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeUiThread());
        host.Viewer(corbant::kViewerLayoutManager, &layout);
        host.Viewer(corbant::kViewerRelationManager, &relations);
        host.Viewer(corbant::kViewerLoader, &loader);
        relations.entity = &entity;
        // The address in a notification is only a number; the manager turns it into a store
        // through this object.
        manager.SetStoreHandles(&handles);
    }
    // Calls the manager directly on the calling thread, so a test decides by its choice of thread
    // where the notification comes from.
    int Notify(const wchar_t* type, const CString& body)
    {
        return manager.OnLoaderNotification(Parse(Document(type, body))->GetdocumentElement());
    }
    // Runs the user-interface work until the entity was called that often.
    void Drain(int calls)
    {
        testkit::WaitUntil([&] {
            RunQueuedUiWork();
            return entity.calls.load() >= calls;
        });
        // One more pass after the count is reached, so a delivery too many shows in the number of
        // calls.
        RunQueuedUiWork();
    }

    ScopedHost host;
    LayoutFake layout;
    RelationsFake relations;
    EntityFake entity;
    HandlesFake handles;
    LoaderFake loader;
    // Declared last and so destroyed first, while the fakes it uses are still alive.
    CVDataManager manager;
};

// 3 of 10 gives 30 percent and 10 of 10 gives 100. Nothing is sent at zero, without a total, or at
// the halfway count in whole numbers: 10 / 2 is 5 and 15 / 2 is 7, so 7 of 15 is held back
// although it is 46 percent.
TEST_F(LoadNotificationTest, ProgressIsSentOnlyForAPercentOffTheMiddle)
{
    const struct {
        int current;
        int total;
        int sent;  // percent, 0 for nothing
    } cases[] = {{3, 10, 30}, {5, 10, 0}, {7, 15, 0}, {0, 10, 0}, {4, 0, 0}, {10, 10, 100}};
    manager.SetProgressCallback(&RecordProgress);
    for (const auto& c : cases) {
        layout.commands.clear();
        g_callbackCalls = 0;
        EXPECT_EQ(Notify(L"NMT_ORD_VOLUME_PROGRESS_INFO", Progress(c.current, c.total)), 0);
        if (c.sent == 0) {
            EXPECT_TRUE(layout.commands.empty()) << c.current << "/" << c.total;
            EXPECT_EQ(g_callbackCalls, 0);
            continue;
        }
        ASSERT_EQ(layout.commands.size(), 1u);
        EXPECT_EQ(layout.commands[0].id, 8200u);
        EXPECT_EQ(layout.commands[0].key, 12);
        EXPECT_EQ(layout.commands[0].value, c.sent);
        EXPECT_EQ(g_callbackCalls, 1);
        EXPECT_EQ(g_callback[0], 0);
        // The callback gets the plain count, while the layout command above gets the percent.
        EXPECT_EQ(g_callback[2], c.current);
    }
    layout.commands.clear();
    // The second kind of progress takes the same path but arrives as command 8201 and as kind 1 in
    // the callback, which is still set from above.
    Notify(L"NMT_ORD_VOLUME_PROGRESS_INFO2", Progress(3, 10));
    ASSERT_EQ(layout.commands.size(), 1u);
    EXPECT_EQ(layout.commands[0].id, 8201u);
    EXPECT_EQ(g_callback[0], 1);
}

TEST_F(LoadNotificationTest, VolumeErrorsAndOtherKindsReachTheirHandlers)
{
    Notify(L"NMT_ORD_VOLUME_ERROR_INFO",
           L"<volume><volume_id>v</volume_id><caller_id>17/1/2/3</caller_id><error_desc>x</error_desc></volume>");
    ASSERT_EQ(layout.commands.size(), 1u);
    EXPECT_EQ(layout.commands[0].key, 17);
    // The key is the first number of the caller_id. 1000 lies outside the percent range, so it
    // cannot be taken for progress.
    EXPECT_EQ(layout.commands[0].value, 1000);

    for (const wchar_t* type : {L"NMT_ORD_INSTANCE_WITH_GSPS_LOAD_INFO", L"NMT_ORD_DIMENSION_INFO", L"OTHER", L""})
        EXPECT_EQ(Notify(type, Instance(L"7")), 0);
    EXPECT_EQ(manager.OnLoaderNotification(Parse(L"<loader/>")->GetdocumentElement()), 0);
    // Work still in the queue is run first, otherwise a wrongly queued delivery would go
    // unnoticed. The one layout command left is that of the volume error.
    RunQueuedUiWork();
    EXPECT_EQ(entity.calls.load(), 0);
    EXPECT_EQ(layout.commands.size(), 1u);

    EXPECT_EQ(manager.GetLoadState(), 0);
    Notify(L"NMT_ORD_SERIES_COMP_INFO", L"<series><series_instance_uid>9.9</series_instance_uid></series>");
    EXPECT_EQ(manager.GetLoadState(), 2) << "also when no study has the series";

    // Handle 9 is live, so the first number of the caller_id, 23, becomes the last volume unit.
    // Handle 8 is not, so 31 must not replace it.
    Notify(L"NMT_ORD_VOLUME_LOAD_INFO",
           L"<volume><volume_id>v</volume_id><caller_id>23/1/2/3</caller_id><volume_addr>9</volume_addr></volume>");
    EXPECT_EQ(manager.GetLastVolumeUnit(), 23u);
    Notify(L"NMT_ORD_VOLUME_LOAD_INFO",
           L"<volume><volume_id>v</volume_id><caller_id>31/1/2/3</caller_id><volume_addr>8</volume_addr></volume>");
    EXPECT_EQ(manager.GetLastVolumeUnit(), 23u) << "a handle of no live volume is dropped";
}

TEST_F(LoadNotificationTest, ImagesReachTheEntityOnTheUserInterfaceThread)
{
    // Joined before the check, so the notification has been handled completely and its delivery
    // can only be waiting in the queue.
    std::thread notifier([this] { Notify(L"NMT_ORD_INSTANCE_LOAD_INFO", Instance(L"7")); });
    notifier.join();
    EXPECT_EQ(entity.calls.load(), 0) << "nothing runs on the notifier thread";
    Drain(1);
    ASSERT_EQ(entity.calls.load(), 1);
    EXPECT_TRUE(entity.onUiThread);
    EXPECT_EQ(relations.asked, 44);
    // The caller_id 5/11/44/22/3/6 is read by position: volume 5, view 11, relation 44, image
    // index 22, instance 3, frame 6. Row and column are not in it and stay 0.
    EXPECT_EQ(entity.caller.row, 0);
    EXPECT_EQ(entity.caller.column, 0);
    EXPECT_EQ(entity.caller.viewId, 11);
    EXPECT_EQ(entity.caller.imageIndex, 22);
    EXPECT_EQ(entity.caller.relationId, 44);
    EXPECT_EQ(entity.caller.volumeId, 5u);
    EXPECT_EQ(entity.image, &handles.store);
    EXPECT_EQ(entity.imageType, 2);
    EXPECT_EQ(entity.instanceIndex, 3);
    EXPECT_EQ(entity.frameIndex, 6);
    ASSERT_EQ(handles.released.size(), 1u) << "the store's pending mark is cleared after the handler";
    EXPECT_EQ(handles.released[0].first, 7u);
    EXPECT_EQ(handles.released[0].second, 6);
}

TEST_F(LoadNotificationTest, HandlesOfNoLiveStoreAreDroppedAndErrorsCarryNoStore)
{
    // A number beyond the signed 32-bit range, zero, a text that is no number, and a number too
    // large for 64 bits. None may end up as handle 7, and none may be given back, as no store was
    // found.
    for (const wchar_t* address : {L"3000000000", L"0", L"x", L"99999999999999999999999"}) {
        Notify(L"NMT_ORD_INSTANCE_LOAD_INFO", Instance(address));
        RunQueuedUiWork();
        EXPECT_EQ(entity.calls.load(), 0) << address;
    }
    EXPECT_TRUE(handles.released.empty());
    // The relation is 44, so the entity could be reached; only the missing address keeps the
    // instance from being delivered.
    Notify(L"NMT_ORD_INSTANCE_LOAD_INFO",
           L"<series><series_instance_uid>1</series_instance_uid><instance><caller_id>1/2/44</caller_id>"
           L"</instance></series>");
    RunQueuedUiWork();
    EXPECT_EQ(entity.calls.load(), 0) << "an instance without image_addr is skipped";

    // An error is delivered although its address names no store, so the entity learns which frame
    // failed.
    Notify(L"NMT_ORD_INSTANCE_ERROR_INFO", Instance(L"0"));
    Drain(1);
    ASSERT_EQ(entity.calls.load(), 1);
    EXPECT_EQ(entity.image, nullptr);
    EXPECT_EQ(entity.frameIndex, 6);
}

// Each stop takes one hold of the lock for the calling thread and each start gives one back, if
// there is one.
TEST_F(LoadNotificationTest, StopAndStartPairsNestAndAnUnpairedStartReleasesNothing)
{
    CVLoadingLock& lock = manager.GetLock();
    // The loader is still told to start and the state changes; only the lock is left alone.
    EXPECT_EQ(manager.StartLoading(0), 1);
    EXPECT_EQ(lock.HoldsOfThisThread(), 0) << "an unpaired start releases nothing";
    EXPECT_EQ(manager.IsLoading(), 1);
    EXPECT_EQ(manager.GetLoadState(), 1);

    manager.StopLoading(0);
    manager.StopLoading(0);
    EXPECT_EQ(lock.HoldsOfThisThread(), 2);
    EXPECT_EQ(manager.IsStopped(), 1);

    std::atomic<bool> trying{false};
    std::atomic<bool> entered{false};
    std::thread other([&] {
        trying = true;
        manager.GetLock().Lock();
        entered = true;
        manager.GetLock().Unlock();
    });
    // The other thread has come to the lock; the short pause lets a lock that does not hold show it.
    EXPECT_TRUE(testkit::WaitUntil([&] { return trying.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered.load()) << "another thread waits while the user-interface thread holds it";
    // Holds belong to a thread. A release from a thread without one is refused and must not lower
    // the two holds of the test's thread.
    std::thread stranger([&] { EXPECT_FALSE(manager.GetLock().Release()) << "a hold of another thread"; });
    stranger.join();
    // The first start gives back one of two holds, so the other thread must keep waiting. Only the
    // second lets it in, and without that the join below would never return.
    manager.StartLoading(0);
    EXPECT_EQ(lock.HoldsOfThisThread(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered.load());
    manager.StartLoading(0);
    other.join();
    EXPECT_TRUE(entered.load());
    EXPECT_EQ(lock.HoldsOfThisThread(), 0);
    EXPECT_EQ(loader.stops.load(), 2);
    // One unpaired start and the two that paired with the stops.
    EXPECT_EQ(loader.starts.load(), 3);

    manager.StopLoading(0);
    // A start given 1 also ends without a hold left over from the stop before it.
    manager.StartLoading(1);
    EXPECT_EQ(lock.HoldsOfThisThread(), 0) << "the restart's stop and its start pair up";
    // Cancelling leaves the lock held until a start gives it back, so the last line releases it
    // before the fixture is destroyed.
    EXPECT_EQ(manager.CancelOrdersAndLock(nullptr), 1);
    EXPECT_EQ(lock.HoldsOfThisThread(), 1);
    manager.StartLoading(0);
}

// Both threads use the lock and the manager at the same time. The test passes when neither blocks
// the other for good and all 50 deliveries arrive.
TEST_F(LoadNotificationTest, NotificationsFromTheNotifierWhileTheUserInterfaceChangesStudies)
{
    std::atomic<bool> done{false};
    std::thread notifier([&] {
        for (int i = 0; i < 50; ++i) {
            Notify(L"NMT_ORD_INSTANCE_LOAD_INFO", Instance(L"7"));
            manager.GetLock().Lock();
            manager.GetLock().Unlock();
        }
        done = true;
    });
    while (!done.load()) {
        manager.StopLoading(0);
        manager.AddLoadedStudy(new CVDataStudyInfo());
        // Gives the lock back in each round. If it stayed held, the notifier would wait in Lock,
        // done would never be set and this loop would not end.
        manager.StartLoading(0);
        RunQueuedUiWork();
    }
    notifier.join();
    // Deliveries may still be queued when the notifier ends. The exact count then shows that none
    // was lost and none came twice.
    Drain(50);
    EXPECT_EQ(entity.calls.load(), 50);
}

} // namespace loadnotificationtest
