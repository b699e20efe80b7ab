// Saving a view's annotations as a presentation state (command 31006): the record an image
// fills, the state dciodvfy accepts in the series' save folder, the boxes that close the save,
// and the failures: an unwritable folder, and an upload that stores nothing.
#include "TestHost.h"
#include "StudyFixture.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XTimeMsg.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/host/IVLoader.h"
#include "api/host/IVUlvant.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/TestKit.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace annotationsavetest {

namespace fs = std::filesystem;

// Stands in for the system information and hands out the folder in which a save puts its file for
// the upload. Tests repoint the folder member to make that write fail.
class TempFolder : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out1, void*) override
    {
        // Other keys leave the output untouched although the answer is still 1, so a caller can't
        // tell from the result that nothing was filled in.
        if (key == corbant::kSystemInfoTempFolder && out1 != nullptr)
            *static_cast<CString*>(out1) = folder;
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 0; }
    double GetMemoryBudget() override { return 0; }
    int IsShiftDelayEnabled() override { return 0; }
    CString folder;
};

// The user id 42 is what a saved state shows as its content creator name, and mainDbCheck decides
// whether the fixture's study may be saved at all.
class Server : public IXInfoFromServer {
public:
    int GetUserID() override { return 42; }
    // With the check on, the fixture's study (no study key) is not from the main database.
    int IsMainDBCheck() override { return mainDbCheck; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    int mainDbCheck = 0;
};

// Hands the image's header over as the loader does.
class HeaderLoader : public IVLoader {
public:
    // Delivers the fixture's own header object without giving it away, so ReleaseRequest has
    // nothing to free. With header set to null the request answers 0, which is how a test takes
    // the image's header from a save.
    int Request(int code, void*, CString&, CString&, void** result, int, int, int) override
    {
        if (code != corbant::kLoaderRequestHeader || header == nullptr)
            return 0;
        *result = header;
        return corbant::kLoaderHeaderDelivered;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 1; }
    CDcmObject* header = nullptr;
};

// Notes for each file whether it exists while the call runs. The save removes its file once the
// upload has answered, so a check after the save would come too late.
class Upload : public IVUlvant {
public:
    int StoreFiles(const std::vector<CString>& files) override
    {
        for (const CString& file : files) {
            stored.push_back(fs::path(file.GetString()));
            existed.push_back(fs::exists(stored.back()));
        }
        return answer;
    }
    // With 0 the upload reports failure, but the paths are still recorded, so stored counts what
    // was offered, not what was accepted.
    int answer = 1;
    std::vector<fs::path> stored;
    std::vector<bool> existed;
};

class Saving : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Started());
        dir = fs::path(PELIDOR_TEST_TMP) / "annotation_save";
        // Files left by an earlier run would be counted by Written and Kept, so each test starts
        // from an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        // States no archive takes are kept in the user's data folder: the test's own.
        const char* data = std::getenv("XDG_DATA_HOME");
        // An unset variable is kept apart from an empty one, so that TearDown can either restore
        // the value or unset it again.
        savedDataHome = data != nullptr ? std::optional<std::string>(data) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        // The UIDs 7, 7.1 and 7.1.0 match those of the study built below; the state's references
        // are compared with them. The pixel data holds 12 words for 3 rows of 4 columns.
        image = dir / "image.dcm";
        ASSERT_TRUE(testkit::MakeDicom(
            image, {"(0002,0002) UI =CTImageStorage", "(0002,0003) UI [7.1.0]", "(0002,0010) UI =LittleEndianExplicit",
                    "(0008,0016) UI =CTImageStorage", "(0008,0018) UI [7.1.0]", "(0008,0020) DA [20260101]",
                    "(0008,0030) TM [120000]", "(0008,0050) SH [A1]", "(0008,0060) CS [CT]",
                    "(0008,0090) PN []", "(0010,0010) PN [Probe]", "(0010,0020) LO [P7]", "(0010,0030) DA []",
                    "(0010,0040) CS []", "(0020,000d) UI [7]", "(0020,000e) UI [7.1]", "(0020,0010) SH [1]",
                    "(0020,0011) IS [3]", "(0020,0013) IS [1]", "(0020,0060) CS []", "(0028,0002) US 1",
                    "(0028,0004) CS [MONOCHROME2]", "(0028,0010) US 3", "(0028,0011) US 4",
                    "(0028,0030) DS [1\\1]", "(0028,0100) US 16", "(0028,0101) US 12", "(0028,0102) US 11",
                    "(0028,0103) US 0", "(0028,1050) DS [40]", "(0028,1051) DS [400]",
                    "(7fe0,0010) OW 0000\\0100\\0200\\0300\\0400\\0500\\0600\\0700\\0800\\0900\\0a00\\0b00"}));
        auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
        ASSERT_EQ(header.Open(CString(image.wstring().c_str())), DCM_SUCCESS);
        ASSERT_EQ(header.ReadFile(*app), DCM_SUCCESS);
        loader.header = &header;
        folder.folder = CString((dir / "out").wstring().c_str()) + L"/";
        session.Lookups().SetGlobal(corbant::kGlobalSystemInfo, &folder);
        session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, &server);
        session.Lookups().SetViewer(corbant::kViewerLoader, &loader);
        session.Lookups().SetViewer(corbant::kViewerRelationManager, &host.relations);
        // The server is registered with the session's lookups above and again with the host here.
        // A test that wants it gone has to clear both.
        host.objects[corbant::kGlobalDcmApp] = app;
        host.objects[corbant::kGlobalInfoFromServer] = &server;
        host.objects[corbant::kViewerUploadAgent] = &upload;
        study = plimsortest::MakeStudy(1);
        unit = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
        ASSERT_EQ(unit->GetNumOfInstance(), 1);
        set = std::make_unique<CV2DParamSet>(0);
        // The set and the data unit must be related before the image is reset: Reset(6, 0) reads
        // the image's records through the relation manager and answers -1 without a data unit.
        host.relations.SetParamSet(1, set.get(), 0);
        host.relations.data = unit.get();
        image0 = new CV2DParam(0);
        set->AppendImage(image0);
        ASSERT_EQ(image0->Reset(6, 0), 2);
        // The hook captures this fixture, so it must be taken off before the fixture is destroyed;
        // TearDown does that.
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            boxes.push_back(text);
            return 1;
        });
    }
    void TearDown() override
    {
        if (savedDataHome)
            ::setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        CXTimeMsg::Release();
        CXMsgBox::SetAnswerHook(nullptr);
        // The set is still null when an assertion in SetUp stopped it early.
        if (set)
            set->RemoveAllComponent();
        // The host is declared before the set and the unit and so outlives them. Its pointers are
        // cleared here so that they don't dangle in between.
        host.relations.parameter = nullptr;
        host.relations.data = nullptr;
    }
    // Takes over a record made with new: the element only lends it to the image for the call, and
    // it is deleted here afterwards.
    void Annotate(int kind, ANNOTATE_BASIC* record)
    {
        ANNOTATE_INFO element;
        element.kind = kind;
        element.id = -1;
        element.record = record;
        image0->SetParam(CVParamIDGen::GenID(L"2D", 0, 11101, 0), &element, nullptr);
        delete record;
    }
    void AnnotateArrow()
    {
        // Both ends, (1, 1) and (3, 2), lie inside the image of 4 columns and 3 rows.
        auto* arrow = new ANNOTATE_ANNOTATION_ARROW;
        arrow->p[0] = {1, 1, 0};
        arrow->p[1] = {3, 2, 0};
        Annotate(annotatekind::kArrow, arrow);
    }
    // Saves the annotations of all images with 0, or of the selected images with 1. The answer is
    // 2 when everything was saved, 0 when there was nothing to save or something was left out, and
    // -1 when the save failed.
    int Save(int which)
    {
        return set->SetParam(CVParamIDGen::GenID(L"2D", 0, 31006, -1), &which, nullptr);
    }
    // The states kept by study in the user's data folder.
    std::vector<fs::path> Kept() const
    {
        std::vector<fs::path> files;
        // With an error code, a data folder that was never created gives an empty list instead of
        // an exception.
        std::error_code none;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "data", none))
            if (entry.path().extension() == ".dcm")
                files.push_back(entry.path());
        return files;
    }
    std::vector<fs::path> Written() const
    {
        std::vector<fs::path> files;
        // Lists each entry whatever its extension, folders included, so an empty result means that
        // nothing at all was left behind.
        for (const auto& entry : fs::directory_iterator(dir / "out"))
            files.push_back(entry.path());
        return files;
    }

    // Declared first, so it is destroyed last, after the header and the data unit.
    DcmTestSession session{L"ANNOTATION_SAVE"};
    plimsortest::Host host;
    TempFolder folder;
    Server server;
    HeaderLoader loader;
    Upload upload;
    CDcmObject header;
    fs::path dir;
    std::optional<std::string> savedDataHome;
    fs::path image;
    // The unit is built on the study's pointer, so the study is declared before it and destroyed
    // after it.
    std::unique_ptr<plimsortest::Study> study;
    std::unique_ptr<CVDataUnit> unit;
    std::unique_ptr<CV2DParamSet> set;
    // Held by the set, which TearDown empties; the fixture doesn't delete it.
    CV2DParam* image0 = nullptr;
    std::vector<CString> boxes;
};

} // namespace annotationsavetest

