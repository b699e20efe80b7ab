// The fused picture of a fusion window saved as a secondary capture: the file read by dciodvfy,
// dcmdump and pydicom against numpy, its series UID at every hour of the day, the upload to a
// stand-in web server (the form client's own), and what stays when saving or sending fails.
#include "SimpleViewFrames.h"

#include "Ostrel/xDcmMaker.h"
#include "Ylvane/XMsgBox.h"
#include "api/config/VProperties.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVLoader.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/framework/VDib.h"
#include "api/study/tests/SliceStudy.h"
#include "testkit/OrthancServer.h"
#include "ui/UiThread.h"
#include "ui/WinStyles.h"
#include "ui/Wnd.h"
#include "viewer/module/VUlvant.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/SimpleViewPixels.h"
#include "viewer/viewmodel/VSimpleParam2.h"
#include "viewer/viewmodel/VSimpleParamSet2.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/viewmodel/VSimpleViewContainer2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace fusionsavetest {

namespace fs = std::filesystem;
using simpleviewframes::StoredFrame;

std::string Narrow(const CString& text)
{
    return std::string(CStringA(text).GetString());
}

// Stderr is folded into the returned text, so a tool's complaint shows up in the failing check;
// where the output is compared exactly, one extra warning line fails the test. The added redirect
// binds to the last command in the string.
std::string Shell(const std::string& command, int* code = nullptr)
{
    std::string out;
    const int result = testkit::RunTool(command + " 2>&1", &out);
    if (code != nullptr)
        *code = result;
    return out;
}

// Answers the header request with the frame's header, kept by the test.
class HeaderLoader : public IVLoader {
public:
    int Request(int code, void*, CString&, CString&, void** result, int, int, int) override
    {
        // Counted before the checks, so a request that gets no header still counts; the failure
        // test needs this, as it sets header to null and then expects requests above 0.
        ++requests;
        if (code != 14 || result == nullptr || header == nullptr)
            return 0;
        *result = header;
        return 3;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
    // Borrowed from the fixture's source object, which must outlive its use here. Null makes every
    // request fail with 0.
    CDcmObject* header = nullptr;
    int requests = 0;
};

class System : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out, void*) override
    {
        // Writes through an untyped pointer, so the caller must pass a CString for this key. Other
        // keys leave the caller's buffer as it was, yet still return 1.
        if (key == corbant::kSystemInfoTempFolder && out != nullptr)
            *static_cast<CString*>(out) = folder;
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 0; }
    double GetMemoryBudget() override { return 1.0; }
    int IsShiftDelayEnabled() override { return 0; }
    // The tests end it with a slash.
    CString folder;
};

// Stands for the server's settings. The tests steer a save through two fields: mainCheck at 1
// keeps the file local, while 0 together with a url makes the save post it to that address.
class Site : public IXInfoFromServer {
public:
    int GetUserID() override { return 0; }
    int IsMainDBCheck() override { return mainCheck; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 1; }
    // An empty url counts as no server: the text is still overwritten, but the result is 0.
    int GetWebServerURL(CString& text) override
    {
        text = url;
        return text.IsEmpty() ? 0 : 1;
    }
    CString GetStorePath() override { return L"/Quellar/Quellar.dll?DcmStore"; }
    int mainCheck = 0;
    CString url;
};

// No timed messages: the display time is 0.
class Options : public CVProperties {
public:
    // Only one id is answered, and its value is written as a float, so the caller's buffer must be
    // one. The others return 0 with the buffer untouched.
    int GetProperty(UINT id, void* out, void*) override
    {
        if (id != 12038 || out == nullptr)
            return 0;
        *static_cast<float*>(out) = 0.0f;
        return 2;
    }
};

class Properties : public IVPropertyManager {
public:
    // The pointer is to a member, so callers must not delete it and it lives as long as this
    // object. Names other than OPTION get null.
    CVProperties* GetProperties(CString name) override { return name == L"OPTION" ? &options : nullptr; }
    Options options;
};

