// The re-binding of a monitor's units after its panes were rebuilt for new data: a new pane's
// unit is started on the data, a pane whose unit changed restores it, the volume is asked for
// once by the first pane whose unit uses it, and names no plug-in knows are passed over.
#include "viewer/vmonitor/tests/MonitorTestHost.h"

#include "api/config/VStateVariablesManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <filesystem>

namespace refreshpaneunitstest {

namespace fs = std::filesystem;
using monitortest::ScriptedUnit;

class RefreshPaneUnitsTest : public monitortest::MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        host.Viewer(5007, &variables);
        host.Viewer(corbant::kViewerDataManager, static_cast<IVDataManager*>(&data));
        host.Viewer(corbant::kViewerPresentationStateManager, &states);
    }
    void TearDown() override
    {
        MonitorTest::TearDown();
        data.ReleaseAll();
    }

    CVStateVariablesManager variables;
    CVDataManager data;
    CVPresentationStateManager states;
};

TEST_F(RefreshPaneUnitsTest, NewAndChangedPanesGetTheirUnitsOnTheData)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "vmonitor" / "refresh" / "Plugin";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(VMONITOR_TEST_PLUGINS) / "libtestaxial.so", folder / "libtestaxial.so");
    ASSERT_EQ(units->LoadPlugins(CString(folder.wstring().c_str())), 1);
    IXMLDOMDocumentPtr document = viewertesthost::Parse(
        L"<study><study_key>K</study_key><study_instance_uid>3.3</study_instance_uid><series>"
        L"<series_instance_uid>3.3.1</series_instance_uid><modality>CT</modality><instance><sop_instance_uid>"
        L"3.3.1.1</sop_instance_uid><frame_info>1</frame_info></instance></series></study>");
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    study->CreateSeries(SelectSingleNode(document->GetdocumentElement(), L"series"), 0, 0, 0, 0);
    ASSERT_EQ(data.AddLoadedStudy(study), 2);

    AddFrame(RECT{0, 0, 1280, 1024}, 100);
    SetImageSets(1);
    AddRecord(0, 0, 0.0, 0.4, 0, 1, L"TestStart");
    AddRecord(0, 0, 0.4, 0.7, 0, 1, L"TestAxial");
    AddRecord(0, 0, 0.7, 1.0, 0, 1, L"None");
    CommitRecords();
    auto* monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(0));
    monitor->Create(nullptr);
    ASSERT_EQ(monitor->GetPaneCount(), 3);
    monitor->CreateData(L"3.3", L"3.3.1", L"", L"", 1, 0, nullptr, nullptr, -1, 1);
    CVDataUnit* shown = monitor->GetDataUnit();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetVolumeData(), nullptr);
    ASSERT_TRUE(shown->GetVolumeData()->GetRequestViews().empty()) << "no volume asked yet";
    auto* start = static_cast<ScriptedUnit*>(monitor->FindFUByName(L"TestStart"));
    auto* axial = static_cast<ScriptedUnit*>(monitor->FindFUByName(L"TestAxial"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(axial, nullptr);
    axial->answers[5511] = 0;

    // Grown from one pane: the new pane's unit starts on the data; the first pane (its unit
    // does not answer 5511, so it counts as using the volume) asks for the volume.
    const int startsBefore[2] = {start->starts, axial->starts};
    monitor->RefreshPaneFUs({L"TestStart", L"", L""}, 1);
    EXPECT_EQ(start->starts, startsBefore[0]) << "an unchanged pane keeps its unit as it is";
    EXPECT_EQ(axial->starts, startsBefore[1] + 1);
    ASSERT_NE(monitor->GetPane(0)->GetWnd(), nullptr);
    EXPECT_EQ(shown->GetVolumeData()->GetRequestViews(),
              (std::vector<int>{monitor->GetPane(0)->GetWnd()->GetRelationID()}));
    monitor->RefreshPaneFUs({L"TestStart", L"", L""}, 1);
    // One frame is no volume: the loader is never asked, the volume stays unrequested, and the
    // pane asks again.
    EXPECT_EQ(shown->GetVolumeData()->IsVolumeRequested(), 0);
    EXPECT_EQ(shown->GetVolumeData()->GetRequestViews().size(), 2u);

    // Shrunk from four panes: only a pane whose unit changed restores it.
    const int again[2] = {start->starts, axial->starts};
    monitor->RefreshPaneFUs({L"TestAxial", L"TestAxial", L"None"}, 4);
    EXPECT_EQ(start->starts, again[0] + 1);
    EXPECT_EQ(axial->starts, again[1]);
    layout->UnInitialize();
    EXPECT_EQ(data.GetDataUnitCount(), 0);
}

} // namespace refreshpaneunitstest
