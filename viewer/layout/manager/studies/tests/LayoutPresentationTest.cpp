// The layout presentation kept in memory per study: what SaveLayoutPSToAgent writes (read back
// by Python's struct module), what Load restores and refuses, and the presentation-state
// manager's study presentations around them.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/host/ObjectIds.h"
#include "base/MemFile.h"
#include "testkit/TestKit.h"
#include "viewer/viewmodel/PresentationMap.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VPresentationStateManager.h"

#include <filesystem>
#include <fstream>

namespace layoutpresentationtest {

using namespace layouttest;
using Presentation = StudyPresentationMap;

// Keeps every merge request as a (first, last) pair instead of joining anything, so a test can
// compare the exact ranges. The counters and flags the tests also read, such as placed,
// worklistShownOn and worklistHidden, come from MonitorManagerFake. The fixture registers one
// instance as the global monitor manager, which is how calls made by the layout end up here.
class MergeRecorder : public MonitorManagerFake {
public:
    void MergeMonitors(int first, int last) override { merges.push_back({first, last}); }
    std::vector<std::pair<int, int>> merges;
};

// The entry's four leading elements as Python's struct module reads them: "tag:value" per
// element, texts decoded from UTF-16 without their NUL, 4-byte data as a signed int; then the
// tag that follows them (the layout parameter's opening mark, which carries no length).
std::string DecodeWithPython(const CMemFile& file)
{
    // The bytes go through a scratch file so that a reader sharing no code with the agent judges
    // them. A mistake made alike in the agent's writing and reading would pass a plain round trip
    // but not this.
    const std::filesystem::path path = Scratch("layout-entry.bin");
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before Python opens it. The script below is written the same way.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.Data().data()), static_cast<std::streamsize>(file.Data().size()));
    const std::filesystem::path script = Scratch("layout-entry.py");
    // Each element is a 2-byte tag, a 4-byte length and the data, little-endian without padding.
    // The loop has to stop after tag 2002: the next tag has no length behind it, so reading on
    // would take parameter bytes for a length and lose step.
    std::ofstream(script) << R"(import struct, sys
b = open(sys.argv[1], 'rb').read(); i = 0; out = []
while i + 2 <= len(b):
    tag, = struct.unpack_from('<H', b, i); i += 2
    n, = struct.unpack_from('<I', b, i); i += 4
    d = b[i:i + n]; i += n
    if tag in (2001, 2003):
        out.append('%d:%s' % (tag, d.decode('utf-16-le').rstrip('\x00')))
    elif n == 4:
        out.append('%d:%d' % (tag, struct.unpack('<i', d)[0]))
    else:
        out.append('%d:%d bytes' % (tag, n))
    if tag == 2002:
        if i + 2 <= len(b):
            out.append('then:%d' % struct.unpack_from('<H', b, i))
        break
print(' '.join(out))
)";
    std::string output;
    // A failed run gives a text that no expectation contains, so a missing interpreter or a script
    // error shows up as a mismatch.
    if (testkit::RunTool("python3 " + testkit::Quote(script) + " " + testkit::Quote(path), &output) != 0)
        return "<fail>";
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// Puts the recorder and a real presentation-state manager around the layout, so a test can save or
// load and then read from merging what was asked of the monitors.
class LayoutPresentationTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames();
        // The recorder takes over the base fixture's monitor list, so stored screens are measured
        // against the same monitors the frames were made for.
        merging.monitors = monitors.monitors;
        host.Global(corbant::kGlobalMonitorManager, &merging);
        host.Viewer(corbant::kViewerPresentationStateManager, &states);
    }
    // A stored entry as a crafted or foreign one may be: the four leading elements and an
    // empty layout parameter.
    static void Entry(Presentation& presentation, int protocol, const CString& screens, int worklist,
                      bool following = false)
    {
        // The elements go in the order 2000, 2003, 2001, 2002 and then the layout parameter, the
        // same order the first test expects from SaveLayoutPSToAgent. Protocol, screens and study
        // list screen vary by caller, while the modality text is fixed.
        auto file = std::make_unique<CMemFile>(1024);
        CVPresentationStateAgent agent;
        agent.SetTarget(file.get());
        agent.SaveElement(2000, 4, reinterpret_cast<const unsigned char*>(&protocol));
        agent.SaveText(2003, screens);
        agent.SaveText(2001, L"CT");
        agent.SaveElement(2002, 4, reinterpret_cast<const unsigned char*>(&worklist));
        CVParamLayout().SaveParam(&agent);
        // Adds an element without data and then one with a tag of its own, so a test can tell
        // which tag Load stops at after the entry.
        if (following) {
            agent.SaveElement(5001, 0, nullptr);
            const int value = 7;
            agent.SaveElement(4242, 4, reinterpret_cast<const unsigned char*>(&value));
        }
        // Ownership passes to the map under the name Load looks for. The file object itself stays
        // where it is, so the agent's raw pointer to it remains valid until the agent goes at the
        // end of the function.
        presentation[L"LayoutManager"] = std::move(file);
    }

    MergeRecorder merging;
    CVPresentationStateManager states;
};

