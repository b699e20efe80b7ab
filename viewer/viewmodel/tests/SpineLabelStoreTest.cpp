// The spine labels the scout manager keeps: the archive text of an image's labels read and
// written back against numpy's pixel-to-patient mapping of a pydicom image with non-square
// pixels, replacement per study, series, level and group, the nearest label of another
// series, the deletions as the label panel hears of them, and the label font and box read
// from the configuration.
#include "Ambrel/DcmApp.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/TestKit.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/viewmodel/IVSpineLabelPanel.h"
#include "viewer/viewmodel/VScoutManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace spinelabelstoretest {

using viewertesthost::Scratch;

class OneStudy : public CVDataStudyInfo {
public:
    explicit OneStudy(const CString& uid) { Record().SetStudyUID(uid); }
};

class NoticeCounter : public CVStateVariablesManager {
public:
    int SetParam(std::uint64_t id, void* value, void*) override
    {
        if (id == 2 && value != nullptr && *static_cast<std::uint64_t*>(value) == CVParamIDGen::GenID(L"BASIC", 12302))
            ++notices;
        return 1;
    }
    int notices = 0;
};

// The panel as the store drives it, each call written down.
class PanelJournal : public IVSpineLabelPanel {
public:
    CString GetCurrentLabel(int* index, int* type) const override
    {
        *index = current;
        *type = 1;
        return L"T4";
    }
    int MarkPlaced(int index, int type) override
    {
        Note("placed", index, type, L"", L"");
        return 0;
    }
    int AdvanceLabel() override
    {
        Note("advance", 0, 0, L"", L"");
        return -1;
    }
    void ClearAll() override { Note("clear", 0, 0, L"", L""); }
    void RemoveLabel(int index, int type, const CString& key1, const CString& key2) override { Note("remove", index, type, key1, key2); }
    void LoadPlacedLabels(const CString& key1, const CString& key2, const std::vector<_SPINE_LABEL_INFO*>& labels) override
    {
        Note("load", static_cast<int>(labels.size()), 0, key1, key2);
    }
    void Note(const char* what, int a, int b, const CString& k1, const CString& k2) const
    {
        std::ostringstream line;
        line << what << " " << a << " " << b << " " << CStringA(k1).GetString() << " " << CStringA(k2).GetString();
        calls.push_back(line.str());
    }
    mutable std::vector<std::string> calls;
    int current = 3;
};

// pydicom writes a sagittal image with pixels 0.5 mm apart down the columns and 0.8 mm along
// the rows, and an axial one in a second series; numpy prints the patient point of pixel
// (120.5, 200.25) of the first.
constexpr const char* kImagesScript = R"(
import sys, numpy as np
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
folder = sys.argv[1]
images = [("sagittal", [0, 1, 0, 0, 0, -1], [0.5, 0.8], [12.0, -100.0, 80.0]),
          ("axial", [1, 0, 0, 0, 1, 0], [0.7, 0.7], [-120.0, -120.0, 30.0])]
for s, (name, iop, spacing, ipp) in enumerate(images):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.4"
    meta.MediaStorageSOPInstanceUID = "2.25.31.%d.1" % s
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset(); ds.file_meta = meta
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.PatientID = "MR", "P31"
    ds.StudyInstanceUID, ds.SeriesInstanceUID = "2.25.31", "2.25.31.%d" % s
    ds.SeriesNumber, ds.InstanceNumber = s + 1, 1
    ds.ImagePositionPatient, ds.ImageOrientationPatient, ds.PixelSpacing = ipp, iop, spacing
    ds.Rows = ds.Columns = 2
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.PixelData = bytes(8)
    ds.save_as("%s/%s.dcm" % (folder, name), write_like_original=False)
row, column = np.array(images[0][1][:3], float), np.array(images[0][1][3:], float)
row_spacing, column_spacing = images[0][2]
point = np.array(images[0][3]) + 120.5 * column_spacing * row + 200.25 * row_spacing * column
print(*point)
)";

class SpineLabelStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.Viewer(corbant::kViewerStateVariablesManager, &states);
        host.Global(corbant::kGlobalSettingManager, &settings);
    }
    // The two images, the first's expected patient point in `point`.
    void MakeImages()
    {
        ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
        ASSERT_EQ(application.Register(L"SPINE_TEST"), DCM_SUCCESS);
        host.Global(corbant::kGlobalDcmApp, &application);
        const std::filesystem::path folder = Scratch("spine-labels");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "make.py") << kImagesScript;
        std::string output;
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(folder / "make.py") + " " + testkit::Quote(folder),
                                   &output),
                  0)
            << output;
        std::istringstream(output) >> point[0] >> point[1] >> point[2];
        study = std::make_unique<OneStudy>(L"2.25.31");
        for (const char* name : {"sagittal", "axial"}) {
            CString path((folder / (std::string(name) + ".dcm")).c_str());
            study->AddSeries(new CVDataSeriesInfo(&path, 1, study.get()), 0);
        }
        ASSERT_EQ(study->GetNumOfSeries(), 2);
        sagittal = study->GetSeriesInfo(0)->GetInstanceInfo(0);
        axial = study->GetSeriesInfo(1)->GetInstanceInfo(0);
        ASSERT_NE(sagittal, nullptr);
        ASSERT_NE(axial, nullptr);
    }
    static _SPINE_LABEL_INFO Label(int level, int group, const wchar_t* series, const wchar_t* text, double z = 0)
    {
        _SPINE_LABEL_INFO label;
        label.level = level;
        label.group = group;
        label.studyUID = L"2.25.31";
        label.seriesUID = series;
        label.sopInstanceUID = CString(series) + L".1";
        label.text = text;
        label.position = CVVect4D(0, 0, z, 1);
        return label;
    }

    viewertesthost::ScopedHost host;
    NoticeCounter states;
    viewertesthost::SettingManagerFake settings{Scratch("spine-config.xml")};
    CDcmApp application;
    std::unique_ptr<OneStudy> study;
    CVDataInstanceInfo* sagittal = nullptr;
    CVDataInstanceInfo* axial = nullptr;
    double point[3] = {};
    CVScoutManager scouts;
};

TEST_F(SpineLabelStoreTest, AnImagesTextGivesPatientPointsAndIsWrittenBackAsRead)
{
    MakeImages();
    ASSERT_FALSE(HasFatalFailure());
    // The loader hands the scout manager the image's "\SL" record as it stands in the text.
    EXPECT_EQ(scouts.RegisterScoutLineText(L"\\SL1,0,120.5,200.25,C2&x,0,1,1,L1&2,1,10,20,T1 left&3", sagittal), 1);
    std::vector<_SPINE_LABEL_INFO*> copies;
    ASSERT_EQ(scouts.CopySpineLabels(&copies), 2) << "the piece without a level is skipped, as is one of level only";
    std::vector<std::unique_ptr<_SPINE_LABEL_INFO>> owned(copies.begin(), copies.end());
    EXPECT_EQ(owned[0]->text, L"C2");
    EXPECT_EQ(owned[1]->text, L"T1") << "a text is read up to its first space";
    EXPECT_EQ(owned[0]->level, 1);
    EXPECT_EQ(owned[0]->group, 0);
    EXPECT_NEAR(owned[0]->position.x, point[0], 1e-9);
    EXPECT_NEAR(owned[0]->position.y, point[1], 1e-9);
    EXPECT_NEAR(owned[0]->position.z, point[2], 1e-9);
    EXPECT_EQ(owned[0]->seriesUID, L"2.25.31.0");
    EXPECT_EQ(owned[0]->sopInstanceUID, L"2.25.31.0.1");
    EXPECT_NEAR(std::fabs(owned[0]->plane.GetNormal().x), 1.0, 1e-12) << "a sagittal image's plane";
    EXPECT_EQ(scouts.GetSpineLabelsText(sagittal), L"1,0,120.500000,200.250000,C2&2,1,10.000000,20.000000,T1");
    EXPECT_EQ(scouts.GetSpineLabelsText(axial), L"") << "labels belong to the image they were placed on";
    EXPECT_EQ(scouts.HasSpineLabelOnImage(L"2.25.31.0.1"), 1);
    EXPECT_EQ(scouts.HasSpineLabelOnImage(L"2.25.31.0"), 0);
    EXPECT_EQ(states.notices, 2);

    // The axial series shows the sagittal series' label nearest its plane, never its own.
    const CVPlane axialPlane(CVVect4D(0, 0, 1, 0), CVVect4D(0, 0, point[2], 1));
    EXPECT_EQ(scouts.HasOtherSeriesSpineLabels(L"2.25.31", L"2.25.31.1", axialPlane), 1);
    EXPECT_EQ(scouts.HasOtherSeriesSpineLabels(L"2.25.31", L"2.25.31.0", axialPlane), 0);
    EXPECT_EQ(scouts.GetNearestSpineLabelText(&axialPlane, L"2.25.31", L"2.25.31.1"), L"C2");
    EXPECT_EQ(scouts.GetNearestSpineLabelText(&axialPlane, L"2.25.31", L"2.25.31.0"), L"");
    EXPECT_EQ(scouts.GetNearestSpineLabelText(nullptr, L"2.25.31", L"2.25.31.1"), L"");

    // An instance without its frame, series or study is refused.
    CVDataInstanceInfo lone;
    EXPECT_EQ(scouts.SetSpineLabelsFromText(L"\\SL1,0,1,1,C1", &lone), 0);
    EXPECT_EQ(scouts.SetSpineLabelsFromText(L"\\SL1,0,1,1,C1", nullptr), 0);
    EXPECT_EQ(scouts.GetSpineLabelsText(&lone), L"");
}

