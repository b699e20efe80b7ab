// The loader notifier: the documents of each kind (checked with xmllint), who gets them and
// how, stopping and dropping, many producers, and the frames of dropped orders.
#include "api/host/IXCommonModule.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "testkit/TestKit.h"
#include "testkit/ui/Pump.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Turns each character below 128 into one byte and each higher one into a question mark, so the
// result suits comparisons and failure messages on ASCII identifiers only.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i] < 128 ? text[i] : '?');
    return out;
}

// The viewer module as the notifier sees it: records each 1002 document, and can hold a
// delivery until the test lets it go.
class NotifiedViewer : public IXCommonModule {
public:
    // In the instance tests this runs on the notifier's thread, while the test's own thread reads
    // the records through the locked methods below.
    int Send(UINT id, IXCommonModule* sender, void* data) override
    {
        if (id != 1002 || data == nullptr)
            return 0;
        std::unique_lock<std::mutex> hold(m_lock);
        // Copying the smart pointer takes a reference of its own, so the document can still be
        // examined after Send has returned.
        documents.push_back(*static_cast<IXMLDOMDocumentPtr*>(data));
        threads.push_back(std::this_thread::get_id());
        inSend = true;
        // The document is recorded and announced before the wait, so WaitForCount can return while
        // this delivery is still held. One condition variable serves both directions, hence
        // notify_all: a waiter for a count and a held Send wait on different conditions.
        m_changed.notify_all();
        // Waiting lets go of m_lock, so Count, Take and Unblock still work while a delivery is
        // held.
        m_changed.wait(hold, [this] { return !blocking; });
        inSend = false;
        return 0;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 0; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }

    // Holds each Send that reaches its wait from now on. It has to be paired with Unblock, since a
    // held Send has no time limit; TearDown calls Unblock in any case.
    void Block() { std::lock_guard<std::mutex> hold(m_lock); blocking = true; }
    void Unblock()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        blocking = false;
        m_changed.notify_all();
    }
    // The count runs from the start of the test, not from the last call: a test that waited for 2
    // waits for 3 to see one more. Gives false after 60 seconds.
    bool WaitForCount(size_t count)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::seconds(60), [&] { return documents.size() >= count; });
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return documents.size();
    }
    // Hands out a copy and leaves the list as it is, so later counts go on from the same total.
    std::vector<IXMLDOMDocumentPtr> Take()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return documents;
    }

    // Public and read without the lock, so a test looks at it only when no delivery can be
    // running, as after StopNotify.
    std::vector<std::thread::id> threads;
    bool inSend = false;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<IXMLDOMDocumentPtr> documents;
    bool blocking = false;
};

// Looked up afresh at each call of NotifierHostLookup, so a test can make the viewer module vanish
// by setting this to null.
NotifiedViewer* g_viewer = nullptr;

void* NotifierHostLookup(UINT id)
{
    // The cast to the interface comes before the conversion to void*, because a void* may only be
    // turned back into the type it was made from.
    return id == 102 ? static_cast<IXCommonModule*>(g_viewer) : nullptr;
}

struct HostLookup : CXQuenrrAdarov {
    static void Use(PFN_GLOBAL_OBJECT lookup) { SetGlobalObjectToAPI(lookup); }
};

// The main frame's side of posted documents: it takes the reference the message carries.
class PostedSink : public CWnd {
public:
    std::vector<IXMLDOMDocumentPtr> documents;
    std::vector<WPARAM> wParams;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != CVLoaderNotifier::kMsgLoaderNotify)
            return CWnd::WindowProc(message, wParam, lParam);
        // The message carries a heap-allocated smart pointer that belongs to whoever handles it.
        // The unique_ptr deletes it on return, while the copy in documents keeps the XML document
        // alive.
        std::unique_ptr<IXMLDOMDocumentPtr> posted(reinterpret_cast<IXMLDOMDocumentPtr*>(lParam));
        documents.push_back(*posted);
        wParams.push_back(wParam);
        return 0;
    }
};

// One application object for all tests, made at first use and kept to the end of the process;
// SetUp and TearDown only change its main window.
CWinApp& TestApp()
{
    static CWinApp app(L"Halvex loading tests");
    return app;
}

class NotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The viewer, the lookup and the main window are in place before the notifier is made, so
        // its first order already finds all of them.
        g_viewer = &viewer;
        HostLookup::Use(&NotifierHostLookup);
        ASSERT_TRUE(sink.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        // This is the only link between the notifier and the sink: posted documents arrive there
        // because it is the application's main window.
        TestApp().m_pMainWnd = &sink;
        notifier = std::make_unique<CVLoaderNotifier>();
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // Unblocking comes first: a test that left early through an ASSERT may still hold a
        // delivery, and ending the notifier would then wait for it without end. The notifier goes
        // before the window and the lookup it uses.
        viewer.Unblock();
        notifier.reset();
        TestApp().m_pMainWnd = nullptr;
        sink.DestroyWindow();
        AfxPumpPendingMessages();
        HostLookup::Use(nullptr);
        g_viewer = nullptr;
    }
    // Posted documents reach the sink only while this thread pumps messages, so a plain wait would
    // not do. The count is again the total of the test.
    bool PumpPosted(size_t count)
    {
        return testkit::PumpUntil([&] { return sink.documents.size() >= count; });
    }
    // The document saved for xmllint.
    std::string Save(const IXMLDOMDocumentPtr& document)
    {
        // The counter gives each document of a test a file of its own, doc0.xml, doc1.xml and so
        // on. Each test has a new fixture and starts at 0 again, overwriting the files of the one
        // before.
        const fs::path file = folder / ("doc" + std::to_string(saved++) + ".xml");
        EXPECT_TRUE(SaveXMLFile(document, CString(file.wstring().c_str())));
        EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file)), 0);
        return file.string();
    }
    // xmllint's answer to an XPath expression.
    static std::string XPath(const std::string& file, const std::string& expression)
    {
        // The expression is set between double quotes in the command, so it must not contain any
        // itself. The tool's exit code is not looked at: a failed query shows as text that differs
        // from the expected value.
        std::string out;
        testkit::RunTool("xmllint --xpath \"" + expression + "\" " + testkit::Quote(file), &out);
        while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
            out.pop_back();
        return out;
    }
    // The parent holds exactly these child elements, in this order.
    static void ExpectChildren(const std::string& file, const std::string& parent, std::vector<std::string> names)
    {
        std::string test = "count(" + parent + "/*)=" + std::to_string(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            test += " and " + parent + "/*[" + std::to_string(i + 1) + "][self::" + names[i] + "]";
        EXPECT_EQ(XPath(file, "boolean(" + test + ")"), "true") << parent;
    }

    NotifiedViewer viewer;
    PostedSink sink;
    CVDataManager data;  // outlives the notifier, which unregisters from it
    std::unique_ptr<CVLoaderNotifier> notifier;
    fs::path folder = fs::path(PELIDOR_TEST_TMP) / "notifier";
    int saved = 0;
};

// The info only borrows the store: the raw pointer gives it no share in the lifetime, and share
// stays unset unless a test fills it.
NOTIFY_INSTANCE_INFO Instance(std::initializer_list<const wchar_t*> callers, CLImage* image = nullptr)
{
    NOTIFY_INSTANCE_INFO info;
    info.strSOPInstanceUID = L"1.2.3.4.5";
    info.strSeriesInstanceUID = L"1.2.3.4";
    info.strImageType = L"ORIGINAL";
    info.pImage = image;
    for (const wchar_t* id : callers)
        info.arrCallers.Add(id);
    return info;
}

// A store of one frame whose notification is pending.
CLImage* PendingStore(int deleteMark)
{
    auto* image = new CLImage;
    auto frame = std::make_unique<CLData>(CString(L"CVLOADER"));
    frame->m_bMemoryManaged = 0;
    // This mark is what the tests call pending: 1 until the notifier is done with the frame, then
    // 0.
    frame->m_nRequestMark = 1;
    image->AddFrameData(std::move(frame), 0);
    // With 0 the test still owns the store and deletes it. With 1 the notifier deletes it when it
    // lets go, so the test must not touch it afterwards.
    image->SetKeepMark(deleteMark);
    return image;
}

// Reads the mark under the frame's lock, because the notifier's thread may be clearing it at the
// same time. The store must still exist, so it is not used on one that has been freed.
int FrameMark(CLImage* image)
{
    const int mark = image->LockFrameData(0)->m_nRequestMark;
    image->UnlockFrameData(0);
    return mark;
}

