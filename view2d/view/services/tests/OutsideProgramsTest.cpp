// The services of the view's hand-overs: the load scripts of QMass and QFlow, the report and
// waveform programs started (stubs that log their argument vector), and the JPEG copies of an
// instance measured with identify.
#include "view2d/tests/TestHost.h"

#include "Ambrel/DcmApp.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "view2d/V2DView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace outsideprogramstest {

namespace fs = std::filesystem;

class ProgramPaths : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out1, void*) override
    {
        const auto found = paths.find(key);
        if (found == paths.end() || out1 == nullptr)
            return 0;
        *static_cast<CString*>(out1) = found->second;
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 0; }
    double GetMemoryBudget() override { return 0; }
    int IsShiftDelayEnabled() override { return 0; }
    std::map<UINT, CString> paths;
};

class OutsidePrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/outsideprogramsXXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        host.objects[corbant::kGlobalSystemInfo] = static_cast<IXSystemInfo*>(&info);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    static CString Wide(const fs::path& path) { return CString(path.wstring().c_str()); }
    // A program that writes its arguments, one a line, into the log beside it.
    fs::path Stub(const std::string& name)
    {
        const fs::path program = folder / name;
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.log\"\n";
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }
    std::string Read(const fs::path& file) { return testkit::ReadFileBytes(file); }

    plimsortest::Host host;
    ProgramPaths info;
    fs::path folder;
    CV2DView view{0};
};

TEST_F(OutsidePrograms, QMassAndQFlowScriptsAsTheProgramsRead)
{
    struct Case {
        int qmass, scope, number;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1, 2, 0, L"[ACTION_LOAD_STUDY]\nstudy_path=/s\nseries=ALL\nautocombine=off"},
        {1, 1, 0, L"[ACTION_LOAD_STUDY]\nstudy_path=/s\nstudy_number=ALL\nautocombine=off"},
        {0, 1, 3,
         L"[ACTION_LOAD_STUDY]\nstudy_path=/s\nstudy_number=3\n[ACTION_LOAD_CONTOURS]\npath=c:\\\n"
         L"[ACTION_SAVE_REPORT]\ncontent=63\npath=c:\\\nfilename=DEFAULT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CV2DViewServices::QMassLoadScript(c.qmass, c.scope, L"/s", c.number), CString(c.text))
            << c.qmass << c.scope;
    const fs::path script = folder / "load.txt";
    std::ofstream(script) << "an older and longer script";
    ASSERT_EQ(CV2DView::WriteQMassLoadScript(0, 1, Wide(script), L"/s", 3), 1);
    const std::string written = Read(script);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 8);
    EXPECT_EQ(written.substr(written.size() - 16), "filename=DEFAULT");
    EXPECT_EQ(CV2DView::WriteQMassLoadScript(1, 1, Wide(folder / "none" / "x.txt"), L"/s", 0), 0);
}

TEST_F(OutsidePrograms, ReportAndWaveformProgramsStartWithTheirParameters)
{
    const fs::path torvel = Stub("torvel");
    const fs::path kestrin = Stub("kestrin");
    info.paths[10032] = Wide(torvel);
    info.paths[10034] = Wide(kestrin);
    // A parameter is one argument however it reads: nothing of it reaches a shell.
    EXPECT_EQ(view.OpenTorvel(L"/tmp/a b; touch x"), 2);
    EXPECT_EQ(view.OpenECZAdizav(L"$(id) /tmp/ecg.xml"), 2);
    ASSERT_TRUE(
        testkit::WaitUntil([&] { return fs::exists(folder / "torvel.log") && fs::exists(folder / "kestrin.log"); }));
    EXPECT_TRUE(testkit::WaitUntil([&] { return Read(folder / "torvel.log") == "/tmp/a b; touch x\n"; }));
    EXPECT_TRUE(testkit::WaitUntil([&] { return Read(folder / "kestrin.log") == "$(id) /tmp/ecg.xml\n"; }));
    EXPECT_FALSE(fs::exists("x"));
    info.paths.erase(10032);
    EXPECT_EQ(view.OpenTorvel(L"p"), -1);
    info.paths[10034] = Wide(folder / "missing");
    EXPECT_EQ(view.OpenECZAdizav(L"p"), -1);
}

TEST_F(OutsidePrograms, JpegCopyIsSquaredAndRoundedToFour)
{
    struct Size {
        int columns, rows;
        double first, next;
        bool two;
        long width, height;
    };
    for (const Size s :
         {Size{255, 10, 1, 1, false, 256, 10}, Size{8, 100, 0.5, 0.25, true, 8, 200},
          Size{8, 100, 0.5, 0.25, false, 8, 100}, Size{8, 100, 0.5, 0, true, 8, 100}, Size{0, 10, 1, 1, false, 0, 0}}) {
        const CSize size = CV2DViewServices::JpegCopySize(s.columns, s.rows, s.first, s.next, s.two);
        EXPECT_EQ(size.cx, s.width) << s.columns << "x" << s.rows;
        EXPECT_EQ(size.cy, s.height) << s.columns << "x" << s.rows;
    }
}

