// Headers read ahead while a medium's series is built: the threads read in the listed order
// and hand over what they read, the caller reads itself what no thread started; the records
// and their order are a plain build's, a file that does not read fails as in a plain build,
// and a build cut short (the open cancelled, the study closed) stops the threads and frees
// the headers not taken.
#include "LoaderStudy.h"

#include "api/host/XmlHelpers.h"
#include "viewer/loading/VHeaderReadAhead.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/loading/VLocalHeader.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace headerreadaheadtest {

using namespace loaderstudy;

constexpr const char* kStudyUID = "1.2.826.0.1.3680043.2.1125.9";
constexpr const char* kSeriesUID = "1.2.826.0.1.3680043.2.1125.9.1";

// A reader that stands in for the file read: each path's header counts the path's number as
// its frames, and the read of one path can be held until the test lets it go.
class GatedReader {
public:
    std::unique_ptr<CVLocalHeader> operator()(const CString& path)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        order.push_back(path);
        if (path == L"throws")
            throw std::runtime_error("unreadable");
        m_changed.notify_all();
        m_changed.wait(hold, [&] { return path != held; });
        auto header = std::make_unique<CVLocalHeader>();
        header->frames = std::stoi(path.str().substr(1));
        return header;
    }
    // Holds the path's read, and lets the one held before go.
    void Hold(const CString& path)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        held = path;
        m_changed.notify_all();
    }
    void Release()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        held.Empty();
        m_changed.notify_all();
    }
    bool WaitForRead(const CString& path)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::seconds(60),
                                  [&] { return std::find(order.begin(), order.end(), path) != order.end(); });
    }
    std::vector<CString> Order()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        return order;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<CString> order;
    CString held;
};

std::vector<CString> Paths(std::initializer_list<const wchar_t*> names)
{
    return std::vector<CString>(names.begin(), names.end());
}

TEST(HeaderReadAheadTest, OneThreadReadsInListedOrderAndTheCallerTakesWhatItRead)
{
    GatedReader reader;
    reader.Hold(L"f2");
    CVHeaderReadAhead ahead(Paths({L"f1", L"f2", L"f3", L"f4", L"f1"}), std::ref(reader), 1);
    ASSERT_TRUE(reader.WaitForRead(L"f2"));
    // f3 and f4 wait behind the held f2: the caller reads f4 itself, and no thread will.
    EXPECT_EQ(ahead.Take(L"f4"), nullptr);
    EXPECT_EQ(ahead.Take(L"unlisted"), nullptr);
    // A file a thread is reading is waited for.
    std::unique_ptr<CVLocalHeader> second;
    std::thread taker([&] { second = ahead.Take(L"f2"); });
    reader.Release();
    taker.join();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->frames, 2);
    ASSERT_TRUE(testkit::WaitUntil([&] { return ahead.Finished(); }));
    std::unique_ptr<CVLocalHeader> first = ahead.Take(L"f1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frames, 1);
    // A path listed twice is answered once per listing, then no more.
    EXPECT_NE(ahead.Take(L"f1"), nullptr);
    EXPECT_EQ(ahead.Take(L"f1"), nullptr);
    EXPECT_EQ(ahead.Take(L"f2"), nullptr);
    EXPECT_EQ(reader.Order(), Paths({L"f1", L"f2", L"f3", L"f1"}));
}

TEST(HeaderReadAheadTest, WhatTheReaderThrewOnAThreadIsThrownToTheTaker)
{
    GatedReader reader;
    CVHeaderReadAhead ahead(Paths({L"throws", L"f5"}), std::ref(reader), 2);
    ASSERT_TRUE(testkit::WaitUntil([&] { return ahead.Finished(); }));
    try {
        ahead.Take(L"throws");
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "unreadable");
    }
    std::unique_ptr<CVLocalHeader> read = ahead.Take(L"f5");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->frames, 5);
}

