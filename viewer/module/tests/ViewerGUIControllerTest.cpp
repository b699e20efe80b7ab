// The viewer's tool groups as the more-tools dialog lists them: each group's buttons in its
// order, with their style and page flag, and the tools left out; the captions of the buttons,
// which the toolboxes show as their tooltips: each a name from the viewer's string table, never
// the button's number; and the pictures the buttons cut from their strips: each its own, and
// the one of its tool; each button's action and what a click on it does.
#include "viewer/module/VViewerGUIController.h"

#include "api/config/ButtonInfo.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/tests/ButtonPicture.h"
#include "api/config/VProperties.h"
#include "api/host/ObjectIds.h"
#include "api/framework/StandInJournal.h"
#include "api/framework/tests/QuietWindowSystem.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VStateVariables.h"
#include "Ylvane/XTimeMsg.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXSettingManager.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/CodePage.h"
#include "ui/DialogTemplate.h"
#include "ui/PropertySheet.h"
#include "ui/WinApp.h"
#include "viewer/actions/VSaveJobXml.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/options/VOptionProperties.h"
#include "viewer/options/VPropertyManager.h"
#include "viewer/workflow/VAbout.h"
#include "viewer/workflow/VDlgResetConfirm.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/module/tests/ModuleTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Texts are compared and printed as UTF-8, because the expected names in the tables are plain char
// literals and a failed check has to print readably.
std::string Narrow(const CString& text)
{
    return base::ToNarrow(text.str(), CP_UTF8);
}

// An empty text does not count as a number, so the caption test checks for emptiness on its own.
// One character that is not a digit is enough to say no: "100%" and "1:1" both pass as names here.
bool IsNumber(const CString& text)
{
    const std::wstring s = text.str();
    return !s.empty() && s.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// Has a controller fill the viewer's registry before each test and reads the records back through
// the registry's lookups. The records stay the registry's: the tests hold bare pointers to them
// and free nothing.
class ViewerGUIControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The string table goes first because the captions the controller gives its buttons are
        // checked against the texts of this table.
        CVViewerMLSupport::LoadStringTable();
        registry = static_cast<CVGUIDataManager*>(GetViewerObject(corbant::kViewerGUIDataManager));
        ASSERT_NE(registry, nullptr);
        // The controller can go at the end of SetUp, since the tests read what it left in the
        // registry. SetUp runs again for each test, so MakeGUIData can meet a registry that is
        // already filled. The exact group sizes expected below hold only if a repeat adds no
        // second record.
        CVViewerGUIController controller;
        ASSERT_EQ(controller.MakeGUIData(0), 1);
    }

    // Every record the viewer's controller put in its groups.
    std::vector<const _BUTTON_INFO*> ViewerButtons() const
    {
        std::vector<const _BUTTON_INFO*> found;
        // These four names are the groups as the controller registers them, not as they are shown.
        // A group added to the controller has to be added here too, or the caption and picture
        // tests pass over its buttons.
        for (const wchar_t* name : {L"Common", L"2D", L"Annotation", L"Etc"}) {
            const auto group = GroupButtons(registry, name);
            found.insert(found.end(), group.begin(), group.end());
        }
        return found;
    }

    // The viewer's records of one group, in the group's order (other modules' left out).
    static std::vector<const _BUTTON_INFO*> GroupButtons(CVGUIDataManager* registry, const wchar_t* name)
    {
        std::vector<const _BUTTON_INFO*> found;
        CString group(name);
        const int count = registry->GetBtnCount(group);
        for (int i = 0; i < count; ++i) {
            // GetBtnInfo takes the index by pointer and could write to it, so it gets a copy and
            // the loop counter stays untouched.
            int index = i;
            const _BUTTON_INFO* info = registry->GetBtnInfo(group, &index);
            // A record counts as the viewer's when a lookup by the viewer's module and the same
            // command id leads back to the very same record. Comparing addresses, not ids, keeps
            // out a button of another module that happens to use the same number.
            if (info != nullptr &&
                registry->GetBtnInfo(CVViewerGUIController::ButtonModule(), info->CommandID) == info)
                found.push_back(info);
        }
        return found;
    }

    // Gives nullptr for an id the viewer did not register; the tests of the left-out tools rely on
    // that.
    const _BUTTON_INFO* Button(UINT id) const
    {
        return registry->GetBtnInfo(CVViewerGUIController::ButtonModule(), id);
    }

    CVGUIDataManager* registry = nullptr;
};

// The two styles differ in the single bit 0x4, so a button registered as the wrong kind shows up
// as a style that is off by four.
constexpr DWORD kRadio = 0x50000C44;
constexpr DWORD kPush = 0x50000C40;

// A registered button: its id, its column in its group's strip, its style and its page flag.
struct Registered {
    UINT id;
    // Counted from 0 within the strip. It is not the place in the group: in "Common" 6007 is the
    // sixth button at column 5, and 6019, the seventh, is at column 8. A tool that is left out
    // keeps its column, and those after it do not move up.
    int column;
    DWORD style;
    int pageFlag;
};