// form_server.py answering every post with the status and body given.
class FormServer {
public:
    // The reply is on disk before the script starts, so the server can't come up without it. The
    // constructor then blocks until the script has written its port file; if that never happens
    // port stays 0, which is why the tests assert on it before building a URL.
    FormServer(const fs::path& dir, int status, const std::string& body) : dir(dir)
    {
        fs::create_directories(dir);
        std::ofstream(dir / "reply.json") << "{\"status\": " << status << ", \"type\": \"text/xml\", \"body\": \"" << body
                                          << "\"}";
        const fs::path script = fs::path(__FILE__).parent_path() / "../../../httpform/tests/form_server.py";
        // The shell puts the server in the background and echoes its process id. The server's own
        // output goes to /dev/null so that it doesn't hold open the output Shell collects. The
        // leading "0" keeps stol from throwing on empty output: "" gives 0, and "4711" still gives
        // 4711 because stol reads base 10.
        pid = std::stol("0" + Shell("setsid /usr/bin/python3 " + testkit::Quote(script) + " " + testkit::Quote(dir) +
                                  " > /dev/null 2>&1 & echo $!"));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Polls every 20 ms for at most 60 seconds, on the steady clock so that a change of the
        // system time can't stretch or cut the wait.
        while (!fs::exists(dir / "port") && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(dir / "port");
        in >> port;
    }
    ~FormServer()
    {
        // The check matters: kill with process id 0 would signal the test's own process group and
        // end the test run itself.
        if (pid > 0)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    // Not copyable, because a copy's destructor would kill the server the first object still uses.
    FormServer(const FormServer&) = delete;
    FormServer& operator=(const FormServer&) = delete;
    fs::path dir;
    long pid = 0;
    int port = 0;
};

// A CT header of a whole study (dump2dcm), the one the loader hands out for the study's image.
std::unique_ptr<CDcmObject> StudyHeader(CDcmApp& app, const fs::path& folder)
{
    // The header is written as dump text and turned into a real file by dump2dcm, so the object is
    // filled by the same reading code as a file from disk. The image is 2 by 2 pixels of 16 bits,
    // which is why four values are enough.
    const fs::path text = folder / "source.txt";
    std::ofstream(text) << "(0008,0016) UI [1.2.840.10008.5.1.4.1.1.2]\n"
                           "(0008,0018) UI [1.2.3.44444.1.1]\n(0008,0020) DA [20260304]\n(0008,0030) TM [091500]\n"
                           "(0008,0050) SH [A77]\n(0008,0060) CS [CT]\n(0008,0090) PN [Ref^Doc]\n"
                           "(0010,0010) PN [Doe^Jane]\n(0010,0020) LO [P7]\n(0010,0030) DA [19700101]\n"
                           "(0010,0040) CS [F]\n(0020,000d) UI [1.2.3.44444]\n(0020,000e) UI [1.2.3.44444.1]\n"
                           "(0020,0010) SH [S1]\n(0020,0011) IS [1]\n(0020,0013) IS [1]\n"
                           "(0028,0002) US 1\n(0028,0004) CS [MONOCHROME2]\n(0028,0010) US 2\n(0028,0011) US 2\n"
                           "(0028,0100) US 16\n(0028,0101) US 12\n(0028,0102) US 11\n(0028,0103) US 0\n"
                           "(7fe0,0010) OW 0\\1\\2\\3\n";
    const fs::path file = folder / "source.dcm";
    auto object = std::make_unique<CDcmObject>();
    // The steps depend on each other and stop at the first failure; null then fails the assertion
    // in SetUp instead of leaving a half-read header in the loader.
    if (testkit::RunTool("dump2dcm " + testkit::Quote(text) + " " + testkit::Quote(file)) != 0 ||
        object->Open(CString(file.wstring().c_str())) != DCM_SUCCESS || object->ReadFile(app) != DCM_SUCCESS)
        return nullptr;
    return object;
}

// The viewer module's own lookup of the host's objects, set for a test.
struct LookupAccess : CXQuenrrAdarov {
    using CXQuenrrAdarov::SetGlobalObjectToAPI;
};

// Each test gets a fresh container in a hidden-from-nobody popup window, with the host's objects
// replaced by the members below. The code under test reaches them in two ways, through the
// session's lookup tables and through ModuleLookup, so a replacement that both routes serve, such
// as site, has to be given to both.
class FusionSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body but TearDown still runs, so TearDown has to
        // cope with a window or container that was never made.
        ASSERT_TRUE(session.Started());
        MakeUiThread();
        // Set before ModuleLookup is installed, since that is a plain function without an object
        // and finds the running fixture only through this pointer.
        Current() = this;
        app = GetGlobalObjectAPI(corbant::kGlobalDcmApp);
        LookupAccess::SetGlobalObjectToAPI(&ModuleLookup);
        session.Lookups().Reinstall();
        auto& lookups = session.Lookups();
        lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        lookups.SetViewer(corbant::kViewerLoader, static_cast<IVLoader*>(&loader));
        lookups.SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&properties));
        // The upload agent is the real one, so saves in the main database go over HTTP to the
        // FormServer that a test starts.
        lookups.SetViewer(corbant::kViewerUploadAgent, static_cast<IVUlvant*>(&agent));
        lookups.SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&system));
        lookups.SetGlobal(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&site));
        // The process id keeps test programs running side by side apart. Leftovers under the same
        // name are removed first, because the tests count files.
        folder = fs::path(PELIDOR_TEST_TMP) / ("fusion_save_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        // Saved files get a folder of their own; helper files such as source.txt sit one level up,
        // where Saved() doesn't count them.
        fs::create_directories(folder / "save");
        system.folder = CString((folder / "save").wstring().c_str()) + L"/";
        host.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, CRect(40, 40, 560, 400), nullptr, 0);
        container = std::make_unique<CVSimpleViewContainer2>(&host, 0);
        // Both sides are odd on purpose of the checks: 511 * 301 = 153811 pixels, an odd count,
        // needs a padding byte at one byte per pixel.
        container->MoveWindow(0, 0, 511, 301, 40);
        source = StudyHeader(*static_cast<CDcmApp*>(app), folder);
        ASSERT_NE(source, nullptr);
        loader.header = source.get();
    }
    void TearDown() override
    {
        // The container goes before the window it was built on, and while the replaced lookups
        // still answer.
        container.reset();
        if (::IsWindow(host.GetSafeHwnd()))
            host.DestroyWindow();
        // The hooks hold references to local variables of the test body, which are gone by now; a
        // message box after this point must not reach them.
        CXMsgBox::SetAnswerHook(nullptr);
        LookupAccess::SetGlobalObjectToAPI(nullptr);
        session.Lookups().Reinstall();
        Current() = nullptr;
        fs::remove_all(folder);
    }
    // Returns a reference to the one static pointer, so the same function both sets and reads it.
    static FusionSave*& Current()
    {
        static FusionSave* current = nullptr;
        return current;
    }
    // Serves two ids and returns null for the rest, also when no fixture is running. The site is
    // cast to its interface before it becomes a void pointer, because the receiver can only cast
    // back to the type that went in.
    static void* ModuleLookup(UINT id)
    {
        FusionSave* test = Current();
        if (test == nullptr)
            return nullptr;
        if (id == corbant::kGlobalDcmApp)
            return test->app;
        return id == corbant::kGlobalInfoFromServer ? static_cast<IXInfoFromServer*>(&test->site) : nullptr;
    }
    std::uint64_t Id(unsigned int id) { return CVParamIDGen::GenID(CString(), id, 0); }
    // The two images blended at 40 percent.
    void Fuse()
    {
        CVParameter* set = container->RelationSet();
        // A fatal assertion in a helper leaves only the helper, so the test carries on; the first
        // test therefore checks the size of the fused bitmap itself.
        ASSERT_NE(set, nullptr);
        int extra[2] = {0, 0};
        set->SetParam(Id(simpleview::kNewImage), &base.store, extra);
        // The current image is moved to 1 between the two images. The first test later reads their
        // renders back as pipelines 0 and 1.
        int one = 1;
        set->SetParam(Id(simpleview::kCurrentImage), &one, nullptr);
        set->SetParam(Id(simpleview::kNewImage), &over.store, extra);
        int percent = 40;
        set->SetParam(Id(simpleview::kBlendPercent), &percent, nullptr);
        RECT rect = {0, 0, 511, 301};
        set->SetParam(Id(simpleview::kFit), &rect, &percent);
    }
    // The order of directory entries is unspecified, so the tests index the result only after
    // checking that it holds exactly one file.
    std::vector<fs::path> Saved() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder / "save"))
            files.push_back(entry.path());
        return files;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    DcmTestSession session{L"FUSION_SAVE_TEST"};
    void* app = nullptr;
    CVRelationManager relations;
    HeaderLoader loader;
    System system;
    Site site;
    Properties properties;
    CVUlvant agent;
    StoredFrame base{"ct512"};
    StoredFrame over{"grey256"};
    std::unique_ptr<SliceStudy> study = SliceStudy::OneSeries(1);
    fs::path folder;
    CWnd host;
    std::unique_ptr<CVSimpleViewContainer2> container;
    std::unique_ptr<CDcmObject> source;
};

} // namespace fusionsavetest