// Saves a layout, checks the bytes from outside, then loads the same map back. The pattern "1-1"
// is stored as "11", and the study list screen 1 matches the position of the name "Worklist" in
// the layout names.
TEST_F(LayoutPresentationTest, TheLayoutEntryHoldsProtocolScreensModalityAndStudyListScreen)
{
    merging.mergePattern = L"1-1";
    int append = -1;
    // Both names go in with index -1 and keep their order, which puts "Worklist" at position 1.
    for (const wchar_t* name : {L"1 X 1", L"Worklist"}) {
        CString text = name;
        layout->GetParamLayout()->SetParam(CVParamLayout::kISLayoutName, 0, &append, &text);
    }
    // Virtual monitors 0 and 1 belong to frame 0 and monitor 2 to frame 1. Each one has an
    // ImageSet_ entry of its own in the saved map, next to the single LayoutManager entry.
    for (int i = 0; i < 3; ++i)
        AddMonitor(i == 2 ? 1 : 0);
    Presentation presentation;
    EXPECT_EQ(layout->SaveLayoutPSToAgent(presentation), 1);
    std::vector<CString> names;
    for (const auto& entry : presentation)
        names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<CString>{L"ImageSet_0", L"ImageSet_1", L"ImageSet_2", L"LayoutManager"}));
    EXPECT_EQ(DecodeWithPython(*presentation[L"LayoutManager"]), "2000:-1 2003:11 2001: 2002:1 then:200");

    // Read back: the screens as saved, the study list on its screen, the stream's end.
    const int placed = merging.placed;
    // -1 says the entry was read and no tag follows it. The screens "11" need no merge but still
    // count as one placing. The three virtual monitors added above are gone afterwards, since Load
    // takes their number from the stored layout parameter.
    EXPECT_EQ(layout->Load(presentation), -1);
    EXPECT_TRUE(merging.merges.empty());
    EXPECT_EQ(merging.placed, placed + 1);
    EXPECT_EQ(merging.worklistShownOn, 1);
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 0) << "as many virtual monitors as the layout parameter holds";
}

