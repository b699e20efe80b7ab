// The data manager's change flags and its key object selection document: which images a
// document references (dcmdump, dciodvfy on what the store received, pydicom on its UIDs), and
// a refused store that leaves no file.
#include "LoaderTestHost.h"

#include "Ambrel/DcmApp.h"
#include "api/host/IVUlvant.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "testkit/TestKit.h"
#include "ui/MessageBoxAnswers.h"
#include "viewer/loading/CodeTable.h"
#include "viewer/loading/VDataManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Takes the place of the upload agent. It copies each accepted file during the call, because the
// data manager removes its own file once the store is done and the tests still have to examine the
// content.
class StoreAgent : public IVUlvant {
public:
    int StoreFiles(const std::vector<CString>& files) override
    {
        for (const CString& file : files) {
            const fs::path from(file.GetString());
            if (answer != 0)
                fs::copy_file(from, copies / from.filename(), fs::copy_options::overwrite_existing);
            // The path is noted for a refused file too, so a test can check that this file is gone
            // afterwards.
            stored.push_back(from);
        }
        return answer;
    }
    // Both the switch and the return value: 0 refuses the files, any other value accepts them.
    int answer = 1;
    // Must name an existing folder before an accepted store, since copy_file does not create one.
    fs::path copies;
    std::vector<fs::path> stored;
};

IXMLDOMNodePtr Element(const wchar_t* text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text);
    return document->GetdocumentElement();
}

// Stands in for the message box, so no test waits for a click. The counter is the pointer given to
// SetMessageBoxHook, and 1 is the value of IDOK.
int CountBoxes(LPCWSTR, LPCWSTR, UINT, void* counter)
{
    ++*static_cast<int*>(counter);
    return 1;
}

class KeyImageDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.StartDicom());
        fs::create_directories(host.folder / "server");
        agent.copies = host.folder / "server";
        // The data manager finds the agent by this id, so both are registered before any test
        // saves a document.
        host.lookups.SetViewer(corbant::kViewerUploadAgent, &agent);
        host.lookups.SetViewer(corbant::kViewerDataManager, static_cast<IVDataManager*>(&data));
        SetMessageBoxHook(&CountBoxes, &boxes);
        study = std::make_unique<CVDataStudyInfo>(
            Element(L"<study><study_instance_uid>1.9</study_instance_uid><patient_name>Doe^Jane</patient_name>"
                    L"<patient_id>PID1</patient_id><patient_sex>F</patient_sex><study_id>S1</study_id>"
                    L"<study_dttm>2024-01-02 09:05:07</study_dttm><study_desc>Head</study_desc></study>"),
            0);
        // A three-frame image, two single-frame images.
        study->CreateSeries(Element(L"<series><series_instance_uid>1.9.1</series_instance_uid><series_no>3</series_no>"
                                    L"<modality>MR</modality><instance><sop_instance_uid>1.9.1.1</sop_instance_uid>"
                                    L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.4.1</sop_class_uid><frame_info>1</frame_info>"
                                    L"<frame_info>2</frame_info><frame_info>3</frame_info></instance></series>"),
                            0, 0, 1, 0);
        // These instances carry no frame_info, yet the tests take GetFrameInfo(0) of them: an
        // instance without the element still has one frame.
        study->CreateSeries(Element(L"<series><series_instance_uid>1.9.2</series_instance_uid><series_no>7</series_no>"
                                    L"<modality>CT</modality><instance><sop_instance_uid>1.9.2.1</sop_instance_uid>"
                                    L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.2</sop_class_uid></instance>"
                                    L"<instance><sop_instance_uid>1.9.2.2</sop_instance_uid>"
                                    L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.2</sop_class_uid></instance></series>"),
                            0, 0, 1, 0);
        ASSERT_EQ(study->GetNumOfSeries(), 2);
        // Pointers into the study, valid as long as the study is held and not to be deleted.
        multi = study->GetSeriesInfo(0)->GetInstanceInfo(0);
        single = study->GetSeriesInfo(1)->GetInstanceInfo(0);
        other = study->GetSeriesInfo(1)->GetInstanceInfo(1);
        ASSERT_TRUE(multi != nullptr && single != nullptr && other != nullptr);
        ASSERT_EQ(multi->GetFrameCount(), 3);
    }
    // The hook holds a pointer to the fixture's counter, so it is taken off before the fixture
    // goes away.
    void TearDown() override { SetMessageBoxHook(nullptr, nullptr); }

    // Gathers the seven flags in the order key image, windowing, calibration, image order,
    // annotations, rotation, inversion. They start at -1, so a flag the call leaves unwritten
    // shows up as neither 0 nor 1.
    std::vector<int> Flags()
    {
        std::vector<int> flags(7, -1);
        EXPECT_EQ(data.FindUpdatedItems(study.get(), &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5],
                                        &flags[6]),
                  2);
        return flags;
    }

    LoaderTestHost host{"keyimages"};
    StoreAgent agent;
    CVDataManager data;
    int boxes = 0;
    std::unique_ptr<CVDataStudyInfo> study;
    CVDataInstanceInfo* multi = nullptr;
    CVDataInstanceInfo* single = nullptr;
    CVDataInstanceInfo* other = nullptr;
};

