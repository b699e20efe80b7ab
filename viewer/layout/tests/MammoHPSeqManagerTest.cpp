// The mammography protocol sequences: read from the viewer configuration (the default content
// stored when it has none), expanded quadrant items, the sequence chosen for a study by the
// selector patterns, and the reset and choice a mammography protocol makes.
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VSubject.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IVMammoController.h"
#include "api/framework/StandInJournal.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "viewer/module/VViewerObjectSet.h"

namespace mammohpseqtest {

using namespace layouttest;

// Runs the sequence manager on configurations given as text and checks it from three sides: what
// its getters return, what XPath finds in the stored document, and which calls a recording
// controller received. The fixture puts the fakes into viewer object slots, and the manager meets
// its collaborators through those. Tests load a configuration first and call LoadSequences after
// it, because the manager works on the list it read. Emptying a slot in mid-test plays the viewer
// without a controller. The selector table at the end calls a static matcher and needs no fixture.
class NoticeToolbox : public CVToolboxDataManager {
public:
    CVTBContainerData* GetTBContainerData() override { return nullptr; }
    int GetToolsInfoCount() override { return 0; }
    CVToolsInfoData* GetToolsInfoDataByIndex(int) override { return nullptr; }
    CVSubject* GetChangeSubject() override { return &subject; }
    class Subject : public CVSubject {
    public:
        void Notify(std::uint64_t code) override { codes.push_back(code); }
        std::vector<std::uint64_t> codes;
    } subject;
};

// Answers a controller for the one module the test names.
class ControllersFake : public IVGUIControllerManager {
public:
    int AddGUIController(HINSTANCE, CVGUIController*) override { return 1; }
    CVGUIController* GetGUIController(HINSTANCE asked) override
    {
        // The pointer handed out is this fake under another type: it is good for a null check and
        // nothing else. A null module is refused explicitly, or an item without a loaded module
        // would match the initial null of the field below and seem to have a controller.
        return asked != nullptr && asked == module ? reinterpret_cast<CVGUIController*>(this) : nullptr;
    }
    CVGUIController* RemoveGUIController(HINSTANCE) override { return nullptr; }
    HINSTANCE module = nullptr;
};

class MammoHPSeqTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // A slot holds an untyped pointer that its readers cast straight back to the interface.
        // Each object is therefore cast to that interface before it goes in, since the address of
        // the derived object could differ from it.
        host.Viewer(corbant::kViewerMammoController, static_cast<IVMammoController*>(&controller));
        host.Viewer(corbant::kViewerToolboxDataManager, static_cast<CVToolboxDataManager*>(&toolbox));
        host.Viewer(corbant::kViewerGUIControllerManager, static_cast<IVGUIControllerManager*>(&controllers));
    }
    ControllersFake controllers;
    RecordingMammoController controller;
    NoticeToolbox toolbox;
    CVMammoHPSeqManager sequences;
};

TEST_F(MammoHPSeqTest, WithoutStoredSequencesTheDefaultIsStoredAndRead)
{
    ASSERT_TRUE(settings->Load(L"<viewer_config><General/></viewer_config>"));
    EXPECT_EQ(sequences.LoadSequences(), 1);
    EXPECT_EQ(sequences.GetSequenceName(0), CString(L"Default"));
    EXPECT_EQ(sequences.GetDefaultSequenceIndex(), 0);
    // The second argument picks the group: 0 for the C items, the current exam alone, and 1 for
    // the CP items, the exam with its priors.
    const _MAMMO_HPSEQ_ITEMS current = sequences.GetSequenceItems(0, 0);
    const _MAMMO_HPSEQ_ITEMS priors = sequences.GetSequenceItems(0, 1);
    EXPECT_EQ(current.ids, (std::vector<unsigned int>{5002, 5005, 5004}));
    EXPECT_EQ(priors.GetCount(), 10);
    EXPECT_EQ(priors.quadrantCodes, std::vector<int>(10, 4));
    EXPECT_EQ(sequences.GetSequenceItems(1, 0).GetCount(), 0) << "no sequence there";
    // What was stored, read back by xmllint.
    const IXMLDOMDocumentPtr document = settings->Document();
    EXPECT_EQ(XPath(document, "count(/viewer_config/General/Mammo/Mammo_HP_Sequences/HP_Seq)"), "1");
    EXPECT_EQ(XPath(document, "count(//HP_Seq[@Name='Default' and @Index='0']/C/Item)"), "3");
    EXPECT_EQ(XPath(document, "count(//HP_Seq/CP/Item[@Module_Name='ZeltoMammo.dll' and @CAD='0' and @QUAD='0'])"),
              "10");
    EXPECT_EQ(XPath(document, "string(//HP_Seq/CP/Item[10]/@ID)"), "5010");

    // A configuration without any Mammo element is completed alike.
    ASSERT_TRUE(settings->Load(L"<viewer_config/>"));
    EXPECT_EQ(sequences.LoadSequences(), 1);
    EXPECT_EQ(XPath(settings->Document(), "count(//Mammo/Mammo_HP_Sequences/HP_Seq/CP/Item)"), "10");
}

