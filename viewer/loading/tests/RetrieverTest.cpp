// The image retriever against a loopback web server: byte ranges, whole files, missing
// files, servers that ignore Range, logins (only over https, with the peer verified), the
// stall limit; local files; and the loader reading headers and frames from the server.
#include "LoaderStudy.h"
#include "RangeServer.h"

#include "api/framework/ZeltoTrace.h"
#include "api/instance/LHeaderData.h"
#include "api/video/VFileDownloader.h"
#include "base/VirtualMemory.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/loading/VLoaderRetriever.h"
#include "viewer/loading/VMemoryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

namespace {

using loaderstudy::Wide;
namespace fs = std::filesystem;

std::string Bytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The ASCII text of a path or location, for traces and the file system.
std::string RetrieverNarrow(const CString& text)
{
    return std::string(text.GetString(), text.GetString() + text.GetLength());
}

// A buffer the retriever allocated, released when the test leaves.
struct Received {
    ~Received()
    {
        if (bytes != nullptr)
            VirtualFree(bytes, 0, MEM_RELEASE);
    }
    std::string Text() const { return std::string(reinterpret_cast<const char*>(bytes), size); }
    BYTE* bytes = nullptr;
    DWORD size = 0;
};

class RetrieverTest : public ::testing::Test {
protected:
    RetrieverTest()
        : host(::testing::UnitTest::GetInstance()->current_test_info()->name()), server(host.folder, false)
    {
        data = Bytes(10000, 3);
        std::ofstream(server.Root() / "file.bin", std::ios::binary) << data;
    }
    CString Url(const std::string& path) const { return Wide(server.Url(path)); }

    LoaderTestHost host;
    rangeserver::RangeServer server;
    CVLoaderRetriever retriever;
    std::string data;
};

TEST_F(RetrieverTest, RangesWholeFilesAndMissingFiles)
{
    ASSERT_TRUE(server.Running());
    {
        Received got;
        EXPECT_EQ(retriever.GetHttpFile(Url("/file.bin"), 100, 199, 0, &got.bytes, &got.size, L"", L""), LRS_SUCCESS);
        EXPECT_EQ(got.Text(), data.substr(100, 100));
    }
    {
        Received got;
        EXPECT_EQ(retriever.GetHttpFile(Url("/file.bin"), 0, 0, 0, &got.bytes, &got.size, L"", L""), LRS_SUCCESS);
        EXPECT_EQ(got.Text(), data);
    }
    {
        Received got;
        EXPECT_EQ(retriever.GetHttpFile(Url("/none.bin"), 0, 99, 0, &got.bytes, &got.size, L"", L""), LRS_NOT_FOUND);
        EXPECT_EQ(got.bytes, nullptr);
    }
    DWORD size = 0;
    EXPECT_EQ(retriever.GetFileSizeWinHTTP(Url("/file.bin"), &size, L"", L""), LRS_SUCCESS);
    EXPECT_EQ(size, 10000u);
    EXPECT_EQ(retriever.GetFileSizeWinHTTP(Url("/none.bin"), &size, L"", L""), LRS_NOT_FOUND);
    const std::vector<std::string> log = server.Log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "/file.bin|bytes=100-199|0");
    EXPECT_EQ(log[1], "/file.bin|bytes=0-|0");
    // Not a web address: no request.
    Received none;
    EXPECT_EQ(retriever.GetHttpFile(L"ftp://127.0.0.1/file.bin", 0, 9, 0, &none.bytes, &none.size, L"", L""), LRS_ERROR);
}

TEST_F(RetrieverTest, OnlyTheRangeAskedIsTaken)
{
    // A server that ignores Range sends the whole file: from byte 0 it is cut to the count,
    // from anywhere else it would put other bytes where the range belongs.
    {
        Received got;
        EXPECT_EQ(retriever.GetHttpFile(Url("/norange/file.bin"), 0, 99, 0, &got.bytes, &got.size, L"", L""), LRS_SUCCESS);
        EXPECT_EQ(got.Text(), data.substr(0, 100));
    }
    {
        Received got;
        EXPECT_EQ(retriever.GetHttpFile(Url("/norange/file.bin"), 500, 599, 0, &got.bytes, &got.size, L"", L""), LRS_ERROR);
        EXPECT_EQ(got.bytes, nullptr);
    }
    // A caller's buffer of exactly the range is never written past.
    std::vector<BYTE> buffer(100 + 16, 0xEE);
    BYTE* into = buffer.data();
    DWORD size = 0;
    EXPECT_EQ(retriever.GetHttpFile(Url("/norange/file.bin"), 0, 99, 0, &into, &size, L"", L""), LRS_SUCCESS);
    EXPECT_EQ(size, 100u);
    for (size_t i = 100; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xEE);
    // A range past the end of the file is no full answer.
    Received past;
    EXPECT_EQ(retriever.GetHttpFile(Url("/file.bin"), 9990, 10099, 0, &past.bytes, &past.size, L"", L""), LRS_ERROR);
}

