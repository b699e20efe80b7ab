// Re-laying one monitor with a study in the multi-patient mode, in its three forms.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VSubject.h"
#include "api/host/IVLoader.h"
#include "api/framework/StandInJournal.h"
#include "viewer/protocol/VHPManager.h"

#include <string>
#include <thread>

namespace layoutmonitorformstest {

using namespace layouttest;

using LoaderFake = CountingLoader;

// Keeps the codes in arrival order, so a test can compare the exact sequence and not just whether
// a notification came.
class ChangesFake : public CVSubject {
public:
    void Notify(std::uint64_t code) override { codes.push_back(code); }
    std::vector<std::uint64_t> codes;
};

// Only the change subject does anything here; the container and tool queries answer null or zero,
// which stands for a toolbox without tools.
class ToolboxDataFake : public CVToolboxDataManager {
public:
    CVTBContainerData* GetTBContainerData() override { return nullptr; }
    int GetToolsInfoCount() override { return 0; }
    CVToolsInfoData* GetToolsInfoDataByIndex(int) override { return nullptr; }
    CVSubject* GetChangeSubject() override { return &changes; }
    ChangesFake changes;
};

class LayoutMonitorFormsTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        host.Viewer(corbant::kViewerLoader, &loader);
        host.Viewer(corbant::kViewerHPManager, &protocols);
        host.Viewer(corbant::kViewerToolboxDataManager, &toolbox);
        // Monitor 0 gets study 1.2 with series 1.2.0 as the bystander: the second test re-lays
        // monitor 1 and then reads these keys back.
        left = AddMonitor(0);
        left->SetImageSetKeys(L"1.2", L"1.2.0", L"", L"");
        // The result is dropped on purpose: it takes away the calls journaled during setup, so the
        // first check in a test sees only what the test itself caused.
        TakeStandInCalls();
    }
    LoaderFake loader;
    CVHPManager protocols;
    ToolboxDataFake toolbox;
    VirtualMonitorFake* left = nullptr;
};

TEST_F(LayoutMonitorFormsTest, TheFormsActOnlyInTheMultiPatientMode)
{
    // The return value is not checked for this form, so its refusal shows only in the empty
    // journal, the missing change codes and the loader that was not stopped.
    layout->ResetThumbnail(1, L"1.3", 1);
    EXPECT_EQ(layout->ResetThumbnailNonActive(1, L"1.3", L"1.3.1", L"", 1), 0);
    EXPECT_EQ(layout->Monitors().ResetThumbnailForRelatedExam(1, L"1.3", 1), 0);
    EXPECT_TRUE(TakeStandInCalls().empty());
    EXPECT_TRUE(toolbox.changes.codes.empty());
    EXPECT_EQ(loader.stops, 0);
    layout->SetDisplayMode(1);
    // The mode is now right, but the open-related-exam flag has not been set in this test, so this
    // form still returns 0. The next test sets the flag for this form.
    EXPECT_EQ(layout->Monitors().ResetThumbnailForRelatedExam(1, L"1.3", 1), 0) << "related exams are not opened";
    EXPECT_TRUE(TakeStandInCalls().empty());
}

TEST_F(LayoutMonitorFormsTest, OneMonitorIsLaidOutAndTheOthersKeepTheirData)
{
    ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting>"
                               L"</General></viewer_config>"));
    IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
    CVLayoutProtocols::NormalizeDefaultLayout(rules, 2);
    settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    // MR is the only modality of study 1.3, which is where the modality expected on monitor 1
    // comes from.
    data->AddLoadedStudy(MakeStudy(L"1.3", L"H", {L"MR"}));
    data->RegisterOpenedStudy(L"1.3");
    layout->Core().SetVirtualMonitorFactory(
        [](int position) { return std::make_unique<VirtualMonitorFake>(position, -1); });
    layout->SetDisplayMode(1);
    const struct {
        const char* name;
        int form;  // 0 the monitor form, 1 by thumbnail, 2 for a related exam
        // Nonzero expects the codes 100 and 173 in that order; zero expects no code at all.
        int notify;
        std::vector<std::string> steps;
    } cases[] = {
        {"monitor form", 0, 1, {}},
        {"by thumbnail", 1, 0, {}},
        {"related exam", 2, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is 1 only for form 2, so the other two forms are shown to work without it.
        layout->Core().SetOpenRelatedExamFlag(c.form == 2 ? 1 : 0);
        // The cases share one layout. Without this reset, the 1.3 and MR left by one case would
        // satisfy the checks of the next even if nothing was laid out.
        toolbox.changes.codes.clear();
        frames[1]->SetMonitorStudyKey(L"");
        frames[1]->SetModality(L"");
        if (c.form == 0)
            layout->ResetThumbnail(1, L"1.3", c.notify);
        else if (c.form == 1)
            EXPECT_EQ(layout->ResetThumbnailNonActive(1, L"1.3", L"1.3.0", L"", c.notify), 1);
        else
            EXPECT_EQ(layout->Monitors().ResetThumbnailForRelatedExam(1, L"1.3", c.notify), 1);
        std::vector<std::string> steps;
        // Taking the calls also empties the journal for the next case. The search is anchored at
        // position 0, so only entries that begin with the prefix are kept.
        for (const std::string& call : TakeStandInCalls())
            if (call.rfind("CVLayoutManipulator::", 0) == 0)
                steps.push_back(call);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(frames[1]->GetMonitorStudyKey(), L"1.3");
        EXPECT_EQ(frames[1]->GetModality(), L"MR") << "monitor 1 is laid out by the rule of its study";
        CString study, series, a, b;
        left->GetImageSetKeys(study, series, a, b);
        EXPECT_EQ(study + L"/" + series, L"1.2/1.2.0") << "monitor 0 keeps its data";
        // Comparing pointers shows that monitor 0 is still the same object, not a new one filled
        // with equal keys.
        EXPECT_EQ(layout->GetVirtualMonitor(0), left);
        EXPECT_EQ(toolbox.changes.codes, c.notify != 0 ? (std::vector<std::uint64_t>{100, 173}) : std::vector<std::uint64_t>{});
        // Both counters run on across the cases, so they must balance after each form, not only at
        // the end.
        EXPECT_EQ(loader.stops, loader.starts);
        EXPECT_EQ(data->GetLock().HoldsOfThisThread(), 0);
    }
    bool taken = false;
    // The lock is tried from a second thread because a re-entrant lock would let its owner in
    // again and hide a hold left behind. The join comes before the flag is read, so the two
    // threads never touch it at the same time.
    std::thread([&] {
        taken = layout->GetLayoutLock().Lock() != 0;
        layout->GetLayoutLock().Unlock();
    }).join();
    EXPECT_TRUE(taken) << "the layout lock is released";
}

} // namespace layoutmonitorformstest
