// Captures and site exports of the 3D view in a host window: key images scaled to the site's
// size read back by ImageMagick's identify and decoded by djpeg, their names as the pattern
// gives them, a patient ID that tries to leave the folder, a full sequence, the reporting
// folder's UID check and a view with no area.
#include "View3DFixture.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/VDib.h"
#include "api/host/IXInfoFromServer.h"
#include "api/render2d/VWnd.h"
#include "api/study/ExportFileNames.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

namespace v3dviewexporttest {

using namespace view3d;

class SiteProfile : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    int GetSiteName(CString& text) override
    {
        text = name;
        return name.IsEmpty() ? 0 : 1;
    }
    CString GetSiteExportPath() override { return exportPath; }
    CString GetSiteImageSize() override { return size; }
    CString GetSitePathTemplate() override { return pattern; }
    CString name;
    CString exportPath;
    CString size;
    CString pattern;
};

// Writes the study's records a test needs through the study's own fields.
struct StudyRecords {
    static void Set(CVDataStudyInfo& study, const wchar_t* patientId, const wchar_t* uid)
    {
        study.Record().SetPatientID(patientId);
        study.Record().SetStudyUID(uid);
    }
};

SiteProfile* g_profile = nullptr;
void* ExportHostLookup(int id)
{
    return id == corbant::kGlobalInfoFromServer ? g_profile : nullptr;
}

class V3DViewExport : public View3DTest {
protected:
    V3DViewExport()
    {
        g_profile = &profile;
        SetGlobalObjectInterfaceUI2(&ExportHostLookup);
        host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
        window.Create(nullptr, L"view", WS_CHILD, CRect(0, 0, 800, 600), &host, 79);
        relations.window = &window;
        view->Place(CRect(0, 0, 800, 600));
        out = folder / "out";
        fs::create_directories(out);
    }
    ~V3DViewExport() override
    {
        SetGlobalObjectInterfaceUI2(nullptr);
        g_profile = nullptr;
        host.DestroyWindow();
    }
    std::vector<std::string> Files(const fs::path& where)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(where))
            names.push_back(fs::relative(entry.path(), where).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    SiteProfile profile;
    CWnd host;
    CVWnd window;
    fs::path out;
};

TEST_F(V3DViewExport, CaptureKinds)
{
    CVDib dib;
    EXPECT_EQ(view->GetCaptureImage(10118, &dib), 0);
    EXPECT_EQ(dib.GetBMPImage(), nullptr);
    EXPECT_EQ(view->GetCaptureImage(10117, &dib), 0);
    EXPECT_EQ(dib.GetDimensions().cx, 800);
    EXPECT_EQ(std::abs(static_cast<int>(dib.GetDimensions().cy)), 600);
    CVDib scaled;
    EXPECT_EQ(view->GetCaptureImageCustomExport(10117, &scaled, 512), 0);
    EXPECT_EQ(scaled.GetDimensions().cx, 512);
    EXPECT_EQ(std::abs(static_cast<int>(scaled.GetDimensions().cy)), 384);
    // Without a related window the bitmap stays as it was.
    relations.window = nullptr;
    CVDib kept(CSize(8, 8), 32);
    view->GetCaptureImage(10117, &kept);
    EXPECT_EQ(kept.GetDimensions().cx, 8);
}

// Key images at 512 pixels: 512 x 384 JPEG files named by the pattern, the sequence counting
// on, a patient ID of "../x^y" kept inside the folder.
TEST_F(V3DViewExport, KeyImagesByPattern)
{
    StudyRecords::Set(study, L"../x^y", L"1.2.826.0.1.9");
    profile.name = L"VL_KEYIMAGE";
    profile.size = L"512";
    profile.pattern = CString((out / "keys").c_str()) + L"/%pi_%seq.jpg";
    EXPECT_EQ(view->CustomExport(0), 0);
    EXPECT_EQ(view->CustomExport(0), 0);
    EXPECT_EQ(Files(out), (std::vector<std::string>{"keys", "keys/__xy_0001.jpg", "keys/__xy_0002.jpg"}));
    std::string text;
    ASSERT_EQ(testkit::RunTool("identify -format '%m %w %h' " + testkit::Quote(out / "keys" / "__xy_0001.jpg"), &text), 0);
    EXPECT_EQ(text, "JPEG 512 384");
    EXPECT_EQ(testkit::RunTool("djpeg -outfile /dev/null " + testkit::Quote(out / "keys" / "__xy_0002.jpg")), 0);
    // The actions need the export privilege, which no user holds here.
    EXPECT_EQ(view->ActionCustomExport(0, 0), 0);
    EXPECT_EQ(view->ActionCustomExport2(1, 0), 0);
    EXPECT_EQ(Files(out).size(), 3u);
}

// Every sequence number taken: nothing written, -1.
TEST_F(V3DViewExport, FullSequence)
{
    profile.name = L"VL_KEYIMAGE";
    profile.pattern = CString((out / "full").c_str()) + L"/%seq.jpg";
    fs::create_directories(out / "full");
    for (int k = 1; k <= 8999; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.jpg", k);
        std::ofstream(out / "full" / name) << "";
    }
    EXPECT_EQ(view->CustomExport(0), -1);
    EXPECT_EQ(fs::file_size(out / "full" / "0001.jpg"), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(out / "full"), fs::directory_iterator()), 8999);
}

// The reporting folder takes only a UID of digits and dots.
TEST_F(V3DViewExport, ReportingFolder)
{
    profile.name = L"VESTORIAN";
    profile.exportPath = CString((out / "report").c_str());
    EXPECT_EQ(view->CustomExport(0), 1);
    std::string text;
    ASSERT_EQ(testkit::RunTool("identify -format '%m %w %h' " +
                                   testkit::Quote(out / "report" / "1.2.826.0.1.9" / "FILE0001.jpg"),
                               &text),
              0);
    EXPECT_EQ(text, "JPEG 800 600");
    StudyRecords::Set(study, L"P", L"../../evil");
    fs::remove_all(out / "report");
    EXPECT_EQ(view->CustomExport(0), 0);
    EXPECT_FALSE(fs::exists(out / "report"));
    EXPECT_FALSE(fs::exists(folder / "evil"));
    profile.name = L"OTHER";
    EXPECT_EQ(view->CustomExport(0), 0);
}

// A view with no area captures nothing and writes no file.
TEST_F(V3DViewExport, ZeroViewRectangle)
{
    view->Place(CRect(0, 0, 0, 0));
    CVDib dib;
    view->GetCaptureImage(10117, &dib);
    EXPECT_EQ(dib.GetBMPImage(), nullptr);
    profile.name = L"VL_KEYIMAGE";
    profile.size = L"512";
    profile.pattern = CString((out / "zero").c_str()) + L"/%seq.jpg";
    EXPECT_EQ(view->CustomExport(0), 0);
    EXPECT_EQ(Files(out), (std::vector<std::string>{"zero"}));
}

TEST(ExportFileNames, TokenValuesStayFileSafe)
{
    EXPECT_EQ(std::string(CStringA(corbant::FileSafeName(L"../a\\b\x01" L"c")).GetString()), "__a_b_c");
    EXPECT_TRUE(corbant::IsPlainUID(L"1.2.3"));
    EXPECT_FALSE(corbant::IsPlainUID(L"1.2/3"));
    EXPECT_FALSE(corbant::IsPlainUID(L""));
}

} // namespace v3dviewexporttest
