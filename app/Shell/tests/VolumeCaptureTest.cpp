// Captures of 3D views of the demo's scripted units into the shell's capture sets: each filed
// image passes dciodvfy, carries the orientation, position and spacing numpy makes of the
// views' matrices (dcmdump), and the pixels of the picture or the mirrored raw image (pydicom);
// the volume's shared attributes keep their own geometry; bad input files nothing.
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Shell/HostGlobals.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IXCaptureManager.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VRenderer.h"
#include "api/render3d/VVolumeData.h"
#include "Gorvane/V3DView.h"
#include "mpr/MPRPointArray.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "tool3d_demo/ToolHost.h"
#include "view3d/VUICapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace volumecapturetest {

namespace fs = std::filesystem;

// Captures pictures of scripted 3D views and compares the filed DICOM images with values computed
// independently in Python. Each test calls Start to bring up the DICOM library, a small volume and
// a capture set, then adds views with View, gives them matrices with Geometry and triggers a
// capture component. The newest file of the set is then checked with dciodvfy, dcmdump and a pixel
// comparison. The fixture owns the views and the host, and TearDown takes them apart in a fixed
// order. Files go into one folder under the test's temporary directory.
fs::path Folder()
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "volume_capture";
    fs::create_directories(folder);
    return folder;
}

// The first word of the arguments picks the script's task: "make", "plane" or "pixels". The
// printed text comes back with its line ends, so a caller compares with "1\n" or splits it into
// lines.
std::string Oracle(const std::string& arguments)
{
    std::string output;
    const fs::path script = fs::path(PELIDOR_TEST_DATA) / "volume_capture.py";
    testkit::RunPython(testkit::Quote(script) + " " + arguments, &output);
    return output;
}

// A unit's raw image: signed 16-bit rows of the renderer's own size.
class RawEngine : public CVRenderer {
public:
    RawEngine() : CVRenderer(0) {}
    int Render() override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    // The size is filled in even when there is no image; a null pointer is what says so. The
    // pointer leads into the vector, so it holds only until a test assigns new pixels.
    short* GetRawImage(CSize* size) override
    {
        if (size != nullptr)
            *size = rawSize;
        return raw.empty() ? nullptr : raw.data();
    }
    std::vector<short> raw;
    // Has to match the vector: width times height values, set by each test along with the pixels.
    CSize rawSize{0, 0};
};

// A 3D view of one unit whose drawing for the as-shown actions is a given picture.
class CaptureView : public CV3DView {
public:
    // The unit name is part of the id under which the view's parameters are stored, and the state
    // name selects the tool group that a test changes before a mouse press.
    explicit CaptureView(const CString& unit) : CV3DView(0)
    {
        m_fuName = unit;
        SetStateName(L"Capture3D");
    }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    CVView* CreateCellView(int) override { return nullptr; }
    int ReDrawView(int) override { return 2; }
    // Stands for the drawing of the view: 0 when no picture was set or for kind 12932, otherwise 2
    // with the picture assigned to the caller's bitmap.
    int GetCaptureImage(WORD kind, CVDib* dib) override
    {
        if (shown.GetDimensions().cx == 0 || (kind == 12932))
            return 0;
        *dib = shown;
        return 2;
    }
    CVDib shown;
};

// A picture of width x height whose pixel (x, y) from the top is (x * 40, y * 60, 200 - x - y).
CVDib Ramp(int width, int height, std::vector<unsigned char>& rgb)
{
    CVDib dib(CSize(width, height), 32);
    rgb.clear();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The factors keep the values within a byte for the sizes used here: the largest
            // picture, 7 x 5, reaches 6 * 40 = 240 and 4 * 60 = 240. A larger one would wrap
            // around.
            const unsigned char r = static_cast<unsigned char>(x * 40), g = static_cast<unsigned char>(y * 60),
                                b = static_cast<unsigned char>(200 - x - y);
            // The bitmap is stored from the bottom row up, with blue first and 4 bytes to a pixel.
            // In a picture 2 rows high, y = 0 goes to stored row 1 and y = 1 to row 0.
            unsigned char* at = dib.GetBMPImage() + static_cast<size_t>(height - 1 - y) * dib.Bpl() + x * 4;
            at[0] = b;
            at[1] = g;
            at[2] = r;
            // The copy for comparison runs from the top row down in red, green, blue order without
            // padding, as the filed image is expected to hold it.
            rgb.insert(rgb.end(), {r, g, b});
        }
    return dib;
}