using annotationsavetest::Saving;

TEST_F(Saving, AnImageFillsTheRecordOfItsReferenceAndView)
{
    AnnotateArrow();
    int rotation = 90;
    image0->SetParam(CVParamIDGen::GenID(L"2D", 0, 10421, 0), &rotation, nullptr);
    int flip = 1;
    image0->SetParam(CVParamIDGen::GenID(L"2D", 0, 10420, 0), &flip, nullptr);
    CXGSPSInfo record;
    ASSERT_EQ(image0->SaveAsGSPS(&record), 2);
    EXPECT_EQ(record.m_nObjectKind, 1);
    EXPECT_EQ(record.m_strInstanceNumber, L"100");
    EXPECT_EQ(record.m_strContentDescription, L"Zelto_GSPS_FILE");
    EXPECT_EQ(record.m_strContentCreatorName, L"42");
    EXPECT_EQ(record.m_strReferencedSOPInstanceUID, L"7.1.0");
    EXPECT_EQ(record.m_strReferencedSeriesInstanceUID, L"7.1");
    EXPECT_EQ(record.m_nReferencedFrame, -1);
    // The expected turn is worked out from the rotation the image reports after the flip, not from
    // the 90 set above. A reported 90 must be saved as 270, and a reported 270 as 90.
    int shownRotation = 0;
    image0->GetParam(CVParamIDGen::GenID(L"2D", 0, 10421, 0), &shownRotation, nullptr);
    EXPECT_EQ(record.m_nHorizontalFlip, 1);
    ASSERT_EQ(shownRotation % 180, 90);
    EXPECT_EQ(record.m_nRotation, (shownRotation + 180) % 360) << "flipped at a quarter turn the state turns the other way";
    // Both corners are pixels of the image, so 4 columns give a difference of 4 - 1 = 3.
    EXPECT_EQ(record.m_nDisplayedBRHCColumn - record.m_nDisplayedTLHCColumn, 3) << "the whole 4 x 3 image";
    EXPECT_EQ(record.m_graphicObjects.size(), 2U);
    EXPECT_EQ(record.m_nConversionMark, 1);
    record.DeleteAnnotations();
    // Without the server there is no user to name as creator, and filling the record fails.
    session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, nullptr);
    host.objects.erase(corbant::kGlobalInfoFromServer);
    CXGSPSInfo none;
    EXPECT_EQ(image0->SaveAsGSPS(&none), -1);
}

