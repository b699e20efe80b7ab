// The modules' own rules: display queries by presentation group, the definition codes and
// their records, the environment's screen positions, and the manager's forwarding.
#include "viewer/protocol/tests/ProtocolFiles.h"

#include "viewer/module/ViewerMLSupport.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPManager.h"

#include "ui/Rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace hpmodulestest {

using namespace protocoltest;

// Indexing ImageBoxes creates the entry, so boxes = 0 leaves the record without any. Box k gets
// Right = 10 * (k + 1), which tells the boxes apart: of four boxes, box 0 ends at 10 and box 3 at
// 40.
_HPDISPLAYSET Set(int group, int monitor, int boxes, int imageSet = 0, int combine = 0)
{
    _HPDISPLAYSET set;
    set.PresentationGroup = group;
    set.VirtualMonitor = monitor;
    set.ImageSetNumber = imageSet;
    set.CombineCount = combine;
    for (int k = 0; k < boxes; ++k)
        set.ImageBoxes[k].Right = 10 * (k + 1);
    return set;
}

// The load is checked with EXPECT because the ASSERT macros of gtest return without a value and so
// cannot stand in a function that returns a node.
IXMLDOMNodePtr Parse(const wchar_t* text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_EQ(document->loadXML(text), VARIANT_TRUE);
    return document->GetdocumentElement();
}

IXMLDOMNodePtr Root() { return CreateXMLDocument(L"Hanging_Protocol", FALSE); }

std::string ChildText(const IXMLDOMNodePtr& node, const wchar_t* path) { return Narrow(GetChildText(node, path)); }

TEST(HPDisplayModuleTest, AnEmptyModuleAnswersNothing)
{
    CVHPDisplayModule display;
    // Counts and the combine index fall back to 0. The lookups below answer -1 instead, since 0
    // would be a valid image set or monitor.
    EXPECT_EQ(display.GetImageSetCount(0) + display.GetDisplaySetCountOfVirtualMonitor(0, 0) + display.GetImageBoxCount(0) +
                  display.GetImageBoxCountOfVirtualMonitor(0, 0) + display.GetImageBoxCountOfDisplaySet(0, 0) +
                  display.GetVirtualMonitorCount(0) + display.GetImageBoxCombineIndex(0, 0),
              0);
    EXPECT_EQ(display.GetImageSetOfVirtualMonitor(0, 0), -1);
    EXPECT_EQ(display.GetImageBoxVirtualMonitor(0, 0), -1);
    EXPECT_EQ(display.GetCombineCount(0, 0), -1);
    EXPECT_EQ(CRect(display.GetImageBoxPosition(0, 0)), CRect(0, 0, 0, 0));
    EXPECT_EQ(Narrow(display.GetImageBoxFUName(0, 0)), "2D");
}

