// Command 8306: a monitor's panes follow its changed pane records while it keeps its data unit;
// units a record still names survive a shrink, new panes get windows, and a unit the plug-in
// does not let a layout change bind leaves its pane disabled.
#include "viewer/vmonitor/tests/MonitorTestHost.h"

#include "api/config/VStateVariablesManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <filesystem>

namespace adaptpanestest {

namespace fs = std::filesystem;
using monitortest::ScriptedUnit;

// Runs one monitor through a series of record changes and checks its panes after each. The fixture
// registers its own managers with the host, and SetRecords swaps the monitor's pane records before
// command 8306 applies them. The cases build on each other: each starts from the panes the
// previous one left, so their order matters. The data unit and the TestStart unit are compared by
// pointer, which shows that they were kept and not made again.
class AdaptPanesTest : public monitortest::MonitorTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the registrations below use the host it provides.
        MonitorTest::SetUp();
        host.Viewer(5007, &variables);
        host.Viewer(corbant::kViewerDataManager, static_cast<IVDataManager*>(&data));
        host.Viewer(corbant::kViewerPresentationStateManager, &states);
    }
    void TearDown() override
    {
        // The managers are members of the fixture, so they still exist while the base class tears
        // down and are destroyed only after this method.
        MonitorTest::TearDown();
        data.ReleaseAll();
    }
    // The monitor's records anew, one per unit name, side by side.
    void SetRecords(const std::vector<CString>& names)
    {
        // The old image sets are cleared first, so the new records replace the earlier ones and do
        // not add to them.
        Layout().ResetImageSets();
        SetImageSets(1);
        records.clear();
        // The panes share the full width equally: with four names the width is 0.25 and the third
        // pane runs from 0.5 to 0.75.
        const double width = 1.0 / static_cast<double>(names.size());
        for (size_t k = 0; k < names.size(); ++k)
            AddRecord(0, 0, width * static_cast<double>(k), width * static_cast<double>(k + 1), 0, 1, names[k]);
        // The records take effect in the layout only from here; the monitor's panes do not change
        // until the command is sent.
        CommitRecords();
    }
    // A pane without a unit gives an empty string, so the list always has one entry per pane.
    std::vector<std::string> PaneUnits(CVVirtualMonitor& monitor)
    {
        std::vector<std::string> names;
        for (int k = 0; k < monitor.GetPaneCount(); ++k)
            names.push_back(std::string(CStringA(monitor.GetPane(k)->GetFUName()).GetString()));
        return names;
    }
    std::vector<int> UnitStates(CVVirtualMonitor& monitor)
    {
        std::vector<int> states;
        for (int k = 0; k < monitor.GetPaneCount(); ++k) {
            CVWnd* view = monitor.GetPane(k)->GetWnd();
            // A pane without a window gives -1, a value no case expects, so a missing window fails
            // the comparison instead of crashing it.
            states.push_back(view != nullptr ? view->GetUnitState() : -1);
        }
        return states;
    }

    CVStateVariablesManager variables;
    CVDataManager data;
    CVPresentationStateManager states;
};