TEST_F(SpineLabelStoreTest, PiecesWithMissingFieldsOrBadNumbersAreSkippedAndLongWordsAreCut)
{
    MakeImages();
    ASSERT_FALSE(HasFatalFailure());
    const std::wstring longWord(300, L'W');
    const CString text = CString(L"\\SL1,0,120.5,200.25,C2&2,1&3,1,10&4,0,1.5,2.5,&5,0,1e400,2,L5&6,0,12,1x,S1&7,1,3,4,") +
                         longWord.c_str();
    EXPECT_EQ(scouts.RegisterScoutLineText(text, sagittal), 1);
    std::vector<_SPINE_LABEL_INFO*> copies;
    ASSERT_EQ(scouts.CopySpineLabels(&copies), 2) << "only the complete pieces are placed";
    std::vector<std::unique_ptr<_SPINE_LABEL_INFO>> owned(copies.begin(), copies.end());
    EXPECT_EQ(owned[0]->text, L"C2");
    EXPECT_EQ(owned[1]->level, 7);
    EXPECT_EQ(owned[1]->text.GetLength(), 255);
    // Written back with a point for the decimals whatever the locale, and read back the same.
    EXPECT_EQ(scouts.GetSpineLabelsText(sagittal).Left(32), L"1,0,120.500000,200.250000,C2&7,1");
}

TEST_F(SpineLabelStoreTest, LabelsAreReplacedPerSeriesLevelAndGroupAndDeletedAsThePanelHears)
{
    PanelJournal panel;
    scouts.SetSpineLabelPanel(&panel);
    EXPECT_EQ(scouts.SetSpineLabel(nullptr), -1);
    _SPINE_LABEL_INFO c1 = Label(0, 0, L"2.25.31.0", L"C1", 5);
    EXPECT_EQ(scouts.SetSpineLabel(&c1), 0);
    c1.text = L"C1'";
    EXPECT_EQ(scouts.SetSpineLabel(&c1), 2) << "the same study, series, level and group replace the label";
    const _SPINE_LABEL_INFO other = Label(0, 0, L"2.25.31.1", L"C1", 9);
    EXPECT_EQ(scouts.SetSpineLabel(&other), 1) << "another series adds one";
    const _SPINE_LABEL_INFO disc = Label(4, 1, L"2.25.31.0", L"C4-C5", 7);
    scouts.SetSpineLabel(&disc);
    std::vector<_SPINE_LABEL_INFO*> copies;
    EXPECT_EQ(scouts.CopySpineLabels(&copies), 3);
    std::for_each(copies.begin(), copies.end(), [](_SPINE_LABEL_INFO* label) { delete label; });
    EXPECT_EQ(scouts.GetSpineLabelText(0, 0), L"C1'");
    const std::unique_ptr<_SPINE_LABEL_INFO> copy(scouts.GetSpineLabel(4, 1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text, L"C4-C5");
    EXPECT_EQ(scouts.GetSpineLabel(9, 9), nullptr);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"placed 0 0  ", "placed 0 0  ", "placed 0 0  ", "placed 4 1  "}));

    CString text;
    int level = 0, group = 0;
    EXPECT_EQ(scouts.GetSpineLabelDialogLevel(&text, &level, &group), L"T4");
    EXPECT_EQ(level, 3);
    panel.current = -1;
    EXPECT_EQ(scouts.GetSpineLabelDialogLevel(&text, &level, &group), L"") << "no choice, no text";
    EXPECT_EQ(level, -1);

    // Deleting the selected label needs a whole selection.
    panel.calls.clear();
    const int before = states.notices;
    EXPECT_EQ(scouts.DeleteSelectedSpineLabel(), -1);
    scouts.DeleteSelectedStudySpineLabels();
    EXPECT_EQ(states.notices, before) << "no selection: nothing happens, nothing is told";
    scouts.SelectSpineLabel(_SPINE_LABEL_SELECTION{0, 0, L"2.25.31", L""});
    EXPECT_EQ(scouts.DeleteSelectedSpineLabel(), 0);
    scouts.SelectSpineLabel(_SPINE_LABEL_SELECTION{0, 0, L"2.25.31", L"2.25.31.1"});
    EXPECT_EQ(scouts.DeleteSelectedSpineLabel(), 1);
    EXPECT_EQ(panel.calls, std::vector<std::string>{"remove 0 0 2.25.31 2.25.31.1"});

    panel.calls.clear();
    scouts.SelectSpineLabel(_SPINE_LABEL_SELECTION{4, 1, L"2.25.31", L"2.25.31.0"});
    scouts.DeleteSelectedStudySpineLabels();
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"remove 4 1 2.25.31 ", "remove 0 0 2.25.31 "}))
        << "every label of the study, the last first";
    std::vector<_SPINE_LABEL_INFO*> none;
    EXPECT_EQ(scouts.CopySpineLabels(&none), 0);
    EXPECT_EQ(scouts.HasSpineLabels(), 1) << "only deleting all labels says there are none";

    scouts.SetSpineLabel(&c1);
    panel.calls.clear();
    scouts.DeleteAllSpineLabels();
    EXPECT_EQ(scouts.HasSpineLabels(), 0);
    EXPECT_EQ(panel.calls, std::vector<std::string>{"clear 0 0  "});
    EXPECT_EQ(scouts.ResetSpineLabelSelection(), -1);
    EXPECT_EQ(panel.calls.back(), "advance 0 0  ") << "the panel moves on to the next label";
    scouts.SetSpineLabelPanel(nullptr);
}

