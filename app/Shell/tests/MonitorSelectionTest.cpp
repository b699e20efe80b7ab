// The chosen monitor as the running layout: the description in the viewer configuration
// (one per monitor count, however often it is written), the monitors left out, the study
// list's place, and the frames fitted to a taskbar and merged with it.
#include "Shell/XMonitorManager.h"

#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"
#include "base/StringArray.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "xml/XMLDOMDocument.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Keeps the Setting_Monitor element it is handed and gives a copy of it back.
class StoredSettings : public IXSettingManager {
public:
    CPropertyPage* GetFirstPage(IXMLDOMNodePtr) override { return nullptr; }
    int AddPage(CPropertyPage*, int, HINSTANCE, CString, int, CPropertyPage*, int) override { return 1; }
    int GetPageCount() override { return 0; }
    _PROPERTYPAGEINFO* GetPageInfo(int) override { return nullptr; }
    // Each call parses the kept text into a new document, so a caller can change the node it gets
    // without touching xml. An empty text gives a null node, which is how a test plays a
    // configuration without monitor settings.
    IXMLDOMNodePtr GetSettingNode(CString xpath) override
    {
        asked = xpath;
        if (xml.IsEmpty())
            return IXMLDOMNodePtr();
        IXMLDOMDocumentPtr copy = IXMLDOMDocumentPtr::Create();
        copy->loadXML(xml);
        return SelectSingleNode(copy, L"/Setting_Monitor");
    }
    // Keeps only the node's text, so later changes to the node are not seen here. A null node
    // empties xml, and GetSettingNode then answers null. The place is noted as group, slash,
    // child, for example "General/Setting_Monitor".
    int SetSettingNode(CString group, CString child, IXMLDOMNodePtr node) override
    {
        handed = group + L"/" + child;
        xml = node ? node->Getxml() : CString();
        return 1;
    }
    int SaveSetting() override { return 1; }
    int LoadSetting() override { return 1; }
    int CloseSetting() override { return 1; }
    int SetUserProfile(void*, IXMLDOMNodePtr) override { return 0; }
    void* GetProfileOwner() override { return nullptr; }
    int ReloadViewerSetting() override { return 0; }
    IXMLDOMNodePtr RequestUserProfile(CString, CString, CString) override { return IXMLDOMNodePtr(); }

    // Counts in the text stored last, parsed again at each call, so the answer shows what was
    // written and not what the manager holds.
    int Count(LPCWSTR xpath) const
    {
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        document->loadXML(xml);
        return GetNodeCountByName(document, xpath);
    }

    CString xml;
    CString asked;
    CString handed;
};

class TestManager : public CXMonitorManager {
public:
    // Not owned. The fixture sets it before InitMonitors, and the object must outlive the manager.
    StoredSettings* settings = nullptr;
    std::optional<ScreenTaskbar> taskbar;

protected:
    IXSettingManager* SettingManager() override { return settings; }
    // Without a taskbar, out is left untouched and the answer is false, so the desktop's real
    // taskbar never enters the expected numbers.
    bool FindTaskbar(ScreenTaskbar& out) override
    {
        if (!taskbar)
            return false;
        out = *taskbar;
        return true;
    }
};

// Asks the window itself for its rectangle, which shows that the frame was really moved and not
// just that the monitor's own numbers changed.
RECT FrameOf(IXMonitor* monitor)
{
    RECT rect{};
    ::GetWindowRect(monitor->GetFrame()->GetSafeHwnd(), &rect);
    return rect;
}

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// Offscreen monitors: 1920x1080 at 0, 2048x1536 at 1920, 2560x2048 at 3968.
class MonitorSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = std::make_unique<TestManager>();
        manager->settings = &settings;
        ASSERT_EQ(manager->InitMonitors(), 1);
        // The tests use the indices 0 to 2 without further checks, so any other count has to stop
        // them here.
        ASSERT_EQ(manager->GetMonitorCount(), 3);
    }
    void TearDown() override { manager->DestroyFrames(); }

    // Declared before manager and so destroyed after it: the manager's pointer to it stays valid
    // to the end.
    StoredSettings settings;
    std::unique_ptr<TestManager> manager;
};

