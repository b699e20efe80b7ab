// The default layout of one monitor through the layout manipulator, as the re-layout of a
// monitor in the multi-patient mode runs it: the image sets and panes from the rule of the
// study the monitor shows, what its virtual monitors show by matching type, the choice of a
// protocol, and the failures that leave the monitor as it was.
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/framework/ObjectIds.h"
#include "api/host/IVLoader.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "api/framework/StandInJournal.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <string>
#include <vector>

namespace layoutmanipulatortest {

using namespace layouttest;

using ManipulatorLoaderFake = CountingLoader;

class LayoutManipulatorTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        host.Viewer(corbant::kViewerHPManager, &protocols);
        // One protocol entry per monitor, as the frames' creation makes them.
        for (size_t m = 0; m < frames.size(); ++m)
            protocols.CreateHPKey();
        host.Viewer(corbant::kViewerLoader, &loader);
        layout->SetVirtualMonitorFactory([](int position) { return new VirtualMonitorFake(position, -1); });
        // Monitor 0 shows a CT of one patient, monitor 1 is re-laid for an MR of another.
        CVDataStudyInfo* ct = MakeStudy(L"1.2", L"G", {L"CT", L"CT"}, L"20240301");
        data->AddLoadedStudy(ct);
        data->RegisterOpenedStudy(L"1.2");
        CVDataStudyInfo* mr = MakeStudy(L"2.1", L"H", {L"MR", L"MR"}, L"20240305");
        data->AddLoadedStudy(mr);
        data->RegisterOpenedStudy(L"2.1");
        const struct {
            const wchar_t* uid;
            const wchar_t* modality;
            const wchar_t* date;
        } related[] = {{L"2.5", L"MR", L"20240401"}, {L"2.3", L"CT", L"20230101"}, {L"2.4", L"mr", L"20230202"}};
        for (const auto& exam : related) {
            data->AddLoadedStudy(MakeStudy(exam.uid, L"H", {exam.modality}, exam.date));
            mr->AddRelatedExam(MakeStudy(exam.uid, L"H", {exam.modality}, exam.date), 0);
        }
        data->SetCurrentStudyUID(L"1.2");
    }
    // Completed rules for two monitors with the MR rule's matching type and extra attributes.
    void Rules(const wchar_t* matching, const wchar_t* secondLayout = nullptr, bool multiPatient = false)
    {
        ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting>"
                                   L"</General></viewer_config>"));
        IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        CVLayoutManager::NormalizeDefaultLayout(rules, 2);
        IXMLDOMNodePtr mr = SelectSingleNode(rules, L"Modality_sequence[@Name='MR']");
        ASSERT_TRUE(mr);
        IXMLDOMNodePtr sequence = SelectSingleNode(mr, L"Monitor_sequence[@Monitor_Count='2']");
        SetAttribute(sequence, L"Matching_Type", matching);
        if (secondLayout != nullptr)
            SetAttribute(SelectSingleNode(sequence, L"Monitor[@Index='1']"), L"Imageset_Layout_Name", secondLayout);
        if (multiPatient) {
            IXMLDOMNodePtr shared = AppendChildElement(mr, L"Monitor_sequence", CString(), 4, L"Monitor_Count",
                                                       L"multi_patient", L"Matching_Type", matching);
            AppendChildElement(shared, L"Monitor", CString(), 4, L"Index", L"0", L"Imageset_Layout_Name", L"1 X 2");
        }
        settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    }
    // The CT laid out on both monitors, then the multi-patient mode.
    void LayOutFirstStudy()
    {
        ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
        ASSERT_EQ(layout->GetVirtualMonitorCount(), 5);
        layout->SetDisplayMode(1);
        TakeStandInCalls();
    }
    std::vector<std::string> ShownOn(int monitor)
    {
        std::vector<std::string> shown;
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
            CVVirtualMonitor* vm = layout->GetVirtualMonitor(i);
            if (vm->GetFirstMonitor() != monitor)
                continue;
            CString study, series, first, second;
            vm->GetImageSetKeys(study, series, first, second);
            CString text = study + L"/" + series;
            if (vm->GetLoadingStatus() != 0) {
                CString status;
                status.Format(L"#%d", vm->GetLoadingStatus());
                text += status;
            }
            shown.push_back(CStringA(text).GetString());
        }
        return shown;
    }
    CVHPManager protocols;
    ManipulatorLoaderFake loader;
};