// Stopped, the read-ahead answers no more, also to a take that was waiting, and frees what was
// not taken once the file a thread is reading is read; its idle thread ends with it.
TEST(HeaderReadAheadTest, AStoppedReadAheadFinishesTheReadUnderWayAndAnswersNoMore)
{
    GatedReader reader;
    reader.Hold(L"f2");
    auto ahead = std::make_unique<CVHeaderReadAhead>(Paths({L"f1", L"f2", L"f3"}), std::ref(reader), 1);
    ASSERT_TRUE(reader.WaitForRead(L"f2"));
    std::unique_ptr<CVLocalHeader> first = ahead->Take(L"f1");
    ASSERT_NE(first, nullptr);
    // A take that waits for the read under way gets its header, or nothing once stopped.
    std::unique_ptr<CVLocalHeader> second;
    std::thread taker([&] { second = ahead->Take(L"f2"); });
    std::thread stopper([&] { ahead->Stop(); });
    reader.Release();
    stopper.join();
    taker.join();
    if (second != nullptr)
        EXPECT_EQ(second->frames, 2);
    EXPECT_EQ(ahead->Take(L"f2"), nullptr);
    EXPECT_EQ(ahead->Take(L"f3"), nullptr);
    // The thread may have started on f3 before the stop: it is read, and not answered.
    const std::vector<CString> order = reader.Order();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(std::vector<CString>(order.begin(), order.begin() + 2), Paths({L"f1", L"f2"}));
    EXPECT_EQ(first->frames, 1);
    ahead.reset();
}

// With a waiter (the interface thread's message loop) a listed header is never read by the
// taker: one no thread has started on is waited for, the waiter called meanwhile; a waiter
// that gives up ends the wait and every later take, no thread starts on another file, and
// the stop does not wait for the read under way.
TEST(HeaderReadAheadTest, AWaiterWaitsForTheThreadsAndCanGiveTheReadsUp)
{
    GatedReader reader;
    reader.Hold(L"f1");
    int calls = 0;
    bool giveUp = false;
    const auto waiter = [&] {
        if (++calls == 3)
            reader.Hold(L"f4");
        return !giveUp;
    };
    auto ahead = std::make_unique<CVHeaderReadAhead>(Paths({L"f1", L"f2", L"f3", L"f4"}), std::ref(reader), 1, waiter);
    ASSERT_TRUE(reader.WaitForRead(L"f1"));
    // f2 waits behind the held f1: taken, it is waited for until a thread has read it.
    std::unique_ptr<CVLocalHeader> second = ahead->Take(L"f2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->frames, 2);
    EXPECT_GE(calls, 3);
    EXPECT_FALSE(ahead->Cancelled());

    std::unique_ptr<CVLocalHeader> third = ahead->Take(L"f3");
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(reader.WaitForRead(L"f4"));
    giveUp = true;
    EXPECT_EQ(ahead->Take(L"f4"), nullptr);
    EXPECT_TRUE(ahead->Cancelled());
    EXPECT_EQ(ahead->Take(L"f1"), nullptr);
    // Stopped while f4 is still held: the stop returns before that read ends.
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        ahead->Stop();
        stopped = true;
    });
    EXPECT_TRUE(testkit::WaitUntil([&] { return stopped.load(); }));
    reader.Release();
    stopper.join();
    ahead.reset();
    EXPECT_EQ(reader.Order(), Paths({L"f1", L"f2", L"f3", L"f4"}));
}

// A file of a medium's series: its position along the patient's z axis and its number.
struct Image {
    std::string name;
    double z;
    int number;
};

class MediumReadAheadTest : public ::testing::Test {
protected:
    MediumReadAheadTest() : host(::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        SetMachineMemory(16ull << 30, 8ull << 30);
        EXPECT_TRUE(host.StartDicom());
        host.lookups.SetViewer(5012, static_cast<IVDataManager*>(&manager));
        host.lookups.SetViewer(5023, static_cast<IVLoader*>(loader.get()));
    }
    ~MediumReadAheadTest() override
    {
        host.lookups.SetViewer(5023, nullptr);
        loader.reset();
        CVLoaderNotifier::DestroyNotifier();
    }

    fs::path File(const std::string& name) const { return host.folder / name; }

    // Two passes over the same positions, numbered backwards: the passes come from the headers.
    std::vector<Image> Images() const
    {
        std::vector<Image> images;
        for (int i = 0; i < 24; ++i) {
            const int slice = i % 12;
            images.push_back({"I" + std::to_string(i), 1.5 * slice, 100 - i});
        }
        return images;
    }

