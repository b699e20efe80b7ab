// The hot-key page made offscreen over the viewer's real key map and a configuration written
// here, with a plug-in category of its own: which keys each category refuses, the question
// before a key is replaced, Assign with OK and with Cancel (the stored ui_map read back by
// xmllint), Remove, "Set as default" answered No and Yes, and keys the shortcut box refuses.
#include "api/config/tests/ConfigTestHost.h"
#include "Ylvane/XMsgBox.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/actions/VUIMapManager.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/options/VPageHotkey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hotkeypagetest {

using Page = CVPageHotkey;

constexpr UINT kKeyC = 0x43, kKeyZ = 0x5A;
// The key map's own form has the modifier sum in the high word and the key in the low, so 0x10 and
// 0x51 make 0x100051. AddPluginCategory passes the same combination with the halves the other way
// round, as 0x510010.
constexpr UINT kShiftQ = 0x100051;
constexpr int kBoundAction = 45011; // holds D by default
constexpr int kUnboundAction = 45025;

// HostLookup is a plain function pointer and can't carry a KeysHost, so the constructor publishes
// its settings here and the destructor clears them. Two hosts must not be alive at once.
configtest::Settings* g_settings = nullptr;

void* HostLookup(UINT id)
{
    // The pointer travels as void*, so it is cast to the interface first; the receiver has to cast
    // back to that same type. Every other id gets null.
    return id == corbant::kGlobalSettingManager ? static_cast<IXSettingManager*>(g_settings) : nullptr;
}

// The map belongs to the process-wide object set and outlives a test, which is why KeysHost clears
// it on entry and on exit.
CVUIMapManager& Map()
{
    return CVViewerObjectSet::Get().UIMapManager();
}

// A plug-in's category with two actions: Z and Shift+Q.
void AddPluginCategory()
{
    const PFN_SYSTEM_ACTION run = &CVSysHotKeyActionProcessor::ActionPrevStudy;
    _ACTIONINFO actions[2] = {_ACTIONINFO(L"Plug-in zoom", 7001, run, L"PLUGIN"),
                              _ACTIONINFO(L"Plug-in quit", 7002, run, L"PLUGIN")};
    // The key in the high word, the modifier sum in the low.
    UINT keys[2] = {kKeyZ << 16, (0x51u << 16) | 0x10};
    Map().AddActions(actions, 2, L"PLUGIN", keys);
}

struct KeysHost {
    explicit KeysHost(const std::string& general = "")
    {
        // The configuration has to be in place before LoadKeyMap further down, which takes in the
        // user's ui_map: the "Set as default" test needs such a key to be live once this
        // constructor returns. The plug-in category is added to the freshly loaded map.
        EXPECT_TRUE(settings.Load("<viewer_config><General>" + general + "</General></viewer_config>"));
        g_settings = &settings;
        m_previous = halvex::GetGlobalFunctionPtr();
        halvex::SetGlobalFunctionPtr(&HostLookup);
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.Set(corbant::kViewerUIMapManager, static_cast<IVUIMapManager*>(&Map()));
        CVViewerMLSupport::LoadStringTable();
        Map().ClearKeyMap();
        Map().LoadKeyMap();
        AddPluginCategory();
        parent.CreateEx(0, AfxRegisterWndClass(0), L"options", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr);
        // Each message is kept as text, slash, type, so a refusal reads "Already assigned key./2"
        // and a question ends in "/1". The reply is read when the message comes up, so a test may
        // change answer between two clicks.
        CXMsgBox::SetAnswerHook([this](const CString& text, int type) {
            questions.push_back(std::wstring(text.GetString()) + L"/" + std::to_wstring(type));
            return answer;
        });
        settings.stores = 0;
    }
    ~KeysHost()
    {
        // The hook captures this object, so it goes first. The map is cleared while the settings
        // and the host function are still in place, and g_settings is dropped last.
        CXMsgBox::SetAnswerHook(nullptr);
        parent.DestroyWindow();
        Map().ClearKeyMap();
        halvex::SetGlobalFunctionPtr(m_previous);
        g_settings = nullptr;
    }
    std::string Stored(const std::string& xpath) { return configtest::XPath(settings.Write("hot_keys.xml"), xpath); }
    int Holder(UINT key) const
    {
        const _KEYIDMAP* entry = Map().FindSystemActionByKey(key);
        return entry != nullptr ? entry->Pair().actionId : 0;
    }