using namespace fusionsavetest;

// The UID is root, number, date, time and study checksum, joined by dots. Hour, minute, second and
// milliseconds form one number without leading zeros, as a UID component must not start with one:
// 9:05:03.007 gives 90503007, midnight gives 0, and 0:00:07.045 gives 7045.
TEST(FusionImageUID, TheChecksumAndEveryComponentIsAPlainNumber)
{
    EXPECT_EQ(CVSimpleViewContainer2::StudyUIDChecksum(L"1.2.3.44444"), 12788u);
    EXPECT_EQ(CVSimpleViewContainer2::StudyUIDChecksum(L""), 0u);
    struct Case {
        WORD hour, minute, second, milliseconds;
        const char* time;
    };
    const Case cases[] = {{9, 5, 3, 7, "90503007"},  {0, 0, 0, 0, "0"},          {0, 0, 7, 45, "7045"},
                          {23, 59, 59, 999, "235959999"}, {10, 0, 0, 1, "100000001"}};
    for (const Case& c : cases) {
        SYSTEMTIME t{};
        t.wYear = 2026;
        t.wMonth = 3;
        t.wDay = 4;
        t.wHour = c.hour;
        t.wMinute = c.minute;
        t.wSecond = c.second;
        t.wMilliseconds = c.milliseconds;
        const CString uid = CVSimpleViewContainer2::MakeUID(L"1.2.826.0.1.3680043.10.1", 77, t, L"1.2.3.44444");
        EXPECT_EQ(Narrow(uid), std::string("1.2.826.0.1.3680043.10.1.77.20260304.") + c.time + ".12788");
    }
    // A root that leaves no room: a generated UID under the same root, never past 64 characters.
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 12;
    t.wDay = 30;
    t.wHour = 23;
    const CString root = L"1.2.826.0.1.3680043.10.1.12345";
    // The root has 30 characters, and ".4294967295", ".20261230" and ".230000000" bring it to 60.
    // The dot and a checksum of four digits or more would end at 65 or beyond, so the joined form
    // doesn't fit.
    const CString uid = CVSimpleViewContainer2::MakeUID(root, 4294967295u, t, L"1.2.840.113619.2.55.3.604688");
    EXPECT_LE(uid.GetLength(), 64);
    // The dot is part of the comparison, so a UID whose last root component merely begins with
    // 12345 doesn't pass.
    EXPECT_EQ(uid.Left(root.GetLength() + 1), root + L".");
}