TEST_F(RetrieverTest, LoginNeverGoesOverPlainHttp)
{
    server.ClearLog();
    Received got;
    EXPECT_EQ(retriever.GetHttpFile(Url("/auth/file.bin"), 0, 99, 0, &got.bytes, &got.size, L"test", L"secret"), LRS_ERROR);
    EXPECT_TRUE(server.Log().empty());
    DWORD size = 0;
    EXPECT_EQ(retriever.GetFileSizeWinHTTP(Url("/auth/file.bin"), &size, L"test", L"secret"), LRS_ERROR);
    EXPECT_TRUE(server.Log().empty());
}

TEST_F(RetrieverTest, StalledServerTimesOut)
{
    retriever.SetTimeout(1);
    Received got;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(retriever.GetHttpFile(Url("/stall/file.bin"), 0, 0, 0, &got.bytes, &got.size, L"", L""), LRS_TIMEOUT);
    // Well before the server's stall of a minute ends, however slow the machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(RetrieverTest, LocalFileRanges)
{
    const fs::path file = server.Root() / "file.bin";
    Received got;
    EXPECT_EQ(retriever.GetLocalFileRange(Wide(file.string()), 10, 19, &got.bytes, &got.size), LRS_SUCCESS);
    EXPECT_EQ(got.Text(), data.substr(10, 10));
    BYTE* untouched = reinterpret_cast<BYTE*>(1);
    DWORD size = 0;
    EXPECT_EQ(retriever.GetLocalFileRange(L"", 0, 9, &untouched, &size), LRS_NOT_FOUND);
    EXPECT_EQ(untouched, reinterpret_cast<BYTE*>(1));
    Received missing;
    EXPECT_EQ(retriever.GetLocalFileRange(L"/nonexistent/file", 0, 9, &missing.bytes, &missing.size), LRS_NOT_FOUND);
    // Past the end of the file: a broken file, not a short frame.
    Received past;
    EXPECT_EQ(retriever.GetLocalFileRange(Wide(file.string()), 9990, 10099, &past.bytes, &past.size), LRS_ERROR);
    EXPECT_EQ(past.bytes, nullptr);
    Received header;
    Received body;
    EXPECT_EQ(retriever.GetLocalFileWithHeader(Wide(file.string()), 132, 199, &body.bytes, &body.size, &header.bytes),
              LRS_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.bytes), 132), data.substr(0, 132));
    EXPECT_EQ(body.Text(), data.substr(132, 68));
}