TEST_F(NotifierTest, InstanceDocumentGoesToTheViewerOnTheNotifierThreadButNotToWorklistCallers)
{
    CLImage* image = PendingStore(0);
    NOTIFY_INSTANCE_INFO info = Instance({L"VIEW_1", L"WORKLIST_PANEL"}, image);
    NOTIFY_RECORD record{NMT_ORD_INSTANCE_LOAD_INFO, &info};
    notifier->Notify(&record, 0, 0);
    // A null record has to be accepted without producing a document; the count checked below stays
    // at 1.
    notifier->Notify(nullptr, 0, 0);
    ASSERT_TRUE(viewer.WaitForCount(1));
    // After the stop no delivery is running, so the count is final and the thread list can be read
    // without a lock.
    notifier->StopNotify();
    ASSERT_EQ(viewer.Count(), 1u);
    EXPECT_NE(viewer.threads[0], std::this_thread::get_id());
    // HandOverTo was not called here, so the notifier clears the mark itself once the document is
    // delivered.
    EXPECT_EQ(FrameMark(image), 0);

    const std::string file = Save(viewer.Take()[0]);
    std::ifstream in(file, std::ios::binary);
    // The declaration is 38 bytes long. It is read from the raw file because a parser would hide
    // the single quotes and the exact spelling.
    std::string head(38, '\0');
    in.read(head.data(), 38);
    EXPECT_EQ(head, "<?xml version='1.0' encoding='utf-8'?>");
    ExpectChildren(file, "/loader", {"response"});
    EXPECT_EQ(XPath(file, "string(/loader/response/@status)"), "SUCCESS");
    ExpectChildren(file, "/loader/response", {"notification_message_type", "series"});
    EXPECT_EQ(XPath(file, "string(//notification_message_type)"), "NMT_ORD_INSTANCE_LOAD_INFO");
    ExpectChildren(file, "/loader/response/series", {"series_instance_uid", "instance"});
    ExpectChildren(file, "/loader/response/series/instance", {"image_type", "caller_id", "sop_instance_uid", "image_addr"});
    EXPECT_EQ(XPath(file, "string(//caller_id)"), "VIEW_1");
    EXPECT_EQ(XPath(file, "string(//sop_instance_uid)"), "1.2.3.4.5");
    EXPECT_EQ(XPath(file, "string(//image_type)"), "ORIGINAL");
    // The whole 64-bit address, which the reader turns back into the store.
    const std::string address = XPath(file, "string(//image_addr)");
    UINT_PTR parsed = 0;
    ASSERT_TRUE(CVLoaderNotifier::ParseAddress(CString(std::wstring(address.begin(), address.end()).c_str()), &parsed));
    EXPECT_EQ(parsed, reinterpret_cast<UINT_PTR>(image));
    // Shows that the check above means something: an address beyond 32 bits would not have come
    // back equal had it been cut to 32 bits on the way.
    EXPECT_GT(reinterpret_cast<UINT_PTR>(image), 0xFFFFFFFFull);
    delete image;
}

// Handed over to the data manager, a store stays pending until each delivered document has
// been given back, so that it cannot be freed before the user-interface thread used it.
TEST_F(NotifierTest, AHandedOverStoreStaysPendingUntilEveryDeliveryIsGivenBack)
{
    notifier->HandOverTo(&data);
    CLImage* image = PendingStore(0);
    const auto handle = static_cast<ULONGLONG>(reinterpret_cast<UINT_PTR>(image));
    NOTIFY_INSTANCE_INFO info = Instance({L"VIEW_1", L"WORKLIST_PANEL", L"VIEW_2"}, image);
    NOTIFY_RECORD record{NMT_ORD_INSTANCE_LOAD_INFO, &info};
    notifier->Notify(&record, 0, 0);
    // Three callers but two documents, since the worklist caller gets none.
    ASSERT_TRUE(viewer.WaitForCount(2));
    notifier->StopNotify();
    EXPECT_EQ(FrameMark(image), 1);
    // Counts stores, not deliveries: two documents are out for this one store.
    EXPECT_EQ(notifier->GetPendingCount(), 1);
    EXPECT_EQ(notifier->FindImageStore(handle), image);
    // A handle has to match exactly, and stores and volumes are looked up separately: a store's
    // handle finds no volume.
    EXPECT_EQ(notifier->FindImageStore(handle + 1), nullptr);
    EXPECT_EQ(notifier->FindVolume(handle), nullptr);
    // The store went out twice, so the first give-back leaves one delivery and the mark stays; the
    // second brings it to none and clears the mark.
    notifier->ReleasePending(handle, 0);
    EXPECT_EQ(FrameMark(image), 1) << "one delivery is still out";
    notifier->ReleasePending(handle, 0);
    EXPECT_EQ(FrameMark(image), 0);
    EXPECT_EQ(notifier->GetPendingCount(), 0);
    EXPECT_EQ(notifier->FindImageStore(handle), nullptr);
    notifier->ReleasePending(handle, 0);  // a late give-back finds nothing
    delete image;

    // A store marked for deletion meanwhile is freed by the last give-back.
    CLImage* doomed = PendingStore(1);
    NOTIFY_INSTANCE_INFO once = Instance({L"VIEW_1"}, doomed);
    // An error notice that carries a store keeps it pending just as a load notice does.
    NOTIFY_RECORD onceRecord{NMT_ORD_INSTANCE_ERROR_INFO, &once};
    notifier->Notify(&onceRecord, 0, 0);
    ASSERT_TRUE(viewer.WaitForCount(3));
    // Waits until the delivery has run to its end. The viewer counts a document from inside Send,
    // so the count alone does not show that the notifier has finished with it.
    notifier->StopNotify();
    EXPECT_EQ(notifier->GetPendingCount(), 1);
    // The test does not delete this store, and the pointer is dead after this call.
    notifier->ReleasePending(reinterpret_cast<UINT_PTR>(doomed), 0);
    EXPECT_EQ(notifier->GetPendingCount(), 0);
}

