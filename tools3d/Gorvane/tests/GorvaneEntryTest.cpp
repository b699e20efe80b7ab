// The 3D tools library's entry: the lookups it is handed, its string table and its load trace.
#include "Gorvane/GorvaneEntry.h"
#include "Gorvane_MLSupport/VGorvaneMLSupport.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

namespace {

int g_hostObject = 0;
int g_otherHostObject = 0;

void* HostLookup(int id) { return id == 1001 ? &g_hostObject : nullptr; }
void* OtherHostLookup(int id) { return id == 1001 ? &g_otherHostObject : nullptr; }
void* ViewerLookup(int id) { return id == 5002 ? &g_otherHostObject : HostLookup(id); }

TEST(GorvaneEntry, LookupsAndStringTable)
{
    CVGorvaneMLSupport::UnloadStringTable();
    // The viewer's lookup loads nothing.
    SetViewerObjectInterfaceUI2(&ViewerLookup);
    EXPECT_EQ(CVGorvaneMLSupport::IsStringTableLoaded(), 0);
    EXPECT_EQ(GetViewerObjectUI2(5002), &g_otherHostObject);
    EXPECT_EQ(GetViewerObjectUI2(1001), &g_hostObject);
    EXPECT_EQ(GetViewerObjectUI2(5009), nullptr);
    // The host's lookup loads the table first; a second one loads it again and replaces the first.
    SetGlobalObjectInterfaceUI2(&HostLookup);
    EXPECT_NE(CVGorvaneMLSupport::IsStringTableLoaded(), 0);
    EXPECT_EQ(CVGorvaneMLSupport::GetString(2), L"Coronal");
    EXPECT_EQ(GetGlobalObjectUI2(1001), &g_hostObject);
    EXPECT_EQ(GetGlobalObjectUI2(1014), nullptr);
    CVGorvaneMLSupport::UnloadStringTable();
    SetGlobalObjectInterfaceUI2(&OtherHostLookup);
    EXPECT_NE(CVGorvaneMLSupport::IsStringTableLoaded(), 0);
    EXPECT_EQ(GetGlobalObjectUI2(1001), &g_otherHostObject);
    SetGlobalObjectInterfaceUI2(nullptr);
    SetViewerObjectInterfaceUI2(nullptr);
    EXPECT_EQ(GetGlobalObjectUI2(1001), nullptr);
    EXPECT_EQ(GetViewerObjectUI2(5002), nullptr);
    EXPECT_NE(GetLibraryModuleUI2(), nullptr);
}

// Loading the library writes its trace line.
TEST(GorvaneEntry, LoadTrace)
{
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    std::string output;
    testkit::RunTool("PELIDOR_DEBUG_OUTPUT=1 " + testkit::Quote(std::string(self, static_cast<size_t>(length))) +
                         " --gtest_list_tests",
                     &output);
    EXPECT_NE(output.find("VELORNA_GORVANE.DLL Initializing!\n"), std::string::npos) << output;
}

} // namespace
