// The 2D plug-in's units in two monitors laid out "1 X 2": a CT study of two series made with
// dump2dcm reaches each monitor's view through its data unit, in dcmdump's instance-number
// order, and a series put into the other monitor replaces the unit shown there.
#include "viewer/vmonitor/tests/MonitorTestHost.h"

#include "api/host/XmlHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/config/VStateVariablesManager.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/TestKit.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace twodunitdatatest {

namespace fs = std::filesystem;

// Takes two CT series from DICOM files on disk to the views of two virtual monitors served by the
// 2D plug-in. The fixture registers its managers twice, with the viewer host and with a static
// lookup the plug-in loader calls, so both sides work on the same objects. The test writes files,
// reads their instance numbers back, builds the study record from them, lays out the monitors and
// only then gives each one a series. Checks follow the data unit by address through the monitor,
// the relation manager and the data manager.
struct PlugInLookups {
    CVStateVariablesManager states;
    CVRelationManager* relations = nullptr;

    // Hands out a reference to one static pointer, so SetUp and TearDown can assign through it.
    // Lookup is a plain function with no context argument and has no other way to reach the
    // running fixture.
    static PlugInLookups*& Current()
    {
        static PlugInLookups* objects = nullptr;
        return objects;
    }
    // Answers null for an unlisted id, and for every id while no fixture is set up.
    static void* Lookup(UINT id)
    {
        PlugInLookups* objects = Current();
        if (objects == nullptr)
            return nullptr;
        if (id == 5007)
            return &objects->states;
        // The cast comes before the conversion to void*, because a void* keeps no type: a receiver
        // reading it as IVRelationManager needs the address of that base, which may differ from
        // the object's own.
        if (id == 5002)
            return static_cast<IVRelationManager*>(objects->relations);
        return nullptr;
    }
};

class TwoDUnitDataTest : public monitortest::MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        lookups.relations = &relations;
        PlugInLookups::Current() = &lookups;
        host.Viewer(5007, &lookups.states);
        host.Viewer(corbant::kViewerDataManager, static_cast<IVDataManager*>(&data));
        host.Viewer(corbant::kViewerPresentationStateManager, &states);
    }
    // The static pointer is cleared last, so lookups are still answered while the monitors close
    // and the data units are released.
    void TearDown() override
    {
        MonitorTest::TearDown();
        data.ReleaseAll();
        PlugInLookups::Current() = nullptr;
    }

    // Fixture members outlive TearDown, so the addresses handed out in SetUp stay valid for the
    // whole test.
    PlugInLookups lookups;
    CVDataManager data;
    CVPresentationStateManager states;
};

// Keeps the low byte of each character. That is enough for UIDs, which hold digits and dots; other
// text could come out changed.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

