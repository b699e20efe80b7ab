// The default layout rules: their completion for the number of monitors, read back with
// xmllint, and the readers by modality.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "Ylvane/XMsgBox.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"

namespace defaultlayouttest {

using namespace layouttest;

IXMLDOMNodePtr Root(const wchar_t* text)
{
    return Parse(text)->GetdocumentElement();
}

std::string Query(IXMLDOMNodePtr root, const std::string& xpath)
{
    return XPath(GetOwnerDocument(root), xpath);
}

constexpr const char* kModalities[] = {"CT", "MR", "CR", "US", "ES", "DR", "DX", "XA", "MG", "RF", "PT", "NM"};

TEST(DefaultLayoutTest, AnEmptyElementBecomesTheDefaultAndTheTableRules)
{
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        IXMLDOMNodePtr root = Root(L"<Default_Layout/>");
        EXPECT_EQ(CVLayoutProtocols::NormalizeDefaultLayout(root, count), 1);
        EXPECT_TRUE(WellFormed(GetOwnerDocument(root)));
        EXPECT_EQ(Query(root, "string(/Default_Layout/@Default_layout)"), "Default");
        EXPECT_EQ(Query(root, "count(/Default_Layout/Modality_sequence)"), "13");
        EXPECT_EQ(Query(root, "string(/Default_Layout/Modality_sequence[1]/@Name)"), "Default");
        for (size_t i = 0; i < std::size(kModalities); ++i) {
            const std::string rule = "/Default_Layout/Modality_sequence[" + std::to_string(i + 2) + "]";
            EXPECT_EQ(Query(root, "string(" + rule + "/@Name)"), kModalities[i]);
            EXPECT_EQ(Query(root, "count(" + rule + "/Monitor_sequence)"), "1");
            EXPECT_EQ(Query(root, "string(" + rule + "/Monitor_sequence/@Monitor_Count)"), std::to_string(count));
            EXPECT_EQ(Query(root, "count(" + rule + "/Monitor_sequence/Monitor)"), std::to_string(count));
            const bool grid = i < 2;
            const std::string last = rule + "/Monitor_sequence/Monitor[@Index='" + std::to_string(count - 1) + "']";
            EXPECT_EQ(Query(root, "string(" + last + "/@Imageset_Layout_Name)"), grid ? "2 X 2" : "1 X 1");
            if (count == 2) {
                EXPECT_EQ(Query(root, "string(" + rule + "/Monitor_sequence/Monitor[1]/@Imageset_Layout_Name)"),
                          "Worklist");
            }
        }
        EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='MG']/@Use_Hangingprotocol)"), "1");
        EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='MG']//Monitor[1]/@Tumbnail_mode)"), "1");
        EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='MR']/@Use_sequence)"), "1");
        EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CR']/@Combine_series)"), "1");
        EXPECT_EQ(Query(root, "count(//Modality_sequence[@Name='CT']/@Cell_layout)"), "0");

        const CString before = root->Getxml();
        EXPECT_EQ(CVLayoutProtocols::NormalizeDefaultLayout(root, count), 0) << "a complete node stays";
        EXPECT_EQ(root->Getxml(), before);
    }
}

TEST(DefaultLayoutTest, OlderFormsOfTheCurrentCountAreConvertedAndOthersKept)
{
    IXMLDOMNodePtr root = Root(
        L"<Default_Layout Use_Hangingprotocol='1'>"
        L"<Modality Name='CT' Monitor_Count='1' Toolbar_preset='P' Combine_series='1' Matching_Type='0'>"
        L"<Monitor Index='0' Imageset_Layout_Name='3 X 3'/></Modality>"
        L"<Modality Name='CT' Monitor_Count='2' Toolbar_preset='Q'/>"
        L"<Modality_sequence Name='OT'><Monitor_sequence Monitor_Count='abc'/></Modality_sequence>"
        L"<Modality_sequence Combine_series='1'/>"
        L"</Default_Layout>");
    EXPECT_EQ(CVLayoutProtocols::NormalizeDefaultLayout(root, 1), 1);
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CT']/@Toolbar_preset)"), "P");
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CT']/@Combine_series)"), "1");
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CT']/@Use_Hangingprotocol)"), "1");
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CT']/Monitor_sequence/@Matching_Type)"), "0");
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CT']//Monitor/@Imageset_Layout_Name)"), "3 X 3");
    EXPECT_EQ(Query(root, "count(//Modality_sequence[@Name='CT']//Monitor/@Tumbnail_mode)"), "0");
    EXPECT_EQ(Query(root, "count(/Default_Layout/Modality)"), "1");
    EXPECT_EQ(Query(root, "string(/Default_Layout/Modality/@Monitor_Count)"), "2");
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='MG']/@Use_Hangingprotocol)"), "1");
    EXPECT_EQ(Query(root, "count(//Modality_sequence[@Name='OT']/Monitor_sequence)"), "2");
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='OT']/Monitor_sequence[@Monitor_Count='1']/"
                          "Monitor/@Imageset_Layout_Name)"),
              "1 X 1");
    EXPECT_EQ(Query(root, "count(//Modality_sequence[not(@Name)]/*)"), "0") << "a rule without a name stays";

    EXPECT_EQ(CVLayoutProtocols::NormalizeDefaultLayout(nullptr, 1), 0);
    EXPECT_EQ(CVLayoutProtocols::NormalizeDefaultLayout(root, 0), 0);
}