    configtest::Settings settings;
    configtest::Lookups lookups;
    CWnd parent;
    std::vector<std::wstring> questions;
    int answer = IDOK;

private:
    PFN_VIEWER_HOST_FUNCTION m_previous = nullptr;
};

HWND Item(CWnd& page, UINT id)
{
    return ::GetDlgItem(page.m_hWnd, static_cast<int>(id));
}

std::wstring Text(CWnd& page, UINT id)
{
    wchar_t text[256] = L"";
    ::GetWindowTextW(Item(page, id), text, 256);
    return text;
}

// CB_SETCURSEL doesn't notify the parent, so CBN_SELCHANGE is sent by hand; without it the page
// would not learn of the new category. A failed ASSERT leaves this helper, not the test that
// called it.
void SelectCategory(Page& page, const wchar_t* module)
{
    const HWND list = Item(page, Page::kCategory);
    const LRESULT index = ::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(module));
    ASSERT_GE(index, 0) << module;
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(page.m_hWnd, WM_COMMAND, MAKEWPARAM(Page::kCategory, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// Selects the command row of that action in the current category.
void SelectAction(Page& page, int action)
{
    const CVUIMapManager::KeyList* actions = Map().GetModuleActions(page.GetCategory());
    ASSERT_NE(actions, nullptr);
    // The row in the list is taken to be the index in the module's action list, so the page must
    // fill its rows in that order.
    int row = -1;
    for (size_t i = 0; i < actions->size(); ++i)
        if ((*actions)[i]->Pair().actionId == action)
            row = static_cast<int>(i);
    ASSERT_GE(row, 0) << action;
    LVITEMW state{};
    // LVM_SETITEMSTATE changes just the bits named in the mask, and the list view itself notifies
    // the page, so no message by hand is needed here, unlike with the category box.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(Item(page, Page::kCommands), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
}

void Press(Page& page, UINT key)
{
    ::SendMessageW(Item(page, Page::kShortcut), WM_KEYDOWN, key, 1);
}

// BM_CLICK is sent, not posted: the page's handler, with any message it raises, has finished when
// this returns.
void Click(Page& page, UINT id)
{
    ::SendMessageW(Item(page, id), BM_CLICK, 0, 0);
}

// A plain key no category holds.
UINT FreeKey()
{
    // Runs from A to Z. Every category is checked, not just SYSTEM, because Assign in SYSTEM
    // refuses a key that another category holds. 0 means all 26 letters are taken.
    for (UINT key = 0x41; key <= 0x5A; ++key) {
        bool held = false;
        for (const CString& module : Map().GetModuleNames())
            held = held || Map().FindActionByKey(key, module) != nullptr;
        if (!held)
            return key;
    }
    return 0;
}

// The count arrives as text: "1" when the configuration stores this pair once and "0" when it
// doesn't store it.
std::string Bound(int action, UINT key)
{
    return "count(//General/ui_map/key_map[@module_id='SYSTEM' and @action_id='" + std::to_string(action) +
           "' and @key_code='" + std::to_string(key) + "'])";
}

// The cases live in the namespace too: the unity batch holds other pages' helpers.

TEST(HotkeyPage, EachCategoryRefusesTheKeysOfItsScope)
{
    ASSERT_TRUE(MakeUiThread());
    KeysHost host;
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    EXPECT_EQ(page.GetCategory(), CString(L"SYSTEM"));
    EXPECT_GT(::SendMessageW(Item(page, Page::kCommands), LVM_GETITEMCOUNT, 0, 0), 100);

    // SYSTEM checks every category: the plug-in's Z is refused.
    SelectAction(page, kUnboundAction);
    Press(page, kKeyZ);
    EXPECT_EQ(page.Shortcut().GetKeyCode(), kKeyZ);
    Click(page, Page::kAssign);
    ASSERT_EQ(host.questions, (std::vector<std::wstring>{L"Already assigned key./2"}));
    EXPECT_EQ(page.Shortcut().GetKeyCode(), 0u);
    EXPECT_EQ(Text(page, Page::kShortcut), L"");
    EXPECT_EQ(Map().GetActionKeyCode(kUnboundAction, L"SYSTEM"), 0u);

    // The plug-in's category checks its own only: C, held by SYSTEM, is taken; its own Z is not.
    const int cHolder = host.Holder(kKeyC);
    ASSERT_NE(cHolder, 0);
    SelectCategory(page, L"PLUGIN");
    SelectAction(page, 7001);
    Press(page, kKeyC);
    const CString holderName = Map().FindSystemActionByKey(kKeyC)->Pair().caption;
    EXPECT_EQ(Text(page, Page::kAssignedTo), L"Currently assigned to : " + std::wstring(holderName.GetString()));
    host.questions.clear();
    Click(page, Page::kAssign);
    EXPECT_EQ(host.questions, (std::vector<std::wstring>{L"Already assigned key, continue anyway?/1"}));
    // The same key now has two holders, one per category; hence the lookups that take a module
    // name.
    EXPECT_EQ(Map().GetActionKeyCode(7001, L"PLUGIN"), kKeyC);
    EXPECT_EQ(host.Holder(kKeyC), cHolder) << "SYSTEM keeps its C";
    // C now belongs to 7001 in this same category, so the question turns into a refusal and 7002
    // keeps Shift+Q.
    SelectAction(page, 7002);
    Press(page, kKeyC);
    host.questions.clear();
    Click(page, Page::kAssign);
    EXPECT_EQ(host.questions, (std::vector<std::wstring>{L"Already assigned key./2"}));
    EXPECT_EQ(Map().GetActionKeyCode(7002, L"PLUGIN"), kShiftQ);
    page.OnCancel();
    page.DestroyWindow();
}

TEST(HotkeyPage, ReplacingAKeyAsksAndOkStoresIt)
{
    ASSERT_TRUE(MakeUiThread());
    KeysHost host;
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    const UINT kFree = FreeKey();
    ASSERT_NE(kFree, 0u);
    const UINT old = Map().GetActionKeyCode(kBoundAction, L"SYSTEM");
    ASSERT_NE(old, 0u);
    SelectAction(page, kBoundAction);
    Press(page, kFree);
    host.answer = IDCANCEL;
    Click(page, Page::kAssign);
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(Map().GetActionKeyCode(kBoundAction, L"SYSTEM"), old) << "No changes nothing";

    // There is no new key press here: after the answer Cancel the box still holds the key, whereas
    // a refusal empties it.
    host.answer = IDOK;
    Click(page, Page::kAssign);
    EXPECT_EQ(Map().GetActionKeyCode(kBoundAction, L"SYSTEM"), kFree);
    EXPECT_EQ(host.Holder(old), 0) << "the old key is free";
    EXPECT_EQ(host.Holder(kFree), kBoundAction);
    EXPECT_EQ(host.Stored(Bound(kBoundAction, kFree)), "0") << "nothing stored before OK";
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(host.Stored(Bound(kBoundAction, kFree)), "1");
    EXPECT_EQ(host.Stored(Bound(kBoundAction, old)), "0");
    page.DestroyWindow();
}

TEST(HotkeyPage, CancelTakesBackAssignAndRemove)
{
    ASSERT_TRUE(MakeUiThread());
    KeysHost host;
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    const std::string before = host.Stored("count(//key_map)");
    const UINT kFree = FreeKey();
    ASSERT_NE(kFree, 0u);
    SelectAction(page, kUnboundAction);
    Press(page, kFree);
    Click(page, Page::kAssign);
    EXPECT_EQ(host.Holder(kFree), kUnboundAction);
    const UINT old = Map().GetActionKeyCode(kBoundAction, L"SYSTEM");
    SelectAction(page, kBoundAction);
    Click(page, Page::kRemove);
    EXPECT_EQ(Map().GetActionKeyCode(kBoundAction, L"SYSTEM"), 0u);
    page.OnCancel();
    EXPECT_EQ(host.Holder(kFree), 0);
    EXPECT_EQ(Map().GetActionKeyCode(kBoundAction, L"SYSTEM"), old);
    EXPECT_EQ(host.Stored("count(//key_map)"), before);
    EXPECT_EQ(host.Stored(Bound(kUnboundAction, kFree)), "0");
    page.DestroyWindow();
}

TEST(HotkeyPage, KeysTheBoxRefusesAndRemoveWithoutAKey)
{
    ASSERT_TRUE(MakeUiThread());
    KeysHost host;
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    SelectAction(page, kUnboundAction);
    // 16, 17 and 27 are the virtual-key codes of Shift, Ctrl and Esc; the box takes none of the
    // others either. It stays at 0 for each, and Assign with an empty box raises no message and
    // changes nothing.
    for (const UINT key : {0u, 16u, 17u, 27u, 255u, 300u, 0x10000u}) {
        Press(page, key);
        EXPECT_EQ(page.Shortcut().GetKeyCode(), 0u) << key;
        Click(page, Page::kAssign);
    }
    // The low word is a good key, Q, but the high word 0x7F isn't an accepted modifier sum; the
    // whole code is turned down, not cut to Q.
    page.Shortcut().SetKeyCode(0x7F0051);
    EXPECT_EQ(page.Shortcut().GetKeyCode(), 0u) << "an unknown modifier";
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(Map().GetActionKeyCode(kUnboundAction, L"SYSTEM"), 0u);
    // The action has no key: Remove has nothing to take.
    Click(page, Page::kRemove);
    // Null here means that neither the refused keys nor the idle Remove brought a pending key map
    // into being.
    EXPECT_EQ(Map().GetPendingKeyMap(), IXMLDOMNodePtr());
    page.OnCancel();
    page.DestroyWindow();
}

TEST(HotkeyPage, SetAsDefaultAsksAndTakesTheUsersKeysAwayOnOkOnly)
{
    ASSERT_TRUE(MakeUiThread());
    UINT kFree = 0;
    {
        // A free key has to be known before the user's configuration can be written with it. The
        // probe's braces end its life before the second host starts, as both use g_settings and
        // the one map.
        KeysHost probe;
        kFree = FreeKey();
    }
    ASSERT_NE(kFree, 0u);
    const std::string user = "<ui_map><key_map module_id=\"SYSTEM\" action_id=\"" + std::to_string(kUnboundAction) +
                             "\" key_code=\"" + std::to_string(kFree) + "\"/></ui_map>";
    KeysHost host(user);
    ASSERT_EQ(host.Holder(kFree), kUnboundAction);
    {
        Page page;
        ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
        host.answer = IDCANCEL;
        Click(page, Page::kSetDefault);
        EXPECT_EQ(host.questions.size(), 1u);
        EXPECT_EQ(host.Holder(kFree), kUnboundAction) << "No changes nothing";
        host.answer = IDOK;
        Click(page, Page::kSetDefault);
        EXPECT_EQ(host.Holder(kFree), 0) << "the live map has the defaults";
        EXPECT_EQ(host.Stored(Bound(kUnboundAction, kFree)), "1") << "the configuration keeps the user's keys";
        page.OnCancel();
        EXPECT_EQ(host.Holder(kFree), kUnboundAction) << "Cancel brings them back";
        page.DestroyWindow();
    }
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    // The answer is still IDOK from the block above, so the question is accepted at once.
    Click(page, Page::kSetDefault);
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(host.Holder(kFree), 0);
    // With OnApply the reset reaches the configuration: the same query gave "1" while the reset
    // was pending.
    EXPECT_EQ(host.Stored(Bound(kUnboundAction, kFree)), "0");
    page.DestroyWindow();
}

} // namespace hotkeypagetest