TEST(HPDisplayModuleTest, RunsOfAGroupAndItsVirtualMonitors)
{
    // Sets 0, 1 and 3 belong to group 0 and set 2 to group 1. The group counts stop at set 2 and
    // give 2, whereas the counts per virtual monitor pass over it and go on to set 3, giving 3.
    CVHPDisplayModule display;
    display.SetDisplaySet(0, Set(0, 0, 1, 0));
    display.SetDisplaySet(1, Set(0, 0, 1, 1));
    display.SetDisplaySet(2, Set(1, 0, 1, 2));
    display.SetDisplaySet(3, Set(0, 0, 1, 3));
    EXPECT_EQ(display.GetImageSetCount(0), 2) << "the run ends at the other group";
    EXPECT_EQ(display.GetImageBoxCount(0), 2);
    EXPECT_EQ(display.GetDisplaySetCountOfVirtualMonitor(0, 0), 3);
    EXPECT_EQ(display.GetImageBoxCountOfVirtualMonitor(0, 0), 3);
    // Set 2 does have a box, but it belongs to group 1, so the question with group 0 gets 0.
    EXPECT_EQ(display.GetImageBoxCountOfDisplaySet(2, 0), 0);

    // Boxes are numbered through the whole group: 0 to 3 come from the two sets on monitor 0, and
    // 4 and 5 from the set on monitor 1. The index inside a monitor runs on across its sets and
    // starts again at the next monitor, so box 3 stays 3 and box 4 becomes 0.
    CVHPDisplayModule places;
    places.SetDisplaySet(0, Set(0, 0, 2, 0, 4));
    places.SetDisplaySet(1, Set(0, 0, 2, 0, 9));
    places.SetDisplaySet(2, Set(0, 1, 2));
    std::vector<int> inMonitor;
    std::vector<int> monitors;
    for (int n = 0; n < 6; ++n) {
        inMonitor.push_back(places.GetImageBoxIndexInVirtualMonitor(n, 0));
        monitors.push_back(places.GetImageBoxVirtualMonitor(n, 0));
    }
    EXPECT_EQ(inMonitor, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(monitors, (std::vector<int>{0, 0, 0, 0, 1, 1}));
    // Sets 0 and 1 share monitor 0 with the combine counts 4 and 9; the first set found answers
    // for the monitor.
    EXPECT_EQ(places.GetCombineCount(0, 0), 4) << "the lower index";

    // Set 2 returns to monitor 0 and has no boxes. It still counts as a display set of that
    // monitor, but a new image set for the monitor does not reach it: set 0 changes from 0 to 7
    // while set 2 stays at 5.
    CVHPDisplayModule back;
    back.SetDisplaySet(0, Set(0, 0, 1));
    back.SetDisplaySet(1, Set(0, 1, 1));
    back.SetDisplaySet(2, Set(0, 0, 0, 5));
    EXPECT_EQ(back.GetVirtualMonitorCount(0), 3) << "0, 1, 0 are three changes";
    EXPECT_EQ(back.SetImageSetOfVirtualMonitor(0, 7, 0), 1);
    EXPECT_EQ(back.GetDisplaySet(2)->ImageSetNumber, 5) << "a set without boxes keeps its image set";
    EXPECT_EQ(back.GetImageSetOfVirtualMonitor(0, 0), 7);
    EXPECT_EQ(back.GetDisplaySetCountOfVirtualMonitor(0, 0), 2);
}

TEST(HPDisplayModuleTest, CopyingKeepsRecordsTheSourceLacks)
{
    // Storing to an index in use merges instead of replacing. The source brings boxes 0 and 1, so
    // those are overwritten, and boxes 2 and 3 of the first call remain, box 3 with its Right of
    // 40.
    CVHPDisplayModule display;
    display.SetDisplaySet(0, Set(0, 0, 4));
    _HPDISPLAYSET source = Set(0, 0, 2);
    source.ImageBoxes[0].Right = 77;
    display.SetDisplaySet(0, source);
    const _HPDISPLAYSET& set = *display.GetDisplaySet(0);
    ASSERT_EQ(set.ImageBoxes.size(), 4u);
    EXPECT_EQ(set.ImageBoxes.at(0).Right, 77);
    EXPECT_EQ(set.ImageBoxes.at(3).Right, 40);
    // Scrolling pairs and navigation indicators are kept apart from the display sets, so removing
    // the sets leaves one of each behind.
    display.SetSynchronizedScrolling(0, {3, 7});
    display.SetNavigationIndicator(0, _HPNAVIGATIONINDICATOR());
    display.RemoveAllDisplaySets();
    EXPECT_TRUE(display.GetDisplaySets().empty());
    EXPECT_EQ(display.GetSynchronizedScrolling().size(), 1u);
    EXPECT_EQ(display.GetNavigationIndicators().size(), 1u);
}

TEST(HPDisplayModuleTest, StoredFormEdges)
{
    CVHPDisplayModule display;
    // The value 2 has no text in the stored form. It is written as an empty element and comes back
    // as 0, so this round trip does not keep the value.
    display.SetPartialDataHandling(2);
    IXMLDOMNodePtr root = Root();
    ASSERT_EQ(display.WriteXML(root), 1);
    EXPECT_EQ(ChildText(root, L"Display_Module_Attributes/Partial_Data_Display_Handling"), "");
    // Even a module without display sets writes its four child elements. Reading depends on that,
    // because a missing sequence makes ReadXML answer 0.
    EXPECT_EQ(GetNodeCountByName(root, L"Display_Module_Attributes/*"), 4);
    CVHPDisplayModule back;
    EXPECT_EQ(back.ReadXML(root), 1);
    EXPECT_EQ(back.GetPartialDataHandling(), 0);

    CVHPDisplayModule read;
    // Set 8 is there before the read and the document brings set 0; both must exist afterwards, so
    // a caller who wants just the document's sets has to start from an empty module.
    read.SetDisplaySet(8, Set(0, 0, 1));
    IXMLDOMNodePtr stored = Parse(
        L"<Hanging_Protocol><Display_Module_Attributes><Display_Sets_Sequence>"
        L"<Item Index='0'><Image_Boxes_Sequence><Item Index='0'/></Image_Boxes_Sequence>"
        L"<Filter_Operations_Sequence><Item><Filter_By_Operationrator>NOT_MEMBER_OF</Filter_By_Operationrator></Item>"
        L"<Item Index='1'><Filter_By_Operationrator>SOMETIMES</Filter_By_Operationrator></Item></Filter_Operations_Sequence>"
        L"<Sorting_Operation_Sequence/><Show_Image_True_Size_Flag>no</Show_Image_True_Size_Flag></Item>"
        L"</Display_Sets_Sequence><Synchronized_Scrolling_Sequence><Item><Display_Set_Scrolling_Group>4"
        L"</Display_Set_Scrolling_Group></Item></Synchronized_Scrolling_Sequence><Navigation_Indicator_Sequence>"
        L"<Item><Navigation_Display_Set>3</Navigation_Display_Set><Reference_Display_Sets>"
        L"<Item Index='1' Reference_Display_Sets='6'/></Reference_Display_Sets></Item></Navigation_Indicator_Sequence>"
        L"</Display_Module_Attributes></Hanging_Protocol>");
    ASSERT_EQ(read.ReadXML(stored), 1);
    ASSERT_NE(read.GetDisplaySet(8), nullptr) << "reading adds to what is there";
    const _HPDISPLAYSET& set = *read.GetDisplaySet(0);
    const _HPIMAGEBOX& box = set.ImageBoxes.at(0);
    // Missing coordinates count as 0. The stored vertical axis runs upwards and the rectangle's
    // downwards, so a stored 0 becomes 100 for both Top and Bottom, while Left and Right stay 0.
    EXPECT_EQ(CRect(box.Left, box.Top, box.Right, box.Bottom), CRect(0, 100, 0, 100)) << "no position";
    // The first filter item has no Index and lands at key 0. An operator text that is not known,
    // such as SOMETIMES, gives 0.
    EXPECT_EQ(set.FilterOperations.at(0).Operator, 6);
    EXPECT_EQ(set.FilterOperations.at(1).Operator, 0);
    EXPECT_EQ(set.ShowImageTrueSize, 1);
    EXPECT_EQ(Narrow(set.FUProperty), "<FU_Property/>");
    // A scrolling group with a single number fills Second and leaves First at 0.
    EXPECT_EQ(read.GetSynchronizedScrolling().at(0).First, 0);
    EXPECT_EQ(read.GetSynchronizedScrolling().at(0).Second, 4);
    // The navigation display set is stored counting from one, so 3 is read as 2. The reference
    // sets come from an attribute and are taken as they stand, so 6 stays 6.
    EXPECT_EQ(read.GetNavigationIndicators().at(0).NavigationDisplaySet, 2);
    EXPECT_EQ(read.GetNavigationIndicators().at(0).ReferenceDisplaySets.at(1), 6);

    // A result of 0 does not mean that the module is unchanged: what came before the missing
    // sequence has already been taken over. The lower-case text also shows that case does not
    // matter here.
    CVHPDisplayModule partial;
    EXPECT_EQ(partial.ReadXML(Parse(L"<H><Display_Module_Attributes><Display_Sets_Sequence><Item/></Display_Sets_Sequence>"
                                    L"<Partial_Data_Display_Handling>adapt_layout</Partial_Data_Display_Handling>"
                                    L"</Display_Module_Attributes></H>")),
              0);
    EXPECT_EQ(partial.GetPartialDataHandling(), 1) << "read before the missing scrolling sequence";
    EXPECT_NE(partial.GetDisplaySet(0), nullptr);
    // No node at all is a failure, but a document without this module is a success that reads
    // nothing.
    EXPECT_EQ(partial.ReadXML(IXMLDOMNodePtr()), 0);
    EXPECT_EQ(partial.ReadXML(Parse(L"<H/>")), 1);
}

TEST(HPDefinitionModuleTest, AFreshModuleAndItsItemsInTheStoredForm)
{
    CVHPDefinitionModule fresh;
    IXMLDOMNodePtr root = Root();
    ASSERT_EQ(fresh.WriteXML(root), 1);
    // The element name belongs to the stored form and must keep exactly this spelling, or existing
    // documents would no longer be read. It is wrapped in a CString below because two character
    // pointers cannot be added.
    const wchar_t* module = L"Definitioninition_Module_Attribute/";
    EXPECT_EQ(ChildText(root, CString(module) + L"Hanging_Protocol_Level"), "USER_GROUP");
    EXPECT_EQ(ChildText(root, CString(module) + L"Hanging_Protocol_Priority"), "-1");
    EXPECT_EQ(Narrow(GetAttributeText(SelectSingleNode(root, CString(module) + L"Related_Exam_Condition"), L"use")), "0");
    EXPECT_EQ(GetNodeCountByName(root, CString(module) + L"Image_Sets_Sequence/*"), 0);
    EXPECT_EQ(fresh.WriteXML(IXMLDOMNodePtr()), 0);

    CVHPDefinitionModule read;
    // The items without Index are deliberate, because the sequences treat them differently:
    // related exams pass over them, while image sets and their time-based sets take them as key 0.
    IXMLDOMNodePtr stored = Parse(
        L"<H><Definitioninition_Module_Attribute><Related_Exam_Condition><Item><Modality>MR</Modality></Item>"
        L"</Related_Exam_Condition><Hanging_Protocol_Definition_Sequence><Item><Modality>CT</Modality></Item>"
        L"<Item Index='2'><Laterality>l</Laterality></Item><Item Index='3'><Laterality>Zero Length</Laterality></Item>"
        L"</Hanging_Protocol_Definition_Sequence><Image_Sets_Sequence><Item><IMG_LAT>7</IMG_LAT></Item>"
        L"<Item Index='1'><IMG_LAT/><Time_Based_Image_Sets_Sequence><Item><Image_Set_Number>1</Image_Set_Number>"
        L"<Relative_Time>S:3\\:9</Relative_Time><Abstract_Prior_Value>4</Abstract_Prior_Value></Item>"
        L"</Time_Based_Image_Sets_Sequence></Item></Image_Sets_Sequence>"
        L"<Hanging_Protocol_User_Identification_Code_Sequence/></Definitioninition_Module_Attribute></H>");
    // The sequence is missing at the end of the module, so the result is 0, yet everything checked
    // below has been read.
    EXPECT_EQ(read.ReadXML(stored), 0) << "no source sequence";
    EXPECT_EQ(read.GetRelatedExamItem(0), nullptr) << "an item without index is passed over here";
    EXPECT_EQ(read.GetDefinitionItem(0), nullptr);
    // Laterality texts become numbers regardless of case: a small l gives 1 and Zero Length gives
    // 4.
    EXPECT_EQ(read.GetDefinitionItem(2)->Laterality, 1);
    EXPECT_EQ(read.GetDefinitionItem(3)->Laterality, 4);
    EXPECT_EQ(read.GetImageSet(0)->ImageLaterality, -1) << "7 is no laterality";
    EXPECT_EQ(read.GetImageSet(1)->ImageLaterality, -1) << "an empty text keeps none";
    const _HPTIMEBASEDIMAGESET& prior = read.GetImageSet(1)->TimeBasedSets.at(0);
    // The image set number is stored counting from one, so 1 becomes 0.
    EXPECT_EQ(prior.ImageSetNumber, 0);
    // After the leading S: the two numbers are separated by a backslash and a colon; the C++
    // literal doubles the backslash.
    EXPECT_EQ(prior.RelativeTime[0], 3);
    EXPECT_EQ(prior.RelativeTime[1], 9);
    // A single abstract prior number is the second of the pair, and the first becomes 0.
    EXPECT_EQ(prior.AbstractPrior[0], 0);
    EXPECT_EQ(prior.AbstractPrior[1], 4);
    EXPECT_EQ(read.ReadXML(Parse(L"<H/>")), 1) << "no module, nothing read";
}

TEST(HPDefinitionModuleTest, CodesOfAFreshProtocolAndWhatTheyCreate)
{
    CVViewerMLSupport::LoadStringTable();
    CVHP protocol;
    int index = 4;
    int number = 99;
    CString text(L"untouched");
    // With perItem the first pointer carries the item index and the second receives the answer.
    // Without it the first pointer receives the answer and the second is null.
    struct Answer {
        int code;
        bool perItem;
        int expected;
    };
    // Code 1007 gives the protocol level as a number: a fresh protocol is at USER_GROUP, which is
    // 2. Code 1039 is asked for image set 4, which does not exist, and answers -1.
    for (const Answer& a : {Answer{1009, false, -1}, Answer{1007, false, 2}, Answer{1015, false, 0},
                            Answer{1039, true, -1}, Answer{1201, false, 0}, Answer{1206, false, 0}}) {
        // Set again for each code, so that one which writes nothing cannot pass on the answer of
        // the code before it.
        number = 99;
        protocol.GetValue(a.code, a.perItem ? static_cast<void*>(&index) : &number, a.perItem ? &number : nullptr);
        EXPECT_EQ(number, a.expected) << a.code;
    }
    protocol.GetValue(1214, &index, &text);
    EXPECT_EQ(Narrow(text), "2D");

    // Codes differ in what they do with a missing item: 1002 changes an existing definition item
    // and otherwise does nothing, while 1029 creates the related exam item it needs.
    CString value(L"CT");
    protocol.SetValue(1002, &index, &value);
    EXPECT_TRUE(protocol.GetDefinitionModule()->GetDefinitionItems().empty()) << "no item, nothing set";
    protocol.SetValue(1029, &index, &value);
    ASSERT_NE(protocol.GetDefinitionModule()->GetRelatedExamItem(4), nullptr);

    // Code 1010 creates image set 4 and in it selector 0, complete with the DICOM tag and value
    // representation of Modality, not just the value.
    protocol.SetValue(1010, &index, &value);
    // This pointer is read again after the later SetValue calls, so it has to refer to the stored
    // record and not to a copy.
    const _HPIMAGESET* set = protocol.GetDefinitionModule()->GetImageSet(4);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->Selectors.size(), 1u);
    const _HPIMAGESETSELECTOR& selector = set->Selectors.at(0);
    EXPECT_EQ(Narrow(selector.Selector.Attribute + L"|" + selector.Selector.VR + L"|" + selector.Selector.Value), "(0008,0060)|CS|CT");
    EXPECT_EQ(selector.UsageFlag, 1);
    EXPECT_EQ(selector.Selector.ValueNumber, 1);
    CString keep(L"x");
    protocol.SetValue(1028, &index, &keep);
    EXPECT_EQ(Narrow(set->Selectors.at(8).Selector.Attribute), "(0000,0001)");
    // A null value resets the selectors of the set: all twelve, keys 0 to 11, exist afterwards,
    // the value of selector 0 is empty and the attribute that 1028 gave to selector 8 is gone.
    protocol.SetValue(1005, &index, nullptr);
    EXPECT_EQ(set->Selectors.size(), 12u);
    EXPECT_TRUE(set->Selectors.at(0).Selector.Value.IsEmpty());
    EXPECT_EQ(Narrow(set->Selectors.at(8).Selector.Attribute), "(0000,0000)");

    // Code 1012 also creates what it needs: image set 6 and its time-based set 0, which carries
    // the number of the image set itself.
    int other = 6;
    CString prior(L"3\\7");
    protocol.SetValue(1012, &other, &prior);
    const _HPTIMEBASEDIMAGESET& made = protocol.GetDefinitionModule()->GetImageSet(6)->TimeBasedSets.at(0);
    EXPECT_EQ(made.ImageSetNumber, 6);
    // Both halves in one number: 3 * 10 + 7 = 37, so swapped halves would give 73.
    EXPECT_EQ(made.AbstractPrior[0] * 10 + made.AbstractPrior[1], 37);
    text.Empty();
    protocol.GetValue(1012, &other, &text);
    EXPECT_EQ(Narrow(text), "3\\7");

    // All, in any case, is kept as an empty modality. The preset text shows that the code really
    // writes the empty answer and does not just leave the output alone.
    for (const wchar_t* any : {L"All", L"aLL"}) {
        CString modality(any);
        protocol.SetValue(1040, &other, &modality);
        text = L"untouched";
        protocol.GetValue(1040, &other, &text);
        EXPECT_TRUE(text.IsEmpty()) << Narrow(modality);
    }
    // GetValue gives no answer for these codes, so callers must set the output beforehand.
    for (const int code : {1008, 1203, 1205, 1107}) {
        number = 99;
        protocol.GetValue(code, &index, &number);
        EXPECT_EQ(number, 99) << code;
    }
    IXMLDOMNodePtr root = Root();
    protocol.WriteXML(root);
    // A fresh protocol has the key -1, whereas one read from a document without a UID has 0.
    EXPECT_EQ(Narrow(GetAttributeText(root, L"UID")), "-1");
    CVHP read;
    read.ReadXML(Parse(L"<Hanging_Protocol/>"));
    EXPECT_EQ(read.GetHPKey(), 0) << "no UID";
}