// A study closed while a loaded frame's notice is still on its way to the user-interface thread:
// the record goes, its store stays until the notice is given back, then goes with it (before,
// the give-back locked and deleted a store the record had already freed).
TEST_F(NotifierTest, AStoreWhoseRecordClosesWhileItsNoticeIsOutLastsUntilTheNoticeIsGivenBack)
{
    notifier->HandOverTo(&data);
    auto record = std::make_unique<CVDataInstanceInfo>();
    CLImage* image = record->GetImageData();
    ASSERT_EQ(image->GetFrameDataCount(), 1);
    // The loader marks the frame it was asked for.
    image->LockFrameData(0)->m_nRequestMark = 1;
    image->UnlockFrameData(0);
    record->ReleaseImageData();
    const auto handle = static_cast<ULONGLONG>(reinterpret_cast<UINT_PTR>(image));
    {
        // The loader's record of the notice, on its stack while it hands it over.
        NOTIFY_INSTANCE_INFO info = Instance({L"VIEW_1"}, image);
        // Gives the notice a share in the store. The block then ends and takes this info with it,
        // so what keeps the store alive later is the share the notifier took for itself.
        info.share = record->ViewState().ShareImageData();
        NOTIFY_RECORD loaded{NMT_ORD_INSTANCE_LOAD_INFO, &info};
        notifier->Notify(&loaded, 0, 0);
        ASSERT_TRUE(viewer.WaitForCount(1));
        notifier->StopNotify();
    }
    // A weak pointer watches the store without keeping it alive; the shared pointer it is made
    // from ends with this statement.
    const std::weak_ptr<CLImage> store = record->ViewState().ShareImageData();
    record.reset();
    // An ASSERT, because the next lines use the raw pointer and must not run on a store that is
    // gone.
    ASSERT_FALSE(store.expired()) << "the notice still holds the store";
    EXPECT_EQ(notifier->FindImageStore(handle), image);
    EXPECT_EQ(FrameMark(image), 1);
    notifier->ReleasePending(handle, 0);
    EXPECT_TRUE(store.expired()) << "the give-back frees the store of the closed record";
    EXPECT_EQ(notifier->GetPendingCount(), 0);
}

// Each case takes away one condition for a store to stay out: a manager to hand over to, a viewer
// module to receive it, or a caller who is not a worklist.
TEST_F(NotifierTest, AStoreNobodyReceivedOrThatIsNotHandedOverIsReleasedAtOnce)
{
    struct Case {
        const char* name;
        bool handOver;
        bool viewerThere;
        int kind;
        std::initializer_list<const wchar_t*> callers;
    };
    const Case cases[] = {
        {"not handed over", false, true, NMT_ORD_INSTANCE_LOAD_INFO, {L"VIEW_1"}},
        {"no viewer module", true, false, NMT_ORD_INSTANCE_LOAD_INFO, {L"VIEW_1"}},
        {"worklist callers only", true, true, NMT_ORD_INSTANCE_LOAD_INFO, {L"WORKLIST_1"}},
    };
    for (const Case& c : cases) {
        // A null manager turns the handing over off again, so the cases do not depend on their
        // order.
        notifier->HandOverTo(c.handOver ? &data : nullptr);
        g_viewer = c.viewerThere ? &viewer : nullptr;
        CLImage* image = PendingStore(0);
        NOTIFY_INSTANCE_INFO info = Instance(c.callers, image);
        NOTIFY_RECORD record{c.kind, &info};
        notifier->Notify(&record, 0, 0);
        notifier->Notify(nullptr, 0, 0);
        // The result is not used here; the check after the stop reports a mark that is still set
        // together with the name of the case.
        testkit::WaitUntil([&] { return FrameMark(image) == 0; });
        notifier->StopNotify();
        EXPECT_EQ(FrameMark(image), 0) << c.name;
        EXPECT_EQ(notifier->GetPendingCount(), 0) << c.name;
        delete image;
    }
    g_viewer = &viewer;
}

// The delivered document is never given back, so the store is still pending when the notifier is
// destroyed, and its destruction has to free it.
TEST_F(NotifierTest, TheNotifierFreesWhatIsStillPendingWhenItEnds)
{
    notifier->HandOverTo(&data);
    CLImage* doomed = PendingStore(1);
    NOTIFY_INSTANCE_INFO info = Instance({L"VIEW_1"}, doomed);
    NOTIFY_RECORD record{NMT_ORD_INSTANCE_LOAD_INFO, &info};
    notifier->Notify(&record, 0, 0);
    ASSERT_TRUE(viewer.WaitForCount(1));
    notifier->StopNotify();
    EXPECT_EQ(notifier->GetPendingCount(), 1);
    notifier.reset();  // frees the delete-marked store (the sanitiser run checks no leak)
}