std::string Numbers(const CVMatrix4D& m)
{
    std::ostringstream out;
    // Seventeen significant digits bring a double back unchanged, so the script calculates with
    // the same matrices as the code under test.
    out.precision(17);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out << m.m[r][c] << ' ';
    return out.str();
}

class VolumeCaptureTest : public ::testing::Test {
protected:
    // Called by each test and not from SetUp, because the modality differs. A failed ASSERT leaves
    // only this method, so TearDown must cope with a fixture that is half built.
    void Start(const char* modality)
    {
        // The variable is remembered and cleared so that the settings of the machine play no part;
        // TearDown puts it back.
        if (const char* value = std::getenv("MERGE_INI"))
            m_mergeIni = value;
        ::unsetenv("MERGE_INI");
        CDcmApp::SetMergeINI(L"");
        m_started = CDcmApp::DcmInit() == DCM_SUCCESS;
        app = static_cast<CDcmApp*>(GetHostGlobalObjectFn(corbant::kGlobalDcmApp));
        // The application object is shared by the whole process, so it is released before it
        // registers under this test's name.
        app->Release();
        m_started = m_started && app->Register(L"VOLUME_CAPTURE") == DCM_SUCCESS;
        ASSERT_TRUE(m_started);
        captures = static_cast<IXCaptureManager*>(GetHostGlobalObjectFn(corbant::kGlobalCaptureManager));
        host = std::make_unique<tool3d::ToolHost>();
        host->captures = captures;
        host->dcmApp = app;
        tool3d::VolumeGeometry geometry;
        geometry.x = 16;
        geometry.y = 12;
        geometry.slices = 4;
        unit = host->MakeVolume(geometry);
        ASSERT_NE(unit, nullptr);
        const fs::path source = Folder() / (std::string("source_") + modality + ".dcm");
        // The script writes a source image of the wanted modality, and its header is then attached
        // to the volume. This is how a CR volume differs from a CT volume here.
        Oracle("make " + testkit::Quote(source) + " " + modality);
        auto header = std::make_unique<CDcmObject>();
        ASSERT_EQ(header->Open(CString(source.wstring().c_str())), DCM_SUCCESS);
        ASSERT_EQ(header->ReadFile(*app), DCM_SUCCESS);
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(0u);
        // The header's ownership passes to the new header data. The image data obtained in this
        // line is given back in the next one.
        instance->GetImageData()->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
        instance->ReleaseImageData();
        // The set belongs to study 9, the same text that the command to the layout must carry
        // later.
        set = captures->GetCaptureSet(L"9");
        ASSERT_NE(set, nullptr);
    }
    // The host refers to the views and to the engine, so it is taken down while both still exist,
    // and the library is closed last. The host is tested for null because Start may have stopped
    // before creating it.
    void TearDown() override
    {
        // The host lets go of the views before they go.
        for (const auto& view : views)
            if (host != nullptr)
                host->Unrelate(view.get());
        views.clear();
        host.reset();
        if (m_started)
            app->Release();
        CDcmApp::DcmExit();
        if (!m_mergeIni.empty())
            ::setenv("MERGE_INI", m_mergeIni.c_str(), 1);
    }