// A width of 511 makes the stride matter: bitmap rows are padded to four bytes, so 8 bits take 512
// bytes for 511 and 24 bits take 1536 for 1533, while 32 bits need no padding at 2044.
TEST(FusionImagePixels, EveryRowIsKeptAtTheBitmapsStrideTopFirst)
{
    struct Case {
        int bits;
        int samples;
    };
    for (const Case c : {Case{8, 1}, Case{24, 3}, Case{32, 3}}) {
        CVDib dib(CSize(511, 301), c.bits);
        ASSERT_EQ(dib.GetDimensions(), CSize(511, 301));
        // Neighbouring bytes differ by about 7 and neighbouring rows start on different values, so
        // swapped colours, shifted rows or a wrong row order change the result. The row padding is
        // filled too, so padding copied into the pixels would show.
        for (int n = 0; n < dib.GetImageBitSize(); ++n)
            dib.GetBMPImage()[n] = static_cast<unsigned char>((n * 7 + n / 511) % 251);
        _FRAME_INFO frame;
        std::vector<unsigned char> pixels;
        ASSERT_TRUE(CVSimpleViewContainer2::FusedPixels(dib, frame, pixels));
        EXPECT_EQ(frame.nRows, 301) << "an odd pixel count keeps every row";
        EXPECT_EQ(frame.nColumns, 511);
        EXPECT_EQ(frame.nSamplesPerPixel, c.samples);
        EXPECT_EQ(Narrow(frame.strPhotometric), c.samples == 1 ? "MONOCHROME2" : "RGB");
        // Both counts are odd, 153811 for one sample and 461433 for three, so each buffer must be
        // one byte longer.
        const size_t expected = 511u * 301u * static_cast<size_t>(c.samples);
        ASSERT_EQ(pixels.size(), expected + expected % 2) << "padded to an even length";
        // numpy's reading of the bitmap: rows at the stride, bottom row first, blue-green-red.
        // The program's scratch folder may not be made yet when this case runs first.
        fs::create_directories(PELIDOR_TEST_TMP);
        const fs::path raw = fs::path(PELIDOR_TEST_TMP) / ("fusion_dib_" + std::to_string(c.bits) + ".raw");
        ASSERT_TRUE(std::ofstream(raw, std::ios::binary)
                        .write(reinterpret_cast<const char*>(dib.GetBMPImage()), dib.GetImageBitSize()))
            << raw;
        const fs::path out = fs::path(raw).replace_extension(".out");
        // Slicing each row to its pixels drops the stride padding, and [::-1] turns the rows top
        // first. The last slice, 2::-1, picks bytes 2, 1 and 0, which turns blue-green-red into
        // red-green-blue and leaves out the fourth byte of a 32-bit pixel.
        const std::string script =
            "import numpy as np, sys\n"
            "b = np.fromfile(sys.argv[1], np.uint8)[:" + std::to_string(dib.Bpl() * 301) + "].reshape(301, " +
            std::to_string(dib.Bpl()) + ")[::-1]\n"
            "px = b[:, :511] if " + std::to_string(c.samples) + " == 1 else b[:, :511 * " + std::to_string(c.bits / 8) +
            "].reshape(301, 511, " + std::to_string(c.bits / 8) + ")[:, :, 2::-1]\n"
            "np.ascontiguousarray(px).tofile(sys.argv[2])\n";
        std::string said;
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 -c " + testkit::Quote(script) + " " + testkit::Quote(raw) + " " +
                                       testkit::Quote(out),
                                   &said),
                  0)
            << said;
        std::vector<unsigned char> numpy = simpleviewframes::ReadBytes(out);
        // Cuts off the padding byte, which numpy's output doesn't have.
        pixels.resize(expected);
        EXPECT_EQ(pixels, numpy) << c.bits << " bits";
        fs::remove(raw);
        fs::remove(out);
    }
    _FRAME_INFO frame;
    std::vector<unsigned char> pixels;
    EXPECT_FALSE(CVSimpleViewContainer2::FusedPixels(CVDib(), frame, pixels)) << "an empty bitmap";
}