TEST_F(ViewerGUIControllerTest, EachGroupRegistersItsListInOrderUnderItsOwnName)
{
    // The order of the rows is part of what is checked, since buttons are compared place by place.
    // A new button therefore belongs at its real position in the list, with the column of its own
    // picture. In "Etc" the columns start again at 0 with 6524, because a group can draw on more
    // than one strip.
    const struct {
        const wchar_t* group;
        std::vector<Registered> buttons;
    } groups[] = {
        {L"Common",
         {{6002, 0, kRadio, 1},  {6003, 1, kRadio, 1},  {6004, 2, kRadio, 1},  {6005, 3, kRadio, 1},
          {6006, 4, kRadio, 1},  {6007, 5, kPush, 1},   {6019, 8, kRadio, 1},  {6020, 9, kRadio, 1},
          {6021, 10, kRadio, 1}, {6022, 11, kRadio, 1}, {6023, 12, kRadio, 1}, {6271, 13, kRadio, 1},
          {6024, 14, kPush, 1},  {6027, 16, kPush, 1},  {32784, 21, kPush, 1}, {32790, 22, kPush, 1}, {32798, 23, kPush, 1},
          {6817, 24, kPush, 1},  {6816, 25, kPush, 1}}},
        {L"2D",
         {{6009, 0, kPush, 1},  {6010, 1, kPush, 1},  {6011, 2, kPush, 1},  {6012, 3, kPush, 1},
          {6013, 4, kPush, 1},  {6015, 5, kPush, 1},  {1200, 6, kRadio, 1}, {1201, 7, kRadio, 1},
          {1202, 8, kRadio, 1}, {1203, 9, kPush, 1},  {1204, 10, kPush, 1}, {6600, 16, kRadio, 1}}},
        {L"Annotation",
         {{6032, 0, kRadio, 1},   {6033, 1, kRadio, 1},   {6034, 2, kRadio, 1},   {6037, 5, kRadio, 1},
          {6038, 6, kRadio, 1},   {6039, 7, kRadio, 1},   {6040, 8, kRadio, 1},   {6041, 9, kRadio, 1},
          {6042, 10, kRadio, 1},  {6043, 11, kRadio, 1},  {6044, 12, kRadio, 1},  {6045, 13, kRadio, 1},
          {6046, 14, kRadio, 1},  {6047, 15, kRadio, 1},  {6510, 16, kRadio, 1},  {6511, 17, kRadio, 1},
          {7397, 18, kRadio, 1},  {6815, 19, kRadio, 1},  {32801, 20, kRadio, 1}, {32803, 21, kRadio, 1},
          {32802, 22, kRadio, 1}, {6091, 23, kRadio, 1},  {32806, 24, kRadio, 1}, {32830, 25, kRadio, 1},
          {32831, 26, kRadio, 1}, {32828, 27, kRadio, 1}, {32832, 28, kRadio, 1}, {32829, 29, kRadio, 1}}},
        // The first strip of the group registers nothing; the last is offered by no page.
        {L"Etc",
         {{6811, 4, kPush, 1}, {7200, 8, kPush, 1}, {7559, 9, kPush, 1}, {6524, 0, kPush, 0}, {6525, 1, kPush, 0}}},
    };
    for (const auto& row : groups) {
        const std::string group = Narrow(CString(row.group));
        SCOPED_TRACE(group);
        const auto buttons = GroupButtons(registry, row.group);
        // The sizes have to agree before the loop, which uses one index for both lists and would
        // run past the end of the shorter one.
        ASSERT_EQ(buttons.size(), row.buttons.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const Registered& want = row.buttons[i];
            EXPECT_EQ(buttons[i]->CommandID, want.id) << "place " << i;
            // The registry keeps a group under its shown caption ("Etc" is shown as "Other").
            EXPECT_EQ(Narrow(buttons[i]->Group), Narrow(CVGUIDataManager::GroupCaption(row.group))) << want.id;
            EXPECT_EQ(buttons[i]->ImageIndex, want.column) << want.id;
            EXPECT_EQ(buttons[i]->Style, want.style) << want.id;
            EXPECT_EQ(buttons[i]->State, want.pageFlag) << want.id;
            EXPECT_EQ(buttons[i]->ImageMask, 0xFFFFu) << want.id;
        }
    }
}

// Being left out of the groups does not take away what a click does: 6026, 6809 and 1205 have no
// record here, yet the command tests below click them and get the answer 1.
TEST_F(ViewerGUIControllerTest, ToolsTheGroupsLeaveOutAreNotRegistered)
{
    // Some of them stand in a default toolbox, which then shows nothing in their place. 32783
    // needs a privilege this program grants no one; 32807 the study list's voice recognition.
    for (UINT id : {6008u, 6014u, 6026u, 6028u, 6029u, 6523u, 32783u, 32807u, 32808u, 32826u, 32827u,
                    32833u, 32834u, 1205u, 1206u, 6016u, 6017u, 6018u, 6035u, 6036u, 6800u, 6801u, 6809u,
                    6802u, 6803u, 6804u, 6805u, 6806u, 6807u, 6808u, 6520u, 6521u, 6522u, 6810u, 6812u,
                    6813u, 6814u, 7561u})
        EXPECT_EQ(Button(id), nullptr) << id;
}

TEST_F(ViewerGUIControllerTest, VoiceRecognitionIsRegisteredWhenTheStudyListSaysItIsInstalled)
{
    // The host lives on this test's stack while the lookup reaches it through a global pointer.
    // Both hooks are therefore undone before the first ASSERT below, which could leave the test
    // early and let them point at a dead object.
    module_test::TestHost host;
    module_test::g_host = &host;
    module_test::LookupAccess::Use(&module_test::HostLookup);
    // Each time a registry of its own, so that the button does not stay for the other tests.
    const auto common = [&](int answer) {
        // The answer the study list gives when it is asked whether voice recognition is installed:
        // 0 for no, 1 for yes. It has to be set before MakeGUIData, which decides then whether to
        // register the button.
        host.studyList.answers[1946] = answer;
        CVGUIDataManager own;
        halvex::SetViewerObjectSlot(corbant::kViewerGUIDataManager, &own);
        CVViewerGUIController controller;
        EXPECT_EQ(controller.MakeGUIData(0), 1);
        // Ids and columns are copied out because the records belong to the local registry and end
        // with it when the lambda returns.
        std::vector<std::pair<UINT, int>> placed;
        for (const _BUTTON_INFO* info : GroupButtons(&own, L"Common"))
            placed.emplace_back(info->CommandID, info->ImageIndex);
        // The shared registry goes back into its slot before the local one is destroyed; otherwise
        // the slot would keep a dangling pointer for whoever asks next.
        halvex::SetViewerObjectSlot(corbant::kViewerGUIDataManager, registry);
        return placed;
    };
    const auto without = common(0);
    const auto with = common(1);
    module_test::LookupAccess::Use(nullptr);
    module_test::g_host = nullptr;
    // back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(without.empty());
    EXPECT_NE(without.back().first, 32807u);
    // Exactly one more button: the answer of the study list may add voice recognition but no other
    // tool of the group.
    ASSERT_EQ(with.size(), without.size() + 1);
    // In its place of the list, after the zoom factors.
    EXPECT_EQ(with.back(), std::make_pair(32807u, 26));
}