TEST_F(AdaptPanesTest, PanesFollowShrunkAndGrownRecordsKeepingTheData)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "vmonitor" / "adapt" / "Plugin";
    // A folder left by an earlier run is removed first, since copy_file reports an error when its
    // target exists.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(VMONITOR_TEST_PLUGINS) / "libtestaxial.so", folder / "libtestaxial.so");
    // The folder holds a single library, hence the expected count of 1.
    ASSERT_EQ(units->LoadPlugins(CString(folder.wstring().c_str())), 1);
    // The smallest study that will do: one CT series with one image.
    IXMLDOMDocumentPtr document = viewertesthost::Parse(
        L"<study><study_key>K</study_key><study_instance_uid>4.4</study_instance_uid><series>"
        L"<series_instance_uid>4.4.1</series_instance_uid><modality>CT</modality><instance><sop_instance_uid>"
        L"4.4.1.1</sop_instance_uid><frame_info>1</frame_info></instance></series></study>");
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    study->CreateSeries(SelectSingleNode(document->GetdocumentElement(), L"series"), 0, 0, 0, 0);
    ASSERT_EQ(data.AddLoadedStudy(study), 2);

    AddFrame(RECT{0, 0, 1280, 1024}, 100);
    // The test starts with four panes, two of them without a unit, so the first case has panes to
    // take away.
    SetRecords({L"TestAxial", L"TestStart", L"", L""});
    auto* monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(0));
    monitor->Create(nullptr);
    monitor->RecalcLayout(0);
    ASSERT_EQ(monitor->GetPaneCount(), 4);
    monitor->CreateData(L"4.4", L"4.4.1", L"", L"", 1, 0, nullptr, nullptr, -1, 1);
    CVDataUnit* shown = monitor->GetDataUnit();
    ASSERT_NE(shown, nullptr);
    // The cast is unchecked and relies on the host making TestStart as a ScriptedUnit. The pointer
    // is kept to be compared after each change.
    auto* start = static_cast<ScriptedUnit*>(monitor->FindFUByName(L"TestStart"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(PaneUnits(*monitor), (std::vector<std::string>{"TestAxial", "TestStart", "", ""}));

    // The names go into the records, while units and states are what the panes should then report.
    // Throughout the table 2010 goes with a pane that has its unit and 2011 with one that has
    // none, whether the record was empty or its unit could not be bound.
    const struct {
        const char* what;
        std::vector<CString> names;
        std::vector<std::string> units;
        std::vector<int> states;
    } cases[] = {
        // TestStart moves from pane 1 to pane 0; TestAxial may not be bound by a layout change.
        {"shrunk to two", {L"TestStart", L"TestAxial"}, {"TestStart", ""}, {2010, 2011}},
        {"grown to three", {L"", L"TestAxial", L"TestStart"}, {"", "", "TestStart"}, {2011, 2011, 2010}},
        {"the same records", {L"", L"TestAxial", L"TestStart"}, {"", "", "TestStart"}, {2011, 2011, 2010}},
        {"one pane", {L"TestStart"}, {"TestStart"}, {2010}},
    };
    for (const auto& c : cases) {
        SetRecords(c.names);
        EXPECT_EQ(monitor->SetValue(8306, nullptr, nullptr), 2) << c.what;
        // This has to be an ASSERT, because the loop below uses the pane number to index the
        // records.
        ASSERT_EQ(monitor->GetPaneCount(), static_cast<int>(c.names.size())) << c.what;
        EXPECT_EQ(PaneUnits(*monitor), c.units) << c.what;
        EXPECT_EQ(UnitStates(*monitor), c.states) << c.what;
        EXPECT_EQ(monitor->GetDataUnit(), shown) << c.what << ": the data stays";
        EXPECT_EQ(monitor->FindFUByName(L"TestStart"), start) << c.what << ": the unit stays";
        for (int k = 0; k < monitor->GetPaneCount(); ++k) {
            CVWindowPane* pane = monitor->GetPane(k);
            ASSERT_NE(pane->GetWnd(), nullptr) << c.what << " pane " << k;
            // Pane ID and rectangle are checked against the new records, so a pane kept from the
            // previous case must also have taken on its new place.
            EXPECT_EQ(pane->GetPaneID(), records[static_cast<size_t>(k)].Index) << c.what << " pane " << k;
            const RECT place = monitor->GetInfo().MapRatio(0, records[static_cast<size_t>(k)]);
            EXPECT_EQ(monitortest::Text(pane->GetLayoutRect()), monitortest::Text(place)) << c.what << " pane " << k;
        }
    }
    // The layout is shut down before counting, so a count of 0 shows that the monitor gave up its
    // data unit.
    layout->UnInitialize();
    EXPECT_EQ(data.GetDataUnitCount(), 0);
}

} // namespace adaptpanestest
