// The system information's keys as tables, and the lock under eight threads.
#include "ShellFixture.h"
#include "Shell/HostGlobals.h"
#include "Shell/XSystemInfo.h"
#include "api/framework/ObjectIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

CXSystemInfo& Info()
{
    static bool initialised = false;
    auto* info = static_cast<CXSystemInfo*>(static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)));
    if (!initialised) {
        info->Initialize(L"/us:doctor /op:\"open 1\" /sw:2 \"/media/disc one\"");
        initialised = true;
    }
    return *info;
}

CString Text(UINT key)
{
    CString value = L"unchanged";
    Info().GetInfo(key, &value, nullptr);
    return value;
}

int Int(UINT key)
{
    int value = -12345;
    Info().GetInfo(key, &value, nullptr);
    return value;
}

TEST(SystemInfo, StartUpValuesAndFolders)
{
    const std::string tmp = shelltest::TmpDir();
    struct Case {
        UINT key;
        std::string expected;
    };
    const Case cases[] = {
        {10004, "doctor"},
        {10016, "open 1"},
        {10013, tmp + "/config/pelidor/Common/"},
        {10011, tmp + "/cache/pelidor/Cache/"},
        {10061, tmp + "/data/pelidor/Results/"},
        {10070, tmp + "/data/pelidor/Export"},
        {10077, tmp + "/data/pelidor/Dump/"},
        {10017, tmp + "/data/pelidor/SAVED IMAGES/"},
        {10005, tmp + "/tmp/pelidor-" + std::to_string(getuid()) + "/"},
        {10014, "Tessarin_PACS"},
        {10022, "none"},
        {10055, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shelltest::Narrow(Text(c.key)), c.expected) << c.key;
    for (UINT made : {10013u, 10061u, 10070u, 10077u, 10005u})
        EXPECT_TRUE(std::filesystem::is_directory(shelltest::Narrow(Text(made)))) << made;
    EXPECT_EQ(Info().GetMediumFolder(), L"/media/disc one/");
    EXPECT_EQ(Int(10067), 2);
    EXPECT_EQ(Int(10008), 13);
    EXPECT_EQ(Int(10060), -1);
    EXPECT_EQ(Int(10038), 1);
    EXPECT_GE(Int(10001), 1);
    CString folder = Text(10000);
    EXPECT_EQ(Text(10002), folder + L"Plugin/");
}

TEST(SystemInfo, UnknownAndReadOnlyKeysChangeNothing)
{
    for (UINT key : {10020u, 10040u, 10099u, 9999u})
        EXPECT_EQ(Text(key), L"unchanged") << key;
    const CString folder = Text(10000);
    CString other = L"/elsewhere/";
    EXPECT_EQ(Info().SetInfo(10000, &other, nullptr), 1);
    EXPECT_EQ(Text(10000), folder);
    EXPECT_EQ(Info().SetInfo(10055, &other, nullptr), 1);
    EXPECT_EQ(Text(10055), L"");
}

TEST(SystemInfo, StoredValuesRoundTrip)
{
    CString title = L"MY_AE";
    Info().SetInfo(10014, &title, nullptr);
    EXPECT_EQ(Text(10014), L"MY_AE");
    int value = 7;
    Info().SetInfo(10062, &value, nullptr);
    EXPECT_EQ(Int(10062), 7);
    short language = 10, sub = 3;
    Info().SetInfo(10053, &language, &sub);
    short l = 0, s = 0;
    Info().GetInfo(10053, &l, &s);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(s, 3);
    CString keep = L"x";
    Info().SetInfo(10081, &keep, nullptr);
    CString empty;
    Info().SetInfo(10081, &empty, nullptr);
    EXPECT_EQ(Text(10081), L"");
}

TEST(SystemInfo, EightThreadsReadAndWrite)
{
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &torn] {
            for (int i = 0; i < 500; ++i) {
                CString mine;
                mine.Format(L"user-%d-%d", t, i);
                Info().SetInfo(10004, &mine, nullptr);
                CString read;
                Info().GetInfo(10004, &read, nullptr);
                if (read.Left(5) != L"user-")
                    ++torn;
                int n = i;
                Info().SetInfo(10072, &n, nullptr);
                Info().GetInfo(10072, &n, nullptr);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(torn, 0);
}

} // namespace
