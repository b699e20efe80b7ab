// The retriever's share reads against a Samba server that the test starts on loopback with a
// configuration, a login and a port of its own, and stops by its process id.
#include "LoaderTestHost.h"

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

class ShareServer {
public:
    explicit ShareServer(const fs::path& folder) : m_port(40000 + static_cast<int>(getpid() % 20000))
    {
        for (const char* sub : {"share", "private", "lock", "state", "cache", "log", "run"})
            fs::create_directories(folder / sub);
        m_share = folder / "share";
        const std::string f = folder.string();
        std::ofstream(folder / "smb.conf") << "[global]\n  netbios name = LOADTEST\n  security = user\n"
                                           << "  map to guest = never\n  smb ports = " << m_port << "\n"
                                           << "  interfaces = 127.0.0.1\n  bind interfaces only = yes\n"
                                           << "  private dir = " << f << "/private\n  lock directory = " << f << "/lock\n"
                                           << "  state directory = " << f << "/state\n  cache directory = " << f << "/cache\n"
                                           << "  pid directory = " << f << "/run\n  log file = " << f << "/log/log.%m\n"
                                           << "  passdb backend = tdbsam:" << f << "/private/passdb.tdb\n"
                                           << "  load printers = no\n  disable spoolss = yes\n"
                                           << "  server role = standalone server\n  server min protocol = SMB2\n"
                                           << "[images]\n  path = " << f << "/share\n  read only = yes\n"
                                           << "  valid users = " << User() << "\n";
        const std::string conf = testkit::Quote(folder / "smb.conf");
        if (testkit::RunTool("command -v smbd > /dev/null && command -v smbpasswd > /dev/null") != 0 || geteuid() != 0)
            return;
        if (testkit::RunTool("printf 'secret\\nsecret\\n' | smbpasswd -c " + conf + " -s -a " + User() + " > /dev/null") != 0)
            return;
        std::string pid;
        testkit::RunTool("setsid smbd --foreground --no-process-group --debug-stdout -s " + conf + " > " + testkit::Quote(folder / "smbd.out") +
                             " 2>&1 & echo $!",
                         &pid);
        m_pid = std::atoi(pid.c_str());
        for (int i = 0; i < 300 && !m_ready; ++i) {
            m_ready = testkit::RunTool("ss -ltn | grep -q ':" + std::to_string(m_port) + " '") == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~ShareServer()
    {
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
    }
    ShareServer(const ShareServer&) = delete;
    ShareServer& operator=(const ShareServer&) = delete;

    static std::string User() { return "root"; }
    bool Ready() const { return m_ready; }
    int Port() const { return m_port; }
    fs::path Share() const { return m_share; }

private:
    int m_port;
    int m_pid = 0;
    bool m_ready = false;
    fs::path m_share;
};

struct ShareReceived {
    ~ShareReceived()
    {
        if (bytes != nullptr)
            VirtualFree(bytes, 0, MEM_RELEASE);
    }
    BYTE* bytes = nullptr;
    DWORD size = 0;
};

class ShareRetrieverTest : public ::testing::Test {
protected:
    ShareRetrieverTest()
        : host(::testing::UnitTest::GetInstance()->current_test_info()->name()), server(host.folder)
    {
        std::mt19937 random(5);
        data.resize(2000000);
        for (char& c : data)
            c = static_cast<char>(random() & 0xFF);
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

    ShareReceived refused;
    EXPECT_EQ(Read(0, 99, 0, refused, L"wrong"), LRS_ERROR);
    ShareReceived missing;
    EXPECT_EQ(retriever.GetNFSFile(L"\\\\127.0.0.1\\images", L"\\none.dcm", 0, 99, 0, &missing.bytes, &missing.size,
                                   CString(L"root"), CString(L"secret")),
              LRS_NOT_FOUND);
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