TEST(DefaultLayoutTest, AnExistingDefaultRuleIsCompletedForANewCount)
{
    IXMLDOMNodePtr root = Root(L"<Default_Layout Default_layout='CT'/>");
    EXPECT_EQ(CVLayoutProtocols::NormalizeDefaultLayout(root, 2), 1);
    EXPECT_EQ(Query(root, "count(//Modality_sequence[@Name='CT'])"), "1");
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CT']/@Cell_layout)"), "1 X 1");
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CT']/@Combine_series)"), "0");
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CT']//Monitor[@Index='1']/@Imageset_Layout_Name)"),
              "1 X 1");
    EXPECT_EQ(CVLayoutProtocols::NormalizeDefaultLayout(root, 1), 1);
    EXPECT_EQ(Query(root, "count(//Modality_sequence[@Name='CT']/Monitor_sequence)"), "2");
}

class RuleReaderTest : public LayoutTest {
protected:
    void Rules(const wchar_t* rules)
    {
        CString text = L"<viewer_config><General><Layout_Setting>";
        text += rules;
        text += L"</Layout_Setting><GUI_Option><OpenMode Open_Related_Exam='0'/></GUI_Option></General>"
                L"</viewer_config>";
        ASSERT_TRUE(settings->Load(text));
    }
    CString Option(const wchar_t* modalities, int option)
    {
        CString value = L"old";
        layout->GetDefaultLayoutOption(value, modalities, option);
        return value;
    }
};

TEST_F(RuleReaderTest, TheMonitorManagerGivesTheCountToComplete)
{
    MakeFrames(false);
    IXMLDOMNodePtr root = Root(L"<Default_Layout/>");
    EXPECT_EQ(layout->Protocols().NormalizeDefaultLayout(root), 1);
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CT']/Monitor_sequence/@Monitor_Count)"), "2");
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CT']//Monitor[@Index='0']/@Imageset_Layout_Name)"),
              "Worklist");
    EXPECT_EQ(Query(root, "string(//Modality_sequence[@Name='CT']//Monitor[@Index='1']/@Imageset_Layout_Name)"),
              "2 X 2");
    EXPECT_EQ(layout->Protocols().NormalizeDefaultLayout(root), 0);
    EXPECT_EQ(layout->Protocols().NormalizeDefaultLayout(IXMLDOMNodePtr()), 0);
}