TEST_F(Saving, AStoredStateSaysSuccessAndLeavesNoFileBehind)
{
    AnnotateArrow();
    EXPECT_EQ(Save(0), 2);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], L"Success");
    ASSERT_EQ(upload.stored.size(), 1U);
    EXPECT_TRUE(upload.existed[0]);
    EXPECT_EQ(upload.stored[0].parent_path(), dir / "out");
    EXPECT_EQ(upload.stored[0].extension(), ".dcm");
    EXPECT_TRUE(Written().empty());

    // A memo has no form in a state: the save says what was left out.
    Annotate(annotatekind::kMemo, new ANNOTATE_MEMO);
    boxes.clear();
    // The arrow is still stored, hence the Success in the text, but the memo left out lowers the
    // answer from 2 to 0.
    EXPECT_EQ(Save(0), 0);
    ASSERT_EQ(boxes.size(), 1U);
    // The text counts images from 1, so the image with index 0 is called image 1.
    EXPECT_EQ(boxes[0], L"Success\nNot saved in the presentation state: memo on image 1.");
    EXPECT_TRUE(Written().empty());
    // Each save speaks for itself.
    image0->SetParam(CVParamIDGen::GenID(L"2D", 0, 11119, 0), nullptr, nullptr);
    AnnotateArrow();
    boxes.clear();
    EXPECT_EQ(Save(0), 2);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], L"Success");
}