TEST(HPEnvironmentModuleTest, LayoutMammographyAndPositionsInAScreen)
{
    // Two screens are announced but just screen 0 gets a definition, which the questions about
    // screen 1 below rely on.
    CVHPEnvironmentModule environment;
    environment.SetNumberOfScreens(2);
    _HPSCREENDEFINITION screen;
    screen.SpatialPosition = RECT{0, 0, 100, 100};
    screen.UseMammo = 2;
    environment.SetScreenDefinition(0, screen);
    IXMLDOMNodePtr root = Root();
    ASSERT_EQ(environment.WriteXML(root), 1);
    EXPECT_EQ(ChildText(root, L"Environment_Module_Attributes/Screen_Layout"), "11");
    EXPECT_EQ(Narrow(environment.GetScreenLayout()), "11");
    EXPECT_EQ(environment.IsMammo(0), 0) << "only 1 is mammography";

    RECT result{-1, -1, -1, -1};
    // The box reaches to 150 and the screen ends at 100. A box has to fit completely, and a
    // refusal must not touch the result.
    EXPECT_FALSE(environment.GetImageBoxPositionInScreen(RECT{0, 0, 150, 100}, result));
    EXPECT_EQ(CRect(result), CRect(-1, -1, -1, -1)) << "on no screen: untouched";
    ASSERT_TRUE(environment.GetImageBoxPositionInScreen(RECT{26, 0, 51, 100}, result));
    EXPECT_EQ(CRect(result), CRect(26, 0, 51, 100));
    // With the grid flag the box snaps to columns of its own width: 51 - 26 = 25 makes 100 / 25 =
    // 4 columns, and 26 / 25 = 1 picks the column from 25 to 50.
    environment.SetGridFlag(0, 1);
    ASSERT_TRUE(environment.GetImageBoxPositionInScreen(RECT{26, 0, 51, 100}, result));
    EXPECT_EQ(CRect(result), CRect(25, 0, 50, 100)) << "column 1 of 4";
    // Edges count as inside, so a box as large as the screen is in it. Screen 1 has no definition
    // and holds nothing.
    EXPECT_EQ(environment.IsImageBoxInScreen(0, RECT{0, 0, 100, 100}), 1);
    EXPECT_EQ(environment.IsImageBoxInScreen(1, RECT{0, 0, 1, 1}), 0);

    // Left and Right are both 10, so the width is 0 and no position can be expressed as a share of
    // it. By its numbers the box lies within screen 1 as well, but the answer is still false.
    _HPSCREENDEFINITION flat;
    flat.SpatialPosition = RECT{10, 20, 10, 60};
    CVHPEnvironmentModule zero;
    zero.SetScreenDefinition(0, flat);
    zero.SetScreenDefinition(1, screen);
    result = RECT{7, 7, 7, 7};
    EXPECT_FALSE(zero.GetImageBoxPositionInScreen(RECT{10, 30, 10, 40}, result)) << "a screen of no width";
    EXPECT_EQ(CRect(result), CRect(7, 7, 7, 7));
}