TEST_F(RuleReaderTest, OnlyARuleCarryingTheOptionSetsTheResult)
{
    Rules(L"<Default_Layout Default_layout='Default'>"
          L"<Modality_sequence Name='Default' Combine_series='7' Cell_layout='0101' Use_Hangingprotocol='0'"
          L" Use_Hangingprotocol_MP='5'/>"
          L"<Modality_sequence Name='CT' Combine_series='1' Cell_layout='0203' Use_Monitor_Cine_Mode='1'/>"
          L"<Modality_sequence Name='MR' Combine_series='2'/>"
          L"<Modality_sequence Name='Q\"]' Combine_series='9'/>"
          L"</Default_Layout>");
    const struct {
        const wchar_t* modalities;
        int option;
        const wchar_t* value;
    } cases[] = {
        {L"CT|MR|", 0, L"2"},          {L"MR|CT|", 0, L"1"},          {L"CT|MR|", 1, L"0203"},
        {L"ct | pr |", 1, L"0203"},    {L"PR|CT", 1, L"0203"},        {L"PR|", 1, L"0101"},
        {L"Default|", 0, L"7"},        {L"MR|", 6, L""},              {L"CT|", 8, L""},
        {L"CT|", -1, L""},             {L"CT\"]|", 0, L"7"},          {L"Q\"]|", 0, L"9"},
        {L"", 3, L"0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Option(c.modalities, c.option), c.value) << c.modalities << " " << c.option;
    layout->SetDisplayMode(1);
    EXPECT_EQ(Option(L"CT|", 3), L"5");

    int rows = 0;
    int columns = 0;
    ASSERT_TRUE(layout->Protocols().GetDefaultCellGrid(L"CT", rows, columns));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 3);
    ASSERT_TRUE(layout->Protocols().GetDefaultCellGrid(L"US", rows, columns));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(layout->Protocols().GetCombineSeriesOfModality(layout->GetDefaultLayoutNode(), L"CT"), 1);
    EXPECT_EQ(layout->Protocols().GetCombineSeriesOfModality(layout->GetDefaultLayoutNode(), L""), 7);
    EXPECT_EQ(layout->Protocols().GetCombineSeriesOfModality(nullptr, L"CT"), 0);

    Rules(L"");
    EXPECT_EQ(Option(L"CT|", 0), L"");
    EXPECT_FALSE(layout->Protocols().GetDefaultCellGrid(L"CT", rows, columns));
}

TEST_F(RuleReaderTest, OpenRelatedExamIsStoredAndReportedOnce)
{
    Rules(L"");
    int boxes = 0;
    CString shown;
    CXMsgBox::SetAnswerHook([&](const CString& text, int) {
        ++boxes;
        shown = text;
        return 1;
    });
    layout->SetOpenRelatedExam(0);
    EXPECT_EQ(settings->saves, 0) << "the current value writes nothing";
    layout->SetOpenRelatedExam(1);
    EXPECT_EQ(layout->GetOpenRelatedExam(), 1);
    ASSERT_EQ(studyList.Count(1309), 1);
    EXPECT_EQ(studyList.messages.back().value, 1);
    EXPECT_EQ(XPath(settings->Document(), "string(//viewer_config/General/GUI_Option/OpenMode/@Open_Related_Exam)"),
              "1");
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(settings->File())), 0);
    layout->SetOpenRelatedExam(1);
    EXPECT_EQ(studyList.Count(1309), 1);

    data->RegisterOpenedStudy(L"1.2.3");
    layout->SetOpenRelatedExam(0);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(shown, L"Close the open exams before changing this option.");
    EXPECT_EQ(layout->GetOpenRelatedExam(), 1);
    EXPECT_EQ(studyList.Count(1309), 1);
    CXMsgBox::SetAnswerHook(nullptr);

    layout->SetOpenTNMode(1);
    EXPECT_EQ(XPath(settings->Document(), "string(//OpenMode/@Open_TN_Mode)"), "1");
    EXPECT_EQ(XPath(settings->Document(), "string(//OpenMode/@Open_Related_Exam)"), "1");
}

TEST_F(RuleReaderTest, GuiOptionsReadWithTheirDefaults)
{
    const struct {
        const wchar_t* options;
        int autoLoading;
        int addImageSeconds;
        int addImageCheck;
    } cases[] = {
        {L"<GUI_Option Auto_Loading_Sec='0' Check_Add_Img_Duration='0'/>", 60, 10, 1},
        {L"<GUI_Option Auto_Loading_Sec='-4' Check_Add_Img_Duration='None'/>", 60, 10, 0},
        {L"<GUI_Option Auto_Loading_Sec='abc' Check_Add_Img_Duration='30'/>", 60, 30, 1},
        {L"<GUI_Option Auto_Loading_Sec='15'/>", 15, 10, 0},
    };
    for (const auto& c : cases) {
        CString text = L"<viewer_config><General>";
        text += c.options;
        text += L"</General></viewer_config>";
        ASSERT_TRUE(settings->Load(text));
        CVLayoutManager fresh;
        fresh.Core().ReadGUIOptions();
        EXPECT_EQ(fresh.Core().GetAutoLoadingSeconds(), c.autoLoading) << c.options;
        EXPECT_EQ(fresh.Core().GetAdditionalImageSeconds(), c.addImageSeconds) << c.options;
        EXPECT_EQ(fresh.Core().IsAdditionalImageCheck(), c.addImageCheck) << c.options;
    }
}

} // namespace defaultlayouttest
