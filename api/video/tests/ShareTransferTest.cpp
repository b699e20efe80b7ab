// The share transfer manager and the downloader's share transfers against a Samba server
// started by the test on loopback.
#include "TransferTestHost.h"

#include "api/video/VFileDownloader.h"
#include "api/video/VNFSTransferManager.h"
#include "testkit/TestKit.h"
#include "testkit/ShareServer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

namespace fs = std::filesystem;
using transfertest::ReadBytes;
using transfertest::Wide;

// The shared file's random bytes, drawn once: every case's share holds the same file.
const std::string& ShareBytes()
{
    static const std::string bytes = [] {
        std::mt19937 random(11);
        std::string drawn(3 * 1024 * 1024 + 17, '\0');
        for (char& c : drawn)
            c = static_cast<char>(random() & 0xFF);
        return drawn;
    }();
    return bytes;
}

class ShareTransferTest : public ::testing::Test {
protected:
    ShareTransferTest()
        : host(::testing::UnitTest::GetInstance()->current_test_info()->name()), server(host.folder / "smb")
    {
        data = ShareBytes();
        fs::create_directories(server.Share() / "sub");
        std::ofstream(server.Share() / "sub" / "image.dcm", std::ios::binary) << data;
        host.profile.shareAccess = 1;
        host.profile.volumes[L"S1"] = {CString(), L"\\\\127.0.0.1\\images\\", L"root", L"secret"};
        host.profile.volumes[L"BAD"] = {CString(), L"\\\\127.0.0.1\\images", L"root", L"wrong"};
        store = host.folder / "store.bin";
    }
    void SetUp() override
    {
        if (!server.Ready())
            GTEST_SKIP() << "no Samba server could be started here (smbd, smbpasswd and root are needed)";
    }
    CVNFSTransferManager Manager(const wchar_t* password = L"secret") const
    {
        return CVNFSTransferManager(L"\\\\127.0.0.1\\images", L"root", password, server.Port());
    }

    transfertest::TransferTestHost host;
    shareserver::ShareServer server;
    std::string data;
    fs::path store;
};

// A byte range copies exactly those bytes (as dd cuts them), a whole file all of them.
TEST_F(ShareTransferTest, RangeIsWhatDdCuts)
{
    ASSERT_EQ(testkit::RunTool("dd if=" + testkit::Quote(server.Share() / "sub" / "image.dcm") + " of=" +
                               testkit::Quote(host.folder / "dd.bin") + " bs=1 skip=100 count=100 status=none"),
              0);
    CVFileDownloader downloader;
    downloader.SetSharePort(server.Port());
    ASSERT_EQ(downloader.Download(L"sub/image.dcm|S1", CString(), Wide(store.string()), 100, 199, 0), 1);
    EXPECT_EQ(testkit::RunTool("cmp " + testkit::Quote(store) + " " + testkit::Quote(host.folder / "dd.bin")), 0);
    const int logons = server.Logons();
    ASSERT_EQ(downloader.Download(L"sub/image.dcm|S1", CString(), Wide(store.string()), 0, 0, 0), 1);
    EXPECT_EQ(ReadBytes(store), data);
    // The same share and login again make no new connection.
    EXPECT_EQ(server.Logons(), logons);
    // The first volume's login is refused; the second one's is taken.
    ASSERT_EQ(downloader.Download(L"sub/image.dcm|BAD|S1", CString(), Wide(store.string()), 5, 5, 0), 1);
    EXPECT_EQ(ReadBytes(store), data.substr(5, 1));
    // So too when the refused login comes first of all.
    CVFileDownloader fresh;
    fresh.SetSharePort(server.Port());
    EXPECT_EQ(fresh.Download(L"sub/image.dcm|BAD|S1", CString(), Wide(store.string()), 0, 9, 0), 1);
    EXPECT_EQ(ReadBytes(store), data.substr(0, 10));
}

// A wrong password answers 2 with the access-denied trace, and the password is in no trace.
TEST_F(ShareTransferTest, WrongPasswordIsAccessDenied)
{
    ::testing::internal::CaptureStderr();
    CVNFSTransferManager manager = Manager(L"wrong");
    const int result = manager.GetFile(L"\\\\127.0.0.1\\images\\sub\\image.dcm", Wide(store.string()), 0, 0);
    const std::string traces = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(fs::exists(store));
    EXPECT_NE(traces.find("NFS Connection : Access to the network resource was denied."), std::string::npos) << traces;
    EXPECT_EQ(traces.find("wrong"), std::string::npos) << traces;
}

// Paths that climb out of the share, ranges that end before they start, missing files and
// names that are no share answer 0 (or 2) and read nothing.
TEST_F(ShareTransferTest, BadRequestsReadNothing)
{
    CVNFSTransferManager manager = Manager();
    std::ofstream(server.Share().parent_path() / "outside.bin") << "outside";
    struct Case {
        const wchar_t* path;
        ULONGLONG from;
        ULONGLONG to;
        int result;
    };
    const Case cases[] = {
        {L"\\\\127.0.0.1\\images\\sub\\..\\..\\outside.bin", 0, 0, 0},
        {L"\\\\127.0.0.1\\images\\..\\share\\sub\\image.dcm", 0, 0, 0},
        {L"\\\\127.0.0.1\\images\\sub\\image.dcm", 200, 100, 0},
        {L"\\\\127.0.0.1\\images\\sub\\none.dcm", 0, 0, 0},
        {L"\\\\127.0.0.1\\images\\sub\\image.dcm", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.path));
        EXPECT_EQ(manager.GetFile(c.path, Wide(store.string()), c.from, c.to), c.result);
        EXPECT_EQ(fs::exists(store), c.result == 1);
        fs::remove(store);
    }
    // A name without two leading backslashes reaches no server.
    EXPECT_EQ(CVNFSTransferManager::ValidateHostName(L"127.0.0.1\\images"), 0);
    EXPECT_EQ(CVNFSTransferManager::ValidateHostName(L""), 0);
    EXPECT_EQ(CVNFSTransferManager::ValidateHostName(L"\\\\h"), 1);
    const int logons = server.Logons();
    CVNFSTransferManager unnamed(L"127.0.0.1\\images", L"root", L"secret", server.Port());
    EXPECT_EQ(unnamed.GetFile(L"127.0.0.1\\images\\sub\\image.dcm", Wide(store.string()), 0, 0), 2);
    EXPECT_EQ(server.Logons(), logons);
}

} // namespace