TEST_F(NotifierTest, WorklistCallersAreMatchedOnTheirFirstEightLetters)
{
    struct Case {
        const wchar_t* id;
        bool delivered;
    } const cases[] = {
        {L"WORKLIST", false}, {L"worklist_7", false}, {L"WorkList", false},
        {L"WORKLIS", true},   {L"", true},            {L"VIEW_WORKLIST", true},
    };
    // Letter case does not matter and the word must stand at the start: worklist_7 matches,
    // WORKLIS is one letter short, and VIEW_WORKLIST has the word too late. IsWorklistCaller
    // answers FALSE for those who get the document.
    for (const Case& c : cases)
        EXPECT_EQ(CVLoaderNotifier::IsWorklistCaller(c.id) == FALSE, c.delivered) << Narrow(c.id);
    NOTIFY_INSTANCE_INFO info = Instance({L"worklist_7", L"WORKLIS"});
    NOTIFY_RECORD record{NMT_ORD_INSTANCE_ERROR_INFO, &info};
    // Called directly instead of through the queue, so the delivery is over when it returns and
    // the count needs no wait.
    EXPECT_EQ(notifier->DispatchNotification(record, 0), 6);
    ASSERT_EQ(viewer.Count(), 1u);
    const std::string file = Save(viewer.Take()[0]);
    EXPECT_EQ(XPath(file, "string(//caller_id)"), "WORKLIS");
    // An error notification carries no store.
    EXPECT_EQ(XPath(file, "string(//image_addr)"), "0");
    EXPECT_EQ(XPath(file, "string(//notification_message_type)"), "NMT_ORD_INSTANCE_ERROR_INFO");
}

TEST_F(NotifierTest, ProgressIsPostedOnceWithoutCaller)
{
    NOTIFY_PROGRESS_INFO progress{L"1.2.3", 40, 100};
    NOTIFY_RECORD first{NMT_ORD_VOLUME_PROGRESS_INFO, &progress};
    NOTIFY_RECORD second{NMT_ORD_VOLUME_PROGRESS_INFO2, &progress};
    // The second argument chooses the way: 1 posts the document to the main window, 0 sends it to
    // the viewer module. The viewer's count therefore stays at 0.
    notifier->Notify(&first, 1, 0);
    notifier->Notify(&second, 1, 0);
    ASSERT_TRUE(PumpPosted(2));
    EXPECT_EQ(viewer.Count(), 0u);
    EXPECT_EQ(sink.wParams, (std::vector<WPARAM>{1002, 1002}));
    const std::string file = Save(sink.documents[0]);
    ExpectChildren(file, "/loader/response", {"notification_message_type", "progress"});
    ExpectChildren(file, "/loader/response/progress", {"series_instance_uid", "current_index", "total_count"});
    EXPECT_EQ(XPath(file, "string(//current_index)"), "40");
    EXPECT_EQ(XPath(file, "string(//total_count)"), "100");
    EXPECT_EQ(XPath(file, "count(//caller_id)"), "0");
    EXPECT_EQ(XPath(Save(sink.documents[1]), "string(//notification_message_type)"), "NMT_ORD_VOLUME_PROGRESS_INFO2");
}