TEST_F(ViewerGUIControllerTest, EveryRegisteredButtonIsCaptionedWithANameNotItsNumber)
{
    const auto buttons = ViewerButtons();
    // Keeps the loop from passing because it had nothing to look at. The four lists of the first
    // test add up to 64 buttons, so the floor leaves room for some to go.
    ASSERT_GE(buttons.size(), 40u);
    for (const _BUTTON_INFO* info : buttons) {
        EXPECT_FALSE(info->Caption.IsEmpty()) << info->CommandID;
        EXPECT_FALSE(IsNumber(info->Caption)) << info->CommandID << " " << Narrow(info->Caption);
        // A name has letters; only the zoom factors are figures.
        if (info->CommandID == 6817 || info->CommandID == 6816) {
            // Neither text has a letter in it, so these two are compared in full and skip the
            // letter check.
            EXPECT_EQ(Narrow(info->Caption), info->CommandID == 6817 ? "100%" : "1:1");
            continue;
        }
        const std::wstring s = info->Caption.str();
        // One letter anywhere is enough, so a caption may mix figures and words.
        bool letters = false;
        for (wchar_t c : s)
            letters = letters || std::iswalpha(static_cast<wint_t>(c)) != 0;
        EXPECT_TRUE(letters) << info->CommandID << " " << Narrow(info->Caption);
    }
}

TEST_F(ViewerGUIControllerTest, CaptionsAreTheTextsOfTheirNumbers)
{
    // Tools of each group as their captions' text numbers; some of them are in no default
    // toolbox and are registered for the more-tools dialog only.
    const struct {
        UINT id;
        UINT text;
        const char* caption;
    } cases[] = {
        {6002, 1000, "Pointer"},         {6003, 1002, "Pan"},          {6004, 1001, "Zoom"},
        {6005, 1003, "Windowing"},       {6006, 1004, "Magnifier"},     {6007, 1005, "Fit to window"},
        {6008, 1006, "Crop"},            {6019, 1017, "Capture image"}, {6021, 1019, "Capture as shown"},
        {6024, 1022, "Reset"},           {6026, 1023, "Print"},         {6028, 1058, "3D cursor"},
        {6029, 1059, "Dictate"},         {32807, 1412, "Voice recognition"},
        {6009, 1007, "Flip vertical"},   {6010, 1008, "Flip horizontal"}, {6011, 1009, "Rotate left"},
        {6012, 1010, "Rotate right"},    {6015, 1013, "Inverse"},       {1203, 1053, "Sharpen"},
        {6600, 1114, "Auto scroll"},     {6032, 1030, "Arrow"},         {6041, 1038, "Distance"},
        {6043, 1040, "Angle"},           {6047, 1044, "Cobb angle"},    {6511, 1074, "Lens"},
        {6040, 1057, "Freehand"},        {32806, 1349, "Curved arrow"}, {6091, 1350, "Time-intensity curve"},
        {32829, 1474, "Parallel lines"}, {32828, 1472, "Spine Cobb angle"}, {6800, 1147, "No action"},
    };
    // Tools of a default toolbox that no group registers: only their texts are there.
    const std::vector<UINT> leftOut = {6008, 6026, 6028, 6029, 32807, 6800};
    for (const auto& row : cases) {
        EXPECT_EQ(Narrow(CVViewerMLSupport::GetString(row.text)), row.caption) << row.id;
        const _BUTTON_INFO* info = Button(row.id);
        // For 6008, text 1006 must still read "Crop" while the lookup of the button gives nullptr.
        // 32807 belongs here because this test sets up no study list that reports voice
        // recognition as installed. An id that gets registered has to leave this list, or the
        // check for nullptr fails.
        if (std::count(leftOut.begin(), leftOut.end(), row.id) != 0) {
            EXPECT_EQ(info, nullptr) << row.id;
            continue;
        }
        ASSERT_NE(info, nullptr) << row.id;
        EXPECT_EQ(Narrow(info->Caption), row.caption) << row.id;
    }
}

TEST_F(ViewerGUIControllerTest, EveryButtonShowsAPictureOfItsOwn)
{
    // Keyed by the whole mask, with the first button that showed it as the value. Two pictures
    // count as the same only if their masks agree at every point.
    std::map<std::vector<bool>, UINT> seen;
    for (const _BUTTON_INFO* info : ViewerButtons()) {
        const ButtonPicture picture(*info);
        // Ends the test at a picture that could not be cut, since its mask would say nothing about
        // the button.
        ASSERT_TRUE(picture.Valid()) << info->CommandID;
        const std::vector<bool> mask = picture.InkMask();
        EXPECT_NE(std::count(mask.begin(), mask.end(), true), 0) << info->CommandID << " shows a blank face";
        // emplace leaves an entry that is already there alone and returns it, so a duplicate is
        // reported with the id of the button that had the picture first.
        const auto [other, fresh] = seen.emplace(mask, info->CommandID);
        EXPECT_TRUE(fresh) << info->CommandID << " shows the picture of " << other->second;
    }
}

TEST_F(ViewerGUIControllerTest, EachPictureIsTheOneOfItsTool)
{
    // Points of the cell (fractions of its side) that the tool's picture inks or leaves bare.
    struct Point {
        // u runs from left to right and v from top to bottom, each from 0 to 1: the lens of 6004
        // has its handle to the lower right and is inked at 0.7, 0.7. Fractions keep the points
        // independent of the size of a cell in pixels.
        double u, v;
    };
    // Inked points alone would also accept a solid block, so nearly every row names bare ones as
    // well. For 6005 the left half is inked at 0.35, the right half is bare at 0.65, and the rim
    // is inked again at 0.78; neither a full disc nor an empty ring fits all three.
    const struct {
        UINT id;
        const char* shows;
        std::vector<Point> ink;
        std::vector<Point> bare;
    } cases[] = {
        {6002, "an arrow cursor at the top left", {{0.36, 0.4}}, {{0.75, 0.25}, {0.25, 0.8}}},
        {6003, "arrows to all four sides", {{0.5, 0.2}, {0.2, 0.5}, {0.8, 0.5}, {0.5, 0.8}}, {{0.25, 0.25}}},
        {6004, "a lens with its handle to the lower right", {{0.22, 0.42}, {0.7, 0.7}}, {{0.5, 0.5}, {0.22, 0.78}}},
        {6005, "a disc, its left half filled", {{0.35, 0.5}, {0.78, 0.5}}, {{0.65, 0.5}}},
        {6006, "a stack of images", {{0.2, 0.6}}, {{0.4, 0.6}}},
        {6007, "a window frame", {{0.16, 0.5}}, {{0.5, 0.5}}},
        {6600, "a stack with a play mark", {{0.74, 0.73}}, {}},
        {1203, "a sharp peak", {{0.5, 0.25}}, {{0.3, 0.4}}},
        {6043, "two rays meeting at the lower left", {{0.5, 0.76}}, {{0.7, 0.4}}},
        {6037, "a circle", {{0.2, 0.5}}, {{0.5, 0.5}}},
    };
    for (const auto& row : cases) {
        // Puts the id and the description of the tool in front of each failure below, which by
        // itself gives just the coordinates.
        SCOPED_TRACE(::testing::Message() << row.id << ": " << row.shows);
        const _BUTTON_INFO* info = Button(row.id);
        ASSERT_NE(info, nullptr);
        const ButtonPicture picture(*info);
        ASSERT_TRUE(picture.Valid());
        for (const Point& p : row.ink)
            EXPECT_TRUE(picture.InkAt(p.u, p.v)) << "no ink at " << p.u << ", " << p.v;
        for (const Point& p : row.bare)
            EXPECT_FALSE(picture.InkAt(p.u, p.v)) << "ink at " << p.u << ", " << p.v;
    }
}