// An item with QUAD set becomes four entries with codes 0 to 3, and one with CAD set as well gets
// an entry of its own ahead of them. The id and the duplicate index are repeated on each entry, so
// the parallel vectors keep the same length.
TEST_F(MammoHPSeqTest, QuadrantAndCADItemsExpandIntoSteps)
{
    ASSERT_TRUE(settings->Load(
        L"<viewer_config><General><Mammo><Mammo_HP_Sequences>"
        L"<HP_Seq Name='Q'><C><Item ID='1' CAD='0' QUAD='0'/><Item ID='2'/><Item ID='3' QUAD='1'/></C>"
        L"<CP><Item ID='4' CAD='1' QUAD='1' DupIndex='2' Module_Name='Halvex_V9.7.dll'/></CP></HP_Seq>"
        L"<HP_Seq Name='Second' Studydesc='x'/>"
        L"</Mammo_HP_Sequences></Mammo></General></viewer_config>"));
    const int stores = settings->stores;
    EXPECT_EQ(sequences.LoadSequences(), 2);
    EXPECT_EQ(settings->stores, stores) << "nothing to complete";
    const _MAMMO_HPSEQ_ITEMS current = sequences.GetSequenceItems(0, 0);
    EXPECT_EQ(current.ids, (std::vector<unsigned int>{1, 2, 3, 3, 3, 3}));
    // Item 2 sets neither attribute and still gets 5, because code 5 marks the entry right before
    // a quadrant run: item 1 gives 4, item 2 gives 5, item 3 gives 0, 1, 2, 3.
    EXPECT_EQ(current.quadrantCodes, (std::vector<int>{4, 5, 0, 1, 2, 3}));
    const _MAMMO_HPSEQ_ITEMS priors = sequences.GetSequenceItems(0, 1);
    EXPECT_EQ(priors.quadrantCodes, (std::vector<int>{5, 0, 1, 2, 3}));
    EXPECT_EQ(priors.cad, (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(priors.quad, (std::vector<int>{0, 1, 1, 1, 1}));
    EXPECT_EQ(priors.dupIndex, std::vector<unsigned int>(5, 2));
    // The versioned name is looked up under its plain name: this library itself.
    ASSERT_NE(::GetModuleHandleW(L"Halvex.dll"), nullptr);
    EXPECT_EQ(priors.modules.front(), ::GetModuleHandleW(L"Halvex.dll"));
    EXPECT_EQ(current.modules.front(), nullptr) << "no module named";
    EXPECT_EQ(sequences.GetDefaultSequenceIndex(), 0) << "the first read is the default";
    EXPECT_EQ(sequences.GetSequenceStudyDesc(1), CString(L"x"));
}

// The first sequence has no pattern and is what remains when no other fits. "Diag left" shows it:
// "=DIAG" wants the whole description, the other patterns find nothing in it, and the choice is 0.
TEST_F(MammoHPSeqTest, TheStudyDescriptionChoosesTheSequence)
{
    ASSERT_TRUE(settings->Load(L"<viewer_config><General><Mammo><Mammo_HP_Sequences>"
                               L"<HP_Seq Name='Any'/><HP_Seq Name='Screen' Studydesc='screen,survey'/>"
                               L"<HP_Seq Name='Diag' Studydesc='=DIAG'/><HP_Seq Name='Both' Studydesc='bil+mammo'/>"
                               L"</Mammo_HP_Sequences></Mammo></General></viewer_config>"));
    ASSERT_EQ(sequences.LoadSequences(), 4);
    const struct {
        const wchar_t* description;
        int chosen;
    } cases[] = {{L"Screening mammo", 1}, {L"diag", 2}, {L"Diag left", 0}, {L"MAMMO BIL", 3},
                 {L"bil", 0},             {L"", 0},     {L"survey", 1}};
    for (const auto& c : cases) {
        toolbox.subject.codes.clear();
        sequences.SelectSequenceForStudy(c.description);
        EXPECT_EQ(sequences.GetDefaultSequenceIndex(), c.chosen) << CStringA(c.description).GetString();
        // -1 means that no step has been applied yet: the first step forward then lands on 0.
        EXPECT_EQ(sequences.GetCurrentStep(), -1);
        // One notice goes out per selection even when the index stays as it was, as for the empty
        // description, which follows "bil" and leaves 0 in place.
        EXPECT_EQ(toolbox.subject.codes, (std::vector<std::uint64_t>{172}));
    }
    sequences.ResetSequenceStep();
    // The recorded calls were not cleared before, so this single entry also shows that the seven
    // selections above told the controller nothing.
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"ResetSequence"}));
    EXPECT_EQ(sequences.GetLastAppliedID(), 0u);
}