// Each digit is the number of monitors one screen spans. On two monitors "2" is a single screen
// merging 0 to 1, and "11" is two screens without a merge. "99" and "3" ask for more monitors than
// there are, and "-1" and "abc" are no such pattern, so nothing is placed. The study list's screen
// is judged separately: "99" with 0 still shows the list on 0, while "11" with 7 or -5 places the
// screens and hides the list.
TEST_F(LayoutPresentationTest, StoredScreensAndStudyListScreenAreTakenOnlyWhenTheyFitTheMonitors)
{
    const struct {
        const wchar_t* screens;
        int worklist;
        std::vector<std::pair<int, int>> merges;
        bool placed;
        int shownOn;  // -1: hidden
    } cases[] = {
        {L"2", 1, {{0, 1}}, true, 1}, {L"11", 0, {}, true, 0},   {L"99", 0, {}, false, 0},
        {L"-1", 1, {}, false, 1},     {L"abc", -1, {}, false, -1}, {L"3", 1, {}, false, 1},
        {L"11", 7, {}, true, -1},     {L"11", -5, {}, true, -1},  {L"", 1, {}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.screens).GetString() + std::string(" / ") + std::to_string(c.worklist));
        // The recorder lives through all cases. The merges and the shown screen are reset, while
        // placed and worklistHidden keep counting and are compared with their values before the
        // load.
        merging.merges.clear();
        merging.worklistShownOn = -1;
        const int placed = merging.placed;
        const int hidden = merging.worklistHidden;
        Presentation presentation;
        Entry(presentation, -1, c.screens, c.worklist);
        EXPECT_EQ(layout->Load(presentation), -1);
        EXPECT_EQ(merging.merges, c.merges);
        EXPECT_EQ(merging.placed, placed + (c.placed ? 1 : 0));
        EXPECT_EQ(merging.worklistShownOn, c.shownOn);
        // A list that is not shown has to be hidden by exactly one call, and a shown one by none.
        EXPECT_EQ(merging.worklistHidden, hidden + (c.shownOn < 0 ? 1 : 0));
    }
}

// Three kinds of answer are told apart: the tag found behind a readable entry, -1 at the stream's
// end (as in the tests above), and 0 when there is no entry or it cannot be read.
TEST_F(LayoutPresentationTest, LoadAnswersTheTagAfterItsEntryAndRefusesWhatItCannotRead)
{
    Presentation presentation;
    Entry(presentation, -1, L"11", -1, true);
    EXPECT_EQ(layout->Load(presentation), 4242) << "the element 5001 is stepped over";

    // Taken after the successful load, so the last check covers the two refused ones alone.
    const int placed = merging.placed;
    Presentation empty;
    EXPECT_EQ(layout->Load(empty), 0);
    Presentation cut;
    // Built by hand because Entry writes whole entries only. The protocol element stays intact, so
    // the refusal has to come from the text after it.
    auto file = std::make_unique<CMemFile>(1024);
    CVPresentationStateAgent agent;
    agent.SetTarget(file.get());
    const int protocol = -1;
    agent.SaveElement(2000, 4, reinterpret_cast<const unsigned char*>(&protocol));
    // The element announces 400 bytes. Cutting 300 from the end leaves 100 of them while the
    // length field still says 400.
    const std::string screens(400, '2');
    agent.SaveElement(2003, static_cast<unsigned int>(screens.size()), reinterpret_cast<const unsigned char*>(screens.data()));
    // The entry ends inside the text's value.
    file->SetLength(file->GetLength() - 300);
    cut[L"LayoutManager"] = std::move(file);
    EXPECT_EQ(layout->Load(cut), 0) << "a text running past the stream";
    EXPECT_EQ(merging.placed, placed) << "nothing changed";
}