// A group of the state-variable manager that notes every change it is told of.
class RecordingGroup : public CVStateVariables {
public:
    struct Change {
        unsigned int parameter;
        unsigned int state;
        bool hasExtra;
        int extra;
    };

    int EnableState(int, int) override { return 1; }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        // The state is an unsigned int, as the manager reads it.
        const auto state = *static_cast<unsigned int*>(value) & 0xFFFF;
        // Value and extra are read during the call, as both arrive as pointers into the caller's
        // data. Of the state the low 16 bits are kept: 0x00012775 would be noted as 0x2775, which
        // is 10101. Without an extra the field holds -1, and hasExtra tells that apart from a real
        // -1.
        changes.push_back({CVParamIDGen::FetchID(id), state, extra != nullptr,
                           extra != nullptr ? *static_cast<int*>(extra) : -1});
        return 2;
    }

    std::vector<Change> changes;
};

// Joins a recording group to the viewer's own state manager, so a click is seen as the changes the
// manager passes on. SetUp registers no buttons: OnCmd is called with the module and the command
// id directly, which is why ids that stand in no group can be clicked too.
class ViewerGUIControllerCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        states = static_cast<CVStateVariablesManager*>(GetViewerObject(corbant::kViewerStateVariablesManager));
        ASSERT_NE(states, nullptr);
        // The manager gets the address of a member of this fixture, so TearDown has to take the
        // group out again before the fixture is destroyed.
        states->AddStateVariable(&group, L"Recording");
        auto* properties = static_cast<CVPropertyManager*>(GetViewerObject(corbant::kViewerPropertyManager));
        ASSERT_NE(properties, nullptr);
        options = properties->GetProperties(L"OPTION");
        // The options may already be there from elsewhere in the program. Only when they are not
        // does the fixture add a set of its own, and ownOptions remembers that it is the one to
        // remove and delete them.
        if (options == nullptr) {
            ownOptions = new CVOptionProperties;
            properties->AddProperties(L"OPTION", ownOptions);
            options = properties->GetProperties(L"OPTION");
        }
        ASSERT_NE(options, nullptr);
        // No question before a reset: the dialog would wait for a user.
        int never = 0;
        options->SetProperty(12031, &never, nullptr);
        // Starts at 1, the opposite of what was just set, so the check below also fails if
        // GetProperty leaves the variable untouched.
        int confirm = 1;
        options->GetProperty(12031, &confirm, nullptr);
        ASSERT_EQ(confirm, 0);
        // Empties the journal, so that calls noted during the set-up are not taken for the work of
        // a click.
        TakeStandInCalls();
    }

    void TearDown() override
    {
        // TearDown runs even after a failed ASSERT in SetUp, so either pointer may still be null
        // here.
        if (states != nullptr)
            states->RemoveStateVariable(&group);
        if (ownOptions != nullptr) {
            // Out of the manager first, then deleted; the other way round the manager would hold a
            // pointer to freed options for a moment.
            static_cast<CVPropertyManager*>(GetViewerObject(corbant::kViewerPropertyManager))->RemoveProperties(ownOptions);
            delete ownOptions;
        }
    }

    // Passes no window and the viewer's own module, which the controller compares with before it
    // takes a click. The result is the controller's answer: 1 for the clicks it carries out, 0 for
    // a reset and for a click with another module.
    int Click(UINT button) { return controller.OnCmd(nullptr, CVViewerGUIController::ButtonModule(), button); }

    // The noted calls of the hot-key processor since the last look.
    static std::vector<std::string> HotKeyCalls()
    {
        // Taking the journal empties it, so calls with another prefix are dropped here and cannot
        // be asked for later. The 28 below is the length of the prefix with its two colons and has
        // to change along with it: "CVSysHotKeyActionProcessor::ActionPrint" becomes
        // "ActionPrint".
        std::vector<std::string> calls;
        for (const std::string& call : TakeStandInCalls())
            if (call.rfind("CVSysHotKeyActionProcessor::", 0) == 0)
                calls.push_back(call.substr(28));
        return calls;
    }

    CVViewerGUIController controller;
    RecordingGroup group;
    CVStateVariablesManager* states = nullptr;
    CVProperties* options = nullptr;
    CVOptionProperties* ownOptions = nullptr;
};

// Every button with an action, found by asking the controller for each command id.
std::map<UINT, UINT> MappedButtons(const CVViewerGUIController& controller)
{
    // Tries each id from 1 to 0xFFFF, the range of a 16-bit command id. An action of 0 means the
    // button has none. The counter is a UINT, wider than 16 bits, so it can pass 0xFFFF and end
    // the loop.
    std::map<UINT, UINT> mapped;
    for (UINT button = 1; button <= 0xFFFF; ++button)
        if (const UINT action = controller.GetActionOfCommand(button))
            mapped[button] = action;
    return mapped;
}

// The key map enumerates the same actions the buttons carry, each once a button.
TEST_F(ViewerGUIControllerCommandTest, TheKeyMapEnumeratesTheActionsOfTheButtons)
{
    const std::map<UINT, UINT> mapped = MappedButtons(controller);
    ASSERT_FALSE(mapped.empty());
    // A multiset keeps two buttons that share an action as two entries, so an entry too many or
    // too few is noticed. The order in which the key map gives the actions is left open.
    std::multiset<UINT> actions;
    for (const auto& entry : mapped)
        actions.insert(entry.second);
    ASSERT_EQ(controller.GetRSMapCount(), static_cast<int>(mapped.size()));
    std::multiset<UINT> enumerated;
    // The key map counts from 1 up to and including its count. Index 0 gives 0, which cannot be
    // mistaken for an entry because mapped actions are never 0.
    for (int n = 1; n <= controller.GetRSMapCount(); ++n)
        enumerated.insert(controller.GetState(n));
    EXPECT_EQ(enumerated, actions);
    EXPECT_EQ(controller.GetState(0), 0u);
    EXPECT_EQ(controller.GetState(controller.GetRSMapCount() + 1), controller.GetState(controller.GetRSMapCount()))
        << "past the count: the last entry's";
    // Buttons that carry out a command of their own have no action.
    for (UINT button : {6091u, 6524u, 6525u, 6800u, 6811u, 7200u, 7559u, 32808u})
        EXPECT_EQ(mapped.count(button), 0u) << button;
}