TEST_F(Saving, AFailedUploadKeepsTheValidStateWithItsStudyAndSaysSo)
{
    AnnotateArrow();
    upload.answer = 0;
    // A state kept on this computer counts as saved, so the answer is the same as after a good
    // upload; the box text tells the two apart.
    EXPECT_EQ(Save(0), 2);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_NE(boxes[0].Find(L"kept on this computer"), -1) << boxes[0].GetString();
    EXPECT_TRUE(Written().empty()) << "the file for the upload is not left behind";
    const std::vector<std::filesystem::path> files = Kept();
    ASSERT_EQ(files.size(), 1U);
    // The kept file lies at presentation-states/study UID/instance UID.dcm. The folder name is
    // compared with the UID inside the file here, the file name at the end of the test.
    EXPECT_EQ(files[0].parent_path().parent_path(), dir / "data" / "pelidor" / "presentation-states");
    EXPECT_EQ(files[0].parent_path().filename().string(), testkit::DcmdumpAnyValue(files[0], "0020,000d"));
    // The open study holds it, so the menu lists it at once.
    EXPECT_NE(study->GetGSPS(0), nullptr);
    std::string report;
    // The tool's exit status is not looked at; the verdict comes from the error lines of its
    // report. UIDs such as 7.1.0 are bound to raise the root error, because a valid root begins
    // with 0, 1 or 2.
    testkit::RunTool("dciodvfy " + testkit::Quote(files[0]), &report);
    std::string errors;
    std::istringstream lines(report);
    // The study list fixture's UIDs are short, not rooted.
    for (std::string line; std::getline(lines, line);)
        if (line.find("Error") != std::string::npos && line.find("Illegal root for UID") == std::string::npos)
            errors += line + "\n";
    EXPECT_EQ(errors, "") << report;
    EXPECT_EQ(testkit::DcmdumpAnyValue(files[0], "0070,0002"), "LAYER1");
    EXPECT_EQ(testkit::DcmdumpAnyValue(files[0], "0008,1155"), "7.1.0");
    EXPECT_EQ(files[0].stem().string(), testkit::DcmdumpAnyValue(files[0], "0008,0018"));
}

TEST_F(Saving, UnwritableFoldersFailWithTheUploadText)
{
    AnnotateArrow();
    // The save must fail in both places to answer -1, since a state that can't be uploaded may
    // still be kept in the data folder. Here the output folder doesn't exist, and the data
    // folder's path names a plain file, under which no folder can be made.
    folder.folder = CString((dir / "out" / "missing" / "deeper").wstring().c_str()) + L"/";
    std::ofstream(dir / "no-folder") << "a file where the data folder should be";
    ::setenv("XDG_DATA_HOME", (dir / "no-folder").c_str(), 1);
    EXPECT_EQ(Save(0), -1);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], CV2DMLSupport::GetString(1101));
    EXPECT_TRUE(upload.stored.empty());
    // Also shows that the save didn't create the missing output folder, which would be listed
    // here.
    EXPECT_TRUE(Written().empty());
    // Without a data unit nothing is tried.
    host.relations.data = nullptr;
    boxes.clear();
    Save(0);
    EXPECT_TRUE(boxes.empty());
}

