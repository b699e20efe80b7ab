// The global-object lookup and the life of the two modules.
#include "FakeModule.h"
#include "Shell/HostGlobals.h"
#include "Shell/VelornaApp.h"
#include "api/host/ObjectIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(GlobalLookup, IdsOutsideTheTableAnswerNull)
{
    // 1003, 1005, 1007, 1009 and 1013 are gaps between answered ids, so a lookup that only checked
    // the range 1000 to 1014 would fail here.
    for (UINT id : {0u, 100u, 101u, 1003u, 1005u, 1007u, 1009u, 1013u, 1015u, 99999u})
        EXPECT_EQ(GetHostGlobalObjectFn(id), nullptr) << id;
    for (UINT id : {1000u, 1001u, 1002u, 1004u, 1006u, 1008u, 1010u, 1011u, 1012u, 1014u})
        EXPECT_NE(GetHostGlobalObjectFn(id), nullptr) << id;
    // Non-null alone would not show that the priorities have separate objects, so two pairs are
    // compared by address.
    EXPECT_NE(GetHostGlobalObjectFn(corbant::kGlobalResMngrOrdinary), GetHostGlobalObjectFn(corbant::kGlobalResMngrVeryHigh));
    EXPECT_NE(GetHostGlobalObjectFn(corbant::kGlobalResMngrVeryHigh), GetHostGlobalObjectFn(corbant::kGlobalResMngrHigh));
}

TEST(GlobalLookup, StaticObjectsFromEightThreads)
{
    // Looked up once before any thread starts, so the threads race on repeated lookups and not on
    // a first one.
    const void* expected = GetHostGlobalObjectFn(corbant::kGlobalSystemInfo);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            // The threads just count mismatches, over 8 x 2000 passes; the expectation runs on the
            // main thread after the joins.
            for (int i = 0; i < 2000; ++i)
                if (GetHostGlobalObjectFn(corbant::kGlobalSystemInfo) != expected || GetHostGlobalObjectFn(1003) != nullptr)
                    ++wrong;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
}

TEST(ModuleLifetime, ViewerFirstThenStudyListAndDestroyedInOrder)
{
    CVelornaApp* app = GetVelornaApp();
    std::vector<std::string> journal;
    void* seen102 = nullptr;
    // Starts as a non-null dummy, so the null expected later must come from the lookup in onInit
    // and not from a callback that never ran.
    void* seen103 = reinterpret_cast<void*>(1);
    FakeModule* viewer = nullptr;
    app->SetModuleFactories(
        [&] {
            auto made = std::make_unique<FakeModule>("viewer", &journal);
            // Ownership goes to the app with the return value; this bare pointer is good only
            // until DestroyModule(102) deletes the module.
            viewer = made.get();
            viewer->onInit = [&](PFN_GLOBAL_OBJECT lookup) {
                seen102 = lookup(102);
                seen103 = lookup(103);
            };
            return made;
        },
        [&] { return std::make_unique<FakeModule>("worklist", &journal); });
    EXPECT_EQ(app->CreateModules(), 1);
    // The lookup gives a void pointer, so the expected address is that of the IXCommonModule part,
    // which can differ from the address of the whole object.
    EXPECT_EQ(seen102, static_cast<void*>(static_cast<IXCommonModule*>(viewer)));
    EXPECT_EQ(seen103, nullptr);
    EXPECT_NE(GetHostGlobalObjectFn(corbant::kGlobalStudyListModule), nullptr);

    EXPECT_EQ(app->DestroyModule(102), 1);
    EXPECT_EQ(GetHostGlobalObjectFn(corbant::kGlobalViewerModule), nullptr);
    EXPECT_NE(GetHostGlobalObjectFn(corbant::kGlobalStudyListModule), nullptr);
    EXPECT_EQ(app->DestroyModule(102), 1);  // nothing the second time
    EXPECT_EQ(app->DestroyModule(103), 1);
    // An id without a module answers 1 as well, so the result does not tell whether anything was
    // destroyed; the journal does.
    EXPECT_EQ(app->DestroyModule(5), 1);
    EXPECT_EQ(GetHostGlobalObjectFn(corbant::kGlobalStudyListModule), nullptr);
    const std::vector<std::string> expected = {"viewer init",     "worklist init",    "viewer destroy",
                                               "viewer deleted",  "worklist destroy", "worklist deleted"};
    EXPECT_EQ(journal, expected);
}

TEST(ModuleLifetime, TheExitFreesWhatNoCloseDestroyedViewerFirst)
{
    CVelornaApp* app = GetVelornaApp();
    std::vector<std::string> journal;
    app->SetModuleFactories([&] { return std::make_unique<FakeModule>("viewer", &journal); },
                            [&] { return std::make_unique<FakeModule>("worklist", &journal); });
    EXPECT_EQ(app->CreateModules(), 1);
    // No DestroyModule came first, yet each module must still get its destroy call before it is
    // deleted, and the viewer must be gone before the worklist's turn.
    app->FreeModules();
    EXPECT_EQ(GetHostGlobalObjectFn(corbant::kGlobalViewerModule), nullptr);
    EXPECT_EQ(GetHostGlobalObjectFn(corbant::kGlobalStudyListModule), nullptr);
    app->FreeModules();  // nothing the second time
    const std::vector<std::string> expected = {"viewer init",    "worklist init",    "viewer destroy",
                                               "viewer deleted", "worklist destroy", "worklist deleted"};
    EXPECT_EQ(journal, expected);
}

} // namespace
