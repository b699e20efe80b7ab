/*
 * Runs the viewer's key map, hot-key processor and shortcut box against a faked host. Most tests
 * load a small XML configuration through the fixture, let the map rebuild itself from it, and then
 * check two results: what the lookups answer and what the map wrote back into the same document.
 * The map belongs to the process-wide object set and outlives a single test, so the fixture clears
 * it before and after each one. The fakes reach the code under test through one global lookup
 * function, which is swapped in for the length of a test.
 */
#include "viewer/actions/VUIMapManager.h"

#include "../../loading/tests/ViewerTestHost.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXLogManager.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "api/framework/StandInJournal.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/VEditShortcut.h"
#include "viewer/toolbox/VFUManager.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using viewertesthost::XPath;

// Keeps each log entry as one line of text, level and kind first, so that a test can compare it
// whole: level 3 and kind 2 begin the line with "3/2 ".
class LogFake : public IXLogManager {
public:
    int WriteLog(int level, int kind, LPCWSTR source, LPCWSTR where, LPCWSTR message) override
    {
        CString line;
        line.Format(L"%d/%d %s::%s %s", level, kind, source, where, message);
        lines.push_back(line);
        return 1;
    }
    std::vector<CString> lines;
};

class KeyMapTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before the lookup is installed, because HostLookup is a plain function without an
        // object and finds the fakes only through this pointer.
        Current() = this;
        m_previous = halvex::GetGlobalFunctionPtr();
        halvex::SetGlobalFunctionPtr(&HostLookup);
        CVViewerMLSupport::LoadStringTable();
        Map().ClearKeyMap();
        // Drops the calls recorded so far, so that a test sees only its own.
        TakeStandInCalls();
    }
    void TearDown() override
    {
        // The map is emptied while the fakes can still be looked up; only then do the previous
        // lookup and the null pointer come back.
        Map().ClearKeyMap();
        halvex::SetGlobalFunctionPtr(m_previous);
        Current() = nullptr;
    }
    // Returns a reference to the function's static pointer, so that SetUp and TearDown can assign
    // through the call.
    static KeyMapTest*& Current()
    {
        static KeyMapTest* test = nullptr;
        return test;
    }
    // Answers with the fakes of the running test; an id not listed here, or a call while no test
    // runs, gets null.
    static void* HostLookup(UINT id)
    {
        KeyMapTest* test = Current();
        if (test == nullptr)
            return nullptr;
        switch (id) {
        case corbant::kGlobalStudyListModule: return &test->studyList;
        case corbant::kGlobalLogManager: return &test->log;
        case corbant::kGlobalSettingManager: return &test->settings;
        default: return nullptr;
        }
    }
    static CVUIMapManager& Map() { return CVViewerObjectSet::Get().UIMapManager(); }
    // Builds the key map over that viewer configuration.
    void Build(const CString& config)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(settings.Load(config));
        // Lets a test build twice: bindings of the earlier configuration do not reach the next
        // one.
        Map().ClearKeyMap();
        EXPECT_EQ(Map().LoadKeyMap(), 1);
    }
    // The count comes back as text, hence comparisons with "1" and not 1. The predicate goes
    // between the brackets as it is and must not be empty.
    std::string Count(const std::string& predicate)
    {
        return XPath(settings.Document(), "count(//General/ui_map/key_map[" + predicate + "])");
    }

    viewertesthost::SettingManagerFake settings{viewertesthost::Scratch("key_map.xml")};
    viewertesthost::StudyListFake studyList;
    LogFake log;

private:
    PFN_VIEWER_HOST_FUNCTION m_previous = nullptr;
};

// Has a General element but no ui_map, so what the lookups return under it are the built-in
// defaults.
constexpr const wchar_t* kEmptyGeneral = L"<viewer_config><General/></viewer_config>";

