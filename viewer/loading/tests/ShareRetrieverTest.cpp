// The retriever's share reads against a Samba server that the test starts on loopback with a
// configuration, a login and a port of its own, and stops by its process id.
#include "LoaderTestHost.h"
#include "testkit/ShareServer.h"

#include "api/video/VFileDownloader.h"
#include "base/VirtualMemory.h"
#include "testkit/TestKit.h"
#include "viewer/loading/VLoaderRetriever.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

using shareserver::ShareServer;

struct ShareReceived {
    ~ShareReceived()
    {
        if (bytes != nullptr)
            VirtualFree(bytes, 0, MEM_RELEASE);
    }
    BYTE* bytes = nullptr;
    DWORD size = 0;
};

// The shared file's random bytes, drawn once: every case's share holds the same file.
const std::string& RetrieverShareBytes()
{
    static const std::string bytes = [] {
        std::mt19937 random(5);
        std::string drawn(2000000, '\0');
        for (char& c : drawn)
            c = static_cast<char>(random() & 0xFF);
        return drawn;
    }();
    return bytes;
}

class ShareRetrieverTest : public ::testing::Test {
protected:
    ShareRetrieverTest()
        : host(::testing::UnitTest::GetInstance()->current_test_info()->name()), server(host.folder)
    {
        data = RetrieverShareBytes();
        std::ofstream(server.Share() / "image.dcm", std::ios::binary) << data;
        retriever.SetSharePort(server.Port());
    }
    void SetUp() override
    {
        if (!server.Ready())
            GTEST_SKIP() << "no Samba server could be started here (smbd, smbpasswd and root are needed)";
    }
    int Read(DWORD from, DWORD to, int flags, ShareReceived& got, const wchar_t* password = L"secret")
    {
        return retriever.GetNFSFile(L"\\\\127.0.0.1\\images", L"\\image.dcm", from, to, flags, &got.bytes, &got.size,
                                    CString(L"root"), CString(password));
    }

    LoaderTestHost host;
    ShareServer server;
    CVLoaderRetriever retriever;
    std::string data;
};

TEST_F(ShareRetrieverTest, ChunkedRangesWholeFilesAndLogins)
{
    retriever.SetChunkSize(0, 4096);
    ShareReceived range;
    ASSERT_EQ(Read(0, 9999, 0, range), LRS_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(range.bytes), range.size), data.substr(0, 10000));
    EXPECT_EQ(retriever.GetLastChunkLengths(), (std::vector<DWORD>{4097, 4097, 1806}));

    ShareReceived whole;
    ASSERT_EQ(Read(0, 0, 0, whole), LRS_SUCCESS);
    EXPECT_EQ(whole.size, data.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(whole.bytes), whole.size), data);

    // Large chunks for good.
    ShareReceived large;
    ASSERT_EQ(Read(100, 200099, 2, large), LRS_SUCCESS);
    EXPECT_EQ(retriever.GetChunkSize(0), CVLoaderRetriever::kLargeChunk);

    // A frame's location as the loader splits it: the server, then share and file.
    ShareReceived split;
    ASSERT_EQ(retriever.GetNFSFile(L"\\\\127.0.0.1", L"\\images\\image.dcm", 10, 109, 0, &split.bytes, &split.size,
                                   CString(L"root"), CString(L"secret")),
              LRS_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(split.bytes), split.size), data.substr(10, 100));

    ShareReceived refused;
    EXPECT_EQ(Read(0, 99, 0, refused, L"wrong"), LRS_ERROR);
    ShareReceived missing;
    EXPECT_EQ(retriever.GetNFSFile(L"\\\\127.0.0.1\\images", L"\\none.dcm", 0, 99, 0, &missing.bytes, &missing.size,
                                   CString(L"root"), CString(L"secret")),
              LRS_NOT_FOUND);
}

// Reads of one share with one login go through one logon; another login gets its own session,
// and a refused one leaves nothing behind that the next read would use.
TEST_F(ShareRetrieverTest, ReadsOfOneShareKeepTheirSession)
{
    for (DWORD from = 0; from < 20000; from += 1000) {
        ShareReceived got;
        ASSERT_EQ(Read(from, from + 999, 0, got), LRS_SUCCESS);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(got.bytes), got.size), data.substr(from, 1000));
    }
    ShareReceived split;
    ASSERT_EQ(retriever.GetNFSFile(L"\\\\127.0.0.1", L"\\images\\image.dcm", 10, 109, 0, &split.bytes, &split.size,
                                   CString(L"root"), CString(L"secret")),
              LRS_SUCCESS);
    ShareReceived whole;
    ASSERT_EQ(Read(0, 0, 0, whole), LRS_SUCCESS);
    EXPECT_EQ(whole.size, data.size());
    EXPECT_EQ(server.Logons(), 1);

    ShareReceived refused;
    EXPECT_EQ(Read(0, 99, 0, refused, L"wrong"), LRS_ERROR);
    ShareReceived again;
    ASSERT_EQ(Read(500, 599, 0, again), LRS_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(again.bytes), again.size), data.substr(500, 100));
    ShareReceived more;
    ASSERT_EQ(Read(600, 699, 0, more), LRS_SUCCESS);
    EXPECT_EQ(server.Logons(), 2);
}

TEST_F(ShareRetrieverTest, CancelStopsBetweenChunks)
{
    retriever.SetChunkSize(1, 4096);
    std::atomic<bool> reading{true};
    std::thread canceller([&] {
        while (reading.load()) {
            retriever.CancelRetrieval(0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    ShareReceived got;
    const int result = Read(0, 1999999, 1, got);
    reading = false;
    canceller.join();
    ASSERT_EQ(result, LRS_CANCELLED);
    EXPECT_GT(got.size, 0u);
    EXPECT_LT(got.size, 2000000u);
    EXPECT_EQ(got.size % 4097, 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got.bytes), got.size), data.substr(0, got.size));
}

// A whole file of an archive location on a volume that the site opens as a share, with the
// volume's login; a wrong login leaves nothing at the target.
TEST_F(ShareRetrieverTest, WholeFileDownloadsReadTheVolumesShare)
{
    host.profile.shareAccess = 1;
    host.profile.volumes[L"S1"] = {L"images", L"\\\\127.0.0.1\\images\\", L"root", L"secret"};
    host.profile.volumes[L"BAD"] = {L"images", L"\\\\127.0.0.1\\images\\", L"root", L"wrong"};
    const fs::path target = host.folder / "copy.dcm";
    CVFileDownloader downloader;
    downloader.SetSharePort(server.Port());
    const CString to(target.wstring().c_str());
    EXPECT_EQ(downloader.Download(L"image.dcm|BAD", CString(), to, 0, 0, 0), 0);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(downloader.Download(L"image.dcm|BAD|S1", CString(), to, 0, 0, 0), 1);
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), data);
    EXPECT_EQ(downloader.Download(L"none.dcm|S1", CString(), to, 0, 0, 0), 0);
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
