// The toolbox page made offscreen over the preset store and a configuration written here: its
// edit states with the questions it asks, deletion, saving under a taken name and under a name
// with quotes (read back with xmllint), drops onto a group within the group's limit, the line
// limits of both kinds, and OK handing the preset to the toolboxes.
#include "api/config/tests/ConfigTestHost.h"

#include "Wendril/EXButton.h"
#include "Wendril/RImage.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XMsgBox.h"
#include "api/config/ButtonInfo.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/framework/IVObserver.h"
#include "api/framework/VSubject.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/ImageList.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/options/VToolbarConfigPage.h"
#include "viewer/toolbox/VToolbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toolbarconfigpagetest {

using Page = CVToolbarConfigPage;

// Two simple presets with one group of one tool each, First being the default, and one advanced
// preset without groups. The tests rely on these counts.
constexpr const char kPresets[] =
    "<viewer_config><General><Toolbar_Preset be_updated='0'>"
    "<Simple_Toolbar Simple_Default='First' Context_Toolbar='Second'>"
    "<Toolbox_Sequence Name='First'><Toolbox Index='0' Caption='A'><Item ID='6002' Module_Name='libCorbant.so'/>"
    "</Toolbox></Toolbox_Sequence>"
    "<Toolbox_Sequence Name='Second'><Toolbox Index='0' Caption='B'><Item ID='6003' Module_Name='libCorbant.so'/>"
    "</Toolbox></Toolbox_Sequence>"
    "</Simple_Toolbar>"
    "<Advanced_Toolbar Advanced_Default='Only'><Toolbox_Sequence Name='Only'/></Advanced_Toolbar>"
    "</Toolbar_Preset></General></viewer_config>";

// Every code the toolboxes are told.
class Codes : public IVObserver {
public:
    // Keeps the codes in the order they arrive, so a test can check their sequence as well as
    // their number.
    int Update(CVSubject*, std::uint64_t code) override
    {
        seen.push_back(static_cast<int>(code));
        return 1;
    }
    std::vector<int> seen;
};

// Puts a settings object, the managers and a parent window in place and creates the page over
// them. Message boxes are answered by a hook, so no test waits for a user.
struct PageHost {
    PageHost()
    {
        EXPECT_TRUE(settings.Load(kPresets));
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.Set(corbant::kViewerGUIControllerManager, &controllers);
        // The stored tools resolve to registered buttons.
        for (UINT id : {6002U, 6003U}) {
            // The id and module name must be those of the preset's items, 6002 and 6003 in
            // libCorbant.so, for the stored tools to find their buttons.
            _BUTTON_INFO info;
            info.Group = L"Tools";
            info.CommandID = id;
            info.moduleFileName = L"libCorbant.so";
            info.Caption = L"Tool";
            registry.AddBtnInfo(info);
        }
        lookups.Set(corbant::kViewerGUIDataManager, &registry);
        lookups.Set(corbant::kViewerToolboxDataManager, &toolboxes);
        CVViewerMLSupport::LoadStringTable();
        parent.CreateEx(0, AfxRegisterWndClass(0), L"options", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr);
        // The answer is read when a question comes up, so a test can change it between two clicks.
        // The hook captures this object and must be taken off before the object goes.
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            questions.push_back(text);
            return answer;
        });
        // Comes after the settings, managers, string table and hook are in place, so that whatever
        // the page looks up or asks while being created finds them.
        EXPECT_TRUE(page.Create(Page::kTemplateId, &parent));
    }
    // The page goes first, while the hook still stands, and the parent window last.
    ~PageHost()
    {
        page.DestroyWindow();
        CXMsgBox::SetAnswerHook(nullptr);
        parent.DestroyWindow();
    }
    // Writes the configuration to a file and queries that file, so the check covers the written
    // XML and not just the objects in memory.
    std::string Stored(const std::string& xpath) { return configtest::XPath(settings.Write("toolbar_page.xml"), xpath); }
    void Click(UINT id) { ::SendMessageW(::GetDlgItem(page.m_hWnd, static_cast<int>(id)), BM_CLICK, 0, 0); }
    void Name(const wchar_t* name) { ::SetWindowTextW(::GetDlgItem(page.m_hWnd, Page::kName), name); }
    // As the user's click on a row does.
    void Choose(int row)
    {
        // Both bits are in the mask and in the state, so the row becomes selected and focused in
        // one message.
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(::GetDlgItem(page.m_hWnd, Page::kPresets), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&state));
    }
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> rows;
        for (int i = 0; i < page.GetPresetList().GetItemCount(); ++i)
            rows.emplace_back(page.GetPresetList().GetItemText(i, 0).GetString());
        return rows;
    }
    std::vector<std::wstring> Asked()
    {
        // Hands over the questions and forgets them, so the next call shows what was asked since
        // this one. Some tests call it just to clear the list.
        std::vector<std::wstring> asked;
        for (const CString& q : questions)
            asked.emplace_back(q.GetString());
        questions.clear();
        return asked;
    }

    // Declared first and so destroyed last: the page and the managers below are gone before the
    // settings they were set up with.
    configtest::Settings settings;
    configtest::Lookups lookups;
    CVGUIDataManager registry;
    CVGUIControllerManager controllers;
    CVToolboxDataManager toolboxes;
    CWnd parent;
    Page page;
    std::vector<CString> questions;
    // Questions are accepted unless a test sets another answer, and a changed answer stays in
    // force until it is set again.
    int answer = IDOK;
};