// Whole-file downloads of an archive location: the volumes in their order, each at the root
// the site profile gives; nothing is left at the target when no volume has the file.
TEST_F(RetrieverTest, WholeFilesComeFromTheFirstVolumeThatHasThem)
{
    ASSERT_TRUE(server.Running());
    auto& volumes = host.profile.volumes;
    volumes[L"V1"] = {L"web", Url("/"), CString(), CString()};
    volumes[L"DEAD"] = {L"web", L"http://127.0.0.1:1/", CString(), CString()};
    volumes[L"AUTH"] = {L"web", Url("/auth/"), L"test", L"secret"};
    const fs::path target = host.folder / "copy.bin";
    struct Case {
        const wchar_t* location;
        int flag;
        int result;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {L"file.bin|V1", 0, 1, {"/file.bin|bytes=0-|0"}},
        {L"file.bin|DEAD|V1", 0, 1, {"/file.bin|bytes=0-|0"}},
        {L"none.bin|V1", 0, 0, {"/none.bin|bytes=0-|0"}},
        {L"../file.bin|V1", 0, 0, {}},
        {L"/file.bin|V1", 0, 0, {}},
        {L"file.bin", 0, 0, {}},
        {L"file.bin|UNKNOWN", 0, 0, {}},
        // A login never goes over plain http.
        {L"file.bin|AUTH", 0, 0, {}},
        {L"file.bin|V1", 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RetrieverNarrow(c.location));
        server.ClearLog();
        fs::remove(target);
        CVFileDownloader downloader;
        EXPECT_EQ(downloader.Download(c.location, L"user=x", Wide(target.string()), 0, 0, c.flag), c.result);
        EXPECT_EQ(server.Log(), c.requests);
        EXPECT_EQ(fs::exists(target), c.result != 0);
        if (c.result != 0) {
            EXPECT_EQ(loaderstudy::ReadBytes(target), data);
        }
    }
    // Without the information from the server nothing is fetched.
    host.SetGlobal(corbant::kGlobalInfoFromServer, nullptr);
    server.ClearLog();
    CVFileDownloader downloader;
    EXPECT_EQ(downloader.Download(L"file.bin|V1", CString(), Wide(target.string()), 0, 0, 0), 0);
    EXPECT_TRUE(server.Log().empty());
}

class SecureRetrieverTest : public ::testing::Test {
protected:
    SecureRetrieverTest()
        : host(::testing::UnitTest::GetInstance()->current_test_info()->name()), server(host.folder, true)
    {
        std::ofstream(server.Root() / "file.bin", std::ios::binary) << Bytes(5000, 9);
    }
    LoaderTestHost host;
    rangeserver::RangeServer server;
    CVLoaderRetriever retriever;
};

TEST_F(SecureRetrieverTest, LoginReachesAVerifiedServerOnly)
{
    ASSERT_TRUE(server.Running());
    const CString url = Wide(server.Url("/auth/file.bin", true));
    // Without the authority that signed the server's certificate the peer is refused.
    {
        Received got;
        EXPECT_EQ(retriever.GetHttpFile(url, 0, 99, 0, &got.bytes, &got.size, L"test", L"secret"), LRS_ERROR);
    }
    EXPECT_TRUE(server.Log().empty());
    retriever.SetCAFile(Wide(server.CAFile().string()));
    {
        Received got;
        EXPECT_EQ(retriever.GetHttpFile(url, 0, 99, 0, &got.bytes, &got.size, L"test", L"secret"), LRS_SUCCESS);
        EXPECT_EQ(got.size, 100u);
    }
    {
        Received got;
        EXPECT_EQ(retriever.GetHttpFile(url, 0, 99, 0, &got.bytes, &got.size, L"test", L"wrong"), LRS_NOT_FOUND);
    }
    const std::vector<std::string> log = server.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "/auth/file.bin|bytes=0-99|1");
    EXPECT_EQ(log[1], "/auth/file.bin|bytes=0-99|0");
}

// Frames of one server come over one kept connection and TLS session, whatever the answer;
// a new login or a broken-off transfer does not put wrong bytes into the next one.
TEST_F(SecureRetrieverTest, RequestsToOneServerShareOneConnection)
{
    ASSERT_TRUE(server.Running());
    retriever.SetCAFile(Wide(server.CAFile().string()));
    const std::string data = Bytes(5000, 9);
    const CString url = Wide(server.Url("/file.bin", true));
    for (DWORD from = 0; from < 5000; from += 250) {
        Received got;
        ASSERT_EQ(retriever.GetHttpFile(url, from, from + 249, 0, &got.bytes, &got.size, CString(), CString()),
                  LRS_SUCCESS);
        EXPECT_EQ(got.Text(), data.substr(from, 250));
    }
    Received whole;
    ASSERT_EQ(retriever.GetHttpFile(url, 0, 0, 0, &whole.bytes, &whole.size, CString(), CString()), LRS_SUCCESS);
    EXPECT_EQ(whole.Text(), data);
    Received missing;
    EXPECT_EQ(retriever.GetHttpFile(Wide(server.Url("/none.bin", true)), 0, 99, 0, &missing.bytes, &missing.size,
                                    CString(), CString()),
              LRS_NOT_FOUND);
    Received refused;
    EXPECT_EQ(retriever.GetHttpFile(Wide(server.Url("/auth/file.bin", true)), 0, 99, 0, &refused.bytes, &refused.size,
                                    L"test", L"wrong"),
              LRS_NOT_FOUND);
    Received login;
    ASSERT_EQ(retriever.GetHttpFile(Wide(server.Url("/auth/file.bin", true)), 100, 199, 0, &login.bytes, &login.size,
                                    L"test", L"secret"),
              LRS_SUCCESS);
    EXPECT_EQ(login.Text(), data.substr(100, 100));
    EXPECT_EQ(server.Log().size(), 24u);
    EXPECT_EQ(server.Connections(), 1);

    // A size asked from the headers breaks its transfer off, and the connection with it.
    DWORD size = 0;
    EXPECT_EQ(retriever.GetFileSizeWinHTTP(url, &size, CString(), CString()), LRS_SUCCESS);
    EXPECT_EQ(size, 5000u);
    Received after;
    ASSERT_EQ(retriever.GetHttpFile(url, 4000, 4999, 0, &after.bytes, &after.size, CString(), CString()), LRS_SUCCESS);
    EXPECT_EQ(after.Text(), data.substr(4000));
    EXPECT_EQ(server.Connections(), 2);
}