// SaveSequences returns 1 when it stored and 0 when the list equals what was last read or stored.
// Each part of the test starts from the list the previous one left, so the parts cannot be moved
// around freely.
TEST_F(MammoHPSeqTest, StoredSequencesPassXmllintAndCollapseTheirQuadrants)
{
    // A step of a module that is not loaded, and a module name with a quote, must both be
    // written back as they were read.
    ASSERT_TRUE(settings->Load(
        L"<viewer_config><General><Mammo><Mammo_HP_Sequences>"
        L"<HP_Seq Index='7' Name='Q' Studydesc='bil'><C><Item ID='1' Module_Name='Absent.dll' CAD='0' QUAD='0'/>"
        L"<Item ID='3' Module_Name='Corbant.dll' CAD='1' QUAD='1' DupIndex='2'/></C>"
        L"<CP><Item ID='4' Module_Name='Q&quot;x.dll' QUAD='1'/></CP></HP_Seq>"
        L"</Mammo_HP_Sequences></Mammo></General></viewer_config>"));
    ASSERT_EQ(sequences.LoadSequences(), 1);
    const int stores = settings->stores;
    // The stored Index of 7 and the missing DupIndex do not count as changes, although a store
    // would write 0 for both.
    EXPECT_EQ(sequences.SaveSequences(), 0) << "nothing changed since it was read";

    _MAMMO_HPSEQ_LIST added;
    added.name = L"Added \"quoted\"";
    added.CP.Add(9, nullptr, 0, 0, 0, L"Corbant.dll");
    sequences.SetSequence(5, added);
    EXPECT_EQ(sequences.GetSequenceCount(), 2) << "no sequence at 5: appended";
    EXPECT_EQ(sequences.SaveSequences(), 1);
    EXPECT_EQ(settings->stores, stores + 1);
    const IXMLDOMDocumentPtr document = settings->Document();
    EXPECT_TRUE(WellFormed(document));
    const std::string sequence = "/viewer_config/General/Mammo/Mammo_HP_Sequences/HP_Seq";
    // Sequences are renumbered by position, so the Index read as 7 comes back as 0. Entries are
    // folded into items before writing: the C group's six entries, 4 then 5, 0, 1, 2, 3, become
    // three items, and the CP group's four quadrants become one.
    const struct {
        std::string xpath;
        std::string value;
    } cases[] = {
        {"count(" + sequence + ")", "2"},
        {"string(" + sequence + "[1]/@Index)", "0"},
        {"string(" + sequence + "[2]/@Index)", "1"},
        {"string(" + sequence + "[1]/@Studydesc)", "bil"},
        {"string(" + sequence + "[2]/@Name)", "Added \"quoted\""},
        // The CAD and quadrant item of six entries is stored as its two entries' items.
        {"count(" + sequence + "[1]/C/Item)", "3"},
        {"string(" + sequence + "[1]/C/Item[1]/@Module_Name)", "Absent.dll"},
        {"count(" + sequence + "[1]/C/Item[@ID='3' and @CAD='1' and @QUAD='0' and @DupIndex='2'])", "1"},
        {"count(" + sequence + "[1]/C/Item[@ID='3' and @CAD='0' and @QUAD='1'])", "1"},
        {"count(" + sequence + "[1]/CP/Item)", "1"},
        {"string(" + sequence + "[1]/CP/Item/@Module_Name)", "Q\"x.dll"},
        {"string(" + sequence + "[1]/CP/Item/@DupIndex)", "0"},
        {"count(" + sequence + "[2]/C/Item)", "0"},
        {"string(" + sequence + "[2]/CP/Item/@ID)", "9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XPath(document, c.xpath), c.value) << c.xpath;

    EXPECT_EQ(sequences.SaveSequences(), 0) << "stored once: the second store writes nothing";
    EXPECT_EQ(settings->stores, stores + 1);
    // Read back, the list is the one stored.
    ASSERT_EQ(sequences.LoadSequences(), 2);
    EXPECT_EQ(sequences.GetSequenceItems(0, 0).quadrantCodes, (std::vector<int>{4, 5, 0, 1, 2, 3}));
    EXPECT_EQ(sequences.GetSequenceItems(0, 0).moduleNames.front(), CString(L"Absent.dll"));

    // Edits of sequences that are not there change nothing.
    sequences.UpdateSequence(2, added);
    sequences.RemoveSequence(-1);
    EXPECT_EQ(sequences.SaveSequences(), 0);
    sequences.RemoveSequence(1);
    EXPECT_EQ(sequences.SaveSequences(), 1);
    EXPECT_EQ(XPath(settings->Document(), "count(" + sequence + ")"), "1");
    sequences.UpdateSequence(0, added);
    EXPECT_EQ(sequences.SaveSequences(), 1);
    EXPECT_EQ(XPath(settings->Document(), "string(" + sequence + "/@Name)"), "Added \"quoted\"");

    // Without a Mammo element nothing is stored.
    ASSERT_TRUE(settings->Load(L"<viewer_config><General/></viewer_config>"));
    // LoadSequences is left out here, since it would itself create the missing elements. The save
    // then finds no place to write to and reports 0.
    sequences.SetSequence(0, added);
    EXPECT_EQ(sequences.SaveSequences(), 0);
}

// Missing or non-numeric attributes do not stop a load: a number that cannot be read counts as 0,
// and the item keeps its place in the group.
TEST_F(MammoHPSeqTest, MalformedItemsReadAsZeroWithoutLoss)
{
    ASSERT_TRUE(settings->Load(
        L"<viewer_config><General><Mammo><Mammo_HP_Sequences>"
        L"<HP_Seq><C><Item/><Item ID='x' CAD='abc' QUAD='--1'/><Item ID='-5' QUAD='99999999999'/></C></HP_Seq>"
        L"<HP_Seq Name=\"it's\"><CP/></HP_Seq>"
        L"</Mammo_HP_Sequences></Mammo></General></viewer_config>"));
    ASSERT_EQ(sequences.LoadSequences(), 2);
    const _MAMMO_HPSEQ_ITEMS items = sequences.GetSequenceItems(0, 0);
    // Guards the indexing below. Only a lower bound is asked, as the third item's QUAD exceeds an
    // int and the number of entries it yields is left open.
    ASSERT_GE(items.GetCount(), 2);
    EXPECT_EQ(items.ids[0], 0u);
    EXPECT_EQ(items.ids[1], 0u);
    EXPECT_EQ(items.cad[1], 0);
    EXPECT_EQ(sequences.GetSequenceName(1), CString(L"it's"));
    sequences.UpdateSequence(1, _MAMMO_HPSEQ_LIST());
    EXPECT_EQ(sequences.SaveSequences(), 1);
    EXPECT_TRUE(WellFormed(settings->Document()));
    // Stepping through them without a controller for their module moves the index only.
    for (int step = 0; step < 3; ++step)
        sequences.ApplySequenceStep(1, 1);
    EXPECT_TRUE(controller.Take().empty());
}

// Each row of the table starts from the index the previous row left, so rows cannot be reordered
// or dropped alone. The last number in a show call is the quadrant code of the entry reached; in
// ShowModuleStep the number before it follows the direction.
TEST_F(MammoHPSeqTest, StepsCallTheControllerAsTheSequencePredicts)
{
    // A, a CAD and quadrant item Q, then D and E of one id: steps A, Q(CAD), Q0 to Q3, D, E.
    ASSERT_TRUE(settings->Load(
        L"<viewer_config><General><Mammo><Mammo_HP_Sequences><HP_Seq Name='S'><C>"
        L"<Item ID='5002' Module_Name='Corbant.dll'/><Item ID='5004' Module_Name='Corbant.dll' CAD='1' QUAD='1'/>"
        L"<Item ID='5005' Module_Name='Corbant.dll'/><Item ID='5005' Module_Name='Corbant.dll' DupIndex='1'/>"
        L"</C><CP><Item ID='6524' Module_Name='Halvex.dll'/></CP></HP_Seq>"
        L"</Mammo_HP_Sequences></Mammo></General></viewer_config>"));
    ASSERT_EQ(sequences.LoadSequences(), 1);
    // Only Corbant.dll gets a GUI controller. The CP group's item belongs to Halvex.dll and so
    // produces no show call further down.
    controllers.module = ::GetModuleHandleW(L"Corbant.dll");
    ASSERT_NE(controllers.module, nullptr);
    ASSERT_EQ(sequences.GetSequenceItems(0, 0).quadrantCodes, (std::vector<int>{4, 5, 0, 1, 2, 3, 4, 4}));
    // Answers to IsQuadrantStepDone, used up in order by the four rows that ask. The second one,
    // 1, ends the first run after quadrant 0, so the index jumps from 2 to 6; the two last zeros
    // let the second pass go on to quadrant 1.
    controller.quadrantAnswers = {0, 1, 0, 0};
    controller.Take();
    const struct {
        // 1 steps on and 0 steps back. Both wrap around the eight entries, but only the forward
        // wrap from 7 to 0 is announced with OnSequenceWrapped.
        int forward;
        int index;  // the current step afterwards
        std::vector<std::string> calls;
    } cases[] = {
        {1, 0, {"ShowModuleStep 5002 0 1 4"}},
        {1, 1, {"ShowStep 1 5"}},
        {1, 2, {"IsQuadrantStepDone 0 1", "ShowQuadrant 1 0"}},
        // The controller leaves the quadrant run: the next id's step instead.
        {1, 6, {"IsQuadrantStepDone 1 1", "ShowModuleStep 5005 0 1 4"}},
        {1, 7, {"ShowStep 0 4"}},
        {1, 0, {"OnSequenceWrapped", "ShowModuleStep 5002 0 1 4"}},
        {0, 7, {"ShowModuleStep 5005 0 0 4"}},
        {0, 6, {"ShowStep 0 4"}},
        // Back into the left run: the quadrant before the one left, and its step.
        {0, 2, {"ShowModuleQuadrant 5004 0 0"}},
        {0, 1, {"ShowCADStep 1 5"}},
        {0, 0, {"ShowModuleStep 5002 0 0 4"}},
        {1, 1, {"ShowStep 1 5"}},
        {1, 2, {"IsQuadrantStepDone 0 1", "ShowQuadrant 1 0"}},
        {1, 3, {"IsQuadrantStepDone 1 1", "ShowQuadrant 1 1"}},
        {0, 2, {"ShowQuadrant 0 0"}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(++number);
        sequences.ApplySequenceStep(1, c.forward);
        EXPECT_EQ(sequences.GetCurrentStep(), c.index);
        EXPECT_EQ(controller.Take(), c.calls);
    }
    EXPECT_EQ(sequences.GetLastAppliedID(), 5004u);

    // The viewer's own step runs its action and leaves the last id; the one-step group CP
    // wraps at once.
    TakeStandInCalls();
    sequences.ApplySequenceStep(0, 1);
    EXPECT_EQ(controller.Take(), (std::vector<std::string>{"OnSequenceWrapped"}));
    // The report action, without a shown study, asks nothing of the study list.
    EXPECT_TRUE(TakeStandInCalls().empty());
    EXPECT_EQ(sequences.GetLastAppliedID(), 5004u);

    // Without a controller nothing happens, not even a move.
    host.Viewer(corbant::kViewerMammoController, nullptr);
    const int before = sequences.GetCurrentStep();
    sequences.ApplySequenceStep(1, 1);
    EXPECT_EQ(sequences.GetCurrentStep(), before);
}

TEST_F(MammoHPSeqTest, TheHotKeysStepTheGroupOfTheMammographyExamsConcerned)
{
    ASSERT_TRUE(settings->Load(
        L"<viewer_config><General><Mammo><Mammo_HP_Sequences><HP_Seq Name='S'>"
        L"<C><Item ID='11' Module_Name='Corbant.dll'/></C><CP><Item ID='22' Module_Name='Corbant.dll'/></CP>"
        L"</HP_Seq></Mammo_HP_Sequences></Mammo></General></viewer_config>"));
    // The hot keys step the manager of the viewer object set, so the sequences are loaded into
    // that one; the fixture's own member plays no part here.
    CVMammoHPSeqManager& library = CVViewerObjectSet::Get().MammoHPSequences();
    ASSERT_EQ(library.LoadSequences(), 1);
    controllers.module = ::GetModuleHandleW(L"Corbant.dll");
    CVSysHotKeyActionProcessor& actions = CVViewerObjectSet::Get().HotKeyActions();
    MakeFrames(false);
    CVDataStudyInfo* study = MakeStudy(L"4.1", L"G", {L"MG"});
    data->AddLoadedStudy(study);
    data->RegisterOpenedStudy(L"4.1");
    frames[0]->SetMonitorStudyKey(L"4.1");
    frames[1]->SetMonitorStudyKey(L"4.1");
    controller.Take();
    // The study alone: group C, with its one step.
    EXPECT_EQ(actions.ActionMammoHPSeqNext(), 1);
    EXPECT_EQ(controller.Take(), (std::vector<std::string>{"ShowModuleStep 11 0 1 4"}));
    // With a prior of mammography: group CP.
    study->AddRelatedExam(MakeStudy(L"4.0", L"G", {L"CT"}), 0);
    // The CT exam was added before this one, so the group cannot be decided by the first related
    // exam added; it is the mammography exam that brings in CP.
    study->AddRelatedExam(MakeStudy(L"3.9", L"G", {L"MG"}), 0);
    EXPECT_EQ(actions.ActionMammoHPSeqPrev(), 1);
    EXPECT_EQ(controller.Take(), (std::vector<std::string>{"ShowModuleStep 22 0 0 4"}));
    // Without a controller the key does nothing.
    host.Viewer(corbant::kViewerMammoController, nullptr);
    EXPECT_EQ(actions.ActionMammoHPSeqNext(), 1);
    EXPECT_TRUE(controller.Take().empty());
    // This manager belongs to the viewer object set, not to the fixture, so its step is cleared
    // here lest a later test start from it.
    library.ResetSequenceStep();
}

// A pattern is read in a fixed order: a leading "=" asks for the whole value, otherwise "+" splits
// it into parts that must all occur, otherwise "," into alternatives of which one is enough. Case
// is ignored and parts match anywhere, so "CT,MR" finds "PET/MR".
TEST(SelectorPatternTest, PatternsMatchAsTheSelectorsRead)
{
    // "AX+T2,T1" splits at "+" into "AX" and "T2,T1", the comma staying part of the text, so "AX
    // T1" fails. A blank after a comma is dropped, or " SAG" would not be found at the start of
    // "sag t1". An empty pattern matches nothing, not even an empty value, while a bare "="
    // matches exactly that.
    const struct {
        const wchar_t* pattern;
        const wchar_t* value;
        int match;
    } cases[] = {
        {L"=AXIAL", L"axial", 1},     {L"=AXIAL", L"AXIAL T2", 0}, {L"COR,SAG", L"T1 SAG", 1},
        {L"COR, SAG", L"sag t1", 1},  {L"COR,SAG", L"AX", 0},      {L"AX+T2", L"T2 AX FLAIR", 1},
        {L"AX+T2", L"AX T1", 0},      {L"ct", L"CT HEAD", 1},      {L"", L"anything", 0},
        {L"", L"", 0},                {L"=", L"", 1},              {L"mr", L"", 0},
        // "+" is read before ",", and every leading "=" goes.
        {L"AX+T2,T1", L"AX T2,T1", 1}, {L"AX+T2,T1", L"AX T1", 0}, {L"==CT", L"ct", 1},
        {L"=CT", L"CTA", 0},          {L"CT,MR", L"PET/MR", 1},    {L"CT+MR", L"CT ONLY", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVLayoutProtocols::MatchSelectorPattern(c.pattern, c.value), c.match)
            << CStringA(c.pattern).GetString() << " / " << CStringA(c.value).GetString();
}

} // namespace mammohpseqtest