    // A view of the unit with a capture component, related to the volume and the engine.
    CaptureView& View(const CString& unitName, CVUICapture*& capture)
    {
        // The views are held by pointer, so the references handed out earlier stay good when the
        // vector grows.
        views.push_back(std::make_unique<CaptureView>(unitName));
        CaptureView& view = *views.back();
        capture = new CVUICapture;
        view.AddComponent(capture);
        host->Relate(&view, nullptr, unit, nullptr);
        // Relate has just appended the entry for this view, so the last one is the right one only
        // directly after that call.
        host->relations.entries.back().engine = &engine;
        return view;
    }
    // An empty name is used for values that are not tied to one unit, such as the rendered picture
    // under 10410.
    std::uint64_t Id(const CString& name, unsigned int param, int index = 0) { return CVParamIDGen::GenID(name, 0, param, index); }
    // The view's geometry: an oblique orientation, a unit box and, for MPR, the plane.
    void Geometry(const CString& name)
    {
        // A rotation about one axis with a shift: 0.8 * 0.8 + 0.6 * 0.6 = 1, so the rows have unit
        // length. Being oblique, it gives a different result when it is transposed or left out.
        orientation = CVMatrix4D(0.8, 0.0, 0.6, 5.0, 0.0, 1.0, 0.0, -3.0, -0.6, 0.0, 0.8, 2.0, 0.0, 0.0, 0.0, 1.0);
        box = CVMatrix4D(0.5, 0.1, 0.0, 0.2, 0.0, 0.6, 0.1, 0.1, 0.1, 0.0, 0.7, 0.05, 0.0, 0.0, 0.0, 1.0);
        host->unit.SetMatrix(Id(name, 10053), orientation);
        host->unit.SetMatrix(Id(name, 10052), box);
        mpr::PointArray plane;
        for (const CVPoint3D<double>& p : corners)
            plane.Add(p);
        host->unit.SetParam(Id(name, 32040), &plane.array, nullptr);
        host->unit.SetNumbers(Id(name, 32013), {centre[0], centre[1], centre[2]});
    }
    // What numpy makes of the view's geometry: orientation and position lines.
    std::pair<std::string, std::string> Expected(const CString& kind)
    {
        CVCoordinateConverter* converter = unit->GetVolumeData()->GetCoordinateConverter();
        std::ostringstream arguments;
        arguments.precision(17);
        // The order of these numbers is an agreement with the script: kind, orientation, box,
        // third corner, centre and the two converter matrices. Any kind other than MPR is
        // calculated as VR. The method reads the fixture's matrices, so Geometry must have run
        // first.
        arguments << "plane " << (kind == L"MPR" ? "MPR" : "VR") << ' ' << Numbers(orientation) << Numbers(box)
                  << corners[2].x << ' ' << corners[2].y << ' ' << corners[2].z << ' ' << centre[0] << ' ' << centre[1]
                  << ' ' << centre[2] << ' ' << Numbers(converter->GetMatrixNVStoPCS())
                  << Numbers(converter->GetMatrixRVStoNVS());
        std::istringstream lines(Oracle(arguments.str()));
        std::pair<std::string, std::string> expected;
        // The first line is the orientation and the second the position, both already in the form
        // in which dcmdump prints them.
        std::getline(lines, expected.first);
        std::getline(lines, expected.second);
        return expected;
    }
    // Needs at least one image in the set, since the index is the count less one.
    fs::path Last() { return fs::path(set->GetImageFilePath(set->GetImageCount() - 1).GetString()); }
    static void Valid(const fs::path& file)
    {
        std::string report;
        testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
        EXPECT_EQ(report.find("Error"), std::string::npos) << report;
    }
    bool SamePixels(const fs::path& file, const void* bytes, size_t length, const char* type, int rows, int columns,
                    int samples)
    {
        const fs::path expected = Folder() / "expected.raw";
        // The temporary stream is destroyed at the end of this statement, which writes and closes
        // the file before the script opens it. The same file is used for each comparison, so it
        // holds only the latest pixels.
        std::ofstream(expected, std::ios::binary).write(static_cast<const char*>(bytes), static_cast<std::streamsize>(length));
        return Oracle("pixels " + testkit::Quote(file) + " " + testkit::Quote(expected) + " " + type + " " +
                      std::to_string(rows) + " " + std::to_string(columns) + " " + std::to_string(samples)) == "1\n";
    }
    // The MPR view's raw image: signed 16-bit whatever the source, rows mirrored, the window
    // of the image, MONOCHROME1 for a CR volume.
    void CaptureRaw(const char* modality)
    {
        Start(modality);
        CVUICapture* capture = nullptr;
        View(L"MPR", capture);
        Geometry(L"MPR");
        // For the MPR view the two spacings appear in the file as they are, 0.7 and 0.9, although
        // parameter 10101 is set to 3.0.
        host->unit.SetNumbers(Id(L"MPR", 10800), {0.7, 0.9});
        host->unit.SetNumbers(Id(L"MPR", 10101), {3.0});
        // Only the first number of each pair is expected in the file: 400 as window width and 40
        // as window centre.
        host->unit.SetInts(Id(L"MPR", 10701), {400, 0});
        host->unit.SetInts(Id(L"MPR", 10702), {40, 0});
        // 5 x 3: odd rows times columns, the middle row stays.
        engine.rawSize = CSize(5, 3);
        // Three rows of five. The negative values show whether the sign survives, and the rows all
        // differ, so a wrong order can't pass.
        engine.raw = {-1000, -2, 3, 4, 5, 10, 11, 12, 13, 14, 2000, 21, -22, 23, 24};
        const int before = set->GetImageCount();
        ASSERT_EQ(capture->Capture(10115), 2);
        ASSERT_EQ(set->GetImageCount(), before + 1);
        const fs::path file = Last();
        Valid(file);
        const auto expected = Expected(L"MPR");
        EXPECT_EQ(testkit::DcmdumpValue(file, "0020,0037"), expected.first);
        EXPECT_EQ(testkit::DcmdumpValue(file, "0020,0032"), expected.second);
        EXPECT_EQ(testkit::DcmdumpValue(file, "0028,0030"), "0.700000\\0.900000");
        EXPECT_EQ(testkit::DcmdumpValue(file, "0028,0004"), std::string(modality) == "CR" ? "MONOCHROME1" : "MONOCHROME2");
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,0010"), "3");
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,0100"), "16");
        EXPECT_EQ(testkit::DcmdumpValue(file, "0028,1050"), "40");
        EXPECT_EQ(testkit::DcmdumpValue(file, "0028,1051"), "400");
        // The rows change places from top to bottom, while the values within a row keep their
        // order: the row starting with 2000 comes first and the one starting with -1000 last.
        const std::vector<short> mirrored = {2000, 21, -22, 23, 24, 10, 11, 12, 13, 14, -1000, -2, 3, 4, 5};
        EXPECT_TRUE(SamePixels(file, mirrored.data(), mirrored.size() * 2, "int16", 3, 5, 1));
    }
    // The relation of the first view of that unit.
    tool3d::Relations::Entry& EntryOf(const CString& unitName)
    {
        // Returns a reference so that a case can change the relation in place. If no view has that
        // name, the first entry is returned, so there must be at least one.
        for (tool3d::Relations::Entry& entry : host->relations.entries) {
            CString name;
            entry.view->GetFUName(name);
            if (name == unitName)
                return entry;
        }
        return host->relations.entries.front();
    }
    CString Common(unsigned long tag)
    {
        CString value;
        unit->GetVolumeData()->GetCommonDcmObject()->GetValue(tag, value);
        return value;
    }