// Takes the expected wording from the string table, so the tests depend on which question is asked
// and not on its text. The table is loaded by PageHost, so a host must exist first.
std::wstring Text(UINT id)
{
    return CVViewerMLSupport::GetString(id).GetString();
}

} // namespace toolbarconfigpagetest

using toolbarconfigpagetest::PageHost;
using toolbarconfigpagetest::Text;

TEST(ToolbarConfigPage, EditStatesAskBeforeUnsavedEditsGo)
{
    ASSERT_TRUE(MakeUiThread());
    PageHost host;
    using Page = CVToolbarConfigPage;
    EXPECT_EQ(host.Rows(), (std::vector<std::wstring>{L"First", L"Second"}));
    // The page starts by viewing the default preset: its default box is checked, and Save stays
    // disabled as there is no edit to store.
    EXPECT_EQ(host.page.GetEditState(), Page::kViewing);
    EXPECT_EQ(host.page.IsDlgButtonChecked(Page::kDefault), BST_CHECKED);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(host.page.m_hWnd, Page::kSave)));

    // One action and what must hold after it. The actions are lambdas without captures, which is
    // what lets them be plain function pointers.
    struct Step {
        const char* name;
        void (*act)(PageHost&);
        int state;
        std::vector<std::wstring> rows;
        std::vector<std::wstring> asked;
    };
    // The steps share one host and each starts from the state the one before left, so they cannot
    // be reordered or run alone. The step after Edit, for example, needs the page to be editing.
    const Step steps[] = {
        {"New", [](PageHost& h) { h.Click(Page::kNew); }, Page::kMaking, {L"First", L"Second", L""}, {}},
        {"New again does nothing", [](PageHost& h) { h.Click(Page::kNew); }, Page::kMaking,
         {L"First", L"Second", L""}, {}},
        {"Cancel drops the new row", [](PageHost& h) { h.Click(Page::kCancel); }, Page::kViewing,
         {L"First", L"Second"}, {}},
        {"Edit", [](PageHost& h) { h.Click(Page::kEdit); }, Page::kEditing, {L"First", L"Second"}, {}},
        {"another row: asked, kept unsaved", [](PageHost& h) {
             // Declining the question drops the edit and lets the selection move: the page is
             // viewing afterwards, not still editing.
             h.answer = IDCANCEL;
             h.Choose(0);
         },
         Page::kViewing, {L"First", L"Second"}, {Text(1064)}},
        {"a selection while viewing asks nothing", [](PageHost& h) { h.Choose(1); }, Page::kViewing,
         {L"First", L"Second"}, {}},
        {"New, then another row: asked, the new row goes", [](PageHost& h) {
             h.Click(Page::kNew);
             h.answer = IDCANCEL;
             h.Choose(0);
         },
         Page::kViewing, {L"First", L"Second"}, {Text(1064)}},
        {"an empty name is not saved", [](PageHost& h) {
             // Resets the IDCANCEL left by the earlier steps. The refused save then leaves the
             // page in the making state with its blank row.
             h.answer = IDOK;
             h.Click(Page::kNew);
             h.Click(Page::kSave);
         },
         Page::kMaking, {L"First", L"Second", L""}, {Text(1062)}},
        {"a taken name is not saved", [](PageHost& h) {
             // No new preset is started here, as the refused save of the step before left one
             // open. The name meets the existing First and gets a different question than the
             // empty one.
             h.Name(L"First");
             h.Click(Page::kSave);
         },
         Page::kMaking, {L"First", L"Second", L""}, {Text(1082)}},
        {"a name with quotes is saved", [](PageHost& h) {
             // Holds both kinds of quote, so whichever kind encloses the attribute, one of them
             // has to be escaped for the written XML to stay well formed.
             h.Name(L"Chest \"PA\" 'lat'");
             h.Click(Page::kSave);
         },
         Page::kViewing, {L"First", L"Second", L"Chest \"PA\" 'lat'"}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(host);
        EXPECT_EQ(host.page.GetEditState(), s.state);
        EXPECT_EQ(host.Rows(), s.rows);
        // Emptying the list here keeps one step's questions out of the next step's check.
        EXPECT_EQ(host.Asked(), s.asked);
    }
    // An XPath string has no escapes and cannot hold both kinds of quote, so the name is joined
    // from two pieces, each enclosed in the kind it does not contain.
    EXPECT_EQ(host.Stored("count(//Simple_Toolbar/Toolbox_Sequence[@Name=concat('Chest \"PA\" ', \"'lat'\")])"), "1");
    EXPECT_EQ(host.Stored("count(//Simple_Toolbar/Toolbox_Sequence)"), "3");
}