    bool Make(const Image& image)
    {
        const std::string uid = std::string(kSeriesUID) + "." + std::to_string(image.number);
        std::ostringstream z;
        z << image.z;
        std::ofstream(File(image.name + ".pixels"), std::ios::binary) << std::string(8 * 8 * 2, '\x11');
        return testkit::MakeDicom(File(image.name), {"(0002,0010) UI =LittleEndianExplicit",
                                                     "(0008,0016) UI =CTImageStorage",
                                                     "(0008,0018) UI [" + uid + "]",
                                                     "(0008,0060) CS [CT]",
                                                     "(0008,103e) LO [AHEAD]",
                                                     "(0010,0010) PN [Ahead^Test]",
                                                     std::string("(0020,000d) UI [") + kStudyUID + "]",
                                                     std::string("(0020,000e) UI [") + kSeriesUID + "]",
                                                     "(0020,0011) IS [3]",
                                                     "(0020,0013) IS [" + std::to_string(image.number) + "]",
                                                     "(0020,0032) DS [0\\0\\" + z.str() + "]",
                                                     "(0020,0037) DS [1\\0\\0\\0\\1\\0]",
                                                     "(0020,0052) UI [1.2.826.0.1.3680043.2.1125.9.2]",
                                                     "(0028,0002) US 1",
                                                     "(0028,0004) CS [MONOCHROME2]",
                                                     "(0028,0010) US 8",
                                                     "(0028,0011) US 8",
                                                     "(0028,0030) DS [0.5\\0.5]",
                                                     "(0028,0100) US 16",
                                                     "(0028,0101) US 12",
                                                     "(0028,0102) US 11",
                                                     "(0028,0103) US 0",
                                                     "(7fe0,0010) OW =" + File(image.name + ".pixels").string()});
    }

    // The medium's answer: the series lists the files in the order given.
    IXMLDOMNodePtr Answer(const std::vector<std::string>& names)
    {
        std::string text = std::string("<study component=\"DICOMDIR\"><study_key>9</study_key><study_instance_uid>") +
                           kStudyUID + "</study_instance_uid><modality>CT</modality><series><series_instance_uid>" +
                           kSeriesUID + "</series_instance_uid><modality>CT</modality>";
        for (size_t i = 0; i < names.size(); ++i)
            text += "<instance><sop_instance_uid>" + std::string(kSeriesUID) + ".L" + std::to_string(i) +
                    "</sop_instance_uid><sop_class_uid>1.2.840.10008.5.1.4.1.1.2</sop_class_uid><file_location>" +
                    File(names[i]).string() + "</file_location></instance>";
        document = CreateEmptyXMLDocument(FALSE);
        EXPECT_EQ(document->loadXML(Wide(text + "</series></study>")), VARIANT_TRUE);
        return SelectSingleNode(document, L"study");
    }

    std::vector<CString> Locations(const std::vector<std::string>& names) const
    {
        std::vector<CString> paths;
        for (const std::string& name : names)
            paths.push_back(Wide(File(name).string()));
        return paths;
    }

    static std::unique_ptr<CVDataStudyInfo> Build(const IXMLDOMNodePtr& studyNode)
    {
        auto study = std::make_unique<CVDataStudyInfo>(studyNode, 3);
        IXMLDOMNodeListPtr series = SelectNodes(studyNode, L"series");
        for (long i = 0; series && i < series->Getlength(); ++i)
            study->CreateSeries(series->Getitem(i), 3, 0, 1, 0);
        return study;
    }

    // What a build made of the study: its series, their passes and each instance's record in
    // the order shown, with the header it keeps.
    static std::string Records(CVDataStudyInfo& study)
    {
        std::ostringstream out;
        out << "study " << Narrow(study.GetStudyUID()) << " series " << study.GetSeriesCount() << "\n";
        for (int s = 0; s < study.GetSeriesCount(); ++s) {
            CVDataSeriesInfo* series = study.GetSeriesInfo(s);
            out << Narrow(series->GetSeriesUID(0, -1)) << " " << Narrow(series->GetModality()) << " "
                << Narrow(series->GetSeriesDescription()) << " passes " << series->GetSequenceCount() << "\n";
            for (int p = 0; p < series->GetSequenceCount(); ++p) {
                int count = 0;
                const CString* members = series->GetSequenceRefArr(series->GetSequenceUID(p), count);
                out << " pass";
                for (int m = 0; members != nullptr && m < count; ++m)
                    out << " " << Narrow(members[m]);
                out << "\n";
            }
            for (int i = 0; i < series->GetInstanceCount(); ++i)
                out << Instance(*series->GetInstanceInfo(i));
        }
        return out.str();
    }