TEST_F(KeyMapTest, KeyCodesOfModifierSums)
{
    struct Case {
        UINT sum;
        UINT flags;
        UINT code;
    };
    // The modifier sits above the low 16 bits: 'D' is 0x44, so sum 0x12 gives 0x120000 + 0x44 =
    // 0x120044. Sums do not map one to one: 0x11 is expected to share the code of 0x10, 0x33 that
    // of 0x12, and 0x21 to 0x23 leave the bare key.
    const Case cases[] = {
        {0x00, 0, 0x44},     {0x10, 0, 0x100044}, {0x11, 0, 0x100044}, {0x12, 0, 0x120044},
        {0x33, 0, 0x120044}, {0x21, 0, 0x44},     {0x22, 0, 0x44},     {0x23, 0, 0x44},
        {0x00, 0x2000, 0x120044}, // the message's Alt-down flag wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVUIMapManager::MakeKeyCode(c.sum, 'D', 1, c.flags), c.code) << std::hex << c.sum;
}

TEST_F(KeyMapTest, CatalogueDefaultsAndLookups)
{
    Build(kEmptyGeneral);
    CVUIMapManager& map = Map();
    ASSERT_NE(map.GetModuleActions(L"SYSTEM"), nullptr);
    EXPECT_EQ(map.GetModuleActions(L"SYSTEM")->size(), 129u);
    struct Case {
        int action;
        UINT code;
    };
    // Code 0 means that the action has no key. The others are virtual-key codes with an optional
    // modifier: 112 and 123 are F1 and F12, 0x25 is the left arrow, 0x100044 is Shift + D.
    const Case defaults[] = {{45012, 0x100044}, {45011, 0x44}, {45000, 0x31}, {45009, 0x30},
                             {45121, 112},      {45132, 123},  {45025, 0},    {45017, 0x25}};
    for (const Case& c : defaults) {
        EXPECT_EQ(map.GetActionKeyCode(c.action, L"SYSTEM"), c.code) << c.action;
        // An action without a key cannot be found by key, so the reverse lookup is checked for
        // real codes only.
        if (c.code != 0) {
            ASSERT_NE(map.FindSystemActionByKey(c.code), nullptr) << c.action;
            EXPECT_EQ(map.FindSystemActionByKey(c.code)->Pair().actionId, c.action);
        }
    }
    EXPECT_EQ(map.FindSystemActionByKey(0), nullptr);
    EXPECT_EQ(map.GetActionKeyCode(45036, L"SYSTEM"), 0u);
    // The dedicated keypad has no action list to walk through, although GetActionOfKey answers for
    // it.
    EXPECT_EQ(map.GetModuleActions(L"DEDICATED_HOTKEY"), nullptr);

    // The dedicated keys are told apart by their modifier sum.
    const _ACTIONHANDLER prevStudy = map.GetActionOfKey(0x33, 0x120078, L"DEDICATED_HOTKEY");
    EXPECT_TRUE(prevStudy.system == &CVSysHotKeyActionProcessor::ActionPrevStudy);
    // Same key code as above, and MakeKeyCode folds the sums 0x33 and 0x12 into the same 0x12
    // prefix, so the code alone could not separate the two.
    EXPECT_FALSE(map.GetActionOfKey(0x12, 0x120078, L"DEDICATED_HOTKEY").IsSet());
    EXPECT_TRUE(map.GetActionOfKey(0, 0x100044, L"SYSTEM").system == &CVSysHotKeyActionProcessor::ActionPlayDictatedData);
    EXPECT_FALSE(map.GetActionHandler(0x51, L"SYSTEM").IsSet());
    EXPECT_FALSE(map.GetActionHandler(0x31, L"Nobody").IsSet());

    // A module registers once; a rebuild registers the same actions again.
    _ACTIONINFO extra{L"Extra", 45999, &CVSysHotKeyActionProcessor::ActionPan, L"SYSTEM"};
    UINT key = MakeActionKey('Q');
    map.AddActions(&extra, 1, L"SYSTEM", &key);
    // Still 129: the late AddActions for a module already registered added nothing.
    EXPECT_EQ(map.GetModuleActions(L"SYSTEM")->size(), 129u);
    map.ClearKeyMap();
    map.LoadKeyMap();
    EXPECT_EQ(map.GetModuleActions(L"SYSTEM")->size(), 129u);
    EXPECT_EQ(map.GetModuleNames().size(), 1u);

    CString text;
    map.GetActionKeyText(text, 45012, L"SYSTEM");
    EXPECT_EQ(text, L"Shift + D");
    // The string still holds "Shift + D" here, so this also shows that an action without a key
    // empties the text.
    map.GetActionKeyText(text, 45025, L"SYSTEM");
    EXPECT_EQ(text, L"");
}

TEST_F(KeyMapTest, TheKeysThePresetMenuPrintsAreTheFunctionKeysAndThePagingKeysStayFree)
{
    Build(kEmptyGeneral);
    CVUIMapManager& map = Map();
    // The preset menu prints the key of action 45121 + n beside preset n.
    struct Printed {
        int action;
        UINT code;
        const wchar_t* text;
    };
    // For n = 2 the action is 45123 and its code 0x72, which is F3.
    const Printed printed[] = {{45121, 0x70, L"F1"}, {45122, 0x71, L"F2"}, {45123, 0x72, L"F3"},
                               {45124, 0x73, L"F4"}, {45125, 0x74, L"F5"}, {45126, 0x75, L"F6"}};
    for (const Printed& p : printed) {
        CString text;
        map.GetActionKeyText(text, p.action, L"SYSTEM");
        EXPECT_EQ(text, CString(p.text)) << p.action;
        // The six actions share one handler, so the handler alone does not tell which preset is
        // meant.
        EXPECT_TRUE(map.GetActionHandler(p.code, L"SYSTEM").system == &CVSysHotKeyActionProcessor::ActionFunctionKey)
            << p.action;
    }
    // Page Up and Page Down, alone or with a modifier the dedicated keypad does not send, are
    // no system action's: the 2D view pages with them.
    const UINT paging[] = {0x21, 0x22, 0x100021, 0x100022, 0x110021, 0x110022};
    for (UINT code : paging) {
        EXPECT_EQ(map.FindSystemActionByKey(code), nullptr) << std::hex << code;
        EXPECT_FALSE(map.GetActionHandler(code, L"SYSTEM").IsSet()) << std::hex << code;
    }
}

TEST_F(KeyMapTest, KeyTexts)
{
    struct Case {
        UINT code;
        const wchar_t* text;
    };
    // The upper part picks the modifier name and the low part the key name: 0x110074 is 0x11
    // (Ctrl) over 0x74 (F5). Prefix 0x13 adds no modifier text, and Escape (27) has an empty text.
    const Case cases[] = {{0x110074, L"Ctrl + F5"}, {0x100060, L"Shift + KEYPAD 0"}, {65, L"A"},
                          {0x120025, L"Alt + Left"}, {32, L"SpaceBar"},          {27, L""},
                          {220, L"\\"},              {0x13006B, L"KEYPAD '+'"}};
    for (const Case& c : cases)
        EXPECT_EQ(CVEditShortcut::KeyCodeToText(c.code), CString(c.text)) << std::hex << c.code;
    // Code 0 gives some text here, whereas GetActionKeyText gives an empty one for an action
    // without a key.
    EXPECT_FALSE(CVEditShortcut::KeyCodeToText(0).IsEmpty());
}

// Keys sent to the box as the window layer delivers them: a named key is taken with its text, a
// modifier alone or Escape leaves the box empty and the code 0, Alt alone changes nothing, and
// nothing is ever typed into it.
TEST_F(KeyMapTest, TheShortcutBoxCapturesKeyMessages)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"keys", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr));
    CVEditShortcut box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 20), &parent, 7001));
    // The rows are one sequence, not separate cases: a message that changes nothing is expected to
    // show the result of the row before it. The last two rows, for example, keep the 81 that
    // pressing Q set.
    const struct {
        UINT key;
        UINT message;
        UINT code;
        const wchar_t* text;
    } presses[] = {
        {'A', WM_KEYDOWN, 65, L"A"},
        {18, WM_SYSKEYDOWN, 65, L"A"},  // Alt alone: the box keeps what it had
        {18, WM_KEYDOWN, 65, L"A"},
        {116, WM_KEYDOWN, 116, L"F5"},
        {16, WM_KEYDOWN, 0, L""},       // Shift alone is no binding
        {96, WM_KEYDOWN, 96, L"KEYPAD 0"},
        {17, WM_KEYDOWN, 0, L""},       // nor is Ctrl alone
        {220, WM_KEYDOWN, 220, L"\\"},
        {27, WM_KEYDOWN, 0, L""},
        {'Q', WM_KEYDOWN, 81, L"Q"},
        {'Q', WM_KEYUP, 81, L"Q"},
        {'z', WM_CHAR, 81, L"Q"},
    };
    for (const auto& p : presses) {
        // SendMessage returns after the box has handled the message, so its state can be read at
        // once. No message loop translates keys here; WM_CHAR arrives only where a row sends it.
        box.SendMessage(p.message, p.key, 1);
        EXPECT_EQ(box.GetKeyCode(), p.code) << p.key << " " << p.message;
        CString shown;
        box.GetWindowText(shown);
        EXPECT_EQ(shown, CString(p.text)) << p.key << " " << p.message;
    }
    box.ClearShortcut();
    EXPECT_EQ(box.GetKeyCode(), 0u);
    CString shown;
    box.GetWindowText(shown);
    EXPECT_TRUE(shown.IsEmpty());
    box.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(KeyMapTest, UserBindingsAndTheirXml)
{
    // The entries cover, in order: a key taken away with 0, the same action bound twice, action
    // 45036 under SYSTEM, values held in child elements instead of attributes, three numbers that
    // are not accepted (negative, 2^32 and hexadecimal), elements without values, and an
    // unregistered module.
    Build(L"<viewer_config><General><ui_map>"
          L"<key_map module_id='SYSTEM' key_code='0' action_id='45010'/>"
          L"<key_map module_id='SYSTEM' key_code='70' action_id='45013'/>"
          L"<key_map module_id='SYSTEM' key_code='71' action_id='45013'/>"
          L"<key_map module_id='SYSTEM' key_code='66' action_id='45036'/>"
          L"<key_map><module_id>SYSTEM</module_id><key_code>75</key_code><action_id>45015</action_id></key_map>"
          L"<key_map module_id='SYSTEM' key_code='-5' action_id='45014'/>"
          L"<key_map module_id='SYSTEM' key_code='4294967296' action_id='45020'/>"
          L"<key_map module_id='SYSTEM' key_code='0x41' action_id='45021'/>"
          L"<key_map/><key_map>text</key_map>"
          L"<key_map module_id='Elsewhere' key_code='90' action_id='7'/>"
          L"</ui_map></General></viewer_config>");
    CVUIMapManager& map = Map();
    struct Case {
        int action;
        UINT code;
    };
    // Of two entries for 45013 the later one wins, 71 over 70. A number that is not accepted
    // leaves its action without a key instead of falling back to the default, while 45012, absent
    // from the file, keeps its default.
    const Case bound[] = {{45010, 0}, {45013, 71}, {45015, 75}, {45014, 0}, {45020, 0}, {45021, 0}, {45012, 0x100044}};
    for (const Case& c : bound)
        EXPECT_EQ(map.GetActionKeyCode(c.action, L"SYSTEM"), c.code) << c.action;
    EXPECT_EQ(map.FindSystemActionByKey('C'), nullptr); // C no longer closes the exam
    EXPECT_FALSE(map.GetActionHandler(90, L"Elsewhere").IsSet());
    EXPECT_EQ(map.GetActionKeyCode(45036, L"SYSTEM"), 0u);

    // The configuration kept: well formed, the Mammo copy beside its SYSTEM binding, every
    // default that the file lacked added, nothing of the dedicated keypad.
    EXPECT_TRUE(viewertesthost::WellFormed(settings.Document()));
    EXPECT_EQ(Count("@module_id='Mammo' and @action_id='45036' and @key_code='66'"), "1");
    EXPECT_EQ(Count("@module_id='SYSTEM' and @action_id='45036' and @key_code='66'"), "1");
    // Codes are written in decimal: 0x100044 is 1048576 + 68 = 1048644.
    EXPECT_EQ(Count("@module_id='SYSTEM' and @action_id='45012' and @key_code='1048644'"), "1");
    EXPECT_EQ(Count("@module_id='SYSTEM' and @action_id='45000' and @key_code='49'"), "1");
    EXPECT_EQ(Count("@module_id='SYSTEM' and @action_id='45009' and @key_code='48'"), "1");
    EXPECT_EQ(Count("@module_id='DEDICATED_HOTKEY'"), "0");
    // Pins the order in which the attributes of the last element are written.
    EXPECT_EQ(XPath(settings.Document(), "name(//ui_map/key_map[last()]/@*[1])"), "module_id");
    EXPECT_EQ(XPath(settings.Document(), "name(//ui_map/key_map[last()]/@*[3])"), "action_id");
    EXPECT_GE(settings.saves, 1);

    // Reset: the defaults in force and written back, one element per action.
    EXPECT_EQ(map.ResetUserKeyMap(), 1);
    EXPECT_EQ(map.GetActionKeyCode(45010, L"SYSTEM"), static_cast<UINT>('C'));
    // As many elements as the catalogue has actions, so the double entry for 45013 is gone; its
    // default key is 80, the letter P.
    EXPECT_EQ(Count("@module_id='SYSTEM'"), "129");
    EXPECT_EQ(Count("@module_id='SYSTEM' and @action_id='45013' and @key_code='80'"), "1");
    EXPECT_EQ(Count("@module_id='Mammo'"), "0");

    // What the option page writes: every registered module, nothing of the dedicated keypad.
    EXPECT_EQ(map.WriteKeyMap(), 1);
    ASSERT_TRUE(map.GetPendingKeyMap());
    EXPECT_EQ(GetNodeCountByName(map.GetPendingKeyMap(), L"key_map"), 129);
    EXPECT_EQ(map.SaveKeyMap(), 1);
    EXPECT_FALSE(map.GetPendingKeyMap());
    EXPECT_EQ(Count("@module_id='SYSTEM'"), "129");
}