// One fused picture is followed through three saves: kept locally, sent and removed, and kept
// after a failed upload. The save returns 2 in all three, so the result tells that the file was
// written and not whether it was sent. The steps build on each other, since files, rows and pixels
// carry over.
TEST_F(FusionSave, TheFileIsAValidSecondaryCaptureOfNumpysBlendAndTheUploadRemovesIt)
{
    ASSERT_TRUE(base.ready && over.ready);
    Fuse();
    CVDib fused;
    container->RelationSet()->GetParam(Id(simpleview::kFusedBitmap), &fused, nullptr);
    ASSERT_GT(fused.GetDimensions().cx, 0);
    // Outside the main database the file stays and the save still counts.
    site.mainCheck = 1;
    ASSERT_EQ(container->SaveFusionImage(study.get()), 2);
    std::vector<fs::path> files = Saved();
    ASSERT_EQ(files.size(), 1u);
    const fs::path file = files[0];
    EXPECT_EQ(file.extension(), ".DCM");
    int code = 0;
    const std::string check = Shell("dciodvfy " + testkit::Quote(file), &code);
    EXPECT_EQ(check.find("Error"), std::string::npos) << check;
    // The values are searched in the whole dump rather than tag by tag. The brackets make each a
    // full value, so "[1.0]" isn't found inside "[11.0]".
    const std::string dump = Shell("dcmdump +P 0020,0011 +P 0020,000e +P 0028,1053 +P 0028,1052 +P 0008,103e +P "
                                 "0008,0060 +P 0028,0004 " + testkit::Quote(file));
    for (const char* expected : {"[1000]", "[1.0]", "[0.0]", "[Fusion Image]", "[SC]", "[MONOCHROME2]"})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
    // stem() removes only the last extension, so the dots inside the UID survive.
    const std::string series = file.stem().string();
    EXPECT_LE(series.size(), 64u);
    EXPECT_NE(dump.find("[" + series + "]"), std::string::npos) << "the file is named by its series UID";
    // pydicom's pixels are the fused bitmap's rows, top first.
    const fs::path rows = folder / "rows.raw";
    const std::string read = "import pydicom, numpy as np, sys\n"
                             "d = pydicom.dcmread(sys.argv[1])\n"
                             "print(d.Rows, d.Columns)\n"
                             "d.pixel_array.astype(np.uint8).tofile(sys.argv[2])\n";
    const std::string shape = Shell("/usr/bin/python3 -c " + testkit::Quote(read) + " " + testkit::Quote(file) + " " +
                                  testkit::Quote(rows));
    const CSize size = fused.GetDimensions();
    // The script prints rows before columns. The height of a bitmap can be negative, where the
    // sign only gives the row order, hence abs here and below.
    EXPECT_EQ(shape, std::to_string(std::abs(size.cy)) + " " + std::to_string(size.cx) + "\n");
    _FRAME_INFO frame;
    std::vector<unsigned char> pixels;
    ASSERT_TRUE(CVSimpleViewContainer2::FusedPixels(fused, frame, pixels));
    // One byte per pixel, as the picture is MONOCHROME2; the resize drops a padding byte if there
    // is one.
    pixels.resize(static_cast<size_t>(size.cx) * static_cast<size_t>(std::abs(size.cy)));
    EXPECT_EQ(simpleviewframes::ReadBytes(rows), pixels);
    // And they are numpy's blend of the two renders at 40 percent, top row first.
    auto* param = static_cast<CVSimpleParam2*>(static_cast<CVSimpleParamSet2*>(container->RelationSet())->GetChildParam(0));
    ASSERT_NE(param, nullptr);
    ASSERT_NE(param->GetPipeline(0), nullptr);
    ASSERT_NE(param->GetPipeline(1), nullptr);
    const simpleview::ResultImage a = simpleview::TakeResult(*param->GetPipeline(0));
    const simpleview::ResultImage b = simpleview::TakeResult(*param->GetPipeline(1));
    ASSERT_TRUE(a.IsValid() && b.IsValid());
    // The stream is a temporary, so the file is flushed and closed before the path is returned and
    // the script opens it. The cast comes first so that the whole product is computed as size_t.
    const auto raw = [this](const char* name, const simpleview::ResultImage& image) {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.pixels.get()),
                   static_cast<std::streamsize>(static_cast<size_t>(image.width) * image.height * image.bytesPerPixel));
        return path;
    };
    const fs::path blend = folder / "blend.raw";
    // Rewrites the file in place, which works because fromfile has read it all before tofile opens
    // it. The reshape fails if the blend isn't exactly width times height bytes.
    const std::string flip = "import numpy as np, sys\n"
                             "w, h = int(sys.argv[2]), int(sys.argv[3])\n"
                             "np.fromfile(sys.argv[1], np.uint8).reshape(h, w)[::-1].tofile(sys.argv[1])\n";
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " +
                               testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "blend_oracle.py") + " " +
                               testkit::Quote(raw("a.raw", a)) + " " + std::to_string(a.width) + " " +
                               std::to_string(a.height) + " " + testkit::Quote(raw("b.raw", b)) + " " +
                               std::to_string(b.width) + " " + std::to_string(b.height) + " 40 1 " +
                               testkit::Quote(blend)),
              0);
    // The renders hold the bitmap's rows, bottom first.
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 -c " + testkit::Quote(flip) + " " + testkit::Quote(blend) + " " +
                               std::to_string(size.cx) + " " + std::to_string(std::abs(size.cy))),
              0);
    EXPECT_EQ(simpleviewframes::ReadBytes(rows), simpleviewframes::ReadBytes(blend));

    // In the main database: a 200 from the server sends the same bytes and removes the file.
    fs::remove(file);
    site.mainCheck = 0;
    {
        const FormServer server(folder / "ok", 200, "<DcmStore><response id='1' status='success'/></DcmStore>");
        ASSERT_GT(server.port, 0);
        site.url = CString(("http://127.0.0.1:" + std::to_string(server.port) + "/web").c_str());
        ASSERT_EQ(container->SaveFusionImage(study.get()), 2);
        EXPECT_TRUE(Saved().empty()) << "sent, then removed";
        // The posted part from the preamble on is a file pydicom reads back as the same image.
        const std::vector<unsigned char> bytes = simpleviewframes::ReadBytes(server.dir / "1.body");
        const std::string body(bytes.begin(), bytes.end());
        const size_t magic = body.find("DICM");
        ASSERT_NE(magic, std::string::npos) << "the file went in the post";
        // A DICOM file has a 128-byte preamble before "DICM", so the file starts 128 bytes before
        // the match: found at 400, it starts at 272. A smaller offset would wrap around in the
        // unsigned subtraction.
        ASSERT_GE(magic, 128u);
        // The form's next boundary starts with a line break and two dashes, so the file's bytes
        // end just before it.
        const size_t end = body.find("\r\n--", magic);
        const fs::path posted = folder / "posted.dcm";
        std::ofstream(posted, std::ios::binary).write(body.data() + magic - 128,
                                                      static_cast<std::streamsize>(end - (magic - 128)));
        Shell("/usr/bin/python3 -c " + testkit::Quote(read) + " " + testkit::Quote(posted) + " " + testkit::Quote(rows));
        EXPECT_EQ(simpleviewframes::ReadBytes(rows), pixels);
    }
    // A 500: the file stays and the message says where.
    {
        const FormServer server(folder / "fail", 500, "");
        ASSERT_GT(server.port, 0);
        site.url = CString(("http://127.0.0.1:" + std::to_string(server.port) + "/web").c_str());
        CString told;
        // Takes the text and answers OK in the user's place.
        CXMsgBox::SetAnswerHook([&told](const CString& text, int) {
            told = text;
            return IDOK;
        });
        ASSERT_EQ(container->SaveFusionImage(study.get()), 2);
        files = Saved();
        // Exactly one, since the local save's file was removed by hand and the sent one by the
        // upload.
        ASSERT_EQ(files.size(), 1u) << "the fused image is kept";
        EXPECT_NE(Narrow(told).find(files[0].filename().string()), std::string::npos) << Narrow(told);
    }
    // The kept file is one an archive takes.
    orthancserver::OrthancServer archive(folder / "orthanc");
    // Placed last so that a machine without these tools has still run the checks above before the
    // test is marked as skipped.
    if (!archive.Ready() || testkit::RunTool("command -v storescu > /dev/null") != 0)
        GTEST_SKIP() << "no Orthanc or storescu";
    ASSERT_EQ(testkit::RunTool(archive.StoreCommand() + testkit::Quote(files[0])), 0);
    std::string instances;
    testkit::RunTool("curl -sf " + archive.Address() + "/instances", &instances);
    // The server lists its instances as a JSON array of quoted ids, so one instance gives two
    // quote marks and two would give four.
    EXPECT_EQ(std::count(instances.begin(), instances.end(), '"'), 2) << instances;
}