    CDcmApp* app = nullptr;
    IXCaptureManager* captures = nullptr;
    IXCaptureSet* set = nullptr;
    std::unique_ptr<tool3d::ToolHost> host;
    CVDataUnit* unit = nullptr;
    // One engine serves all the views, so a case that changes its pixels changes them for each MPR
    // capture that follows.
    RawEngine engine;
    std::vector<std::unique_ptr<CaptureView>> views;
    CVMatrix4D orientation;
    CVMatrix4D box;
    CVPoint3D<double> corners[3] = {{1.0, 2.0, 0.5}, {14.0, 2.0, 0.5}, {1.5, 10.0, 2.5}};
    double centre[3] = {0.4, 0.55, 0.6};

private:
    // True only when both the library start and the registration succeeded; it decides whether
    // TearDown has a registration to release.
    bool m_started = false;
    std::string m_mergeIni;
};

TEST_F(VolumeCaptureTest, RenderedPictureCarriesThePlaneOfTheView)
{
    Start("CT");
    CVUICapture* capture = nullptr;
    CaptureView& view = View(L"VR", capture);
    Geometry(L"VR");
    std::vector<unsigned char> rgb;
    host->unit.SetDib(Id(L"", 10410), Ramp(3, 2, rgb));
    // The picture's spacing is expected as this value divided by parameter 10101: 0.5 / 2.0 = 0.25
    // in both directions.
    host->unit.SetNumbers(Id(L"VR", 10800), {0.5, 0.5});
    host->unit.SetNumbers(Id(L"VR", 10101), {2.0});
    // Read before the capture and compared after it, because the filed image gets an orientation
    // and position of its own while the volume's shared header must not change.
    const CString iop = Common(0x00200037);
    const CString ipp = Common(0x00200032);
    // A left press under the view group's capture action captures; 10116 and other groups not.
    tool3d::ToolGroup& group = host->Group(view.GetStateName());
    group.group = 10100;
    group.action = 10116;
    POINT at{5, 5};
    const int before = set->GetImageCount();
    // Each of the three refused presses has one thing wrong: first the action, then the button,
    // then the group. The image count below covers all three.
    EXPECT_EQ(capture->StartDragging(MK_LBUTTON, &at), 0);
    group.action = 10115;
    EXPECT_EQ(capture->StartDragging(MK_RBUTTON, &at), 0);
    group.group = 10500;
    EXPECT_EQ(capture->StartDragging(MK_LBUTTON, &at), 0);
    group.group = 10100;
    EXPECT_EQ(set->GetImageCount(), before);
    ASSERT_EQ(capture->StartDragging(MK_LBUTTON, &at), 2);
    ASSERT_EQ(set->GetImageCount(), before + 1);
    const fs::path file = Last();
    Valid(file);
    const auto expected = Expected(L"VR");
    EXPECT_EQ(testkit::DcmdumpValue(file, "0020,0037"), expected.first);
    EXPECT_EQ(testkit::DcmdumpValue(file, "0020,0032"), expected.second);
    EXPECT_EQ(testkit::DcmdumpValue(file, "0028,0030"), "0.250000\\0.250000");
    EXPECT_EQ(testkit::DcmdumpValue(file, "0028,0004"), "RGB");
    // Two rows, three columns and three samples: 18 bytes compared without regard to the bitmap's
    // own layout.
    EXPECT_TRUE(SamePixels(file, rgb.data(), rgb.size(), "uint8", 2, 3, 3));
    // The volume's shared attributes keep their own geometry.
    EXPECT_EQ(Common(0x00200037), iop);
    EXPECT_EQ(Common(0x00200032), ipp);
    // The capture list of the study is shown.
    ASSERT_FALSE(host->layout.commands.empty());
    EXPECT_EQ(host->layout.commands.back().id, 8103u);
    EXPECT_EQ(host->layout.commands.back().value, 1);
    EXPECT_EQ(host->layout.commands.back().study, CString(L"9"));
    EXPECT_EQ(host->log.lines.size() >= 2, true);
    // After a reset the stored action is none.
    capture->Reset();
    EXPECT_EQ(capture->Capture(CVUICapture::kStoredAction), 0);
    EXPECT_EQ(set->GetImageCount(), before + 1);
}