TEST_F(MonitorSelectionTest, TheChosenMonitorStaysAndTheStoredDescriptionIsKept)
{
    settings.xml = L"<Setting_Monitor><Monitor_property Show_Taskbar=\"1\" Enable_Merge_with_Taskbar=\"0\"/>"
                   L"<Monitor_Type Count=\"2\" UseMonitorIndex=\"1\"><Monitor Show_Monitor=\"1\"/></Monitor_Type>"
                   L"<Monitor_Type Count=\"3\" UseMonitorIndex=\"1\"/></Setting_Monitor>";
    // A 40-pixel taskbar along the bottom of the middle monitor.
    manager->taskbar = ScreenTaskbar{1920, 1496, 3968, 1536, 3};
    manager->SetSelectedMonitor(1);
    // The frames are collected before the selection, because afterwards the list holds one monitor
    // and the other two can no longer be reached through GetMonitor.
    std::vector<CWnd*> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(manager->GetMonitor(i)->GetFrame());
    manager->SelectMonitor();

    EXPECT_EQ(CStringA(settings.asked), "//viewer_config/General/Setting_Monitor");
    EXPECT_EQ(CStringA(settings.handed), "General/Setting_Monitor");
    ASSERT_EQ(manager->GetMonitorCount(), 1);
    IXMonitor* chosen = manager->GetMonitor(0);
    EXPECT_EQ(chosen->GetFrame(), frames[1]);
    EXPECT_TRUE(::IsWindowVisible(frames[1]->GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowVisible(frames[0]->GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowVisible(frames[2]->GetSafeHwnd()));
    // The chosen monitor spans 1920 to 3968 and is 1536 high; less the 40 pixels of the taskbar
    // its bottom edge is 1496.
    EXPECT_EQ(Text(FrameOf(chosen)), "1920,0,3968,1496");
    RECT rect{};
    chosen->GetMonitorRect(&rect);
    EXPECT_EQ(Text(rect), "1920,0,3968,1496");
    // Indices count in the shortened list: the monitor that was number 1 is now number 0, for the
    // taskbar as well as for the study list.
    EXPECT_EQ(manager->GetTaskbarMonitor(), 0);
    EXPECT_EQ(manager->GetWorklistMonitor(), 0);

    // The stored description of three monitors (the Monitors page's) is kept as it stood.
    EXPECT_EQ(settings.Count(L"//Monitor_Type"), 2);
    // not(*) proves that no Monitor children were added to the stored entry, and
    // UseMonitorIndex='1' that its attribute was not overwritten.
    EXPECT_EQ(settings.Count(L"//Monitor_Type[@Count='3' and @UseMonitorIndex='1' and not(*)]"), 1);
    EXPECT_EQ(settings.Count(L"//Monitor_Type[@Count='2']/Monitor"), 1);
    EXPECT_EQ(settings.Count(L"//Monitor_property"), 1);

    // Without one, the run stores its own; the next run keeps it and applies its own choice.
    settings.xml = L"<Setting_Monitor/>";
    // settings is not rebuilt between the rounds, so round two, choosing 2, meets the description
    // that round one stored for choice 1.
    for (const int chosen : {1, 2}) {
        // The frames must be destroyed before SetUp replaces the manager that made them.
        TearDown();
        SetUp();
        manager->SetSelectedMonitor(chosen);
        manager->SelectMonitor();
        EXPECT_EQ(settings.Count(L"//Monitor_Type[@Count='3']"), 1);
        EXPECT_EQ(settings.Count(L"//Monitor_Type[@Count='3' and @UseMonitorIndex='0' and @AutoHideViewer='0']"), 1);
        EXPECT_EQ(settings.Count(L"//Monitor_Type[@Count='3']/Monitor"), 3);
        // XPath counts from 1, so Monitor[2] is index 1, the first round's choice. It is expected
        // in the second round too, while the monitor really shown then starts at 3968.
        EXPECT_EQ(settings.Count(L"//Monitor_Type[@Count='3']/Monitor[2][@Show_Monitor='1' and @Show_Worklist='1']"), 1);
        EXPECT_EQ(settings.Count(L"//Monitor_Type[@Count='3']/Monitor[@Show_Monitor='0' and @Show_Worklist='0']"), 2);
        ASSERT_EQ(manager->GetMonitorCount(), 1);
        RECT shown{};
        manager->GetMonitor(0)->GetMonitorRect(&shown);
        EXPECT_EQ(shown.left, chosen == 1 ? 1920 : 3968);
    }
}

TEST_F(MonitorSelectionTest, ChoicesOutsideTheListAndConfigurationsWithoutMonitorSettings)
{
    // No monitor settings in the configuration: every monitor stays, nothing is written.
    manager->SetSelectedMonitor(1);
    manager->SelectMonitor();
    manager->SelectMonitor();
    EXPECT_EQ(manager->GetMonitorCount(), 3);
    EXPECT_TRUE(settings.handed.IsEmpty());
    // The three monitors differ: one pattern, however often the patterns are built.
    EXPECT_EQ(CStringA(manager->GetNextMergePattern(0, 0, 0)), "111");
    // Pattern 0 is the only one, so index 1 lies past the end and gives an empty text.
    EXPECT_TRUE(manager->GetNextMergePattern(1, 0, 0).IsEmpty());

    // A choice past the list leaves every monitor out and the study list where it was.
    settings.xml = L"<Setting_Monitor/>";
    // The valid indices are 0 to 2. No monitor matches 7, so none is shown, none is stored with
    // Show_Monitor='1', and the study list's index stays at -1.
    manager->SetSelectedMonitor(7);
    manager->SelectMonitor();
    EXPECT_EQ(manager->GetMonitorCount(), 0);
    EXPECT_EQ(manager->GetWorklistMonitor(), -1);
    EXPECT_EQ(settings.Count(L"//Monitor[@Show_Monitor='1']"), 0);
}

TEST_F(MonitorSelectionTest, FramesFitTheTaskbarAndEqualNeighboursFollow)
{
    struct TaskbarCase {
        const char* name;
        // The last number is the edge: 0 left, 1 top, 2 right, 3 bottom in these cases. The 7 of
        // "odd edge" matches none of them and leaves the three frames whole.
        std::optional<ScreenTaskbar> taskbar;
        bool merge;
        // The expected frames of monitors 0 to 2, in the form that Text gives.
        std::vector<std::string> frames;
    };
    // Monitors 0 and 1 made equal; monitor 2 of another size stops a merge.
    const TaskbarCase cases[] = {
        {"bottom", ScreenTaskbar{0, 1040, 1920, 1080, 3}, false, {"0,0,1920,1040", "1920,0,3840,1080", "3840,0,5120,1024"}},
        {"bottom merged", ScreenTaskbar{0, 1040, 1920, 1080, 3}, true,
         {"0,0,1920,1040", "1920,0,3840,1040", "3840,0,5120,1024"}},
        {"top merged", ScreenTaskbar{1920, 0, 3840, 40, 1}, true, {"0,40,1920,1080", "1920,40,3840,1080", "3840,0,5120,1024"}},
        {"left merged", ScreenTaskbar{0, 0, 60, 1080, 0}, true, {"60,0,1920,1080", "1920,0,3840,1080", "3840,0,5120,1024"}},
        {"right", ScreenTaskbar{5060, 0, 5120, 1024, 2}, false, {"0,0,1920,1080", "1920,0,3840,1080", "3840,0,5060,1024"}},
        {"odd edge", ScreenTaskbar{0, 1040, 1920, 1080, 7}, true, {"0,0,1920,1080", "1920,0,3840,1080", "3840,0,5120,1024"}},
        {"off every monitor", ScreenTaskbar{0, 3000, 100, 3040, 3}, true,
         {"0,0,1920,1080", "1920,0,3840,1080", "3840,0,5120,1024"}},
        {"none", std::nullopt, true, {"0,0,1920,1080", "1920,0,3840,1080", "3840,0,5120,1024"}},
    };
    for (const TaskbarCase& c : cases) {
        // The case before has cut these rectangles, so they are set anew each time.
        manager->GetMonitor(0)->SetMonitorRect(0, 0, 1920, 1080);
        manager->GetMonitor(1)->SetMonitorRect(1920, 0, 3840, 1080);
        manager->GetMonitor(2)->SetMonitorRect(3840, 0, 5120, 1024);
        manager->taskbar = c.taskbar;
        // The fit cuts only the monitor under the taskbar; the merge after it passes the cut on.
        // In "bottom merged" monitor 0 shrinks to 1040 and its equal neighbour 1 follows, while
        // without the merge monitor 1 keeps 1080.
        manager->FitToTaskbar();
        if (c.merge) {
            EXPECT_EQ(manager->MergeWithTaskbar(), 0) << c.name;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Text(FrameOf(manager->GetMonitor(i))), c.frames[static_cast<size_t>(i)]) << c.name << " " << i;
    }
}

} // namespace