// The loader reading a study from the web server.
class WebLoaderTest : public ::testing::Test {
protected:
    WebLoaderTest() : host(::testing::UnitTest::GetInstance()->current_test_info()->name()), server(host.folder, false)
    {
        SetMachineMemory(16ull << 30, 8ull << 30);
        EXPECT_TRUE(host.StartDicom());
    }
    ~WebLoaderTest() override
    {
        loader.reset();
        CVLoaderNotifier::DestroyNotifier();
    }
    // An instance on the web server: a location with a share name that the site profile
    // does not open as a network share.
    CVDataInstanceInfo* AddWeb(const std::string& name, const std::string& uid)
    {
        CVDataInstanceInfo* instance = records.Add(server.Root() / name, uid, L"1.2.840.10008.1.2.1");
        instance->Identity().GetFilePathList()[0] = Wide(server.Url("/" + name));
        instance->Locations().GetShareNames()[0] = L"web";
        return instance;
    }
    // The frame asked for in the steps given (ending with -1) and loaded through the worker's
    // turns; false when the request or a turn failed.
    bool LoadInSteps(CVDataFrameInfo* frame, const double* steps)
    {
        CString caller(L"view");
        CString imageType(L"0");
        void* out = nullptr;
        if (loader->Request(LTT_IMAGE, frame, caller, imageType, &out, steps, 0) != 3)
            return false;
        while (loader->OrderQueueOf(0).GetCount() > 0)
            if (loader->ProcessOneOrder() != 1)
                return false;
        return true;
    }
    std::vector<std::string> Ranges(const std::string& path) const
    {
        std::vector<std::string> ranges;
        for (const std::string& line : server.Log())
            if (line.rfind(path + "|", 0) == 0)
                ranges.push_back(line.substr(path.size() + 1, line.rfind('|') - path.size() - 1));
        return ranges;
    }

    LoaderTestHost host;
    rangeserver::RangeServer server;
    loaderstudy::TestStudy records;
    std::unique_ptr<CVLoader> loader = std::make_unique<CVLoader>();
};