// Follows one study through the manager: stored, replaced, loaded, removed and cleared. The
// manager reaches the layout through the host, so storing yields a LayoutManager entry and loading
// shows up as one more placing in merging.
TEST_F(LayoutPresentationTest, AStudysPresentationIsStoredRestoredAndFreedByItsKey)
{
    merging.mergePattern = L"11";
    EXPECT_EQ(states.HasPresentation(L"1.1"), 0);
    EXPECT_EQ(states.NewStudyPresentation(L"1.1"), 2);
    EXPECT_EQ(states.HasPresentation(L"1.1"), 1);
    const Presentation* stored = states.FindStudyPresentation(L"1.1");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->count(L"LayoutManager"), 1u);
    // A second one replaces the first.
    EXPECT_EQ(states.NewStudyPresentation(L"1.1"), 2);
    // The map is looked up again instead of being read through stored, which pointed at the
    // presentation just replaced.
    EXPECT_NE(states.FindStudyPresentation(L"1.1"), nullptr);

    const int placed = merging.placed;
    EXPECT_EQ(states.LoadPresentation(L"1.1"), 2);
    EXPECT_EQ(merging.placed, placed + 1) << "the layout manager restored it";
    // An unknown study gets the same answer 2 as a known one. The unchanged placing count is what
    // shows that nothing was restored.
    EXPECT_EQ(states.LoadPresentation(L"9.9"), 2);
    EXPECT_EQ(merging.placed, placed + 1);

    // Layout maps of the study's monitors go with ClearStudyPresentations only.
    CVPresentationMap* map = states.CreatePresentationMap();
    states.AddLayoutPresentation(0, map);
    states.SetPresentationKey(L"1.1", L"series", L"1.1.5");
    // Removing drops the stored presentation and the presentation keys of the study, yet the
    // layout map is still found as the same pointer. A caller that wants the layout maps gone too
    // has to call ClearStudyPresentations, which also answers 2 for a study it holds nothing for.
    EXPECT_EQ(states.RemovePresentation(L"1.1"), 2);
    EXPECT_EQ(states.HasPresentation(L"1.1"), 0);
    EXPECT_EQ(states.LookupPresentationKey(L"1.1", L"series"), L"");
    EXPECT_EQ(states.LoadLayoutPresentation(L"1.1", 0), map);
    EXPECT_EQ(states.ClearStudyPresentations(L"1.1"), 2);
    EXPECT_EQ(states.LoadLayoutPresentation(L"1.1", 0), nullptr);
    EXPECT_EQ(states.ClearStudyPresentations(L"never"), 2);
}

// A saved layout as the writer puts it into a job or demo folder: two of them, the second
// without an ordinal.
CString SavedLayouts(const CString& screens, const CString& worklist, bool toolbar = true)
{
    // The three inserted texts are, in order, the screens and the study list screen of the second
    // LayoutManager and its optional Toolbar element. The first LayoutManager is fixed. The five
    // image sets differ in their frame index, so a test can count which of them were taken.
    CString text;
    text.Format(L"<Job><LayoutManager ordinal=\"1\"><LayoutInfo HPKey=\"-1\" MonitorLayout=\"11\" Modality=\"MR\" "
                L"Worklist=\"-1\"/><ParamLayout/><ImageSetInfo/><Toolbar/></LayoutManager>"
                L"<LayoutManager><LayoutInfo HPKey=\"-1\" MonitorLayout=\"%s\" Modality=\"CT\" Worklist=\"%s\"/>"
                L"<ParamLayout/><ImageSetInfo>"
                L"<ImageSet Index=\"0\" ViewerFrmIndex=\"0\"><UID Study=\"1.1\" Series=\"1.1.0\"/></ImageSet>"
                L"<ImageSet Index=\"1\" ViewerFrmIndex=\"1\"><UID Study=\"1.1\" Series=\"1.1.0\"/></ImageSet>"
                L"<ImageSet Index=\"2\" ViewerFrmIndex=\"-3\"><UID Study=\"1.1\" Series=\"1.1.0\"/></ImageSet>"
                L"<ImageSet Index=\"3\" ViewerFrmIndex=\"7\"><UID Study=\"1.1\" Series=\"1.1.0\"/></ImageSet>"
                L"<ImageSet Index=\"4\" ViewerFrmIndex=\"abc\"><UID Study=\"1.1\" Series=\"1.1.0\"/></ImageSet>"
                L"</ImageSetInfo>%s</LayoutManager></Job>",
                screens.GetString(), worklist.GetString(), toolbar ? L"<Toolbar/>" : L"");
    return text;
}