TEST(HPManagerTest, TheManagerHandsCodesToTheCurrentProtocol)
{
    CVHPManager manager;
    for (int m = 0; m < 3; ++m)
        manager.CreateHPKey();
    CString name(L"none");
    // Without a current protocol the manager answers 0 and leaves the output as it was.
    EXPECT_EQ(manager.GetHP(1001, &name, nullptr), 0);
    EXPECT_EQ(Narrow(name), "none");
    auto protocol = std::make_unique<CVHP>();
    protocol->SetHPKey(21);
    // The move hands the protocol to the manager and leaves the local pointer null; from here on
    // it is reached by its key 21.
    manager.AddHP(std::move(protocol));
    ASSERT_EQ(manager.SetCurrentHP(21, 1), 1);
    // An unknown key is refused and the selection stays: the calls below still reach protocol 21.
    EXPECT_EQ(manager.SetCurrentHP(-5, 1), 0);
    CString set(L"Set here");
    EXPECT_EQ(manager.SetHP(1001, &set, nullptr), 1);
    EXPECT_EQ(manager.GetHP(1001, &name, nullptr), 1);
    EXPECT_EQ(Narrow(name), "Set here");
    ASSERT_EQ(manager.SetCurrentHPinMonitor(2, 21, 1), 1);
    int automatic = 5;
    // This form asks the protocol of one monitor, and the 5 must be overwritten by 0.
    EXPECT_EQ(manager.GetHP(2, 1041, &automatic, nullptr), 1);
    EXPECT_EQ(automatic, 0);
    // Unlike the refused key above, -1 does change the state: monitor 2 loses its protocol, so the
    // same question then answers 0.
    EXPECT_EQ(manager.SetCurrentHPinMonitor(2, -1, 1), 0) << "the default layout has no protocol";
    EXPECT_EQ(manager.GetHP(2, 1041, &automatic, nullptr), 0);
    EXPECT_EQ(manager.GetNewHP(), nullptr);
    auto created = std::make_unique<CVHP>();
    created->MakeDefaultHP(0);
    // NewHP takes a plain pointer, so release() gives up ownership here and the test must not
    // delete the protocol.
    manager.NewHP(created.release());
    ASSERT_NE(manager.GetNewHP(), nullptr);
    EXPECT_EQ(manager.GetNewHP()->IsDefault(), 1);
}

} // namespace hpmodulestest