TEST_F(WebLoaderTest, HeaderGrowsByStepsAndFrameComesInTwoRanges)
{
    ASSERT_TRUE(server.Running());
    // A header longer than one request step: a private element of 150,000 bytes first.
    const fs::path big = server.Root() / "big.dcm";
    std::ofstream(host.folder / "filler.bin", std::ios::binary) << Bytes(150000, 5);
    ASSERT_TRUE(loaderstudy::MakeImage(big, "1.2.826.0.1.3680043.2.1125.9.1", 1000, 1000, 1, 8, 11));
    ASSERT_EQ(testkit::RunTool("dcmodify -nb -i '(0009,0010)=TEST' -if '(0009,1000)=" + (host.folder / "filler.bin").string() +
                               "' " + testkit::Quote(big)),
              0);
    CVDataInstanceInfo* instance = AddWeb("big.dcm", "1.2.826.0.1.3680043.2.1125.9.1");
    CString id(L"header");
    CString type;
    void* header = nullptr;
    server.ClearLog();
    EXPECT_EQ(loader->Request(LTT_HEADER, instance, id, type, &header, 0, 0, 1), 3);
    EXPECT_NE(header, nullptr);
    // Each received header is followed by a size probe ("bytes=0-", headers only).
    std::vector<std::string> ranges;
    for (const std::string& range : Ranges("/big.dcm"))
        if (range != "bytes=0-")
            ranges.push_back(range);
    ASSERT_GE(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], "bytes=0-92159");
    EXPECT_EQ(ranges[1], "bytes=0-184319");

    // The frame's offset and size come with the whole file of a lumeq header request.
    CLImage* image = instance->GetImageData();
    image->SetHeaderData(nullptr);
    instance->ReleaseImageData();
    instance->Identity().SetInfoUpdatedFrameHeader(0);
    server.ClearLog();
    EXPECT_EQ(loader->Request(LTT_LUMEQ_HEADER, instance, id, type, &header, 0, 0, 1), 3);
    CVDataFrameInfo* frame = instance->GetFrameInfo(0);
    const DWORD offset = frame->GetFrameOffset(0);
    ASSERT_EQ(frame->GetFrameSize(0), 1000000u);
    server.ClearLog();
    const double steps[] = {0.10, 1.00, -1.0};
    ASSERT_TRUE(LoadInSteps(frame, steps));
    ranges = Ranges("/big.dcm");
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], "bytes=" + std::to_string(offset) + "-" + std::to_string(offset + 99999));
    EXPECT_EQ(ranges[1], "bytes=" + std::to_string(offset + 100000) + "-" + std::to_string(offset + 999999));
    std::string pixels;
    EXPECT_EQ(records.Status(instance, 0, &pixels), FDS_DECODED);
    EXPECT_EQ(pixels, loaderstudy::OraclePixels(big, host.folder));
}

// Where the frame lies is known from the server, the header not yet: the first step's request
// runs from the file's start and brings the header along, the next lands after it.
TEST_F(WebLoaderTest, FrameWithoutHeaderTakesItFromTheFirstStep)
{
    ASSERT_TRUE(server.Running());
    const fs::path file = server.Root() / "bare.dcm";
    const std::string uid = "1.2.826.0.1.3680043.2.1125.9.3";
    ASSERT_TRUE(loaderstudy::MakeImage(file, uid, 200, 150, 1, 12, 7));
    CVDataInstanceInfo* probe = AddWeb("bare.dcm", uid);
    CString id(L"header");
    CString type;
    void* header = nullptr;
    ASSERT_EQ(loader->Request(LTT_LUMEQ_HEADER, probe, id, type, &header, 0, 0, 1), 3);
    const DWORD offset = probe->GetFrameInfo(0)->GetFrameOffset(0);
    const DWORD size = probe->GetFrameInfo(0)->GetFrameSize(0);
    ASSERT_EQ(size, 200u * 150u * 2u);

    CVDataInstanceInfo* instance = AddWeb("bare.dcm", uid);
    CVDataFrameInfo* frame = instance->GetFrameInfo(0);
    frame->SetFrameOffset(offset, 0);
    frame->SetFrameSize(size, 0);
    server.ClearLog();
    const double steps[] = {0.25, 1.00, -1.0};
    ASSERT_TRUE(LoadInSteps(frame, steps));
    const std::vector<std::string> ranges = Ranges("/bare.dcm");
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], "bytes=0-" + std::to_string(offset + size / 4 - 1));
    EXPECT_EQ(ranges[1], "bytes=" + std::to_string(offset + size / 4) + "-" + std::to_string(offset + size - 1));
    std::string pixels;
    EXPECT_EQ(records.Status(instance, 0, &pixels), FDS_DECODED);
    EXPECT_EQ(pixels, loaderstudy::OraclePixels(file, host.folder));
    EXPECT_NE(instance->ViewState().GetImageData3DWS()->GetDcmObject(), nullptr);
}