TEST_F(LayoutManipulatorTest, TheRelaidMonitorShowsItsStudyByTheRulesMatchingType)
{
    const struct {
        const wchar_t* matching;
        const wchar_t* secondLayout;  // null: the completed rule's "2 X 2"
        std::vector<std::string> second;
    } cases[] = {
        {L"1", nullptr, {"2.1/2.1.0", "2.1/2.1.1", "2.1/#2002", "2.1/#2002"}},
        {L"0", nullptr, {"2.1/2.1.0", "/#2002", "/#2002", "/#2002"}},
        // The later MR and the older CT are passed over; no second older MR.
        {L"2", nullptr, {"2.1/2.1.0", "2.4/2.4.0", "/#2002", "/#2002"}},
        {L"3", nullptr, {}},  // assigns nothing: the cells keep what they showed
        {L"1", L"Layout Choice", {"2.1/#2012"}},
        {L"1", L"Worklist", {"2.1/2.1.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.matching).GetString() << " "
                                        << (c.secondLayout != nullptr ? CStringA(c.secondLayout).GetString() : ""));
        TearDown();
        frames.clear();
        monitors.monitors.clear();
        monitorObjects.clear();
        SetUp();
        Rules(c.matching, c.secondLayout);
        LayOutFirstStudy();
        if (HasFatalFailure())
            return;
        const std::vector<std::string> first = ShownOn(0);
        const std::vector<std::string> earlier = ShownOn(1);
        layout->ResetThumbnail(1, L"2.1", 0);
        EXPECT_EQ(ShownOn(1), c.second.empty() ? earlier : c.second);
        EXPECT_EQ(ShownOn(0), first) << "the other monitor keeps what it shows";
        EXPECT_EQ(frames[1]->GetModality(), L"MR");
        EXPECT_TRUE(TakeStandInCalls().empty()) << "no step is left to note";
        EXPECT_EQ(loader.stops, loader.starts);
        EXPECT_EQ(data->GetLock().HoldsOfThisThread(), 0);
        // Image sets and panes run on from monitor 0's one cell.
        CVParamLayout* param = layout->GetParamLayout();
        int count = 0;
        param->GetParam(CVParamLayout::kVirtualMonitorCount, 0, &count, nullptr);
        ASSERT_EQ(count, 1 + static_cast<int>(ShownOn(1).size()));
        int set = 1;
        CArrayWindowPane panes;
        ASSERT_EQ(param->GetParam(CVParamLayout::kPanes, 0, &panes, &set), 2);
        ASSERT_EQ(panes.GetSize(), 1);
        EXPECT_EQ(panes.GetAt(0).Index, 1);
        EXPECT_EQ(panes.GetAt(0).ViewerFrmIndex, 1);
        EXPECT_EQ(panes.GetAt(0).FUName, L"2D");
        int combine = -1;
        EXPECT_EQ(param->GetParam(CVParamLayout::kCombineSeries, 0, &set, &combine), 2);
        EXPECT_EQ(combine, 0) << "the MR rule does not combine";
        const CString stored = param->GetISLayoutName(1);
        EXPECT_EQ(stored, c.secondLayout != nullptr && CString(c.secondLayout) == L"Worklist" ? CString(L"1 X 1")
                          : c.secondLayout != nullptr                                       ? CString(c.secondLayout)
                                                                                             : CString(L"2 X 2"));
    }
}

TEST_F(LayoutManipulatorTest, AMultiPatientSequenceGivesEveryMonitorItsFirstEntry)
{
    Rules(L"1", nullptr, true);
    LayOutFirstStudy();
    layout->ResetThumbnail(1, L"2.1", 0);
    EXPECT_EQ(ShownOn(1), (std::vector<std::string>{"2.1/2.1.0", "2.1/2.1.1"}));
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), L"1 X 2");
}

TEST_F(LayoutManipulatorTest, TheMonitorsProtocolIsChosenWhenItsRuleAsksForOne)
{
    Rules(L"1");
    IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
    SetAttribute(SelectSingleNode(rules, L"Modality_sequence[@Name='MR']"), L"Use_Hangingprotocol_MP", L"1");
    settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    LayOutFirstStudy();
    layout->SetViewerFrameStudy(1, L"2.1");
    CVLayoutManipulator manipulator;

    // No protocol there: the default layout, and the monitor has no protocol afterwards.
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(1, 0, 0), 2);
    EXPECT_EQ(protocols.GetCurrentHPinMonitor(1), nullptr);
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitorForMP(1, 0, 0), 2);
    EXPECT_TRUE(TakeStandInCalls().empty());

    ListProtocol(protocols, OneScreenProtocol(12), {L"MR"}, 2);
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(1, 0, 0), 2);
    EXPECT_NE(protocols.GetCurrentHPinMonitor(1), nullptr);
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitorForMP(1, 0, 0), 2);
    EXPECT_EQ(TakeStandInCalls(), (std::vector<std::string>{"CVLayoutManipulator::ApplyHPToMonitor 1"}));
    // The multi-patient option only counts in that mode.
    layout->SetDisplayMode(0);
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(1, 0, 0), 2);
    EXPECT_EQ(protocols.GetCurrentHPinMonitor(1), nullptr);
}

TEST_F(LayoutManipulatorTest, MissingPiecesAnswerWithoutChangingTheMonitor)
{
    Rules(L"1");
    LayOutFirstStudy();
    const std::vector<std::string> before = ShownOn(1);
    const CString name = layout->GetParamLayout()->GetISLayoutName(1);
    CVLayoutManipulator manipulator;
    EXPECT_EQ(manipulator.ApplyLayoutToMonitor(2, 0, 0), 0) << "no viewer frame";
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(2, 0, 0), 0);
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitorForMP(2, 0, 0), 0);

    layout->SetViewerFrameStudy(1, L"9.9");
    EXPECT_EQ(manipulator.ApplyLayoutToMonitor(1, 0, 0), -1) << "a study that is not opened";
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitor(1, 0, 0), -1);
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(1, 0, 0), -1);
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitorForMP(1, 0, 0), -1);

    // Rules completed for one monitor only: no sequence for the two frames.
    layout->SetViewerFrameStudy(1, L"2.1");
    ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting>"
                               L"</General></viewer_config>"));
    IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
    CVLayoutManager::NormalizeDefaultLayout(rules, 1);
    settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    EXPECT_EQ(manipulator.ApplyLayoutToMonitor(1, 0, 0), -1);
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitor(1, 0, 0), -1);

    // No rules at all.
    ASSERT_TRUE(settings->Load(L"<viewer_config/>"));
    EXPECT_EQ(manipulator.ApplyLayoutToMonitor(1, 0, 0), -1);
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(1, 0, 0), -1);
    EXPECT_EQ(ShownOn(1), before);
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), name);
    EXPECT_EQ(frames[1]->GetModality(), L"") << "no rule was applied";
}

} // namespace layoutmanipulatortest