// Loads saved layouts through LoadPS and tells a rebuilt set of virtual monitors from an untouched
// one. Ordinal -1 reaches the second LayoutManager, which carries no ordinal attribute, and 1
// reaches the first.
TEST_F(LayoutPresentationTest, ASavedLayoutIsReadBackOnlyWithinTheMonitorsInUse)
{
    std::vector<int> made;
    // The layout creates its virtual monitors through this factory, so made holds one position for
    // each monitor a load builds.
    layout->Core().SetVirtualMonitorFactory([&made](int position) {
        made.push_back(position);
        return std::make_unique<VirtualMonitorFake>(position, 0);
    });
    const struct {
        const wchar_t* screens;
        const wchar_t* worklist;
        int ordinal;
        bool toolbar;
        int monitors;  // virtual monitors afterwards, -1: none touched
        std::vector<std::pair<int, int>> merges;
        int shownOn;
    } cases[] = {
        // Frames 0, 1, -3, 7 and "abc" (read as 0): three image sets taken.
        {L"2", L"1", -1, true, 3, {{0, 1}}, 1},
        {L"99", L"7", -1, true, 3, {}, -1},
        {L"-1", L"-1", -1, true, 3, {}, -1},
        {L"11", L"0", 1, true, 0, {}, -1},       // the first element, no image sets
        {L"11", L"0", 5, true, -1, {}, -1},      // no such ordinal
        {L"11", L"0", -1, false, -1, {}, -1},    // no Toolbar element
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.screens).GetString() + std::string(" ") + std::to_string(c.ordinal));
        const IXMLDOMDocumentPtr document = Parse(SavedLayouts(c.screens, c.worklist, c.toolbar));
        ASSERT_TRUE(WellFormed(document));
        layout->Protocols().SyncVirtualMonitors();
        // At least one virtual monitor exists before each load, so an unchanged count in a refused
        // case means the old set was really kept.
        AddMonitor(0);
        const int before = layout->GetVirtualMonitorCount();
        merging.merges.clear();
        merging.worklistShownOn = -1;
        // Cleared last, so monitors built while the case was being prepared are not counted as the
        // load's.
        made.clear();
        layout->LoadPS(L"1.1", document->GetdocumentElement(), 1, c.ordinal);
        if (c.monitors < 0) {
            EXPECT_EQ(layout->GetVirtualMonitorCount(), before) << "nothing changed";
            EXPECT_TRUE(made.empty());
            // A refused case ends here, so the merges and shownOn values of its table row are not
            // compared.
            continue;
        }
        EXPECT_EQ(static_cast<int>(made.size()), c.monitors);
        EXPECT_EQ(merging.merges, c.merges);
        EXPECT_EQ(merging.worklistShownOn, c.shownOn);
    }
    made.clear();
    // A null root element is accepted and builds nothing.
    layout->LoadPS(L"1.1", nullptr, 1, -1);
    EXPECT_TRUE(made.empty());
}

// One monitor in use, a state saved with the study list on screen 0: the image sets of frame 0
// and of frames not in use go, the list is not placed, and the monitor takes a default layout.
TEST_F(LayoutPresentationTest, OnOneMonitorTheStudyListsScreenAndOtherFramesAreDropped)
{
    // Counts built monitors as in the test before. Here the one expected comes from the default
    // layout, not from the saved image sets.
    std::vector<int> made;
    layout->Core().SetVirtualMonitorFactory([&made](int position) {
        made.push_back(position);
        return std::make_unique<VirtualMonitorFake>(position, 0);
    });
    // Switching off the second monitor leaves one in use. The ASSERT stops the test if that did
    // not work, as the later checks would then describe another situation.
    monitorObjects[1]->SetEnabled(0);
    ASSERT_EQ(layout->GetMonitorsInUse(), 1);
    // Both values fit a single monitor, screens "1" and study list screen 0, so the list is left
    // out because there is one monitor and not because its number is out of range.
    const IXMLDOMDocumentPtr document = Parse(SavedLayouts(L"1", L"0"));
    layout->LoadPS(L"1.1", document->GetdocumentElement(), 0, -1);
    // The monitor the saved layout left without image sets gets its default layout's one.
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(merging.worklistShownOn, -1);
    // A lower bound, because more than one step of the load may hide the list.
    EXPECT_GE(merging.worklistHidden, 1);
}

} // namespace layoutpresentationtest