// A frame broken where the server said it lies but sound in its file: the repair fetches the
// whole file of the archive location through the downloader, into the private folder only.
TEST_F(WebLoaderTest, BrokenFrameIsRepairedFromItsArchiveLocation)
{
    ASSERT_TRUE(server.Running());
    const std::string uid = "1.2.826.0.1.3680043.2.1125.9.6";
    const fs::path file = server.Root() / "repair.dcm";
    ASSERT_TRUE(loaderstudy::MakeImage(host.folder / "repair.src", uid, 32, 32, 1, 12, 6));
    ASSERT_EQ(testkit::RunTool("dcmcjpeg +e1 " + testkit::Quote(host.folder / "repair.src") + " " + testkit::Quote(file)), 0);
    CVDataInstanceInfo* instance = records.Add(file, uid, L"1.2.840.10008.1.2.4.70");
    instance->Identity().GetFilePathList()[0] = Wide(server.Url("/repair.dcm"));
    instance->Locations().GetShareNames()[0] = L"web";
    instance->Locations().SetXMLFileLocation(L"repair.dcm|V1");
    host.profile.volumes[L"V1"] = {L"web", Wide(server.Url("/")), CString(), CString()};
    CString id(L"header");
    CString type;
    void* header = nullptr;
    ASSERT_EQ(loader->Request(LTT_LUMEQ_HEADER, instance, id, type, &header, 0, 0, 1), 3);
    CVDataFrameInfo* frame = instance->GetFrameInfo(0);
    frame->SetFrameOffset(frame->GetFrameOffset(0) - 16, 0);
    server.ClearLog();
    CString caller(L"view");
    CString imageType(L"0");
    void* out = nullptr;
    ASSERT_EQ(loader->Request(LTT_IMAGE, frame, caller, imageType, &out, nullptr, 0), 3);
    std::vector<int> states;
    for (int turn = 0; turn < 20 && loader->OrderQueueOf(0).GetCount() > 0; ++turn) {
        loader->ProcessOneOrder();
        states.push_back(records.Status(instance, 0));
    }
    const std::vector<int> expected = {FDS_ERROR_RETRY_GET_HEADER,          FDS_EMPTY,
                                       FDS_ERROR_RETRY_GET_HEADER,          FDS_ERROR_RETRY_DOWNLOAD_WHOLE_FILE,
                                       FDS_ERROR_RETRY_WITH_MERGE,          FDS_DOWNLOADED,
                                       FDS_DECODED};
    EXPECT_EQ(states, expected);
    std::string pixels;
    records.Status(instance, 0, &pixels);
    EXPECT_EQ(pixels, loaderstudy::OraclePixels(file, host.folder));
    // One whole-file request, without a range.
    const std::vector<std::string> log = server.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "/repair.dcm|bytes=0-|0"), 1);
    const CString folder = loader->GetMemoryManager()->GetSwapFolder();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_TRUE(fs::is_empty(RetrieverNarrow(folder)));
}

// An enhanced file on the web server split by frame: the first frame's record asks for the
// bytes from 0 to its frame's end and keeps the header; the others ask for their ranges only.
TEST_F(WebLoaderTest, EnhancedFramesAskForTheHeaderOnce)
{
    ASSERT_TRUE(server.Running());
    const std::string uid = "1.2.826.0.1.3680043.2.1125.9.7";
    loaderstudy::EnhancedFile enhanced;
    ASSERT_TRUE(loaderstudy::MakeEnhancedFile(server.Root() / "enhanced.dcm", uid, "1.2.840.10008.5.1.4.1.1.2.1", "CT", 3,
                                              22, &enhanced));
    const std::vector<CVDataInstanceInfo*> split =
        loaderstudy::AddEnhancedFrames(records, enhanced, uid, 3, Wide(server.Url("/enhanced.dcm")), true);
    ASSERT_EQ(split.size(), 3u);
    server.ClearLog();
    for (CVDataInstanceInfo* instance : split) {
        CString caller(L"view");
        CString imageType(L"0");
        void* out = nullptr;
        ASSERT_EQ(loader->Request(LTT_IMAGE, instance->GetFrameInfo(0), caller, imageType, &out, nullptr, 0), 3);
        for (int turn = 0; turn < 10 && loader->OrderQueueOf(0).GetCount() > 0; ++turn)
            loader->ProcessOneOrder();
    }
    const unsigned long size = enhanced.frameSize;
    const auto range = [](unsigned long from, unsigned long to) {
        return "bytes=" + std::to_string(from) + "-" + std::to_string(to);
    };
    const unsigned long first = enhanced.pixelOffset;
    EXPECT_EQ(Ranges("/enhanced.dcm"), (std::vector<std::string>{range(0, first + size - 1),
                                                                  range(first + size, first + 2 * size - 1),
                                                                  range(first + 2 * size, first + 3 * size - 1)}));
    const std::string oracle = loaderstudy::OraclePixels(enhanced.file, host.folder);
    CDcmObject* shared = split[0]->ViewState().GetObjHeaderForEnhancedCRMR();
    ASSERT_NE(shared, nullptr);
    for (size_t f = 0; f < split.size(); ++f) {
        std::string pixels;
        EXPECT_EQ(records.Status(split[f], 0, &pixels), FDS_DECODED) << f;
        EXPECT_EQ(pixels, oracle.substr(f * size, size)) << f;
        CLImage* image = split[f]->GetImageData();
        EXPECT_EQ(image->GetDcmObject(), shared) << f;
        split[f]->ReleaseImageData();
    }
}