namespace annotationsavetest {

TEST_F(Saving, NothingToSaveIsToldAndNoImageWithoutItsHeaderCountsAsSaved)
{
    // No annotations anywhere, or only on images that are not selected: no state and no success.
    const CString nothing = L"No image has annotations to save.";
    EXPECT_EQ(Save(0), 0);
    EXPECT_EQ(boxes, std::vector<CString>{nothing});
    AnnotateArrow();
    boxes.clear();
    // The image now has an arrow but isn't selected, so saving the selected images finds as little
    // as before.
    EXPECT_EQ(Save(1), 0);
    EXPECT_EQ(boxes, std::vector<CString>{nothing});
    EXPECT_TRUE(upload.stored.empty());

    // Without the image's header there is nothing to make the state from.
    loader.header = nullptr;
    boxes.clear();
    // An annotated image that can't be saved is a failure with its own text, unlike the 0 for
    // having nothing to save.
    EXPECT_EQ(Save(0), -1);
    EXPECT_EQ(boxes, std::vector<CString>{CV2DMLSupport::GetString(1101)});
    EXPECT_TRUE(upload.stored.empty());
    EXPECT_TRUE(Written().empty());
}

TEST_F(Saving, TheViewsCommandsAndActionsSaveAllOrTheSelectedImages)
{
    AnnotateArrow();
    CV2DView view(0);
    const CString success = L"Success";
    const CString nothing = L"No image has annotations to save.";
    // The cases run in order on one fixture, and stored is the running total of uploads, not the
    // count of one case. A case that saves nothing repeats the total before it, so a new case
    // shifts the numbers after it.
    struct Case {
        const char* what;
        std::function<int()> run;
        int selected;
        size_t stored;
        CString box;
    };
    const Case cases[] = {
        {"command 110", [&] { return view.CmdExcute(110); }, 0, 1, success},
        {"command 111, nothing selected", [&] { return view.CmdExcute(111); }, 0, 1, nothing},
        {"command 111", [&] { return view.CmdExcute(111); }, 1, 2, success},
        {"action 40044", [&] { return view.Actions().ActionArchivePresentation(0, 0); }, 0, 3, success},
        {"action 40045, nothing selected", [&] { return view.Actions().ActionStudyPresentation(0, 0); }, 0, 3, nothing},
        {"action 40045", [&] { return view.Actions().ActionStudyPresentation(0, 0); }, 1, 4, success},
    };
    for (const Case& c : cases) {
        int selected = c.selected;
        // Set anew for each case, because a selection would otherwise carry over from the case
        // before.
        set->SetParam(CVParamIDGen::GenID(CString(), 0, 10401, 0), &selected, nullptr);
        boxes.clear();
        // The answer is 2 even when nothing was selected: commands and actions report that they
        // were handled, and the outcome shows only in the box and the upload total.
        EXPECT_EQ(c.run(), 2) << c.what;
        EXPECT_EQ(upload.stored.size(), c.stored) << c.what;
        EXPECT_EQ(boxes, std::vector<CString>{c.box}) << c.what;
    }

    // A study from elsewhere than the main database: the timed notice, and nothing saved.
    server.mainDbCheck = 1;
    boxes.clear();
    // The refused action answers 0, while the command for the same save still answers 2. The total
    // stays at the 4 uploads of the cases above.
    EXPECT_EQ(view.Actions().ActionArchivePresentation(0, 0), 0);
    EXPECT_EQ(view.CmdExcute(110), 2);
    EXPECT_EQ(upload.stored.size(), 4U);
    EXPECT_TRUE(boxes.empty());
    // The notice is a timed message, not a message box, so the hook never sees it. It is still up
    // when the test ends, and TearDown releases it.
    ASSERT_NE(CXTimeMsg::g_pThis, nullptr);
    EXPECT_EQ(CXTimeMsg::g_pThis->GetText(), CV2DMLSupport::GetString(1302));
}

} // namespace annotationsavetest