TEST_F(KeyImageDocumentTest, ChangeFlagsAreGatheredAndSetBack)
{
    EXPECT_EQ(Flags(), std::vector<int>(7, 0));
    // A missing study is answered with -1 before anything is written, so the null outputs do no
    // harm here.
    EXPECT_EQ(data.FindUpdatedItems(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(data.SetUpdatedFlags(nullptr, 1, 1, 1, 1, 1, 1), -1);
    // One change for each flag, made on an instance, a frame, a series or a view state. The number
    // is the index of the one flag in Flags() that the change must raise.
    const struct {
        const char* change;
        std::function<void()> make;
        int flag;
    } cases[] = {
        {"key image state 5", [&] { other->Identity().SetKOState(5); }, 0},
        {"windowing of the last frame", [&] { multi->GetFrameInfo(2)->SetWindowingUpdatedFlag(1); }, 1},
        {"calibration", [&] { single->GetFrameInfo(0)->SetCalibrationUpdatedFlag(1); }, 2},
        {"image order", [&] { study->GetSeriesInfo(1)->SetOrdinalUpdatedFlag(1); }, 3},
        {"annotations", [&] { other->ViewState().SetAnnotationNShutterUpdatedFlag(1); }, 4},
        {"rotation", [&] { multi->ViewState().SetRotateNFlipUpdatedFlag(1); }, 5},
        {"inversion", [&] { single->ViewState().SetInverseUpdatedFlag(1); }, 6},
    };
    for (const auto& c : cases) {
        // The six values cover flags 1 to 6 only. The key image flag follows from the states of
        // the images, so it is cleared separately by setting the state to 0; otherwise state 5
        // from the first case would raise flag 0 in every later one.
        ASSERT_EQ(data.SetUpdatedFlags(study.get(), 0, 0, 0, 0, 0, 0), 2);
        other->Identity().SetKOState(0);
        c.make();
        std::vector<int> expected(7, 0);
        expected[c.flag] = 1;
        EXPECT_EQ(Flags(), expected) << c.change;
    }
    other->Identity().SetKOState(2);
    // The six values land on flags 1 to 6 in order, so 1, 0, 1, 0, 1, 0 reads back as 0, 1, 0, 1,
    // 0, 1, 0 with the key image flag in front.
    ASSERT_EQ(data.SetUpdatedFlags(study.get(), 1, 0, 1, 0, 1, 0), 2);
    EXPECT_EQ(Flags(), (std::vector<int>{0, 1, 0, 1, 0, 1, 0})) << "state 2 is no key image";
}

TEST_F(KeyImageDocumentTest, TheStoredDocumentReferencesTheKeyImagesAndFrames)
{
    // No image is marked yet, so nothing is sent and the answer is 0. Later calls in these tests
    // answer 2 for a stored document and 255 for a refused one.
    EXPECT_EQ(data.SaveKeyObjectSelection(study.get(), L"Of Interest", L"", L"none"), 0) << "no key image";
    EXPECT_EQ(data.SaveKeyObjectSelection(nullptr, L"Of Interest", L"", L""), 0);
    EXPECT_TRUE(agent.stored.empty());

    std::ofstream(host.folder / "JqCode.xml")
        << "<?xml version=\"1.0\"?><JqCode><group name=\"Key Object Selection Document Title\">"
           "<code meaning=\"Of Interest\" value=\"113000\" scheme=\"DCM\"/></group></JqCode>";
    // Makes sure the title can be looked up in the table just written, so a missing code is
    // noticed here and not as a fault of the document.
    EXPECT_EQ(LookupCodeTable(L"Key Object Selection Document Title", L"Of Interest").CodeValue, L"113000");
    // States 1 and 5 mark a key image and state 2 does not. Frames 0 and 2 of the first image are
    // therefore selected, frame 1 is left out, and the single-frame image is marked as a whole.
    multi->GetFrameInfo(0)->SetKOState(1);
    multi->GetFrameInfo(2)->SetKOState(5);
    multi->GetFrameInfo(1)->SetKOState(2);
    single->Identity().SetKOState(1);
    ASSERT_EQ(data.SaveKeyObjectSelection(study.get(), L"Of Interest", L"", L"Two findings"), 2);
    EXPECT_EQ(boxes, 0);
    ASSERT_EQ(agent.stored.size(), 1u);
    EXPECT_FALSE(fs::exists(agent.stored[0])) << "the local copy is removed once stored";
    // The agent's copy is examined, as the data manager's own file no longer exists.
    const fs::path file = host.folder / "server" / agent.stored[0].filename();

    std::string report;
    // The report text decides: warnings are let through, and the word Error anywhere fails the
    // test.
    testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
    std::string dump;
    // Only the referenced instance UIDs and referenced frame numbers are printed. In a full dump
    // other elements, such as an instance number, could match the strings searched for below.
    ASSERT_EQ(testkit::RunTool("dcmdump +P 0008,1155 +P 0008,1160 " + testkit::Quote(file), &dump), 0) << dump;
    // One reference a frame, numbered from 1 as DICOM counts frames; the single-frame image none.
    for (const char* expected : {"[1.9.1.1]", "[1.9.2.1]", "IS [1]", "IS [3]"})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
    EXPECT_EQ(dump.find("1.9.2.2"), std::string::npos) << dump;
    // Index 1 in the study is frame 2 in DICOM, the one left in state 2.
    EXPECT_EQ(dump.find("IS [2]"), std::string::npos) << "frame 2 is in state 2\n" << dump;
    // One above the study's highest series number, which is 7; the number of series plus one would
    // give 3.
    EXPECT_EQ(testkit::DcmdumpValue(file, "0020,0011"), "8");
    EXPECT_EQ(testkit::DcmdumpValue(file, "0008,0060"), "KO");
    // The content date has the form YYYYMMDD, 8 characters, and the content time below HHMMSS, 6
    // characters without a fraction.
    EXPECT_EQ(testkit::DcmdumpValue(file, "0008,0023").size(), 8u);
    EXPECT_EQ(testkit::DcmdumpValue(file, "0008,0033").size(), 6u);
    std::string valid;
    // The document's own instance and series UIDs are newly made, unlike the short ones of the
    // study, so they are checked for legal form: digits and dots, no component with a leading
    // zero, at most 64 characters.
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 -c 'import pydicom,sys; d=pydicom.dcmread(sys.argv[1]); "
                               "print(all(pydicom.uid.UID(u).is_valid for u in "
                               "(d.SOPInstanceUID, d.SeriesInstanceUID)))' " +
                                   testkit::Quote(file),
                               &valid),
              0)
        << valid;
    EXPECT_EQ(valid, "True\n");
}

