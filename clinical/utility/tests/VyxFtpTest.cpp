#include "utility/VyxFtp.h"

#include "SaltrekTestSupport.h"

#include "common/VyxCallBack.h"

#include "testkit/FtpServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using saltrektest::Narrow;
using saltrektest::Wide;

namespace {

constexpr DWORD kBinary = 2;

std::string RandomText(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// What a transfer reported: nParam and the progress totals of every report.
struct Reports {
    struct Entry {
        UINT nParam;
        LONGLONG totalDone;
        LONGLONG fileDone;
        int index;
    };
    std::vector<Entry> entries;
    int cancelAt = -1;  // the report (0-based) answered 2
};

// The callback's user value is 32 bits: the reports of the running test are found through it
// as an index.
std::vector<Reports*> g_reports;

int Record(__Vyx_NOTIFY* notify, DWORD user)
{
    Reports* reports = g_reports.at(user);
    const auto* p = reinterpret_cast<const __Vyx_PROGRESS*>(notify->lParam);
    reports->entries.push_back({notify->nParam, p ? p->nTotalDone : -1, p ? p->nFileDone : -1, p ? p->nCurrentIndex : -1});
    return static_cast<int>(reports->entries.size()) - 1 == reports->cancelAt ? 2 : 0;
}

class FtpOverTls : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = saltrektest::Scratch(std::string("ftp_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        server = std::make_unique<ftpserver::FtpServer>(dir / "server", Mode());
        if (!server->Ready())
            GTEST_SKIP() << "openssl or python3 is missing";
        local = dir / "local";
        fs::create_directories(local);
        ftp.SetCAFile(Wide(server->Authority()));
        ftp.SetLocalDir(Wide(local));
    }
    virtual ftpserver::Mode Mode() const { return ftpserver::Mode::Tls; }
    int Login() { return ftp.Connect(Wide(server->Address()), L"clinic", L"secret", server->Port()); }
    static VyxCallBack CallBackTo(Reports& reports)
    {
        g_reports.push_back(&reports);
        return VyxCallBack(&Record, static_cast<DWORD>(g_reports.size() - 1));
    }

    fs::path dir;
    fs::path local;
    std::unique_ptr<ftpserver::FtpServer> server;
    VyxFtp ftp;
};

} // namespace

TEST_F(FtpOverTls, AddressesAndLogins)
{
    const struct {
        const char* address;
        const wchar_t* user;
        const wchar_t* caFile;  // null: the test authority
        int expected;
    } cases[] = {
        {"", L"clinic", nullptr, -502},
        {"   ", L"clinic", nullptr, -502},
        {"not an address", L"clinic", nullptr, -502},
        {"http://127.0.0.1/", L"clinic", nullptr, -516},
        {"ftp:///folder", L"clinic", nullptr, -516},
        {"ftp://127.0.0.1/", L"nobody", nullptr, -500},
        {"ftp://127.0.0.1/", L"clinic", L"other", -500},  // a certificate of an authority not trusted
        {"ftp://clinic:secret@127.0.0.1/", L"clinic", nullptr, 0},
        {"FTP://127.0.0.1/", L"clinic", nullptr, 0},
    };
    for (const auto& c : cases) {
        VyxFtp client;
        client.SetCAFile(c.caFile ? Wide(server->OtherAuthority()) : Wide(server->Authority()));
        const int result = client.Connect(Wide(c.address), c.user, L"secret", server->Port());
        EXPECT_EQ(result, c.expected) << c.address;
        EXPECT_EQ(client.IsConnected(), c.expected == 0 ? 1 : 0) << c.address;
        if (c.expected != 0) {
            EXPECT_EQ(client.GetLogData().nType, Vyx_LOG_ERROR) << c.address;
            // The address is logged, never the login.
            EXPECT_EQ(Narrow(client.GetLogData().strComment).find("secret"), std::string::npos);
        } else {
            EXPECT_EQ(client.GetServerName(), CString(L"127.0.0.1"));
        }
    }
}

TEST_F(FtpOverTls, RemoteFoldersAndListings)
{
    fs::create_directories(server->Root() / "data" / "sub");
    std::ofstream(server->Root() / "data" / "x") << "1";
    std::ofstream(server->Root() / "data" / "y") << "22";
    ASSERT_EQ(Login(), 0);
    EXPECT_EQ(ftp.GetRemoteDir(), CString(L""));
    const struct {
        const wchar_t* path;
        int result;
        const char* folder;
    } moves[] = {
        {L"data", 0, "/data"}, {L"sub", 0, "/data/sub"}, {L"..", 0, "/data"}, {L"..", 0, ""},
        {L"\\data\\sub", 0, "/data/sub"}, {L"/missing", -101, "/data/sub"}, {L"/data", 0, "/data"},
    };
    for (const auto& m : moves) {
        EXPECT_EQ(ftp.SetRemoteDir(m.path), m.result) << Narrow(m.path);
        EXPECT_EQ(Narrow(ftp.GetRemoteDir()), m.folder) << Narrow(m.path);
    }
    VyxFtpItem item;
    ASSERT_EQ(ftp.SetRemoteDir(L"/data/sub"), 0);
    EXPECT_EQ(ftp.GetFirstItem(item), 0);  // empty folder
    ASSERT_EQ(ftp.MoveUpDir(), 0);
    EXPECT_EQ(ftp.GetRemoteDir(), CString(L"/data"));
    std::vector<std::string> names;
    int more = ftp.GetFirstItem(item);
    names.push_back(Narrow(item.m_strName) + ":" + std::to_string(item.m_nKind) + ":" + std::to_string(item.m_nSize));
    while (more) {
        more = ftp.GetNextItem(item);
        names.push_back(Narrow(item.m_strName) + ":" + std::to_string(item.m_nKind) + ":" + std::to_string(item.m_nSize));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names[0].rfind("sub:2:", 0), 0u) << names[0];
    EXPECT_NE(std::find(names.begin(), names.end(), "x:1:1"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "y:1:2"), names.end());
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(ftp.GetNextItem(item), 0);  // no listing open
    EXPECT_EQ(ftp.GetLogData().strComment, CString(L"NEED_FIRST"));

    // Sizes beyond 4 GiB keep all their bits.
    {
        std::ofstream big(server->Root() / "data" / "sub" / "big");
    }
    fs::resize_file(server->Root() / "data" / "sub" / "big", 5ull << 30);
    ASSERT_EQ(ftp.SetRemoteDir(L"sub"), 0);
    EXPECT_EQ(ftp.GetFirstItem(item), 0);
    EXPECT_EQ(item.m_strName, CString(L"big"));
    EXPECT_EQ(item.m_nSize, 5ull << 30);
}

TEST_F(FtpOverTls, SingleItemOperations)
{
    ASSERT_EQ(Login(), 0);
    const struct {
        const char* name;
        std::function<int()> run;
        int expected;
        const char* exists;  // what lies on the server afterwards
    } steps[] = {
        {"create a file", [&] { return ftp.CreateFileW(L"empty.txt"); }, 0, "empty.txt"},
        {"rename it", [&] { return ftp.RenameFile(L"empty.txt", L"e2.txt"); }, 0, "e2.txt"},
        {"delete a missing file", [&] { return ftp.DeleteFileW(L"none.txt"); }, -201, nullptr},
        {"a name with a slash", [&] { return ftp.DeleteFileW(L"a/b"); }, -101, nullptr},
        {"a name with a backslash", [&] { return ftp.CreateFileW(L"a\\b"); }, -101, nullptr},
        {"rename a missing file", [&] { return ftp.RenameFile(L"none", L"x"); }, -206, nullptr},
        {"create a folder", [&] { return ftp.CreateDir(L"f", 0); }, 0, "f"},
        {"create it again", [&] { return ftp.CreateDir(L"f", 0); }, -300, nullptr},
        {"rename the folder", [&] { return ftp.RenameDir(L"f", L"g"); }, 0, "g"},
        {"remove a missing folder", [&] { return ftp.DeleteDir(L"f"); }, -301, nullptr},
        {"rename a missing folder", [&] { return ftp.RenameDir(L"f", L"h"); }, -304, nullptr},
        {"create and enter", [&] { return ftp.CreateDir(L"inner", 1); }, 0, "g"},
        {"delete the file", [&] { return ftp.DeleteFileW(L"e2.txt"); }, -201, nullptr},  // inside "inner" now
    };
    for (const auto& s : steps) {
        EXPECT_EQ(s.run(), s.expected) << s.name;
        if (s.exists) {
            EXPECT_TRUE(fs::exists(server->Root() / s.exists)) << s.name;
        }
        if (s.expected != 0) {
            EXPECT_EQ(ftp.GetLogData().nType, Vyx_LOG_ERROR) << s.name;
        }
    }
    EXPECT_EQ(ftp.GetRemoteDir(), CString(L"/inner"));
    ASSERT_EQ(ftp.SetRemoteDir(L"/"), 0);
    EXPECT_EQ(ftp.DeleteFileW(L"e2.txt"), 0);
    EXPECT_EQ(ftp.DeleteDir(L"g"), 0);
    EXPECT_FALSE(fs::exists(server->Root() / "g"));
    VyxFtp idle;
    EXPECT_EQ(idle.DeleteFileW(L"x"), -503);
    EXPECT_EQ(idle.SetRemoteDir(L"x"), -503);
    EXPECT_EQ(idle.PutFile(Wide(dir / "nothing"), 1, kBinary, nullptr), -210);
}

TEST_F(FtpOverTls, TransfersSkipsAndCancels)
{
    ASSERT_EQ(Login(), 0);
    const std::string content = RandomText(10000, 3);
    std::ofstream(local / "up.bin", std::ios::binary) << content;
    Reports reports;
    VyxCallBack callback = CallBackTo(reports);

    // Up, then skipped when it exists: one question, then the totals past the file.
    ASSERT_EQ(ftp.PutFile(Wide(local / "up.bin"), 1, kBinary, &callback), 0);
    EXPECT_EQ(saltrektest::ReadAll(server->Root() / "up.bin"), content);
    EXPECT_EQ(reports.entries.size(), 3u);  // 4096, 8192, 10000
    EXPECT_EQ(reports.entries.back().totalDone, 10000);
    std::ofstream(server->Root() / "up.bin", std::ios::binary) << "server copy";
    reports.entries.clear();
    ASSERT_EQ(ftp.PutFile(Wide(local / "up.bin"), 0, kBinary, &callback), 0);
    ASSERT_EQ(reports.entries.size(), 2u);
    EXPECT_EQ(reports.entries[0].nParam, 0u);
    EXPECT_EQ(reports.entries[1].nParam, 1u);
    EXPECT_EQ(reports.entries[1].totalDone, 10000);
    EXPECT_EQ(saltrektest::ReadAll(server->Root() / "up.bin"), "server copy");

    // A cancel at the first block leaves no remote file.
    reports.entries.clear();
    reports.cancelAt = 0;
    EXPECT_EQ(ftp.PutFileEx(Wide(local / "up.bin"), L"cancelled.bin", 1, kBinary, &callback), 2);
    EXPECT_FALSE(fs::exists(server->Root() / "cancelled.bin"));

    // Down: a cancel or a failure leaves no partial file; a success the bytes sent.
    std::ofstream(server->Root() / "down.bin", std::ios::binary) << content;
    reports.entries.clear();
    reports.cancelAt = 1;
    EXPECT_EQ(ftp.GetFile(L"down.bin", 1, kBinary, &callback), 2);
    EXPECT_FALSE(fs::exists(local / "down.bin"));
    EXPECT_EQ(ftp.GetFile(L"missing.bin", 1, kBinary, nullptr), -511);
    EXPECT_FALSE(fs::exists(local / "missing.bin"));
    reports.cancelAt = -1;
    reports.entries.clear();
    ASSERT_EQ(ftp.GetFileEx(L"down.bin", Wide(local / "deep" / "d.bin"), 1, kBinary, &callback), 0);
    EXPECT_EQ(saltrektest::ReadAll(local / "deep" / "d.bin"), content);
    EXPECT_EQ(reports.entries.back().fileDone, 10000);
    EXPECT_EQ(reports.entries.back().nParam, 1u);
    for (const auto& entry : fs::directory_iterator(local / "deep"))
        EXPECT_EQ(entry.path().filename(), "d.bin");
    std::ofstream(local / "deep" / "d.bin") << "kept";
    EXPECT_EQ(ftp.GetFileEx(L"down.bin", Wide(local / "deep" / "d.bin"), 0, kBinary, nullptr), 0);
    EXPECT_EQ(saltrektest::ReadAll(local / "deep" / "d.bin"), "kept");
    EXPECT_EQ(ftp.GetFile(L"down.bin", 1, kBinary, nullptr), 0);
    EXPECT_EQ(saltrektest::ReadAll(local / "down.bin"), content);

    // A broken connection in the existence test ends the upload, writing nothing.
    server->Stop();
    EXPECT_EQ(ftp.PutFile(Wide(local / "up.bin"), 0, kBinary, nullptr), -202);
}

TEST_F(FtpOverTls, FoldersUpAndDown)
{
    ASSERT_EQ(Login(), 0);
    fs::create_directories(local / "study");
    std::vector<std::string> contents;
    for (int i = 0; i < 3; ++i) {
        contents.push_back(RandomText(3000 + 5000 * i, 10 + i));
        std::ofstream(local / "study" / ("f" + std::to_string(i)), std::ios::binary) << contents.back();
    }
    fs::create_directories(local / "study" / "nested");
    // The remote folder must exist: it is not made.
    EXPECT_EQ(ftp.PutDir(Wide(local / "study"), 1, kBinary, nullptr), -511);
    ASSERT_EQ(ftp.CreateDir(L"study", 0), 0);
    Reports reports;
    VyxCallBack callback = CallBackTo(reports);
    ASSERT_EQ(ftp.PutDir(Wide(local / "study"), 1, kBinary, &callback), 0);
    EXPECT_EQ(reports.entries.back().index, 3);
    // What arrived, fetched by curl over the same TLS rules, is byte-equal.
    for (int i = 0; i < 3; ++i) {
        const fs::path fetched = dir / ("curl" + std::to_string(i));
        std::string out;
        ASSERT_EQ(testkit::RunTool("curl -sS --ssl-reqd --cacert " + testkit::Quote(server->Authority()) +
                                       " --user clinic:secret -o " + testkit::Quote(fetched) + " " + server->Address() +
                                       "study/f" + std::to_string(i),
                                   &out),
                  0)
            << out;
        EXPECT_EQ(saltrektest::ReadAll(fetched), contents[i]) << i;
    }
    EXPECT_FALSE(fs::exists(server->Root() / "study" / "nested"));

    // Down into a folder that exists, and back to the folder where it started.
    ASSERT_EQ(ftp.CreateDir(L"work", 1), 0);
    fs::create_directories(local / "back");
    reports.entries.clear();
    ASSERT_EQ(ftp.GetDirEx(L"/study", Wide(local / "back"), 1, kBinary, &callback), 0);
    EXPECT_EQ(ftp.GetRemoteDir(), CString(L"/work"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(saltrektest::ReadAll(local / "back" / ("f" + std::to_string(i))), contents[i]);
    EXPECT_EQ(reports.entries.back().nParam, 2u);
    EXPECT_EQ(reports.entries.back().totalDone, 3000 + 8000 + 13000);
    EXPECT_EQ(ftp.GetDir(L"/nothing", 1, kBinary, nullptr), -101);
    EXPECT_EQ(ftp.PutDir(Wide(dir / "nothing"), 1, kBinary, nullptr), -306);
}

namespace {

class FtpPlainOnly : public FtpOverTls {
protected:
    ftpserver::Mode Mode() const override { return ftpserver::Mode::PlainOnly; }
};

class FtpHostileListing : public FtpOverTls {
protected:
    ftpserver::Mode Mode() const override { return ftpserver::Mode::TlsHostile; }
};

} // namespace

TEST_F(FtpPlainOnly, AServerWithoutTlsIsRefusedBeforeTheLogin)
{
    EXPECT_EQ(Login(), -500);
    EXPECT_EQ(ftp.IsConnected(), 0);
    EXPECT_EQ(ftp.GetLogData().nType, Vyx_LOG_ERROR);
    EXPECT_NE(Narrow(ftp.GetLogData().strLog).find("no TLS"), std::string::npos) << Narrow(ftp.GetLogData().strLog);
    // The server never saw the password.
    EXPECT_EQ(saltrektest::ReadAll(dir / "server" / "server.out").find("PASS"), std::string::npos);
}

TEST_F(FtpHostileListing, ListedNamesNeverWriteOutsideTheFolder)
{
    fs::create_directories(server->Root() / "data");
    std::ofstream(server->Root() / "x") << "outside";
    std::ofstream(server->Root() / "data" / "good") << "fine";
    ASSERT_EQ(Login(), 0);
    fs::create_directories(local / "into");
    EXPECT_EQ(ftp.GetDirEx(L"/data", Wide(local / "into"), 1, kBinary, nullptr), 0);
    EXPECT_EQ(saltrektest::ReadAll(local / "into" / "good"), "fine");
    EXPECT_FALSE(fs::exists(local / "x"));
    EXPECT_FALSE(fs::exists(local / "into" / "a"));
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(local))
        written.push_back(fs::relative(entry.path(), local).string());
    EXPECT_EQ(written, (std::vector<std::string>{"into", "into/good"}));
}
