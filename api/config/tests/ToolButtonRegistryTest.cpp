// The tool button registry: group captions, lookups by action, module and group, the caption
// list and the bitmaps it owns; the base controller's action map.
#include "ConfigTestHost.h"

#include "api/config/LoadedModule.h"
#include "api/config/VGUIController.h"
#include "api/config/VGUIDataManager.h"

#include <gtest/gtest.h>

#include <set>

namespace toolbuttonregistrytest {

class Controller : public CVGUIController {
public:
    // The commands are mapped as 30, 10, 20 on purpose: an enumeration in command order then
    // differs from one in order of insertion.
    Controller() : CVGUIController(1)
    {
        MapTool(30, 300);
        MapTool(10, 100);
        MapTool(20, 200);
    }
    // The tests here call none of these four overrides themselves, so fixed results are enough.
    int MakeGUIData(int) override { return 1; }
    int MakeToolboxData(CVToolboxDataManager*, int) override { return 1; }
    CWnd* CreateToolsInfoWnd(HWND, int, int) override { return nullptr; }
    int OnCmd(HWND, HINSTANCE, UINT) override { return 0; }
};

} // namespace toolbuttonregistrytest

TEST(ToolButtonRegistry, GroupsAreFiledUnderTheirCaptions)
{
    // Locals are destroyed in reverse order, so the lookups outlive the registry declared after
    // them.
    configtest::Lookups lookups;
    CVGUIDataManager registry;
    _BUTTON_INFO info;
    info.Group = L"Annotation";
    info.CommandID = 6032;
    info.ActionID = 45001;
    info.moduleFileName = L"libCorbant.so";
    EXPECT_EQ(registry.AddBtnInfo(info), 1);
    // The caption is text 32 of the library's table; a table without it keeps the name.
    const CString text = CVAPIMLSupport::GetString(32);
    const CString caption = text.IsEmpty() ? CString(L"Annotation") : text;
    EXPECT_EQ(info.Group, caption) << "the caller's record is translated too";
    int first = 0;
    // This overload takes the group name as it stands. The raw name finds the group only if its
    // caption happens to be the same text.
    EXPECT_EQ(registry.GetBtnInfo(CString(L"Annotation"), &first) != nullptr, caption == CString(L"Annotation"));
    CString group = L"Annotation";
    // GetBtnCount translates its argument in place, so the order matters: from here on group holds
    // the caption, and the lookups and ChangeBtnString below rely on that.
    EXPECT_EQ(registry.GetBtnCount(group), 1);
    ASSERT_NE(registry.GetBtnInfo(group, &first), nullptr);
    EXPECT_EQ(registry.GetBtnInfo(group, &first)->CommandID, 6032u);

    EXPECT_NE(registry.GetBtnInfo(45001u), nullptr);
    EXPECT_EQ(registry.GetBtnInfo(45002u), nullptr);
    EXPECT_NE(registry.GetBtnInfo(FindLoadedModule(L"libCorbant.so"), 6032u), nullptr);
    // Either library name leads to the module the button was filed under, while a null handle
    // matches nothing, even with a known command.
    EXPECT_NE(registry.GetBtnInfo(FindLoadedModule(L"Corbant.dll"), 6032u), nullptr);
    EXPECT_EQ(registry.GetBtnInfo(static_cast<HINSTANCE>(nullptr), 6032u), nullptr);

    // An unknown group also returns 1, so the result does not tell whether a button changed. Only
    // the caption read back by action does.
    EXPECT_EQ(registry.ChangeBtnString(L"Nowhere", 6032, L"X"), 1);
    EXPECT_EQ(registry.ChangeBtnString(group, 6032, L"Arrow"), 1);
    EXPECT_EQ(registry.GetBtnInfo(45001u)->Caption, CString(L"Arrow"));

    // Every internal group name has a caption of its own.
    std::set<CString> captions;
    for (const wchar_t* name : {L"Common", L"Annotation", L"Segment", L"2D", L"Object", L"3DObject", L"VA", L"ICS",
                                L"Etc", L"Sculpt", L"MPR & Endo", L"Colon"})
        captions.insert(CVGUIDataManager::GroupCaption(name));
    // The set drops duplicates: two names sharing a caption would leave 11 entries. A name outside
    // the list comes back unchanged.
    EXPECT_EQ(captions.size(), 12u);
    EXPECT_EQ(CVGUIDataManager::GroupCaption(L"Mine"), CString(L"Mine"));
}

TEST(ToolButtonRegistry, CaptionsStaySortedAndTheFirstOfAnOrderWins)
{
    configtest::Lookups lookups;
    CVGUIDataManager registry;
    registry.SetToolsCaption(50, L"Etc");
    registry.SetToolsCaption(0, L"Common");
    registry.SetToolsCaption(20, L"Annotation");
    registry.SetToolsCaption(20, L"Other");
    // Four calls leave three entries, since the second caption for order 20 is dropped. Orders 50,
    // 0, 20 are read back by index as 0, 20, 50, and an index past the end gives an empty string.
    ASSERT_EQ(registry.GetToolsCount(), 3);
    EXPECT_EQ(registry.GetToolsCaption(0), CVGUIDataManager::GroupCaption(L"Common"));
    EXPECT_EQ(registry.GetToolsCaption(1), CVGUIDataManager::GroupCaption(L"Annotation"));
    EXPECT_EQ(registry.GetToolsCaption(2), CVGUIDataManager::GroupCaption(L"Etc"));
    EXPECT_TRUE(registry.GetToolsCaption(3).IsEmpty());

    EXPECT_EQ(registry.AddBtnBitmap(FindLoadedModule(L"libCorbant.so"), 987654), nullptr);
    EXPECT_EQ(registry.UnInitialize(), 1);
    EXPECT_EQ(registry.GetToolsCount(), 3) << "the caption list stays";
}

TEST(ToolButtonRegistry, ActionMapEnumeration)
{
    toolbuttonregistrytest::Controller controller;
    EXPECT_EQ(controller.IsHighPriority(), 1);
    EXPECT_EQ(controller.GetRSMapCount(), 3);
    EXPECT_EQ(controller.GetState(0), 0u);
    // Positions count from 1 in command order: 1 is command 10 with action 100, 3 is command 30
    // with action 300. Position 0 gives 0, and one past the end, such as 9, gives the last action.
    EXPECT_EQ(controller.GetState(1), 100u);
    EXPECT_EQ(controller.GetState(3), 300u);
    EXPECT_EQ(controller.GetState(9), 300u);
    EXPECT_EQ(controller.GetActionOfCommand(20), 200u);
    EXPECT_EQ(controller.GetActionOfCommand(21), 0u);
    EXPECT_EQ(controller.RegisterDefaultToolbar(nullptr), 0);
}