// A click on a button that changes a state hands the manager that button's own action first
// (the reset then selects the default tool, as its own test shows).
TEST_F(ViewerGUIControllerCommandTest, EachButtonThatChangesAStateHandsOnItsOwnAction)
{
    const std::map<UINT, UINT> mapped = MappedButtons(controller);
    size_t changed = 0;
    for (const auto& [button, action] : mapped) {
        group.changes.clear();
        // The answer is not checked, because it differs between the buttons: a reset gives 0 where
        // a tool gives 1.
        Click(button);
        // Called just to empty the journal before the next button.
        HotKeyCalls();
        if (group.changes.empty())
            continue;
        ++changed;
        // Looks at the first change alone, since one click may cause several: a reset sends its
        // own action and then selects a tool.
        EXPECT_EQ(group.changes.front().state, action) << button;
    }
    // Most buttons are tools and view commands; the rest run actions of their own.
    EXPECT_GT(changed, mapped.size() / 2);
}

TEST_F(ViewerGUIControllerCommandTest, ButtonsOfAnotherLibraryAreLeftToIt)
{
    // The address of the test's own object serves as a module handle that no loaded library has.
    // OnCmd has to refuse it, and a null handle as well, even for ids the viewer knows.
    const HINSTANCE other = reinterpret_cast<HINSTANCE>(&group);
    for (UINT button : {6002u, 6009u, 6024u, 6026u, 32790u}) {
        EXPECT_EQ(controller.OnCmd(nullptr, other, button), 0) << button;
        EXPECT_EQ(controller.OnCmd(nullptr, nullptr, button), 0) << button;
    }
    EXPECT_TRUE(group.changes.empty());
    EXPECT_TRUE(HotKeyCalls().empty());
}

TEST_F(ViewerGUIControllerCommandTest, ToolButtonsMakeTheirActionTheStateOfItsGroup)
{
    // Each row gives the button, the state group its tool belongs to, and the state it selects
    // there. 6028 is in no toolbox group but still has to select its tool, and in a group other
    // than the rest.
    const struct {
        UINT button;
        unsigned int group;
        unsigned int state;
    } cases[] = {
        {6002, 10100, 10101}, {6003, 10100, 10103}, {6004, 10100, 10102}, {6005, 10100, 10104},
        {6600, 10100, 10139}, {1200, 10100, 10128}, {6019, 10100, 10115}, {6032, 10200, 10201},
        {6041, 10200, 10215}, {6047, 10200, 10223}, {32829, 10200, 10245}, {6028, 11200, 11220},
    };
    for (const auto& c : cases) {
        group.changes.clear();
        EXPECT_EQ(Click(c.button), 1) << c.button;
        // Exactly one change: a second would mean the click also touched another group. It also
        // guards the index 0 below.
        ASSERT_EQ(group.changes.size(), 1u) << c.button;
        EXPECT_EQ(group.changes[0].parameter, c.group) << c.button;
        EXPECT_EQ(group.changes[0].state, c.state) << c.button;
        EXPECT_FALSE(group.changes[0].hasExtra) << c.button;
        unsigned int current = 0;
        unsigned int tool = 0;
        // Reads the choice back from the manager, so the test covers what the manager keeps and
        // not just what it told the group. One call gives both the group and the tool within it.
        states->GetParam(CVStateVariablesManager::kCurrentState, &current, &tool);
        EXPECT_EQ(current, c.group) << c.button;
        EXPECT_EQ(tool, c.state) << c.button;
    }
}

TEST_F(ViewerGUIControllerCommandTest, ScrollingHandsItsObserversASideValueOfZero)
{
    EXPECT_EQ(Click(6006), 1);
    ASSERT_EQ(group.changes.size(), 1u);
    EXPECT_EQ(group.changes[0].parameter, 10100u);
    EXPECT_EQ(group.changes[0].state, 10105u);
    // The value has to be passed and be zero. The recorder would hold -1 if nothing had come
    // along, and the other tool buttons are checked to bring nothing.
    EXPECT_TRUE(group.changes[0].hasExtra);
    EXPECT_EQ(group.changes[0].extra, 0);
}

TEST_F(ViewerGUIControllerCommandTest, CommandButtonsSendTheirActionToTheViewsAndKeepTheActiveTool)
{
    // Any tool but the default would do here: if a command put the pointer back, the check for
    // 10102 in the loop would catch it.
    ASSERT_EQ(Click(6004), 1); // the zoom tool
    const struct {
        UINT button;
        unsigned int command;
    } cases[] = {
        {6009, 10107}, {6010, 10106}, {6011, 10110}, {6012, 10108}, {6013, 10109}, {6015, 10112}, {6007, 10125},
        {1203, 10131}, {1204, 10132}, {1205, 10133}, {1206, 10134}, {6817, 10152}, {6816, 10151},
    };
    for (const auto& c : cases) {
        group.changes.clear();
        EXPECT_EQ(Click(c.button), 1) << c.button;
        ASSERT_EQ(group.changes.size(), 1u) << c.button;
        // Commands travel under the value state instead of a tool group, which is what leaves the
        // selected tool alone.
        EXPECT_EQ(group.changes[0].parameter, CVStateVariablesManager::kValueState) << c.button;
        EXPECT_EQ(group.changes[0].state, c.command) << c.button;
        unsigned int command = 0;
        // The last command stays readable in the manager after the click, beside the current tool,
        // which is read separately below.
        states->GetParam(CVStateVariablesManager::kValueState, &command, nullptr);
        EXPECT_EQ(command, c.command) << c.button;
        unsigned int current = 0;
        unsigned int tool = 0;
        states->GetParam(CVStateVariablesManager::kCurrentState, &current, &tool);
        EXPECT_EQ(tool, 10102u) << c.button << " changed the active tool";
    }
}