TEST_F(KeyMapTest, ConfigurationsThatCannotHoldBindings)
{
    // Without General nothing is read or written; the defaults stand.
    Build(L"<viewer_config><Other/></viewer_config>");
    EXPECT_EQ(Map().GetActionKeyCode(45010, L"SYSTEM"), static_cast<UINT>('C'));
    // The settings fake is built anew with each test, so 0 means that the load above stored
    // nothing.
    EXPECT_EQ(settings.stores, 0);

    // Ten thousand bindings of a module nobody registered: none of them triggers anything.
    CString many = L"<viewer_config><General><ui_map>";
    // Spreads the entries over Ghost0 to Ghost6 and the keys A to Z, with a different action id
    // each time. For i = 0 this is Ghost0 with key 65, the pair looked up below.
    for (int i = 0; i < 10000; ++i) {
        CString binding;
        binding.Format(L"<key_map module_id='Ghost%d' key_code='%d' action_id='%d'/>", i % 7, 65 + i % 26, 50000 + i);
        many += binding;
    }
    many += L"</ui_map></General></viewer_config>";
    Build(many);
    EXPECT_EQ(Map().GetActionKeyCode(45010, L"SYSTEM"), static_cast<UINT>('C'));
    EXPECT_FALSE(Map().GetActionHandler(65, L"Ghost0").IsSet());
    // Bindings without a registered module are ignored but not deleted from the configuration.
    EXPECT_EQ(Count("starts-with(@module_id,'Ghost')"), "10000");
}