TEST_F(TwoDUnitDataTest, EachMonitorsViewHoldsItsOwnSeries)
{
    // Two CT series of ten 16-bit images each, written out of instance-number order.
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "vmonitor" / "twod";
    // An earlier run's files must go first: copy_file below is called without an overwrite option
    // and throws if the library is already there.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<fs::path> files[2];
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < 10; ++i) {
            // 7 and 10 share no factor, so each number from 1 to 10 comes up once: 1, 8, 5, 2, 9,
            // 6, 3, 10, 7, 4.
            const int number = (i * 7) % 10 + 1;
            // The UID counts files as written, not instance numbers: the second file ends in 2 but
            // is instance 8. Sorting by UID or file name therefore cannot pass for the expected
            // order.
            const std::string uid = "2.25.77." + std::to_string(s + 1) + "." + std::to_string(i + 1);
            const fs::path file = folder / (uid + ".dcm");
            // The slice position is five times the instance number, so ordering by position and by
            // number agree. The UID is also the file's stem, from which it is taken again below.
            ASSERT_TRUE(testkit::MakeDicom(
                file, {"(0002,0002) UI =CTImageStorage", "(0002,0003) UI [" + uid + "]",
                       "(0002,0010) UI =LittleEndianExplicit", "(0008,0016) UI =CTImageStorage",
                       "(0008,0018) UI [" + uid + "]", "(0008,0060) CS [CT]", "(0010,0020) LO [P2]",
                       "(0020,000d) UI [2.25.77]", "(0020,000e) UI [2.25.77." + std::to_string(s + 1) + "]",
                       "(0020,0013) IS [" + std::to_string(number) + "]",
                       "(0020,0032) DS [0\\0\\" + std::to_string(number * 5) + "]",
                       "(0020,0037) DS [1\\0\\0\\0\\1\\0]", "(0028,0002) US 1", "(0028,0004) CS [MONOCHROME2]",
                       "(0028,0010) US 2", "(0028,0011) US 2", "(0028,0030) DS [1\\1]", "(0028,0100) US 16",
                       "(0028,0101) US 16", "(0028,0102) US 15", "(0028,0103) US 1", "(0028,1052) DS [-1024]",
                       "(0028,1053) DS [1]", "(7fe0,0010) OW 0400\\0800\\0c00\\1000"}));
            files[s].push_back(file);
        }
    }
    // dcmdump gives each file's instance number: the expected order of each series, and the
    // numbers the study list reports with the study.
    std::vector<std::string> expected[2];
    CString xml = L"<study><study_key>K77</study_key><study_instance_uid>2.25.77</study_instance_uid>";
    for (int s = 0; s < 2; ++s) {
        // The map sorts by instance number while the loop below visits the files as written. The
        // XML so keeps the shuffled order and expected gets the sorted one.
        std::map<int, std::string> byNumber;
        CString one;
        one.Format(L"<series><series_instance_uid>2.25.77.%d</series_instance_uid><modality>CT</modality>", s + 1);
        for (const fs::path& file : files[s]) {
            const int number = std::stoi(testkit::DcmdumpValue(file, "0020,0013"));
            byNumber[number] = file.stem().string();
            CString instance;
            // In a wide format string %S takes a narrow string, which is what c_str() gives here.
            instance.Format(L"<instance><sop_instance_uid>%S</sop_instance_uid><image_no>%d</image_no>"
                            L"<frame_info>1</frame_info></instance>",
                            file.stem().string().c_str(), number);
            one += instance;
        }
        xml += one + L"</series>";
        for (const auto& [number, uid] : byNumber)
            expected[s].push_back(uid);
    }
    xml += L"</study>";
    IXMLDOMDocumentPtr document = viewertesthost::Parse(xml);
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    IXMLDOMNodeListPtr nodes = SelectNodes(document->GetdocumentElement(), L"series");
    // A null node list skips the loop, and the series count below then fails the test.
    for (long i = 0; nodes && i < nodes->Getlength(); ++i)
        study->CreateSeries(nodes->Getitem(i), 0, 0, 0, 0);
    ASSERT_EQ(study->GetNumOfSeries(), 2);
    // The records stay in the order the files were listed: the monitor orders them.
    ASSERT_EQ(data.AddLoadedStudy(study), 2);

    // The 2D plug-in in a Plugin folder of this test; "1 X 2" over one 1280 x 1024 frame.
    const fs::path plugins = folder / "Plugin";
    fs::create_directories(plugins);
    fs::copy_file(PLIMSOR_LIBRARY, plugins / "libplimsor.so");
    // Set before loading, so the lookup is already in place for whatever the plug-in asks for
    // while it loads.
    units->SetObjectLookup(&PlugInLookups::Lookup);
    ASSERT_EQ(units->LoadPlugins(CString(plugins.wstring().c_str())), 1);
    AddFrame(RECT{0, 0, 1280, 1024}, 100);
    SetImageSets(2);
    AddRecord(0, 0, 0.0, 0.5, 0, 1, L"2D");
    AddRecord(1, 0, 0.5, 1.0, 0, 1, L"2D");
    CommitRecords();
    CVVirtualMonitor* monitor[2];
    for (int m = 0; m < 2; ++m) {
        monitor[m] = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(m));
        monitor[m]->Create(nullptr);
        monitor[m]->RecalcLayout(0);
    }

    const CString series[2] = {study->GetSeriesInfo(0)->GetSeriesUID(0, -1), study->GetSeriesInfo(1)->GetSeriesUID(0, -1)};
    // Both monitors are filled before either is checked, so a second assignment that disturbed the
    // first would show.
    for (int m = 0; m < 2; ++m)
        monitor[m]->SetDataFromLayoutPS(L"2.25.77", series[m], L"", L"", -1);
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        CVFunctionUnit* unit = monitor[m]->FindFUByName(L"2D");
        ASSERT_NE(unit, nullptr);
        ASSERT_NE(unit->GetView(0), nullptr);
        CVDataUnit* shown = monitor[m]->GetDataUnit();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(relations.GetData(unit->GetView(0)->GetRelationID(), 0), static_cast<IVData*>(shown));
        std::vector<std::string> rows;
        for (int r = 0; r < shown->GetNumOfInstance(); ++r)
            rows.push_back(Narrow(shown->GetInstanceInfo(static_cast<unsigned int>(r))->GetSOPInstanceUID()));
        // Comparing whole vectors checks the number of instances as well as their order.
        EXPECT_EQ(rows, expected[m]);
    }

    // Series 2 put into monitor 0 shows there; monitor 0's old unit goes back to the manager.
    CVDataUnit* old = monitor[0]->GetDataUnit();
    monitor[0]->SetDataFromLayoutPS(L"2.25.77", series[1], L"", L"", -1);
    // Only the address of the old unit is used after the swap; it is not dereferenced.
    EXPECT_FALSE(data.HoldsDataUnit(old));
    CVDataUnit* now = monitor[0]->GetDataUnit();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetVolumeSeriesInfo(), study->GetSeriesInfo(1));
    CVFunctionUnit* unit = monitor[0]->FindFUByName(L"2D");
    EXPECT_EQ(relations.GetData(unit->GetView(0)->GetRelationID(), 0), static_cast<IVData*>(now));
    // Both monitors now show series 2, yet two units are counted: each monitor has its own.
    EXPECT_EQ(data.GetDataUnitCount(), 2);
    // Closing the layout here, ahead of the ReleaseAll in TearDown, shows that the monitors
    // themselves give their units back.
    layout->UnInitialize();
    EXPECT_EQ(data.GetDataUnitCount(), 0) << "every unit released once";
}

} // namespace twodunitdatatest