// Three documents are expected: one for each of the two callers of the built volume and one for
// the single caller left in the failed one.
TEST_F(NotifierTest, VolumeDocumentsForEveryCaller)
{
    NOTIFY_VOLUME_INFO built;
    built.strVolumeID = L"VOL1";
    built.arrCallers.Add(L"MPR_1");
    built.arrCallers.Add(L"VR_2");
    // A made-up address wider than 32 bits that is never dereferenced. In the document it must
    // appear as the decimal 545766266488.
    built.nVolumeAddr = static_cast<UINT_PTR>(0x7f12345678ull);
    built.strError = L"No error";
    NOTIFY_RECORD record{NMT_ORD_VOLUME_LOAD_INFO, &built};
    notifier->Notify(&record, 1, 0);
    NOTIFY_VOLUME_INFO failed = built;
    failed.nVolumeAddr = 0;
    failed.strError = L"Not enough memory";
    failed.arrCallers.RemoveAt(1);
    NOTIFY_RECORD error{NMT_ORD_VOLUME_ERROR_INFO, &failed};
    notifier->Notify(&error, 1, 0);
    ASSERT_TRUE(PumpPosted(3));

    const std::string first = Save(sink.documents[0]);
    ExpectChildren(first, "/loader/response", {"notification_message_type", "volume"});
    // The error text is set but left out for a volume that loaded; the failed one below has
    // error_desc in the place of volume_addr.
    ExpectChildren(first, "/loader/response/volume", {"volume_id", "caller_id", "volume_addr"});
    EXPECT_EQ(XPath(first, "string(//volume_addr)"), std::to_string(0x7f12345678ull));
    EXPECT_EQ(XPath(first, "string(//caller_id)"), "MPR_1");
    EXPECT_EQ(XPath(Save(sink.documents[1]), "string(//caller_id)"), "VR_2");
    const std::string third = Save(sink.documents[2]);
    ExpectChildren(third, "/loader/response/volume", {"volume_id", "caller_id", "error_desc"});
    EXPECT_EQ(XPath(third, "string(//error_desc)"), "Not enough memory");
    EXPECT_EQ(XPath(third, "string(//notification_message_type)"), "NMT_ORD_VOLUME_ERROR_INFO");
    // The reported volume is known by its handle until its owner forgets it.
    const ULONGLONG handle = 0x7f12345678ull;
    EXPECT_EQ(notifier->FindVolume(handle), reinterpret_cast<void*>(static_cast<UINT_PTR>(handle)));
    // Zero finds nothing, although the failed volume was reported with address 0.
    EXPECT_EQ(notifier->FindVolume(0), nullptr);
    EXPECT_EQ(notifier->FindVolume(handle + 1), nullptr);
    notifier->ForgetVolume(static_cast<UINT_PTR>(handle));
    EXPECT_EQ(notifier->FindVolume(handle), nullptr);

    // Delivered to two callers, a volume is handed over once: the second delivery has nothing
    // to install or free.
    NOTIFY_VOLUME_INFO again = built;
    again.nVolumeAddr = static_cast<UINT_PTR>(0x7f00);
    NOTIFY_RECORD another{NMT_ORD_VOLUME_LOAD_INFO, &again};
    notifier->Notify(&another, 1, 0);
    // The three earlier documents plus one for each of the two callers make 5.
    ASSERT_TRUE(PumpPosted(5));
    EXPECT_EQ(notifier->TakeVolume(0), nullptr);
    // Taking a volume also removes it: the first call gets the pointer, the second gets null, and
    // FindVolume no longer knows the handle either.
    EXPECT_EQ(notifier->TakeVolume(0x7f00), reinterpret_cast<void*>(static_cast<UINT_PTR>(0x7f00)));
    EXPECT_EQ(notifier->TakeVolume(0x7f00), nullptr);
    EXPECT_EQ(notifier->FindVolume(0x7f00), nullptr);
}


TEST_F(NotifierTest, KindsWithoutProducerAndBrokenRecords)
{
    CString series(L"1.2.840.5");
    int status = 0;
    // BuildNotification makes the document without queue or delivery. Its second argument is the
    // index of the caller the document is for.
    IXMLDOMDocumentPtr document = CVLoaderNotifier::BuildNotification({NMT_ORD_SERIES_COMP_INFO, &series}, 0, &status);
    ASSERT_EQ(status, CVLoaderNotifier::kBuilt);
    std::string file = Save(document);
    ExpectChildren(file, "/loader/response", {"notification_message_type", "series"});
    ExpectChildren(file, "/loader/response/series", {"series_instance_uid"});

    NOTIFY_OBR_INFO retrieve;
    retrieve.nStatus = 1;
    retrieve.strDestinationFolder = L"/tmp/in";
    retrieve.strSOPInstanceUID = L"9.8.7";
    retrieve.arrCallers.Add(L"RETRIEVE");
    document = CVLoaderNotifier::BuildNotification({NMT_OBR_INSTANCE_INFO, &retrieve}, 0, &status);
    ASSERT_EQ(status, CVLoaderNotifier::kBuilt);
    file = Save(document);
    EXPECT_EQ(XPath(file, "string(/loader/response/@status)"), "FAIL");
    ExpectChildren(file, "/loader/response/instance", {"caller_id", "destination_folder", "sop_instance_uid", "filename"});
    // The text would also be empty if the element were absent; the list of children above shows
    // that it is there.
    EXPECT_EQ(XPath(file, "string(//filename)"), "");
    // Status 0 puts the instance's UID into filename and status 1 leaves it empty and marks the
    // response FAIL; the value 2 tried below builds nothing.
    retrieve.nStatus = 0;
    file = Save(CVLoaderNotifier::BuildNotification({NMT_OBR_INSTANCE_INFO, &retrieve}, 0, &status));
    EXPECT_EQ(XPath(file, "string(//filename)"), "9.8.7");

    // Failures build nothing and deliver nothing.
    retrieve.nStatus = 2;
    EXPECT_FALSE(CVLoaderNotifier::BuildNotification({NMT_OBR_INSTANCE_INFO, &retrieve}, 0, &status));
    EXPECT_EQ(status, CVLoaderNotifier::kBuildFailed);
    NOTIFY_INSTANCE_INFO info = Instance({L"VIEW"});
    // The info has one caller, at index 0, so index 1 is out of range and the build fails.
    EXPECT_FALSE(CVLoaderNotifier::BuildNotification({NMT_ORD_INSTANCE_LOAD_INFO, &info}, 1, &status));
    EXPECT_EQ(status, CVLoaderNotifier::kBuildFailed);
    NOTIFY_RECORD unknown{11, &info};
    notifier->Notify(&unknown, 0, 0);
    // Kinds without producer keep no payload in the queue: nothing to build from.
    NOTIFY_RECORD dimension{NMT_ORD_DIMENSION_INFO, &info};
    notifier->Notify(&dimension, 0, 0);
    notifier->Notify(nullptr, 0, 0);
    NOTIFY_RECORD last{NMT_ORD_INSTANCE_LOAD_INFO, &info};
    notifier->Notify(&last, 0, 0);
    // Orders are served in turn, so once the last one's document has arrived the unusable ones
    // before it have been passed over, and the count of 1 shows that they delivered nothing.
    ASSERT_TRUE(viewer.WaitForCount(1));
    notifier->StopNotify();
    EXPECT_EQ(viewer.Count(), 1u);
}