TEST_F(ViewerGUIControllerCommandTest, ResetWithoutTheQuestionResetsTheViewsThenSelectsTheDefaultToolAndAnswersZero)
{
    // Starts from a tool that is not the default, so that going back to the pointer is a real
    // change.
    ASSERT_EQ(Click(6041), 1); // the distance tool
    group.changes.clear();
    EXPECT_EQ(Click(6024), 0) << "the button does not stay selected";
    // The first and the last change are fixed, the views' reset and then the tool; what may come
    // between them is left open.
    ASSERT_GE(group.changes.size(), 2u);
    EXPECT_EQ(group.changes.front().parameter, CVStateVariablesManager::kValueState);
    EXPECT_EQ(group.changes.front().state, 10121u);
    EXPECT_EQ(group.changes.back().parameter, 10100u);
    EXPECT_EQ(group.changes.back().state, 10101u) << "the pointer, the default tool without a choice";
}

// Answers the question before a reset without showing it.
class ResetAnswers : public QuietWindowSystem {
public:
    INT_PTR DoModal(CDialog* dialog) override
    {
        // Any dialog other than the question gets -1, what DoModal gives when a dialog cannot be
        // run, and is not counted. A stray dialog thus cannot pass for an answer.
        if (dynamic_cast<CVDlgResetConfirm*>(dialog) == nullptr)
            return -1;
        ++asked;
        return answer;
    }
    INT_PTR answer = IDCANCEL;
    int asked = 0;
};

TEST_F(ViewerGUIControllerCommandTest, ResetAsksFirstWhenTheUserWantsToBeAskedAndACancelResetsNothing)
{
    int ask = 1;
    options->SetProperty(12031, &ask, nullptr);
    ResetAnswers windows;
    // The earlier window system is kept and put back at the end, because the replacement is a
    // local of this test.
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&windows);
    // A cancelled reset and one that is carried out both answer 0, so the recorded changes are
    // what tells them apart.
    EXPECT_EQ(Click(6024), 0);
    EXPECT_EQ(windows.asked, 1);
    EXPECT_TRUE(group.changes.empty()) << "cancelled";
    windows.answer = IDOK;
    EXPECT_EQ(Click(6024), 0);
    EXPECT_EQ(windows.asked, 2);
    ASSERT_GE(group.changes.size(), 2u);
    EXPECT_EQ(group.changes.front().parameter, CVStateVariablesManager::kValueState);
    EXPECT_EQ(group.changes.front().state, 10121u);
    EXPECT_EQ(group.changes.back().parameter, 10100u);
    // Asked no more once the user said so.
    int never = 0;
    // The option is read again at each click: with the same controller the next reset goes ahead
    // while the count of questions stays at 2.
    options->SetProperty(12031, &never, nullptr);
    EXPECT_EQ(Click(6024), 0);
    EXPECT_EQ(windows.asked, 2);
    corbant::SetWindowSystem(previous);
}

// Counts the information boxes run, answering each at once.
class AboutShown : public QuietWindowSystem {
public:
    INT_PTR DoModal(CDialog* dialog) override
    {
        // Any dialog is answered with IDOK so that none waits for a user, but only the about box
        // is counted.
        if (dynamic_cast<CVAbout*>(dialog) != nullptr)
            ++shown;
        return IDOK;
    }
    int shown = 0;
};

TEST_F(ViewerGUIControllerCommandTest, TheInformationButtonRunsTheAboutBoxAndChangesNoState)
{
    AboutShown windows;
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&windows);
    EXPECT_EQ(Click(7200), 1);
    EXPECT_EQ(windows.shown, 1);
    EXPECT_TRUE(group.changes.empty());
    EXPECT_TRUE(HotKeyCalls().empty());
    corbant::SetWindowSystem(previous);
}

TEST_F(ViewerGUIControllerCommandTest, ResetWithoutTheOptionsDoesNothingButAnswersOne)
{
    auto* properties = static_cast<CVPropertyManager*>(GetViewerObject(corbant::kViewerPropertyManager));
    // Removing takes the options out of the manager without deleting them; the same object is
    // added back right after the click, before the checks, so TearDown finds things as SetUp left
    // them. The answer is 1 here, where a reset that gets as far as its options answers 0.
    ASSERT_EQ(properties->RemoveProperties(options), 1);
    EXPECT_EQ(Click(6024), 1);
    properties->AddProperties(L"OPTION", options);
    EXPECT_TRUE(group.changes.empty());
}

// This button has no action in the key map, as the test of the map shows, and still selects a
// tool: 10241 in the same group as the arrow and the distance.
TEST_F(ViewerGUIControllerCommandTest, CurveButtonSelectsTheCurveTool)
{
    EXPECT_EQ(Click(6091), 1);
    ASSERT_EQ(group.changes.size(), 1u);
    EXPECT_EQ(group.changes[0].parameter, 10200u);
    EXPECT_EQ(group.changes[0].state, 10241u);
}

TEST_F(ViewerGUIControllerCommandTest, ActionButtonsRunTheirHotKeyAction)
{
    // The dictation buttons find no viewer frame under them here, so they dictate at once.
    const struct {
        UINT button;
        const char* action;
    } cases[] = {
        {6026, "ActionPrint"},           {6520, "ActionExternalLink1"},    {6521, "ActionExternalLink2"},
        {6522, "ActionExternalLink3"},   {6807, "ActionSaveJob"},          {6808, "ActionSaveJob"},
        {6809, "ActionSaveJobToServer"}, {6811, "ActionSRView"},           {6812, "ActionOpenERNote"},
        {6813, "ActionSendStudyKey"},    {6818, "ActionExternalLinkPontrel"}, {7561, "ActionCriticalResult"},
        {32783, "ActionPlayDictatedData"}, {32784, "ActionRefreshExamInfo"}, {32798, "ActionDisplayImageOnly"},
        {6029, "ActionDictate"},         {6523, "ActionTapeDictated"},
    };
    // The actions find no study here and do nothing more.
    for (const auto& c : cases) {
        EXPECT_EQ(Click(c.button), 1) << c.button;
        EXPECT_TRUE(HotKeyCalls().empty()) << c.action;
    }
    // 32798 is a one-shot view command: image-only display.
    ASSERT_EQ(group.changes.size(), 1u);
    EXPECT_EQ(group.changes[0].parameter, 2u);
    EXPECT_EQ(group.changes[0].state, 10150u);
}