TEST_F(SpineLabelStoreTest, TheLabelFontAndBoxComeFromTheConfigurationPartByPart)
{
    _ANNOTATE_PROPERTY_FONT font;
    _ANNOTATE_PROPERTY_TEXTBOX box;
    font.size = -7;
    scouts.GetSpineLabelProperties(&font, &box);
    EXPECT_EQ(font.size, -7) << "before the settings are read the outputs stay as they were";
    struct Case {
        const wchar_t* font;
        const wchar_t* box;
        int colour, size;
        const wchar_t* face;
        int bold, italic;
        int boxed, noFill, background, backgroundSet, border, borderSet;
    };
    const Case cases[] = {
        {L"255/24/Arial/1/0", L"0/1/128/1/64/1", 255, 24, L"Arial", 1, 0, 0, 1, 128, 1, 64, 1},
        {L"255/24", L"0/1", 255, 20, L"Tahoma", 0, 0, 0, 1, 0xFFFFFF, 1, 0xFFFFFF, 1},
        {L"255/24/Arial/1/12", L"", 255, 24, L"Arial", 1, 12, 0, 1, 0xFFFFFF, 1, 0xFFFFFF, 1},
        {L"", L"x/1/2/", 0xFFFFFF, 20, L"Tahoma", 0, 0, 0, 1, 2, 1, 0xFFFFFF, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.font).GetString());
        const std::wstring xml = std::wstring(L"<viewer_config><Annotate_Setting><SpineLabel><Font>") + c.font +
                                 L"</Font><Box>" + c.box + L"</Box></SpineLabel></Annotate_Setting></viewer_config>";
        ASSERT_TRUE(settings.Load(xml.c_str()));
        scouts.LoadSettings();
        scouts.GetSpineLabelProperties(&font, &box);
        EXPECT_EQ(font.colour, c.colour);
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.faceName, c.face);
        EXPECT_EQ(font.bold, c.bold);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ((std::vector<int>{box.boxShown, box.noFill, box.backgroundColour, box.backgroundColourSet,
                                    box.borderColour, box.borderColourSet}),
                  (std::vector<int>{c.boxed, c.noFill, c.background, c.backgroundSet, c.border, c.borderSet}));
    }
    ASSERT_TRUE(settings.Load(L"<viewer_config/>"));
    scouts.LoadSettings();
    scouts.GetSpineLabelProperties(&font, &box);
    EXPECT_EQ(font.faceName, L"Tahoma") << "without the node the defaults stand";
}

} // namespace spinelabelstoretest