// The cases run from the earliest obstacle to the latest, and each puts right what the one before
// lacked, so that a single cause is left to explain each failure.
TEST_F(FusionSave, WithoutABitmapAHeaderOrAWritableFolderNothingIsSavedAndTheUserIsTold)
{
    std::vector<std::string> told;
    CXMsgBox::SetAnswerHook([&told](const CString& text, int) {
        told.push_back(Narrow(text));
        return IDOK;
    });
    EXPECT_EQ(container->SaveFusionImage(nullptr), 0);
    EXPECT_TRUE(told.empty()) << "no study: nothing asked for a save";
    // Nothing fused yet: an empty bitmap.
    EXPECT_EQ(container->SaveFusionImage(study.get()), 0);
    Fuse();
    loader.header = nullptr;
    EXPECT_EQ(container->SaveFusionImage(study.get()), 0) << "no header";
    // Shows that the save did ask the loader for a header.
    EXPECT_GT(loader.requests, 0);
    loader.header = source.get();
    // Neither folder level exists, and the save is expected to fail rather than create them.
    system.folder = CString((folder / "missing" / "deeper").wstring().c_str()) + L"/";
    EXPECT_EQ(container->SaveFusionImage(study.get()), 0) << "a folder that cannot be written";
    EXPECT_TRUE(Saved().empty());
    // Fatal, because the next lines index the list. Four saves fail but three messages arrive, in
    // the order of the cases, as the call without a study stays silent.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_NE(told[0].find("no fused image"), std::string::npos) << told[0];
    EXPECT_NE(told[1].find("headers of the study could not be read"), std::string::npos) << told[1];
    EXPECT_NE(told[2].find((folder / "missing" / "deeper").string()), std::string::npos) << told[2];
}