TEST_F(OutsidePrograms, JpegCopiesAsIdentifyMeasuresThem)
{
    DcmTestSession session(L"JPEG_COPY_TEST");
    ASSERT_TRUE(session.Started());
    host.objects[corbant::kGlobalDcmApp] = GetGlobalObjectAPI(corbant::kGlobalDcmApp);
    const std::string make = R"PY(
import sys, numpy, pydicom
from pydicom.dataset import Dataset, FileMetaDataset
def write(name, columns, rows, spacing):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
    meta.MediaStorageSOPInstanceUID = "1.2.9." + str(columns)
    meta.TransferSyntaxUID = "1.2.840.10008.1.2.1"
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Rows, ds.Columns, ds.SamplesPerPixel = rows, columns, 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    if spacing:
        ds.PixelSpacing = spacing
    ds.PixelData = (numpy.arange(rows * columns) % 256).astype(numpy.uint8).tobytes()
    ds.save_as(sys.argv[1] + "/" + name, write_like_original=False)
write("wide.dcm", 255, 10, None)
write("tall.dcm", 8, 100, [0.5, 0.25])
write("one.dcm", 8, 100, [0.5])
)PY";
    std::ofstream(folder / "make.py") << make;
    ASSERT_EQ(testkit::RunPython(testkit::Quote(folder / "make.py") + " " + testkit::Quote(folder)), 0);
    for (const auto& [name, measured] :
         std::map<std::string, std::string>{{"wide", "256 10 150"}, {"tall", "8 200 150"}, {"one", "8 100 150"}}) {
        const fs::path jpeg = folder / (name + ".jpg");
        ASSERT_EQ(CV2DView::ConvertImage(Wide(folder / (name + ".dcm")), Wide(jpeg)), 0) << name;
        std::string out;
        testkit::RunTool("identify -format '%w %h %x' " + testkit::Quote(jpeg), &out);
        EXPECT_EQ(out.substr(0, measured.size()), measured) << name;
    }
    std::ofstream(folder / "not.dcm") << "no DICOM here";
    EXPECT_NE(CV2DView::ConvertImage(Wide(folder / "not.dcm"), Wide(folder / "not.jpg")), 0);
    EXPECT_FALSE(fs::exists(folder / "not.jpg"));
}

TEST_F(OutsidePrograms, PlanningProgramsFoundInTheMachineKeys)
{
    const fs::path machine = folder / "machine";
    fs::create_directories(machine / "Wow6432Node");
    ::setenv("PELIDOR_MACHINE_REGISTRY", machine.c_str(), 1);
    CString out = L"left";
    EXPECT_EQ(CV2DView::GetMediCADPath(out, 1, 0), 0);
    EXPECT_EQ(out, CString());
    // Only the 32-bit view holds the program: "SOFTWARE\Wow6432Node\Hectec GmbH\mediCAD" and
    // the same with " II" are sections of the vendor's file in the store's form.
    std::ofstream(machine / "Wow6432Node" / "Hectec GmbH.ini")
        << "[mediCAD]\nImportDCM=\"/w/import\"\nExportDCM=\"/w/export\"\n[mediCAD II]\nPath=\"/w/medicad\"\n";
    EXPECT_EQ(CV2DView::GetMediCADPath(out, 0, 0), 1);
    EXPECT_EQ(out, CString(L"/w/medicad"));
    EXPECT_EQ(CV2DView::GetMediCADPath(out, 1, 0), 1);
    EXPECT_EQ(out, CString(L"/w/import"));
    EXPECT_EQ(CV2DView::GetMediCADPath(out, 1, 1), 1);
    EXPECT_EQ(out, CString(L"/w/export"));
    // The 64-bit key wins when both are there; a missing value answers 0.
    fs::create_directories(machine / "Hectec GmbH");
    std::ofstream(machine / "Hectec GmbH" / "mediCAD.ini") << "[]\nImportDCM=\"/n/import\"\n";
    EXPECT_EQ(CV2DView::GetMediCADPath(out, 1, 0), 1);
    EXPECT_EQ(out, CString(L"/n/import"));
    EXPECT_EQ(CV2DView::GetMediCADPath(out, 1, 1), 0);
    CString tallKid = L"kept";
    EXPECT_EQ(CV2DView::GetTallKidFolder(tallKid), 0);
    EXPECT_EQ(tallKid, CString(L"kept"));
    // "SOFTWARE\TALLKid" is a company level of the store: its values sit in the folder's file.
    fs::create_directories(machine / "TALLKid");
    std::ofstream(machine / "TALLKid" / "[].ini") << "[]\nDir=\"/opt/tall kid\"\n";
    EXPECT_EQ(CV2DView::GetTallKidFolder(tallKid), 1);
    EXPECT_EQ(tallKid, CString(L"/opt/tall kid"));
    ::unsetenv("PELIDOR_MACHINE_REGISTRY");
}

} // namespace outsideprogramstest