    static std::string Instance(CVDataInstanceInfo& instance)
    {
        std::ostringstream out;
        const SIZE size = instance.GetImageSize();
        out << Narrow(instance.GetSOPInstanceUID()) << " no " << instance.GetInstanceNo() << " size " << size.cx << "x"
            << size.cy << " from header " << instance.Identity().IsInfoUpdatedFromHeader() << " location "
            << instance.GetLocationID() << " slice " << instance.Attributes().GetSliceLocation() << " frames "
            << instance.GetFrameCount();
        for (int f = 0; f < instance.GetFrameCount(); ++f)
            if (CVDataFrameInfo* frame = instance.GetFrameInfo(f))
                out << " [" << frame->GetFrameOffset(0) << "+" << frame->GetFrameSize(0) << "]";
        CLImage* image = instance.GetImageData();
        CDcmObject* header = image != nullptr ? image->GetDcmObject() : nullptr;
        CString number;
        if (header != nullptr)
            header->GetValue(0x00200013, number);
        out << " header " << (header != nullptr) << " " << Narrow(number) << "\n";
        instance.ReleaseImageData();
        return out.str();
    }

    static std::string Narrow(const CString& text) { return std::string(text.str().begin(), text.str().end()); }

    LoaderTestHost host;
    FakeDataManager manager;
    std::unique_ptr<CVLoader> loader = std::make_unique<CVLoader>();
    IXMLDOMDocumentPtr document;
};

// The headers read on the threads are the build's: the files are gone when the build runs.
// Files that do not read fail as they fail in a plain build: one of text, one cut inside its
// header, one that is not there.
TEST_F(MediumReadAheadTest, ASeriesBuiltFromHeadersReadAheadIsThePlainBuild)
{
    std::vector<std::string> names;
    for (const Image& image : Images()) {
        ASSERT_TRUE(Make(image));
        names.push_back(image.name);
    }
    std::ofstream(File("text"), std::ios::binary) << "plain text, not an image";
    const std::string whole = ReadBytes(File(names[3]));
    std::ofstream(File("cut"), std::ios::binary) << whole.substr(0, 200);
    const std::vector<std::string> bad = {"text", "cut", "missing"};
    std::vector<std::string> listed = names;
    listed.insert(listed.begin() + 5, bad.begin(), bad.end());

    const std::string plain = Records(*Build(Answer(listed)));
    ASSERT_NE(plain.find("passes 2"), std::string::npos) << plain;
    ASSERT_NE(plain.find("header 0"), std::string::npos) << plain;

    loader->BeginHeaderReadAhead(Locations(listed));
    const std::shared_ptr<CVHeaderReadAhead> ahead = loader->HeaderReadAhead();
    ASSERT_NE(ahead, nullptr);
    ASSERT_TRUE(testkit::WaitUntil([&] { return ahead->Finished(); }));
    for (const std::string& name : names)
        fs::remove(File(name));
    const std::unique_ptr<CVDataStudyInfo> built = Build(Answer(listed));
    loader->EndHeaderReadAhead();
    EXPECT_EQ(Records(*built), plain);
}

// An open cancelled after a few headers ends the read-ahead: the headers not taken are freed
// (the leak check at the end of the run sees them otherwise), and the rest read themselves.
// A study closed while the threads read leaves them nothing to touch.
TEST_F(MediumReadAheadTest, ABuildCutShortStopsTheThreadsAndFreesTheHeadersNotTaken)
{
    std::vector<std::string> names;
    for (const Image& image : Images()) {
        ASSERT_TRUE(Make(image));
        names.push_back(image.name);
    }
    const std::string plain = Records(*Build(Answer(names)));
    const struct {
        const char* name;
        bool cancel;
    } cases[] = {{"cancelled", true}, {"closed", false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        loader->BeginHeaderReadAhead(Locations(names));
        auto records = std::make_unique<TestStudy>();
        for (size_t i = 0; i < 4; ++i) {
            CVDataInstanceInfo* instance =
                records->Add(File(names[i]), "1.2.3." + std::to_string(i), L"1.2.840.10008.1.2.1");
            CString id(L"header");
            CString type;
            void* header = nullptr;
            ASSERT_EQ(loader->Request(LTT_LUMEQ_HEADER, instance, id, type, &header, 0, 0, 1), 3);
        }
        std::shared_ptr<CVHeaderReadAhead> ahead = loader->HeaderReadAhead();
        ASSERT_NE(ahead, nullptr);
        if (each.cancel) {
            ahead.reset();
            loader->CancelOrders(13, nullptr, nullptr, nullptr);
            EXPECT_EQ(loader->HeaderReadAhead(), nullptr);
            // What no thread took is read by the build itself.
            EXPECT_EQ(Records(*Build(Answer(names))), plain);
        } else {
            records.reset();
            ASSERT_TRUE(testkit::WaitUntil([&] { return ahead->Finished(); }));
            ahead.reset();
            loader->EndHeaderReadAhead();
            EXPECT_EQ(loader->HeaderReadAhead(), nullptr);
        }
    }
}

} // namespace headerreadaheadtest
