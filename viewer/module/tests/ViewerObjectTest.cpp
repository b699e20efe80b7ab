// The viewer-object lookup: slots, the ids it hands to the host, and the time before the host
// function is stored.
#include "viewer/module/ViewerObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<UINT> g_asked;
int g_monitorManager = 0;

void* Host(UINT id)
{
    g_asked.push_back(id);
    return id == 1002 ? &g_monitorManager : nullptr;
}

struct HostGuard {
    explicit HostGuard(PFN_VIEWER_HOST_FUNCTION f)
    {
        g_asked.clear();
        halvex::SetGlobalFunctionPtr(f);
    }
    ~HostGuard() { halvex::SetGlobalFunctionPtr(nullptr); }
};

TEST(ViewerObject, BeforeTheHostFunctionEveryHostIdIsNull)
{
    HostGuard guard(nullptr);
    for (UINT id : {0u, 102u, 1002u, 5000u, 5009u, 5010u, 5015u, 5031u, 0xFFFFFFFFu})
        EXPECT_EQ(GetViewerObject(id), nullptr) << id;
    EXPECT_EQ(GetViewerObject(5029), nullptr); // an empty slot
}

TEST(ViewerObject, SlotsAnswerTheirObjectsAndOtherIdsGoToTheHost)
{
    HostGuard guard(&Host);
    int layout = 0;
    int tic = 0;
    int registered = 0;
    // The library's own objects fill their slots when it loads; they come back at the end.
    void* const ownLayout = GetViewerObject(5001);
    void* const ownTic = GetViewerObject(5030);
    ASSERT_EQ(halvex::SetViewerObjectSlot(5001, &layout), 1);
    ASSERT_EQ(halvex::SetViewerObjectSlot(5030, &tic), 1);
    EXPECT_EQ(GetViewerObject(5001), &layout);
    EXPECT_EQ(GetViewerObject(5030), &tic);
    EXPECT_EQ(GetViewerObject(5029), nullptr);
    halvex::SetViewerObjectSlot(5029, &registered);
    EXPECT_EQ(GetViewerObject(5029), &registered);
    EXPECT_TRUE(g_asked.empty());

    // 5026 never holds anything; the host's own ids have no slot.
    for (UINT id : {5026u, 5009u, 5010u, 5015u, 5000u, 5031u, 1002u})
        EXPECT_EQ(halvex::SetViewerObjectSlot(id, &layout), 0) << id;
    EXPECT_EQ(GetViewerObject(5026), nullptr);
    EXPECT_TRUE(g_asked.empty());

    struct Case {
        UINT id;
        void* expected;
    };
    const Case cases[] = {{1002, &g_monitorManager}, {5000, nullptr}, {5031, nullptr}, {5009, nullptr},
                          {5010, nullptr},           {5015, nullptr}, {103, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(GetViewerObject(c.id), c.expected) << c.id;
    EXPECT_EQ(g_asked, (std::vector<UINT>{1002, 5000, 5031, 5009, 5010, 5015, 103}));

    halvex::SetViewerObjectSlot(5001, ownLayout);
    halvex::SetViewerObjectSlot(5029, nullptr);
    halvex::SetViewerObjectSlot(5030, ownTic);
}

TEST(ViewerObject, TheLibraryHasAModuleHandle)
{
    EXPECT_NE(GetViewerModuleInstance(), nullptr);
    EXPECT_EQ(GetViewerModuleInstance(), GetViewerModuleInstance());
}

} // namespace
