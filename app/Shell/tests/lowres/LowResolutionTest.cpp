// The monitor manager on two monitors below the smallest resolution it supports, in a program
// of its own since the platform reads its screens once per process.
#include "app/Shell/tests/OwnSurroundings.h"
#include "Shell/HostGlobals.h"
#include "Shell/XMonitorManager.h"
#include "Shell/XSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lowresolutiontest {

// Before main: the platform reads the screen file when the application starts.
const bool g_screens = [] {
    shelltest::UseOwnFolders(PELIDOR_TEST_TMP);
    // A is wide enough but only 720 high, and B stands upright at 600 x 800, so each is too small
    // in its own orientation. That draws two different questions, one naming 1024 x 768 and one
    // naming 768 x 1024.
    shelltest::UseScreens(PELIDOR_TEST_TMP, R"({"screens": [
        {"name": "A", "x": 0, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "B", "x": 1280, "y": 0, "width": 600, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    return true;
}();

struct Box {
    std::wstring text;
    UINT type;
};

// The hook is a plain function without state of its own, so it and the test share this list.
// Entries stand in the order in which the boxes came up.
std::vector<Box>& Boxes()
{
    static std::vector<Box> boxes;
    return boxes;
}

// Every question is answered No.
int AnswerNo(LPCWSTR text, LPCWSTR, UINT type, void*)
{
    Boxes().push_back(Box{text, type});
    // MB_YESNO is the bit 4, so a type of 0x24 gives IDNO. A plain OK box has no No to choose and
    // gets IDOK.
    return (type & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
}

TEST(LowResolution, EachMonitorAsksAndWithNoneTakenStartUpIsRefused)
{
    ASSERT_TRUE(g_screens);
    auto* info = static_cast<CXSystemInfo*>(static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)));
    info->Initialize(L"");
    auto* manager = static_cast<CXMonitorManager*>(static_cast<IXMonitorManager*>(GetHostGlobalObjectFn(corbant::kGlobalMonitorManager)));
    // The hook has to be in place before InitMonitors, which asks its questions while it runs.
    SetMessageBoxHook(&AnswerNo, nullptr);
    EXPECT_EQ(manager->InitMonitors(), 0);
    SetMessageBoxHook(nullptr, nullptr);
    EXPECT_EQ(manager->GetMonitorCount(), 0);
    const std::wstring question = L"Do you want to display in this monitor?";
    const std::vector<std::wstring> texts = {
        L"Tessarin Pelidor doesn't display properly in monitor resolution lower than 1024 x 768." + question,
        L"Tessarin Pelidor doesn't display properly in monitor resolution lower than 768 x 1024." + question,
        L"Tessarin Pelidor Doesn't support monitor resolution lower than 1024 x 768.",
    };
    // An assertion, not an expectation, because the lines below index the list up to entry 2.
    ASSERT_EQ(Boxes().size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(Boxes()[i].text, texts[i]) << i;
    EXPECT_EQ(Boxes()[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
    // MB_OK is 0, so this checks that the final refusal lacks the Yes/No bit: it informs and
    // leaves no choice.
    EXPECT_EQ(Boxes()[2].type & MB_YESNO, static_cast<UINT>(MB_OK));
}

} // namespace lowresolutiontest
