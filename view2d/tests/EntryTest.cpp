/*
 * Checks the plug-in's start and end, once through the symbols of the built library and otherwise
 * by calling Init and Shutdown directly. Apart from the export list, each test makes a host, hands
 * its Lookup to the start call, looks at what was set up and frees the returned records. The
 * closing call has to empty the managers while that host still exists, because the host is a local
 * of the test or of one loop turn.
 */
#include "TestHost.h"

#include "api/host/FUInfo.h"
#include "api/render2d/VFunctionUnit.h"
#include "testkit/TestKit.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sstream>
#include <utility>

namespace {

// The shell's side of InitFU's records: array delete for every array the plug-in made.
void FreeRecords(_FU_INFO* records)
{
    // The three arrays hang off the first record, so they go before the records that hold their
    // addresses.
    delete[] records[0].names;
    delete[] records[0].startupFlags;
    delete[] records[0].secondNumbers;
    delete[] records;
}

TEST(EntryTest, TheLibraryExportsExactlyItsFiveEntryPoints)
{
    std::string output;
    // The third column of nm's output is the symbol name, and sorting makes the comparison
    // independent of the order in the symbol table.
    ASSERT_EQ(testkit::RunTool("nm -D --defined-only " + testkit::Quote(PLIMSOR_LIBRARY) + " | awk '{print $3}' | sort",
                               &output),
              0);
    EXPECT_EQ(output, "Close\nCreateFU\nCreateViewParamWnd\nInitFU\nRegisterAction\n");
}

TEST(EntryTest, TheLoadedLibraryReportsOneUnitAndTakesBackWhatItMade)
{
    plimsortest::Host host;
    void* library = ::dlopen(PLIMSOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto init = reinterpret_cast<PFN_INITFU>(::dlsym(library, "InitFU"));
    auto create = reinterpret_cast<PFN_CREATEFU>(::dlsym(library, "CreateFU"));
    auto close = reinterpret_cast<PFN_CLOSE>(::dlsym(library, "Close"));
    ASSERT_TRUE(init && create && close);

    _FU_INFO* records = nullptr;
    int count = 0;
    EXPECT_EQ(init(&plimsortest::Host::Lookup, &records, &count, L"whatever", L"is given"), 1);
    ASSERT_EQ(count, 1);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records[0].count, 1);
    EXPECT_TRUE(records[0].group.IsEmpty());
    EXPECT_EQ(records[0].names[0], L"2D");
    EXPECT_EQ(records[0].startupFlags[0], 1);
    EXPECT_EQ(records[0].secondNumbers[0], 1);
    FreeRecords(records);
    EXPECT_EQ(host.controllers.held.size(), 1u);
    ASSERT_EQ(host.properties.held.size(), 1u);
    EXPECT_EQ(host.properties.held[0]->GetFUName(), L"2D");
    ASSERT_EQ(host.studyList.requests.size(), 1u);
    EXPECT_EQ(host.studyList.requests[0], 1556u);

    plimsortest::Display first;
    plimsortest::Display second;
    CVFunctionUnit* a = create(L"2D", &first);
    CVStateVariables* group = host.states.GetStateVariable(L"2D");
    CVFunctionUnit* b = create(L"2D", &second);
    ASSERT_TRUE(a && b && group);
    // Making a second unit of the same name must not replace the state group: the lookup still
    // gives the pointer taken before it.
    EXPECT_EQ(host.states.GetStateVariable(L"2D"), group);
    // Only the first unit is deleted here. The second is left for close() to delete, so the test
    // must not touch b again.
    delete a;

    EXPECT_EQ(close(), 1);
    EXPECT_TRUE(host.controllers.held.empty());
    EXPECT_TRUE(host.properties.held.empty());
    EXPECT_EQ(host.states.GetStateVariable(L"2D"), nullptr);
    EXPECT_EQ(second.GetDSRefCount(), 0); // the unit left behind went with the plug-in
    ::dlclose(library);
}

// The last case also leaves the process's flag as the other tests of the program expect it.
TEST(EntryTest, AnUnansweredRequestLeavesTheAlternativeReportFlagAtZero)
{
    // The third turn is what shows a reset: the flag is 1 after the answered turn and has to come
    // back to 0.
    for (bool answered : {false, true, false}) {
        plimsortest::Host host;
        // Has to be set before Init, which settles the flag before it returns.
        host.studyList.answer1556 = answered;
        _FU_INFO* records = nullptr;
        int count = 0;
        EXPECT_EQ(plimsor::Init(&plimsortest::Host::Lookup, &records, &count, CString(), CString()), 1);
        EXPECT_EQ(GetAlternativeReportFlag(), answered ? 1 : 0);
        EXPECT_EQ(IsHostInitialised(), 1);
        FreeRecords(records);
        EXPECT_EQ(plimsor::Shutdown(), 1);
        EXPECT_TRUE(host.controllers.held.empty());
    }
}

// Managers that keep nothing leave the controller and properties with the plug-in, which frees
// them at Close (the leak check of the sanitizer build sees one that is not).
TEST(EntryTest, WhatNoManagerKeepsIsFreedByThePluginAtClose)
{
    // The first flag of a pair is for the controllers and the second for the properties; the
    // loaded library's test above covers the case where both are kept.
    for (const auto& [refuseControllers, refuseProperties] : {std::pair{true, false}, {false, true}, {true, true}}) {
        plimsortest::Host host;
        host.controllers.refuse = refuseControllers;
        host.properties.refuse = refuseProperties;
        _FU_INFO* records = nullptr;
        int count = 0;
        EXPECT_EQ(plimsor::Init(&plimsortest::Host::Lookup, &records, &count, CString(), CString()), 1);
        EXPECT_EQ(host.controllers.held.size(), refuseControllers ? 0u : 1u);
        EXPECT_EQ(host.properties.held.size(), refuseProperties ? 0u : 1u);
        FreeRecords(records);
        EXPECT_EQ(plimsor::Shutdown(), 1);
        EXPECT_TRUE(host.controllers.held.empty());
        EXPECT_TRUE(host.properties.held.empty());
    }
}

} // namespace