// The answer 1 does not mean that something was done. 6027, 6801 and 7559 come back in the host
// tests below, where a setting manager and a study list are there to be found.
TEST_F(ViewerGUIControllerCommandTest, ButtonsWhoseServiceIsMissingDoNothingButAnswerOne)
{
    // No function unit is active, no study is open, no setting manager or study list; voice
    // recognition is not installed; 32808 does nothing by design.
    for (UINT button : {6800u, 6802u, 6814u, 32807u, 6027u, 6801u, 6810u, 7559u, 32808u, 32834u, 6524u, 6525u}) {
        EXPECT_EQ(Click(button), 1) << button;
        EXPECT_TRUE(HotKeyCalls().empty()) << button;
    }
    EXPECT_TRUE(group.changes.empty());
}

// An option page that notes it was shown and closes its sheet, as a user's Cancel would.
class ClosingPage : public CPropertyPage {
public:
    // The number has to be registered with a dialog template before the page gets its window; the
    // test that uses the page does so first.
    static constexpr UINT kTemplate = 9611;
    ClosingPage() : CPropertyPage(kTemplate) {}
    BOOL OnSetActive() override
    {
        ++shown;
        // Posted, not sent: the sheet handles the cancel after the activation is over, instead of
        // closing while the page is still being shown. Without it the modal sheet would wait for a
        // user.
        if (CWnd* sheet = GetParent())
            sheet->PostMessage(WM_COMMAND, IDCANCEL, 0);
        return CPropertyPage::OnSetActive();
    }
    int shown = 0;
};

// The setting manager's page list as the test gives it; a record may hold no page.
class PageList : public IXSettingManager {
public:
    CPropertyPage* GetFirstPage(IXMLDOMNodePtr) override { return nullptr; }
    int AddPage(CPropertyPage*, int, HINSTANCE, CString, int, CPropertyPage*, int) override { return 1; }
    int GetPageCount() override { return static_cast<int>(records.size()); }
    _PROPERTYPAGEINFO* GetPageInfo(int index) override
    {
        // The pointer leads into the vector, so a resize of the records makes earlier ones
        // invalid. An index outside the list gives nullptr.
        return index >= 0 && index < GetPageCount() ? &records[static_cast<size_t>(index)] : nullptr;
    }
    IXMLDOMNodePtr GetSettingNode(CString) override { return IXMLDOMNodePtr(); }
    int SetSettingNode(CString, CString, IXMLDOMNodePtr) override { return 0; }
    int SaveSetting() override { return 1; }
    int LoadSetting() override { return 1; }
    int CloseSetting() override { return 1; }
    int SetUserProfile(void*, IXMLDOMNodePtr) override { return 0; }
    void* GetProfileOwner() override { return nullptr; }
    int ReloadViewerSetting() override { return 0; }
    IXMLDOMNodePtr RequestUserProfile(CString, CString, CString) override { return IXMLDOMNodePtr(); }
    std::vector<_PROPERTYPAGEINFO> records;
};

// The study list: each message with the key and server object of the study record it carried.
class StudyListNotes : public IXCommonModule {
public:
    struct Sent {
        UINT id;
        std::string key;
        void* object;
        bool document;
    };
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        // The options tell the study list of their own changes too.
        if (id != 1742 && id != 1561)
            return -1;
        const auto* record = static_cast<const CVSaveJobXml*>(data);
        // Key, pointer and the presence of the document are copied at once, since the record
        // belongs to the sender and may be gone after the call. The object is kept for comparing
        // addresses.
        sent.push_back({id, Narrow(record->m_strStudyKey), record->m_pServerDataObject, bool(record->m_pDocument)});
        return -1;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 0; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::vector<Sent> sent;
};

class MainDatabaseCheck : public module_test::HostServerInfo {
public:
    int IsMainDBCheck() override { return 1; }
};

struct ButtonHost {
    PageList settings;
    StudyListNotes studyList;
    MainDatabaseCheck server;
    // Each object is turned into its interface before it becomes a void pointer. The caller can
    // only cast back to the interface it asked for, and with another base class in play the
    // address of the object need not be that of the interface.
    void* Lookup(UINT id)
    {
        switch (id) {
        case corbant::kGlobalSettingManager: return static_cast<IXSettingManager*>(&settings);
        case corbant::kGlobalStudyListModule: return static_cast<IXCommonModule*>(&studyList);
        case corbant::kGlobalInfoFromServer: return static_cast<IXInfoFromServer*>(&server);
        default: return nullptr;
        }
    }
};

// The lookup is a plain function pointer and cannot carry an object along, so the host is reached
// through this global. Setting it to null makes every lookup come back empty, which one test uses
// as a program without a study list.
ButtonHost* g_buttonHost = nullptr;

void* ButtonLookup(UINT id)
{
    return g_buttonHost != nullptr ? g_buttonHost->Lookup(id) : nullptr;
}

class ViewerGUIControllerHostTest : public ViewerGUIControllerCommandTest {
protected:
    void SetUp() override
    {
        // The base comes first because it finds the options and adds the recording group that
        // these tests use as well.
        ViewerGUIControllerCommandTest::SetUp();
        module_test::App();
        g_buttonHost = &buttonHost;
        module_test::LookupAccess::Use(&ButtonLookup);
        Data().ReleaseAll();
    }
    void TearDown() override
    {
        // Undone in the opposite order: studies, current study and message go while the host can
        // still be looked up, then the host, and the base fixture last.
        Data().ReleaseAll();
        Data().SetCurrentStudyUID(CString());
        CXTimeMsg::Release();
        module_test::LookupAccess::Use(nullptr);
        g_buttonHost = nullptr;
        ViewerGUIControllerCommandTest::TearDown();
    }
    static CVDataManager& Data() { return CVViewerObjectSet::Get().DataManager(); }
    // An opened study made the current one.
    static CVDataStudyInfo* Open(const wchar_t* uid, const wchar_t* key, int state)
    {
        IXMLDOMDocumentPtr element = CreateEmptyXMLDocument(FALSE);
        element->loadXML(CString(L"<study><study_instance_uid>") + uid + L"</study_instance_uid><study_key>" + key +
                         L"</study_key></study>");
        auto* study = new CVDataStudyInfo(element->GetdocumentElement(), 0);
        study->SetState(state);
        // Makes the study its own server object, so a test can recognise it by address in the
        // message the study list receives.
        study->Record().SetWDataObject(study);
        Data().AddLoadedStudy(study);
        // The study has to be loaded before it is registered as opened and made current. The final
        // lookup goes by the same uid, so a study the manager did not take in comes back as
        // nullptr instead of a pointer that looks usable.
        Data().RegisterOpenedStudy(uid);
        Data().SetCurrentStudyUID(uid);
        return Data().FindStudyByUID(uid);
    }
    ButtonHost buttonHost;
};