TEST_F(WebLoaderTest, ShortAnswerWithTheHeaderIsADownloadFailure)
{
    ASSERT_TRUE(server.Running());
    std::ofstream(server.Root() / "short.dcm", std::ios::binary) << Bytes(100, 2);
    CDcmObject attributes;
    ASSERT_TRUE(loaderstudy::MakeImage(host.folder / "template.dcm", "1.2.826.0.1.3680043.2.1125.9.3", 16, 16, 1, 12, 1));
    long stop = 0;
    auto* app = static_cast<CDcmApp*>(CXQuenrrAdarov::GetGlobalObject(1000));
    ASSERT_EQ(attributes.Open(Wide((host.folder / "template.dcm").string())), DCM_SUCCESS);
    ASSERT_EQ(attributes.ReadFileUptoTag(*app, 0x7FE0000F, &stop), DCM_SUCCESS);
    CVDataInstanceInfo* instance = records.Add(host.folder / "short.dcm", "1.2.826.0.1.3680043.2.1125.9.3",
                                               L"1.2.840.10008.1.2.1", &attributes);
    instance->Identity().GetFilePathList()[0] = Wide(server.Url("/short.dcm"));
    instance->Locations().GetShareNames()[0] = L"web";
    instance->GetFrameInfo(0)->SetFrameOffset(400, 0);
    instance->GetFrameInfo(0)->SetFrameSize(512, 0);
    CString caller(L"view");
    CString imageType(L"0");
    void* out = nullptr;
    server.ClearLog();
    ASSERT_EQ(loader->Request(LTT_IMAGE, instance->GetFrameInfo(0), caller, imageType, &out, nullptr, 0), 3);
    ASSERT_EQ(loader->ProcessOneOrder(), 1);
    // Bytes 0 to the frame's end were asked in one request: the header and the frame together.
    EXPECT_EQ(Ranges("/short.dcm"), std::vector<std::string>{"bytes=0-911"});
    EXPECT_EQ(records.Status(instance, 0), FDS_ERROR);
    EXPECT_STREQ(instance->GetFrameInfo(0)->GetLoaderErrorMsg().GetString(), L"Err:Download failure");
}

TEST_F(WebLoaderTest, MissingFileEndsWithItsText)
{
    ASSERT_TRUE(server.Running());
    CDcmObject attributes;
    ASSERT_TRUE(loaderstudy::MakeImage(host.folder / "template.dcm", "1.2.826.0.1.3680043.2.1125.9.2", 16, 16, 1, 12, 1));
    long stop = 0;
    auto* app = static_cast<CDcmApp*>(CXQuenrrAdarov::GetGlobalObject(1000));
    ASSERT_EQ(attributes.Open(Wide((host.folder / "template.dcm").string())), DCM_SUCCESS);
    ASSERT_EQ(attributes.ReadFileUptoTag(*app, 0x7FE0000F, &stop), DCM_SUCCESS);
    CVDataInstanceInfo* instance = records.Add(host.folder / "gone.dcm", "1.2.826.0.1.3680043.2.1125.9.2",
                                               L"1.2.840.10008.1.2.1", &attributes);
    instance->Identity().GetFilePathList()[0] = Wide(server.Url("/gone.dcm"));
    instance->Locations().GetShareNames()[0] = L"web";
    instance->GetFrameInfo(0)->SetFrameOffset(400, 0);
    instance->GetFrameInfo(0)->SetFrameSize(512, 0);
    CString caller(L"view");
    CString imageType(L"0");
    void* out = nullptr;
    ASSERT_EQ(loader->Request(LTT_IMAGE, instance->GetFrameInfo(0), caller, imageType, &out, nullptr, 0), 3);
    ASSERT_EQ(loader->ProcessOneOrder(), 1);
    EXPECT_EQ(records.Status(instance, 0), FDS_ERROR);
    EXPECT_STREQ(instance->GetFrameInfo(0)->GetLoaderErrorMsg().GetString(), L"Err:File not found");
    EXPECT_EQ(loader->OrderQueueOf(0).GetCount(), 0);
}