TEST_F(VolumeCaptureTest, MPRRawImageOfACRVolume) { CaptureRaw("CR"); }

TEST_F(VolumeCaptureTest, MPRRawImageOfACTVolume) { CaptureRaw("CT"); }

TEST_F(VolumeCaptureTest, EdgeCasesFileAValidImageOrNothing)
{
    Start("CT");
    CVUICapture* endoCapture = nullptr;
    View(L"Endo", endoCapture);
    Geometry(L"Endo");
    std::vector<unsigned char> rgb;
    host->unit.SetDib(Id(L"", 10410), Ramp(4, 3, rgb));
    // An endoscopic view has its orientation from the matrix and no computed position: none.
    int before = set->GetImageCount();
    ASSERT_EQ(endoCapture->Capture(10115), 2);
    ASSERT_EQ(set->GetImageCount(), before + 1);
    Valid(Last());
    // The script's VR calculation serves here as well, since Geometry gave this view the same
    // orientation matrix.
    EXPECT_EQ(testkit::DcmdumpValue(Last(), "0020,0037"), Expected(L"VR").first);
    EXPECT_EQ(testkit::DcmdumpValue(Last(), "0020,0032"), "");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        CString unitName;
        // The action passed to Capture; result is the value it must return, and filed is the
        // number of images that the set must gain.
        unsigned int action;
        int result;
        int filed;
    };
    CVUICapture* vrCapture = nullptr;
    CaptureView& vr = View(L"VR", vrCapture);
    CVUICapture* mprCapture = nullptr;
    View(L"MPR", mprCapture);
    // The cases run in this order on one fixture, and what a case arranges stays in force for
    // those after it. The picture forgotten in the second case, for example, is missing until the
    // singular case sets a new one. The last cases take away the data unit and the capture
    // manager, so a new case that should file an image belongs before them.
    const Case cases[] = {
        {"endo not capturable", [&] { host->unit.SetInts(Id(L"", 34020), {0}); }, L"Endo", 10115, 0, 0},
        {"empty picture", [&] { host->unit.Forget(Id(L"", 10410)); }, L"VR", 10115, 0, 0},
        {"actions that capture nothing", [] {}, L"VR", 10120, 0, 0},
        {"screen capture the layout took", [&] { host->layout.answer = 1; }, L"VR", 10141, 2, 0},
        {"screen capture the layout refused", [&] { host->layout.answer = 0; }, L"VR", 10143, 0, 0},
        {"singular matrix: the source's orientation stays",
         [&] {
             host->unit.SetDib(Id(L"", 10410), Ramp(4, 3, rgb));
             // The second row is twice the first and the third is zero, so the matrix has no
             // inverse and no usable orientation. The file is expected to keep 1, 0, 0, 0, 1, 0
             // from the source image.
             host->unit.SetMatrix(Id(L"VR", 10053), CVMatrix4D(1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
         },
         L"VR", 10115, 2, 1},
        {"odd width picture", [&] { host->unit.SetDib(Id(L"", 10410), Ramp(5, 3, rgb)); }, L"VR", 10115, 2, 1},
        {"as shown", [&] { vr.shown = Ramp(7, 5, rgb); }, L"VR", 10117, 2, 1},
        {"raw image of 1 x 1", [&] { engine.rawSize = CSize(1, 1); engine.raw = {-7}; }, L"MPR", 10115, 2, 1},
        {"no raw image", [&] { engine.raw.clear(); }, L"MPR", 10115, 0, 0},
        {"no engine", [&] { engine.raw = {1}; EntryOf(L"MPR").engine = nullptr; }, L"MPR", 10115, 0, 0},
        {"no data unit", [&] { EntryOf(L"VR").data = nullptr; }, L"VR", 10117, 0, 0},
        {"no capture manager", [&] { host->captures = nullptr; }, L"VR", 10115, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Counted anew for each case, so that the images of earlier cases don't matter.
        before = set->GetImageCount();
        CVUICapture* capture = c.unitName == L"Endo" ? endoCapture : c.unitName == L"MPR" ? mprCapture : vrCapture;
        EXPECT_EQ(capture->Capture(c.action), c.result);
        EXPECT_EQ(set->GetImageCount(), before + c.filed);
        if (c.filed != 0)
            Valid(Last());
        // The extra check is tied to the first word of the label; renaming that case would
        // silently skip it.
        if (std::string(c.what).find("singular") == 0) {
            EXPECT_EQ(testkit::DcmdumpValue(Last(), "0020,0037"), "1.0\\0.0\\0.0\\0.0\\1.0\\0.0");
        }
    }
}

TEST_F(VolumeCaptureTest, ColonCapturesKeepTheirMark)
{
    Start("CT");
    CVUICapture* capture = nullptr;
    CaptureView& view = View(L"Colon", capture);
    std::vector<unsigned char> rgb;
    view.shown = Ramp(6, 4, rgb);
    int before = set->GetImageCount();
    // The ordinary capture action is refused on this path. Action 12932 is refused as well, and
    // for it the view supplies no picture.
    EXPECT_EQ(capture->CaptureForColon(L"A", 3, 10115), 0);
    EXPECT_EQ(capture->CaptureForColon(L"A", 3, 12932), 0);
    EXPECT_EQ(set->GetImageCount(), before);
    ASSERT_EQ(capture->CaptureForColon(L"A", 3, 12931), 2);
    ASSERT_EQ(set->GetImageCount(), before + 1);
    Valid(Last());
    EXPECT_TRUE(SamePixels(Last(), rgb.data(), rgb.size(), "uint8", 4, 6, 3));
    const std::unique_ptr<CaptureTag> tag = set->GetCaptureTag(set->GetImageCount() - 1);
    // Stops here when there is no tag, since the following lines read through the pointer.
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->kind, 11);
    // The number 3 passed to the capture must come back with the tag. A missing value reads as -1
    // and fails the comparison.
    EXPECT_EQ(tag->further.value_or(-1), 3);
    // Every thumbnail bar shows its capture list: no study is named.
    EXPECT_EQ(host->layout.commands.back().id, 8103u);
    EXPECT_FALSE(host->layout.commands.back().hasStudy);
    // Action 12930 files an image like 12931 does, but the image is expected to carry no tag, even
    // though a letter and a number are passed in.
    ASSERT_EQ(capture->CaptureForColon(L"B", 4, 12930), 2);
    EXPECT_EQ(set->GetCaptureTag(set->GetImageCount() - 1), nullptr);
}


} // namespace volumecapturetest