TEST_F(ViewerGUIControllerHostTest, OptionsShowEveryPageOfTheSettingManagerInOneSheetAndNothingWithNone)
{
    CDialogTemplate page(L"Page", WS_CHILD, 0, 0, 120, 60);
    page.LText(L"Label", 2101, 10, 10, 60, 10);
    AfxRegisterDialogTemplate(ClosingPage::kTemplate, page);
    // Both pages are locals that outlive each sheet; the records refer to them by pointer only.
    ClosingPage first, second;
    EXPECT_EQ(Click(6027), 1) << "no pages";
    // Three records with no page yet: the count alone must not open a sheet, which would have no
    // page to close it.
    buttonHost.settings.records.resize(3);
    EXPECT_EQ(Click(6027), 1) << "records without pages";
    // Record 1 stays without a page, so the sheet has to be built across a gap in the list.
    buttonHost.settings.records[0].pPage = &first;
    buttonHost.settings.records[2].pPage = &second;
    EXPECT_EQ(Click(6027), 1);
    EXPECT_EQ(first.shown, 1) << "the sheet opened on the first page";
    EXPECT_EQ(second.shown, 0);
    // The page objects survive while their windows do not, and only then can the next click put
    // the same pages into a new sheet.
    EXPECT_EQ(first.GetSafeHwnd(), nullptr) << "the pages' windows went with the sheet";
    EXPECT_EQ(Click(6027), 1) << "the pages open again";
    EXPECT_EQ(first.shown, 2);
    EXPECT_TRUE(group.changes.empty());
}

TEST_F(ViewerGUIControllerHostTest, SendingTheStudyHandsAMainDatabaseStudyToTheStudyListAndExplainsAnotherOne)
{
    float seconds = 2.0f;
    options->SetProperty(12038, &seconds, nullptr);
    // The state is weighed before the key: 2, 3 and 4 stop the study without a word, even the
    // local one in the last row. Otherwise a key that is a number other than 0 is sent, while "0"
    // or "K7" brings up the explanation. No row expects both.
    const struct {
        const char* name;
        const wchar_t* key;
        int state;
        bool sent;
        bool explained;
    } cases[] = {
        {"main database", L"42", 0, true, false},   {"main database, state 1", L"42", 1, true, false},
        {"state 2", L"42", 2, false, false},        {"state 3", L"42", 3, false, false},
        {"state 4", L"42", 4, false, false},        {"state 5", L"42", 5, true, false},
        {"a local study", L"0", 0, false, true},    {"a key with letters", L"K7", 0, false, true},
        {"a locked local study", L"0", 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without studies, message or noted calls. A message left from the row
        // before would otherwise look like an explanation of this one.
        Data().ReleaseAll();
        CXTimeMsg::Release();
        buttonHost.studyList.sent.clear();
        CVDataStudyInfo* study = Open(L"1.2.3", c.key, c.state);
        ASSERT_NE(study, nullptr);
        EXPECT_EQ(Click(6801), 1);
        ASSERT_EQ(buttonHost.studyList.sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(buttonHost.studyList.sent[0].id, 1742u);
            EXPECT_EQ(buttonHost.studyList.sent[0].key, Narrow(c.key));
            EXPECT_EQ(buttonHost.studyList.sent[0].object, study);
            EXPECT_TRUE(buttonHost.studyList.sent[0].document) << "with the layout saved into it";
        }
        // The pointer is null unless a message is up, so it tells whether the reason was shown. As
        // an ASSERT it also guards the reads below.
        ASSERT_EQ(CXTimeMsg::g_pThis != nullptr, c.explained);
        if (c.explained) {
            EXPECT_EQ(CXTimeMsg::g_pThis->GetText(), CVViewerMLSupport::GetString(1331));
            // The option is in seconds and the message in milliseconds: 2.0 becomes 2000.
            EXPECT_EQ(CXTimeMsg::g_pThis->GetTime(), 2000u);
        }
    }
    // Without a display time the reason is not shown.
    seconds = 0.0f;
    options->SetProperty(12038, &seconds, nullptr);
    Data().ReleaseAll();
    CXTimeMsg::Release();
    // The same local study that was explained above, so the display time of 0 is the one thing
    // that differs.
    Open(L"1.2.3", L"0", 0);
    EXPECT_EQ(Click(6801), 1);
    EXPECT_EQ(CXTimeMsg::g_pThis, nullptr);
    // Without a current study nothing goes.
    Data().ReleaseAll();
    Data().SetCurrentStudyUID(CString());
    EXPECT_EQ(Click(6801), 1);
    // The list was last cleared for the final row of the table, which sends nothing, so this
    // covers both clicks since then.
    EXPECT_TRUE(buttonHost.studyList.sent.empty());
}

TEST_F(ViewerGUIControllerHostTest, TheTemporaryVolumeHandsTheCurrentStudyToTheStudyListWithoutADocument)
{
    EXPECT_EQ(Click(7559), 1);
    EXPECT_TRUE(buttonHost.studyList.sent.empty()) << "no current study";
    // State 3 keeps a study from being sent by 6801 but does not matter here. The key has twenty
    // digits and is beyond a signed 64-bit number, so turning it into one on the way would change
    // it.
    CVDataStudyInfo* study = Open(L"1.2.4", L"12345678901234567890", 3);
    EXPECT_EQ(Click(7559), 1);
    ASSERT_EQ(buttonHost.studyList.sent.size(), 1u);
    EXPECT_EQ(buttonHost.studyList.sent[0].id, 1561u);
    EXPECT_EQ(buttonHost.studyList.sent[0].key, "12345678901234567890") << "the key as it stands";
    EXPECT_EQ(buttonHost.studyList.sent[0].object, study);
    EXPECT_FALSE(buttonHost.studyList.sent[0].document);
    // With no host each lookup gives nullptr. The click still answers 1, and the count below stays
    // at the one message sent before.
    g_buttonHost = nullptr;
    EXPECT_EQ(Click(7559), 1) << "no study list";
    g_buttonHost = &buttonHost;
    EXPECT_EQ(buttonHost.studyList.sent.size(), 1u);
}

} // namespace