TEST_F(NotifierTest, StopNotifyWaitsForTheDeliveryInHandAndDropsTheRest)
{
    CLImage* kept = PendingStore(0);
    CLImage* marked = PendingStore(1);
    // Set before the first order, so that its delivery stays inside Send while the other two wait
    // in the queue.
    viewer.Block();
    NOTIFY_INSTANCE_INFO first = Instance({L"VIEW"});
    NOTIFY_RECORD record{NMT_ORD_INSTANCE_LOAD_INFO, &first};
    notifier->Notify(&record, 0, 0);
    ASSERT_TRUE(viewer.WaitForCount(1));
    NOTIFY_INSTANCE_INFO second = Instance({L"VIEW"}, kept);
    NOTIFY_INSTANCE_INFO third = Instance({L"VIEW"}, marked);
    NOTIFY_RECORD secondRecord{NMT_ORD_INSTANCE_LOAD_INFO, &second};
    NOTIFY_RECORD thirdRecord{NMT_ORD_INSTANCE_LOAD_INFO, &third};
    // The third argument marks an order as temporary. StopNotify drops both kinds, so one of each
    // is queued.
    notifier->Notify(&secondRecord, 0, 1);
    notifier->Notify(&thirdRecord, 0, 0);

    std::atomic<bool> stopping{false};
    std::atomic<bool> stopped{false};
    // StopNotify does not return while the delivery is held, so it runs on a thread of its own and
    // this one stays free to unblock the viewer.
    std::thread stopper([&] {
        stopping = true;
        notifier->StopNotify();
        stopped = true;
    });
    // The stop has been called; the short pause lets a stop that does not wait show it.
    EXPECT_TRUE(testkit::WaitUntil([&] { return stopping.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(stopped.load());
    viewer.Unblock();
    stopper.join();
    EXPECT_TRUE(stopped.load());
    EXPECT_EQ(viewer.Count(), 1u);
    // Dropped orders are done with their frames: the mark goes, a store whose record has
    // gone goes with it (LeakSanitizer sees the rest).
    EXPECT_EQ(FrameMark(kept), 0);
    delete kept;

    // The notifier still serves what comes after a stop.
    notifier->Notify(&record, 0, 0);
    EXPECT_TRUE(viewer.WaitForCount(2));
}

TEST_F(NotifierTest, RemovingTemporaryNotificationsKeepsTheOrderOfTheOthers)
{
    // The held delivery keeps the notifier busy, so that all five orders are still queued when the
    // temporary ones are removed.
    viewer.Block();
    NOTIFY_INSTANCE_INFO hold = Instance({L"HOLD"});
    NOTIFY_RECORD holdRecord{NMT_ORD_INSTANCE_LOAD_INFO, &hold};
    notifier->Notify(&holdRecord, 0, 0);
    ASSERT_TRUE(viewer.WaitForCount(1));
    std::vector<NOTIFY_INSTANCE_INFO> infos;
    const wchar_t* ids[] = {L"A", L"tmp1", L"B", L"tmp2", L"C"};
    // The temporary ones carry frames: their marks go when they are dropped.
    const std::unique_ptr<CLImage> temporaryFrames[] = {std::unique_ptr<CLImage>(PendingStore(0)),
                                                        std::unique_ptr<CLImage>(PendingStore(0))};
    infos.reserve(5);
    // The odd positions 1 and 3 are the temporary orders tmp1 and tmp2; halving the index gives
    // their stores 0 and 1.
    for (size_t i = 0; i < std::size(ids); ++i)
        infos.push_back(Instance({ids[i]}, i % 2 == 1 ? temporaryFrames[i / 2].get() : nullptr));
    for (size_t i = 0; i < infos.size(); ++i) {
        NOTIFY_RECORD record{NMT_ORD_INSTANCE_LOAD_INFO, &infos[i]};
        notifier->Notify(&record, 0, i % 2 == 1 ? 1 : 0);
    }
    std::thread remover([&] { notifier->RemoveTemporaryNotifications(); });
    // The drop comes first; the wait for the idle thread needs the held delivery to end.
    EXPECT_TRUE(testkit::WaitUntil([&] {
        return FrameMark(temporaryFrames[0].get()) == 0 && FrameMark(temporaryFrames[1].get()) == 0;
    }));
    viewer.Unblock();
    remover.join();
    // HOLD and the three lasting orders A, B and C make 4.
    ASSERT_TRUE(viewer.WaitForCount(4));
    notifier->StopNotify();
    std::vector<std::string> callers;
    for (const IXMLDOMDocumentPtr& document : viewer.Take()) {
        CString id;
        GetNodeTextByXPath(document, L"//caller_id", id);
        callers.push_back(Narrow(id));
    }
    EXPECT_EQ(callers, (std::vector<std::string>{"HOLD", "A", "B", "C"}));
}

TEST_F(NotifierTest, ManyProducersAllDelivered)
{
    constexpr int kThreads = 6;
    constexpr int kEach = 40;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i) {
                // The info ends with each turn of the loop while its order may still be queued, so
                // Notify has to take its own copy of what it needs.
                NOTIFY_INSTANCE_INFO info = Instance({L"VIEW"});
                info.nFrameIndex = t * kEach + i;
                NOTIFY_RECORD record{NMT_ORD_INSTANCE_LOAD_INFO, &info};
                notifier->Notify(&record, 0, 0);
            }
        });
    }
    for (std::thread& producer : producers)
        producer.join();
    // With the producers joined, all 6 times 40 orders have been given in, and 240 documents must
    // arrive.
    EXPECT_TRUE(viewer.WaitForCount(kThreads * kEach));
}

