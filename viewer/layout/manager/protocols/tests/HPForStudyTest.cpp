// A study laid out by the protocol that fits it: a CT chest and a CT head study (written by
// pydicom, read back with dcmdump) each get the protocol of their body part, with its own
// display sets; a study no protocol fits gets the default rule.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/TestKit.h"
#include "ui/Rect.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <fstream>

namespace hpforstudytest {

using namespace layouttest;

// Run by python3 with the target folder as its one argument, this writes header-only CT files
// named after the first member of each tuple. The knee is there because the test adds no protocol
// for it, which makes it the case for the default rule.
constexpr const char* kStudyScript = R"(
import sys
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
for name, part, description in (("chest", "CHEST", "CT THORAX"), ("head", "HEAD", "CT SKULL"), ("knee", "KNEE", "CT KNEE")):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = "2.25.7." + str(len(name))
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset(); ds.file_meta = meta
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.BodyPartExamined, ds.StudyDescription = "CT", part, description
    ds.StudyInstanceUID = "2.25.7.1." + name
    ds.save_as(sys.argv[1] + "/" + name + ".dcm", write_like_original=False)
)";

// One image box that AddProtocol puts into a display set. The monitor is compared with virtual
// monitor numbers 0 and 1, so a box with another number would be dropped silently. The rect is in
// the same 0 to 100 range as the screen positions.
struct Box {
    int monitor;
    RECT rect;
};

// The fixture joins three things the layout needs before a study can pick a protocol: a protocol
// manager known to the host, a CT rule that allows protocols, and a loaded current study. SetUp
// gives the first two, AddProtocol fills the manager, and Open supplies the study.
class HPForStudyTest : public LayoutTest {
protected:
    // The base set-up runs first because the host, layout and settings used here are inherited. A
    // failed ASSERT in SetUp makes GoogleTest skip the test body.
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        // The host gets the address of the fixture's own manager, so protocols added later by a
        // test are in the object that was registered.
        host.Viewer(corbant::kViewerHPManager, &protocols);
        layout->Core().SetVirtualMonitorFactory(
            [](int position) { return std::make_unique<VirtualMonitorFake>(position, -1); });
        // Creates two protocol keys; the test reads them back by index 0 and 1.
        for (int m = 0; m < 2; ++m)
            protocols.CreateHPKey();
        // The settings start with an empty Default_Layout, so no rule comes from the machine that
        // runs the test.
        ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting>"
                                   L"</General></viewer_config>"));
        // The loaded node has no children, so the CT entry can only be found after
        // NormalizeDefaultLayout has run. The order is therefore normalise, switch protocols on
        // for CT, then write the node back to the settings.
        IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        CVLayoutProtocols::NormalizeDefaultLayout(rules, 2);
        SetAttribute(SelectSingleNode(rules, L"Modality_sequence[@Name='CT']"), L"Use_Hangingprotocol", L"1");
        settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    }
    // A two-screen protocol of CT for one body part, its display sets' boxes as given.
    void AddProtocol(int key, const wchar_t* bodyPart, const std::vector<Box>& boxes)
    {
        auto protocol = std::make_unique<CVHP>();
        protocol->SetHPKey(key);
        CVHPEnvironmentModule& environment = *protocol->GetEnvironmentModule();
        environment.SetNumberOfScreens(2);
        environment.SetScreenLayout(L"11");
        for (int s = 0; s < 2; ++s) {
            _HPSCREENDEFINITION screen;
            screen.SpatialPosition = RECT{0, 0, 100, 100};
            screen.VirtualMonitorLayout = L"1 X 1";
            environment.SetScreenDefinition(s, screen);
        }
        // Definition item 0 is what both SetValue calls below address through item: code 1002
        // receives the modality text and code 1003 the body part.
        protocol->GetDefinitionModule()->SetDefinitionItem(0, _HPDEFINITION());
        int item = 0;
        CString text = L"CT";
        protocol->SetValue(1002, &item, &text);
        text = bodyPart;
        protocol->SetValue(1003, &item, &text);
        // Counts the display sets really stored, so numbers stay without gaps when a virtual
        // monitor has no box. The head protocol has a box on monitor 0 alone and ends with one
        // set; the chest protocol ends with sets 0 and 1.
        int displaySet = 0;
        for (int v = 0; v < 2; ++v) {
            _HPDISPLAYSET set;
            set.DisplaySetNumber = displaySet;
            set.ImageSetNumber = v;
            set.VirtualMonitor = v;
            for (const Box& box : boxes) {
                if (box.monitor != v)
                    continue;
                // The size is read before operator[] inserts the entry, so boxes get the keys 0, 1
                // and so on in the order given.
                _HPIMAGEBOX& image = set.ImageBoxes[static_cast<int>(set.ImageBoxes.size())];
                image.Left = box.rect.left;
                image.Top = box.rect.top;
                image.Right = box.rect.right;
                image.Bottom = box.rect.bottom;
            }
            if (!set.ImageBoxes.empty())
                protocol->GetDisplayModule()->SetDisplaySet(displaySet++, set);
        }
        // The manager owns the protocol from here on, and the local pointer is empty after the
        // move.
        protocols.AddHP(std::move(protocol));
        // The record is tied to the protocol by the same HPKey. Its modality and monitor count
        // repeat the CT and the two screens set above, so change them together.
        auto record = std::make_unique<_HPRESPONSEINFO>();
        record->HPKey = key;
        record->UserType = L"SITE";
        record->GroupKey = 1;
        record->Modality = L"CT";
        record->MonitorCount = 2;
        protocols.AddHPResInfo(std::move(record));
    }
    // The study of a file as the study list describes it, its texts as dcmdump reads them.
    CVDataStudyInfo* Open(const std::filesystem::path& file)
    {
        // The study UID read from the file serves as study key and instance UID, and as the prefix
        // of the series and image UIDs. Studies from different files therefore never share a key
        // here.
        const CString uid(testkit::DcmdumpValue(file, "0020,000d").c_str());
        CString text;
        // The format takes raw string pointers, hence GetString on each argument. The temporary
        // CStrings live until the whole Format statement ends, so the pointers stay valid.
        text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid><modality>%s</modality>"
                    L"<study_desc>%s</study_desc><patient_id>P1</patient_id></study>",
                    uid.GetString(), uid.GetString(), CString(testkit::DcmdumpValue(file, "0008,0060").c_str()).GetString(),
                    CString(testkit::DcmdumpValue(file, "0008,1030").c_str()).GetString());
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        EXPECT_EQ(document->loadXML(text), VARIANT_TRUE);
        auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
        // The body part is given in the series record alone; the study record above has no such
        // element. Leaving it out here would remove the text that tells the three studies apart
        // for the protocols.
        CString series;
        series.Format(L"<series><series_instance_uid>%s.1</series_instance_uid><modality>CT</modality><bodypart>%s</bodypart>"
                      L"<instance><sop_instance_uid>%s.1.1</sop_instance_uid><file_location>a.dcm</file_location>"
                      L"</instance></series>",
                      uid.GetString(), CString(testkit::DcmdumpValue(file, "0018,0015").c_str()).GetString(), uid.GetString());
        IXMLDOMDocumentPtr seriesDocument = CreateEmptyXMLDocument(FALSE);
        EXPECT_EQ(seriesDocument->loadXML(series), VARIANT_TRUE);
        study->CreateSeries(seriesDocument->GetdocumentElement(), 0, 0, 0, 0);
        study->Record().SetStudyGroupID(L"G");
        // The study is loaded, then registered as opened, then made current, all before the caller
        // asks for a layout. Studies of earlier cases are not removed, so the current UID marks
        // the one in use.
        data->AddLoadedStudy(study);
        data->RegisterOpenedStudy(uid);
        data->SetCurrentStudyUID(uid);
        return study;
    }
    // Copies the preset's cells into a vector so that a test can compare count, order and
    // coordinates in one step.
    std::vector<CRect> Cells(int imageSet)
    {
        _DSPRESETINFO preset;
        layout->GetParamLayout()->GetParam(1021, 0, &imageSet, &preset);
        return std::vector<CRect>(preset.Cells.begin(), preset.Cells.end());
    }

    // The host keeps this object's address after SetUp, so tests must fill this manager and not
    // swap in another.
    CVHPManager protocols;
};