TEST(ToolbarConfigPage, DeletingAsksFirstAndKeepsTheLastPreset)
{
    ASSERT_TRUE(MakeUiThread());
    PageHost host;
    using Page = CVToolbarConfigPage;
    host.Choose(1);
    host.answer = IDCANCEL;
    host.Click(Page::kDelete);
    EXPECT_EQ(host.Asked(), (std::vector<std::wstring>{Text(1187)}));
    EXPECT_EQ(host.Rows(), (std::vector<std::wstring>{L"First", L"Second"}));
    host.answer = IDOK;
    // Selected again so that the second attempt surely aims at row 1, whatever the declined one
    // left selected.
    host.Choose(1);
    host.Click(Page::kDelete);
    EXPECT_EQ(host.Rows(), (std::vector<std::wstring>{L"First"}));
    EXPECT_EQ(host.Stored("count(//Simple_Toolbar/Toolbox_Sequence[@Name='Second'])"), "0");
    EXPECT_EQ(host.page.GetPresetList().GetNextItem(-1, LVNI_SELECTED), 0) << "the row above";
    // Throws away the question of the deletion just made, so the check below sees the next press
    // alone.
    host.Asked();
    host.Click(Page::kDelete);
    EXPECT_TRUE(host.Asked().empty()) << "the last preset is not offered for deletion";
    EXPECT_EQ(host.Rows(), (std::vector<std::wstring>{L"First"}));
    // Starts as x, so an empty result must come from the name box and not from an untouched
    // buffer.
    wchar_t name[32] = L"x";
    ::GetWindowTextW(::GetDlgItem(host.page.m_hWnd, Page::kName), name, 32);
    EXPECT_EQ(std::wstring(name), L"") << "only the name is emptied";
    // The advanced kind lists its own presets.
    ::SendMessageW(::GetDlgItem(host.page.m_hWnd, Page::kAdvanced), BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageW(::GetDlgItem(host.page.m_hWnd, Page::kSimple), BM_SETCHECK, BST_UNCHECKED, 0);
    // Both radio buttons were set by hand first, so their check marks already agree with the kind
    // this click asks for.
    host.Click(Page::kAdvanced);
    EXPECT_EQ(host.page.GetKind(), 2);
    EXPECT_EQ(host.Rows(), (std::vector<std::wstring>{L"Only"}));
}

TEST(ToolbarConfigPage, DropsKeepToTheGroupLimitAndTheLinesToTheKindsLimit)
{
    ASSERT_TRUE(MakeUiThread());
    PageHost host;
    using Page = CVToolbarConfigPage;
    host.Click(Page::kEdit);
    // The preset brings one group, so two additions make three. Counted from zero, the group to
    // fill is then 2 and the other added one is 1.
    const int loaded = host.page.GetGroupCount();
    host.Click(Page::kAddGroup);
    host.Click(Page::kAddGroup);
    ASSERT_EQ(host.page.GetGroupCount(), loaded + 2);
    const int full = loaded + 1;
    const int other = loaded;
    CRect group;
    host.page.GetGroup(full)->GetWindowRect(&group);
    // Window rectangles are in screen coordinates, and drops are given in the same ones.
    const CPoint on = group.CenterPoint();
    // A drop that hits no group also answers kDropDone, so that code alone does not prove a tool
    // was added; the item counts below do.
    EXPECT_EQ(host.page.DropTool(-500, -500, nullptr, 7000), Page::kDropDone) << "outside the preview";
    for (UINT tool = 7000; tool < 7000 + Page::kMaxTools; ++tool)
        ASSERT_EQ(host.page.DropTool(on.x, on.y, nullptr, tool), Page::kDropDone) << tool;
    EXPECT_EQ(host.page.GetToolboxData(full)->GetToolboxItemCount(), 36);
    // The id is new to the group, so the refusal comes from the limit and not from a repeated
    // tool.
    EXPECT_EQ(host.page.DropTool(on.x, on.y, nullptr, 7100), Page::kDropGroupFull) << "a 37th tool";
    EXPECT_EQ(host.page.GetToolboxData(full)->GetToolboxItemCount(), 36);
    CRect first;
    host.page.GetGroup(other)->GetWindowRect(&first);
    // Tool 7001 is already in the full group and is still taken here, so repeats are judged within
    // one group. The second drop of it reports done and leaves the count at 1.
    EXPECT_EQ(host.page.DropTool(first.CenterPoint().x, first.CenterPoint().y, nullptr, 7001), Page::kDropDone);
    EXPECT_EQ(host.page.DropTool(first.CenterPoint().x, first.CenterPoint().y, nullptr, 7001), Page::kDropDone);
    EXPECT_EQ(host.page.GetToolboxData(other)->GetToolboxItemCount(), 1) << "a tool the group holds changes nothing";
    // Saved: the configuration stays well formed with all 37 dropped tools.
    host.Click(Page::kSave);
    // The 36 tools of the full group and the one of the other group. The preset's own tool 6002
    // falls below 7000 and is not counted.
    EXPECT_EQ(host.Stored("count(//Toolbox_Sequence[@Name='First']/Toolbox/Item[@ID >= 7000])"), "37");

    struct Lines {
        std::vector<int> counts;
        int kind;
        bool adding;
        bool refused;
    };
    // The cases sit on both sides of each limit. For kind 1, 30 times 2 makes 60 and passes, while
    // 61 or one more group is refused. For kind 2, 14 times 4 makes 56 and passes, while 57 or one
    // more group is refused.
    const Lines limits[] = {
        {std::vector<int>(30, 2), 1, false, false}, {std::vector<int>(30, 2), 1, true, true},
        {{59}, 1, false, false},                    {{61}, 1, false, true},
        {std::vector<int>(14, 4), 2, false, false}, {std::vector<int>(14, 4), 2, true, true},
        {{56}, 2, false, false},                    {{57}, 2, false, true},
        {{}, 2, true, false},
    };
    for (const Lines& l : limits)
        EXPECT_EQ(Page::TooManyLines(l.counts, l.kind, l.adding), l.refused) << l.counts.size() << " " << l.kind;
}

// The handles show their group picture (five states stacked) by the preset's or the added
// group's bitmap, the trash box its trash picture; a press on a handle takes the group's picture
// as the drag image, and the drag's release over the trash box asks before the group goes.
TEST(ToolbarConfigPage, HandlesAndTheTrashShowTheirPicturesAndAGroupDragsItsPicture)
{
    ASSERT_TRUE(MakeUiThread());
    PageHost host;
    using Page = CVToolbarConfigPage;
    // Multiplies before dividing, as whole numbers would lose the fraction otherwise: at 150
    // percent this gives 6000 / 100 = 60, where 150 / 100 taken first would leave 40.
    const int side = 40 * host.page.GetSizePercent() / 100;
    ASSERT_NE(host.page.GetTrashImage(), nullptr);
    EXPECT_EQ(host.page.GetTrashImage()->GetSize(), CSize(48, 48));
    auto* trash = dynamic_cast<CEXButton*>(host.page.GetDlgItem(Page::kTrash));
    ASSERT_NE(trash, nullptr);
    // Compares pointers: the button must show the page's own image object, not an equal copy.
    EXPECT_EQ(trash->GetIcon(), host.page.GetTrashImage());
    host.Click(Page::kEdit);
    host.Click(Page::kAddGroup);
    ASSERT_EQ(host.page.GetGroupCount(), 2);
    // Group 0 comes from the preset, which names no bitmap, and group 1 from the Add button. The
    // handle's control id doubles as its bitmap number.
    const struct {
        int group;
        int bitmap;
    } handles[] = {{0, 6314}, {1, 6063}};
    for (const auto& h : handles) {
        auto* handle = dynamic_cast<CXButtonBmp*>(host.page.GetHandle(h.group));
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->GetDlgCtrlID(), h.bitmap);
        BITMAP strip{};
        ASSERT_NE(handle->GetStrip().GetSafeHandle(), nullptr) << h.bitmap;
        handle->GetStrip().GetBitmap(&strip);
        // Five square states on top of one another, so the strip is five times as high as it is
        // wide.
        EXPECT_EQ(strip.bmHeight, 5 * strip.bmWidth) << h.bitmap;
        EXPECT_EQ(handle->GetImgOrder(), CXButtonBmp::IMG_STACKED);
    }

    CButton* handle = host.page.GetHandle(1);
    CRect from;
    handle->GetWindowRect(&from);
    CRect bin;
    trash->GetWindowRect(&bin);
    // Hands the page a mouse message as if it came from the handle. The cursor is moved to the
    // same point first, so code reading the cursor and code reading the message agree on the
    // place.
    auto send = [&](UINT message, CPoint at) {
        ::SetCursorPos(at.x, at.y);
        MSG msg{handle->GetSafeHwnd(), message, 0, 0, 0, {at.x, at.y}};
        // Called through CWnd, where the method is public; being virtual, it still runs the page's
        // own override.
        return static_cast<CWnd&>(host.page).PreTranslateMessage(&msg);
    };
    send(WM_LBUTTONDOWN, from.CenterPoint());
    // The press alone must create the drag image, before any move.
    ASSERT_EQ(host.page.GetDragImage().GetImageCount(), 1);
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(host.page.GetDragImage().GetSafeHandle(), &cx, &cy);
    EXPECT_EQ(CSize(cx, cy), CSize(side, side));
    send(WM_MOUSEMOVE, bin.CenterPoint());
    host.answer = IDCANCEL;
    // The release counts as handled even when the question is declined, and the group stays.
    EXPECT_TRUE(send(WM_LBUTTONUP, bin.CenterPoint()));
    EXPECT_EQ(host.Asked(), (std::vector<std::wstring>{Text(1189)}));
    EXPECT_EQ(host.page.GetGroupCount(), 2) << "kept on Cancel";
    // The release ended the first drag, so the second needs the whole sequence again. The
    // rectangles still hold because the group was kept.
    send(WM_LBUTTONDOWN, from.CenterPoint());
    send(WM_MOUSEMOVE, bin.CenterPoint());
    host.answer = IDOK;
    EXPECT_TRUE(send(WM_LBUTTONUP, bin.CenterPoint()));
    EXPECT_EQ(host.page.GetGroupCount(), 1);
}

TEST(ToolbarConfigPage, OkHandsTheSelectedPresetToTheToolboxes)
{
    ASSERT_TRUE(MakeUiThread());
    PageHost host;
    toolbarconfigpagetest::Codes codes;
    // Taken through the viewer's object lookup, where the host registered its toolbox manager.
    auto* live = static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager));
    ASSERT_NE(live, nullptr);
    // Attached before OK is pressed, since the codes are sent while OnOK runs.
    live->GetChangeSubject()->Attach(&codes);
    host.Choose(1);
    host.page.OnOK();
    // The comparison covers order and number: 109 first, then 102, and nothing else.
    EXPECT_EQ(codes.seen, (std::vector<int>{109, 102}));
    // Kind 1 is the simple one, whose default was First when the host was loaded.
    EXPECT_EQ(live->GetTBPresetName(1), CString(L"Second"));
    // The observer is declared after the host and so is destroyed first; left attached, the
    // subject would keep a pointer to a dead object.
    live->GetChangeSubject()->Detach(&codes);
}
