// The mammography protocol sequences: read from the viewer configuration (the default content
// stored when it has none), expanded quadrant items, the sequence chosen for a study by the
// selector patterns, and the reset and choice a mammography protocol makes.
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VSubject.h"
#include "api/host/IVMammoController.h"
#include "viewer/layout/VMammoHPSeqManager.h"

namespace mammohpseqtest {

using namespace layouttest;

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

class MammoHPSeqTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        host.Viewer(corbant::kViewerMammoController, static_cast<IVMammoController*>(&controller));
        host.Viewer(corbant::kViewerToolboxDataManager, static_cast<CVToolboxDataManager*>(&toolbox));
    }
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
        EXPECT_EQ(sequences.GetCurrentStep(), -1);
        EXPECT_EQ(toolbox.subject.codes, (std::vector<std::uint64_t>{172}));
    }
    sequences.ResetSequenceStep();
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"ResetSequence"}));
    EXPECT_EQ(sequences.GetLastAppliedID(), 0u);
}

TEST(SelectorPatternTest, PatternsMatchAsTheSelectorsRead)
{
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
        EXPECT_EQ(CVLayoutManager::MatchSelectorPattern(c.pattern, c.value), c.match)
            << CStringA(c.pattern).GetString() << " / " << CStringA(c.value).GetString();
}

} // namespace mammohpseqtest