TEST_F(HPForStudyTest, EachStudyIsLaidOutByTheProtocolOfItsBodyPart)
{
    // The folder is emptied first, so a file left by an earlier run cannot stand in for one the
    // script failed to write.
    const std::filesystem::path folder = Scratch("hp-studies");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "make.py") << kStudyScript;
    std::string output;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(folder / "make.py") + " " + testkit::Quote(folder), &output), 0)
        << output;
    // Checks the way through pydicom and dcmdump before any layout: the protocol is matched on
    // this very text, so a changed value would otherwise show up as a wrong key.
    ASSERT_EQ(testkit::DcmdumpValue(folder / "chest.dcm", "0018,0015"), "CHEST");

    // The head protocol is added first but the chest study is opened first, so a choice of simply
    // the first protocol would fail at once.
    AddProtocol(41, L"HEAD", {{0, {0, 0, 100, 100}}});
    AddProtocol(42, L"CHEST", {{0, {0, 0, 50, 100}}, {0, {50, 0, 100, 100}}, {1, {0, 0, 100, 100}}});
    // A key of -1 means that no protocol is expected; the monitor count and cells are then not
    // looked at.
    struct Case {
        const char* file;
        int key;
        int virtualMonitors;
        std::vector<CRect> cells;
    };
    // The chest protocol has three boxes, two of them on virtual monitor 0. Image set 0 therefore
    // has two cells, and the third box accounts for the second virtual monitor.
    const Case cases[] = {
        {"chest.dcm", 42, 2, {{0, 0, 50, 100}, {50, 0, 100, 100}}},
        {"head.dcm", 41, 1, {{0, 0, 100, 100}}},
        {"knee.dcm", -1, -1, {}},
    };
    // The cases share one fixture and their order matters: the knee comes after two studies that
    // got a protocol, so its -1 also proves that the earlier key is cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CVDataStudyInfo* study = Open(folder / c.file);
        EXPECT_EQ(layout->ApplyLayoutForOpenedStudy(&study, 0, CString(), 0, nullptr, 0), 1);
        EXPECT_EQ(protocols.GetHPKey(0), c.key);
        EXPECT_EQ(protocols.GetHPKey(1), c.key);
        EXPECT_EQ(layout->Core().GetReservedFlag(), c.key == -1 ? 1 : 0) << "no protocol: the default rule";
        if (c.key == -1)
            continue;
        EXPECT_EQ(layout->GetVirtualMonitorCount(), c.virtualMonitors);
        EXPECT_EQ(Cells(0), c.cells);
    }
}

} // namespace hpforstudytest