// A frame whose download stalls keeps its instance locked on the loader's side: another view
// asking for that frame, and the pre-loading of it, are queued and answered at once rather
// than waiting out the download.
TEST_F(WebLoaderTest, AskingForAFrameTheLoaderHoldsDoesNotWaitForIt)
{
    ASSERT_TRUE(server.Running());
    const std::string uid = "1.2.826.0.1.3680043.2.1125.9.5";
    ASSERT_TRUE(loaderstudy::MakeImage(server.Root() / "held.dcm", uid, 64, 64, 1, 12, 4));
    CVDataInstanceInfo* instance = AddWeb("held.dcm", uid);
    CString id(L"header");
    CString type;
    void* header = nullptr;
    ASSERT_EQ(loader->Request(LTT_LUMEQ_HEADER, instance, id, type, &header, 0, 0, 1), 3);
    instance->Identity().GetFilePathList()[0] = Wide(server.Url("/stall/held.dcm"));
    CVLoaderRetriever::GetRetriever()->SetTimeout(600);
    CVDataFrameInfo* frame = instance->GetFrameInfo(0);
    CString first(L"view1");
    CString imageType(L"0");
    void* out = nullptr;
    ASSERT_EQ(loader->Request(LTT_IMAGE, frame, first, imageType, &out, nullptr, 0), 3);
    std::thread worker([&] { loader->ProcessOneOrder(); });
    auto held = [instance] {
        if (instance->ViewState().TryGetImageData() == nullptr)
            return true;
        instance->ReleaseImageData();
        return false;
    };
    const bool stalled = testkit::WaitUntil(held);
    CString second(L"view2");
    CString third(L"thumbnail");
    out = nullptr;
    const int answer = stalled ? loader->Request(LTT_IMAGE, frame, second, imageType, &out, nullptr, 1) : 0;
    void* thumbnail = nullptr;
    const int thumbnailAnswer =
        stalled ? loader->Request(LTT_LOW_PRIORITY_IMAGE, frame, third, imageType, &thumbnail, nullptr, 1) : 0;
    CVDataFrameInfo* pre[] = {frame};
    if (stalled)
        loader->RequestPre(reinterpret_cast<void**>(pre), 1);
    const bool stillHeld = held();
    // The second view joined the order under way, the thumbnail and the pre-loading queued
    // their own.
    const int orders = loader->OrderQueueOf(0).GetCount();
    CStringArray callers;
    if (CVLoader::OrderPtr order = loader->OrderQueueOf(0).GetAt(0)) {
        callers.Copy(order->GetCallerIDs());
        order->Unlock();
    }
    int thumbnailKind = 0;
    if (CVLoader::OrderPtr order = loader->OrderQueueOf(0).GetAt(1))
        thumbnailKind = order->GetKind();
    const int preloads = loader->OrderQueueOf(2).GetCount();
    CVLoaderRetriever::GetRetriever()->CancelRetrieval(0);
    worker.join();
    CVLoaderRetriever::GetRetriever()->ResetCancel();
    ASSERT_TRUE(stalled) << "the download never started";
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(thumbnailAnswer, 3);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(thumbnail, nullptr);
    EXPECT_TRUE(stillHeld) << "the requests waited for the download";
    EXPECT_EQ(orders, 2);
    ASSERT_EQ(callers.GetSize(), 2);
    EXPECT_STREQ(callers[1].GetString(), L"view2");
    EXPECT_EQ(thumbnailKind, LTT_LOW_PRIORITY_IMAGE);
    EXPECT_EQ(preloads, 1);
}

} // namespace