// Linux keeps one entry in this folder for each thread of the process, so counting the entries
// counts the threads.
int ThreadCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

TEST_F(NotifierTest, OneThreadFromStartToEnd)
{
    EXPECT_EQ(notifier->IsThreadRunning(), 1);
    const int threads = ThreadCount();
    // Starting a running thread must not make a second one, so the count stays the same.
    notifier->StartNotifyThread();
    EXPECT_EQ(ThreadCount(), threads);
    notifier->EndNotifyThread();
    EXPECT_EQ(notifier->IsThreadRunning(), 0);
    // The system lets go of an ended thread's task a moment after it has ended.
    testkit::WaitUntil([&] { return ThreadCount() == threads - 1; });
    EXPECT_EQ(ThreadCount(), threads - 1);
    // Ending twice has no effect, and the notifier can be started again and deliver afterwards.
    notifier->EndNotifyThread();
    notifier->StartNotifyThread();
    EXPECT_EQ(notifier->IsThreadRunning(), 1);
    NOTIFY_INSTANCE_INFO info = Instance({L"VIEW"});
    NOTIFY_RECORD record{NMT_ORD_INSTANCE_LOAD_INFO, &info};
    notifier->Notify(&record, 0, 0);
    EXPECT_TRUE(viewer.WaitForCount(1));
}

TEST(NotifierInstance, OnePerProcessUntilDestroyed)
{
    CVLoaderNotifier* first = CVLoaderNotifier::GetNotifier();
    EXPECT_EQ(CVLoaderNotifier::GetNotifier(), first);
    CVLoaderNotifier::DestroyNotifier();
    // Compared with null only: the new object may well lie at the address of the destroyed one, so
    // a check that the pointers differ would be unreliable.
    CVLoaderNotifier* second = CVLoaderNotifier::GetNotifier();
    ASSERT_NE(second, nullptr);
    CVLoaderNotifier::DestroyNotifier();
    // With no notifier left, destroying again has to do nothing.
    CVLoaderNotifier::DestroyNotifier();
}

TEST(NotifierAddress, OnlyWholeDecimalPointersParse)
{
    UINT_PTR value = 1;
    // The largest 64-bit value is still accepted; the list below starts its overflow case one
    // above it.
    EXPECT_TRUE(CVLoaderNotifier::ParseAddress(L"18446744073709551615", &value));
    EXPECT_EQ(value, static_cast<UINT_PTR>(UINTPTR_MAX));
    for (const wchar_t* bad : {L"", L"18446744073709551616", L"-1", L"12a", L" 12", L"0x10"}) {
        EXPECT_FALSE(CVLoaderNotifier::ParseAddress(bad, &value)) << Narrow(bad);
        // A refused text sets the value to 0, so a caller that overlooks the result does not go on
        // with an older address.
        EXPECT_EQ(value, 0u);
    }
    EXPECT_EQ(CVLoaderNotifier::FormatAddress(0), CString(L"0"));
}

} // namespace