TEST_F(KeyImageDocumentTest, ARefusedStoreLeavesNoFileAndAddsNoSeries)
{
    // Nowhere to keep it on this computer either: a data folder below a plain file.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the text getenv returned. Afterwards the
    // pointer only tells whether the variable was set at all.
    const std::string saved = dataHome != nullptr ? dataHome : "";
    std::ofstream(host.folder / "plain") << "file";
    ::setenv("XDG_DATA_HOME", (host.folder / "plain" / "data").c_str(), 1);
    single->Identity().SetKOState(1);
    // The agent refuses the file, and the folder for keeping it locally cannot be created, so both
    // ways of saving fail.
    agent.answer = 0;
    EXPECT_EQ(data.SaveKeyObjectSelection(study.get(), L"Of Interest", L"", L""), 255);
    EXPECT_EQ(boxes, 1) << "the failure is shown";
    ASSERT_EQ(agent.stored.size(), 1u);
    EXPECT_FALSE(fs::exists(agent.stored[0]));
    // Looks at the whole folder, so a leftover under another name than the one the agent saw is
    // noticed too.
    EXPECT_TRUE(fs::is_empty(host.folder / "tmp"));
    EXPECT_EQ(study->GetNumOfSeries(), 2);
    // An unset variable is unset again, as leaving it empty would change the environment for later
    // tests in this process.
    if (dataHome != nullptr)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
