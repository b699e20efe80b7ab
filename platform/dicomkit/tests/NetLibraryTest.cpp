// The network half is a library of its own that the kit opens on first use: a program that only
// reads files never loads it, the first association call does, and without it each call fails
// with a status and a logged reason instead of ending the program.
#include "NetPeers.h"

#include "dicomkit/McKit.h"
#include "dicomkit/internal/NetCalls.h"
#include "dicomkit/internal/NetLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool inNetChild()
{
    return std::getenv("PELIDOR_NETLIBRARY_CHILD") != nullptr;
}

std::string mapsOfSelf()
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str();
}

bool networkLibraryLoaded()
{
    return mapsOfSelf().find(dicomkit::kNetLibraryName) != std::string::npos;
}

// Runs this program again with one child test and an environment of its own; its exit status.
int runNetChild(const std::string& test, const std::string& environment)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "env " + environment + " PELIDOR_NETLIBRARY_CHILD=1 '" + self +
                                "' --gtest_filter=NetLibraryChild." + test + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

std::vector<std::string> g_logged;

void keepLog(MsgLogType, const char* message)
{
    g_logged.emplace_back(message);
}

} // namespace

TEST(NetLibrary, EachLibraryOpensOrSaysWhyNot)
{
    const std::string missing = "/nonexistent/" + std::string(dicomkit::kNetLibraryName);
    struct Case {
        std::string path;
        bool opens;
        std::string errorHolds;
    };
    const std::vector<Case> cases = {
        {dicomkit::NetLibrary::processPath(), true, ""},
        {missing, false, missing},
        {"libz.so.1", false, std::string(dicomkit::kNetCallsEntry) + " is missing from "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const dicomkit::NetLibrary library(c.path);
        EXPECT_EQ(library.calls() != nullptr, c.opens) << library.error();
        EXPECT_NE(library.error().find(c.errorHolds), std::string::npos) << library.error();
        if (c.opens) {
            EXPECT_NE(library.calls()->openAssociation, nullptr);
        }
    }
}

TEST(NetLibrary, OpenedByTheFirstNetworkCallOnly)
{
    if (inNetChild())
        GTEST_SKIP() << "run by the parent";
    EXPECT_EQ(runNetChild("FilesOnlyThenAnAssociation", ""), 0);
}

// The kit copied alone into a folder that the program finds first: its network library is not
// beside it.
TEST(NetLibrary, WithoutTheLibraryEachNetworkCallFailsSayingWhy)
{
    if (inNetChild())
        GTEST_SKIP() << "run by the parent";
    const fs::path folder = netpeers::scratch("NetLibraryAlone");
    const fs::path kit = fs::path(dicomkit::NetLibrary::processPath()).parent_path() / "libplatform_dicomkit.so";
    fs::copy_file(kit, folder / kit.filename(), fs::copy_options::overwrite_existing);
    EXPECT_EQ(runNetChild("NoNetworkLibrary", "LD_LIBRARY_PATH=" + folder.string()), 0);
}

// The children: fresh processes in which nothing has called the network yet.
TEST(NetLibraryChild, FilesOnlyThenAnAssociation)
{
    if (!inNetChild())
        GTEST_SKIP() << "runs in a child process";
    ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
    int message = 0;
    ASSERT_EQ(MC_Open_Message(&message, "VerificationSOPClass", C_ECHO_RQ), MC_NORMAL_COMPLETION);
    MC_Free_Message(&message);
    EXPECT_FALSE(networkLibraryLoaded());
    int association = 0;
    EXPECT_EQ(MC_Close_Association(&association), MC_INVALID_ASSOC_ID);
    EXPECT_TRUE(networkLibraryLoaded());
    EXPECT_EQ(MC_Library_Release(), MC_NORMAL_COMPLETION);
}

TEST(NetLibraryChild, NoNetworkLibrary)
{
    if (!inNetChild())
        GTEST_SKIP() << "runs in a child process";
    ASSERT_NE(mapsOfSelf().find(fs::path(dicomkit::NetLibrary::processPath()).parent_path().string() +
                                "/libplatform_dicomkit.so"),
              std::string::npos)
        << "the kit copy is not the one loaded";
    ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
    MC_Register_MemoryLog_Function(keepLog);
    ASSERT_EQ(MC_Set_Log_Destination(ERROR_LOG_DESTINATION, MC_LOG_MEMORY), MC_NORMAL_COMPLETION);
    int app = 0;
    ASSERT_EQ(MC_Register_Application(&app, "PELIDOR"), MC_NORMAL_COMPLETION);
    int association = 0;
    EXPECT_EQ(MC_Open_Association(app, &association, "STORESCP", nullptr, nullptr, nullptr), MC_SYSTEM_ERROR);
    EXPECT_EQ(MC_Close_Association(&association), MC_SYSTEM_ERROR);
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_NE(g_logged[0].find("The DICOM network functions cannot be opened: "), std::string::npos) << g_logged[0];
    EXPECT_NE(g_logged[0].find(dicomkit::kNetLibraryName), std::string::npos) << g_logged[0];
    EXPECT_EQ(MC_Library_Release(), MC_NORMAL_COMPLETION);
}