// Gives the unit manager a plain function pointer to the viewer's object lookup.
void* PluginLookup(UINT id)
{
    return GetViewerObject(id);
}

TEST_F(KeyMapTest, PluginActionsComeOnlyFromThePluginsOwnEntry)
{
    const fs::path folder = viewertesthost::Scratch("Plugin");
    // Starts from an empty folder, since a library left from an earlier run would change the unit
    // count.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"libkeys.so", "libnokeys.so"})
        fs::copy_file(fs::path(ACTIONS_TEST_PLUGINS) / name, folder / name);
    std::string exports;
    // Confirms the premise of the test: nm lists the symbols each library defines itself. A dlsym
    // search through a library's handle also covers its dependencies, so for libnokeys.so it could
    // return a RegisterAction that is not its own.
    testkit::RunTool("nm -D --defined-only " + testkit::Quote(folder / "libkeys.so"), &exports);
    EXPECT_NE(exports.find(" RegisterAction"), std::string::npos);
    testkit::RunTool("nm -D --defined-only " + testkit::Quote(folder / "libnokeys.so"), &exports);
    EXPECT_EQ(exports.find(" RegisterAction"), std::string::npos);

    CVFUManager& units = CVViewerObjectSet::Get().FUManager();
    units.SetObjectLookup(&PluginLookup);
    units.LoadPlugins(CString(folder.wstring().c_str()));
    // KeyA and KeyB from one library plus NoKeys from the other.
    EXPECT_EQ(units.GetFUCount(), 3);
    // The dependency's RegisterAction ends the process when called.
    Build(kEmptyGeneral);
    CVUIMapManager::KeyList* actions = Map().GetModuleActions(L"KEYTEST");
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->size(), 2u); // two units, one registration
    EXPECT_EQ(Map().GetActionKeyCode(41000, L"KEYTEST"), static_cast<UINT>('G'));
    EXPECT_NE(Map().GetActionHandler('G', L"KEYTEST").view, nullptr);
    // The action without a key gets an element too.
    EXPECT_EQ(Count("@module_id='KEYTEST'"), "2");
    // Comes before the unload, because the registered handlers point at code inside the plug-in
    // library.
    Map().ClearKeyMap();
    units.UnloadPlugins();
}

TEST_F(KeyMapTest, ProcessorKeyDownLooksUpTheSystemActions)
{
    Build(kEmptyGeneral);
    CVSysHotKeyActionProcessor& processor = CVViewerObjectSet::Get().HotKeyActions();
    // Discards calls made while the map was built.
    TakeStandInCalls();
    POINT point{3, 4};
    // Q has no default binding, so the key is logged but not handled, and the result is 0; a
    // handled key gives 2.
    EXPECT_EQ(processor.KeyDown('Q', 1, 0, &point), 0);
    EXPECT_TRUE(TakeStandInCalls().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], L"3/2 CVSysHotKeyActionProcessor::KeyDown Key code: 81");
    // Bound to the report, which without a shown study does nothing and is done.
    EXPECT_EQ(processor.KeyDown('R', 1, 0, nullptr), 2);
    EXPECT_TRUE(TakeStandInCalls().empty());
    EXPECT_NE(processor.GetUploadJobMessage(), 0u);
}

} // namespace
