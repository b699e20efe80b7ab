// Image-only captures of a 2D view's frame into the shell's capture sets: the secondary
// capture passes dciodvfy and keeps the source's size, spacing, window and pixels (pydicom),
// the JPEG form is the image's size (identify), and failures leave nothing in the set.
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Shell/HostGlobals.h"
#include "Shell/XCaptureManager.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/tests/OneRelation.h"
#include "api/framework/tests/Param2DFixture.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IXCaptureManager.h"
#include "Ostrel/LData.h"
#include "Ostrel/xDcmMaker.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/tests/SliceStudy.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/ImageList.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace imagecapturetest {

std::filesystem::path CaptureFolder()
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "image_capture";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string RunCaptureScript(const std::string& arguments)
{
    std::string output;
    const std::filesystem::path script = std::filesystem::path(PELIDOR_TEST_DATA) / "capture_source.py";
    testkit::RunPython(testkit::Quote(script) + " " + arguments, &output);
    return output;
}

// The source image on show in a 2D view parameter of relation 1, its pixels in memory.
class CaptureScene {
public:
    CaptureScene()
    {
        // Earlier tests of the program point MERGE_INI at files they remove: the toolkit starts
        // here on its built-in defaults.
        if (const char* value = std::getenv("MERGE_INI"))
            m_mergeIni = value;
        ::unsetenv("MERGE_INI");
        CDcmApp::SetMergeINI(L"");
        m_started = CDcmApp::DcmInit() == DCM_SUCCESS;
        app = static_cast<CDcmApp*>(GetHostGlobalObjectFn(corbant::kGlobalDcmApp));
        // Earlier tests of the program may leave the host's application registered.
        app->Release();
        m_started = m_started && app->Register(L"CAPTURE_TEST") == DCM_SUCCESS;
        EXPECT_TRUE(m_started) << "the DICOM toolkit did not start";
        captures = static_cast<IXCaptureManager*>(GetHostGlobalObjectFn(corbant::kGlobalCaptureManager));
        lookups.SetGlobal(corbant::kGlobalDcmApp, app);
        lookups.SetGlobal(corbant::kGlobalCaptureManager, captures);
        lookups.SetViewer(corbant::kViewerRelationManager, &relations);
        source = CaptureFolder() / "source.dcm";
        RunCaptureScript("make " + testkit::Quote(source));
        auto header = std::make_unique<CDcmObject>();
        if (header->Open(CString(source.wstring().c_str())) != DCM_SUCCESS || header->ReadFile(*app) != DCM_SUCCESS) {
            ADD_FAILURE() << "the source image could not be read";
            return;
        }
        std::ifstream in(source, std::ios::binary);
        const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        pixels.assign(file.end() - 40 * 30 * 2, file.end());
        study = SliceStudy::OneSeries(1);
        instance = std::make_unique<CVDataInstanceInfo>(0, header.get(), nullptr, 0, 0, study->GetSeriesInfo(0), 0);
        CLImage* store = instance->GetImageData();
        store->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
        instance->ReleaseImageData();
        SetPixelsInMemory(true);
        unit = std::make_unique<CVDataUnit>(instance.get());
        relations.root = dynamic_cast<void*>(static_cast<CVComposite*>(&param));
        relations.data = unit.get();
        m_ready = true;
    }
    ~CaptureScene()
    {
        unit.reset();
        if (m_started) {
            app->Release();
        }
        CDcmApp::DcmExit();
        if (!m_mergeIni.empty())
            ::setenv("MERGE_INI", m_mergeIni.c_str(), 1);
    }
    bool Ready() const { return m_started && m_ready; }
    // A header of the source image of the captures' own.
    bool ReadSource(CDcmObject& header) const
    {
        return header.Open(CString(source.wstring().c_str())) == DCM_SUCCESS && header.ReadFile(*app) == DCM_SUCCESS;
    }
    IXCaptureSet* StudySet() { return captures->GetCaptureSet(study->GetStudyUID()); }
    void SetPixelsInMemory(bool inMemory)
    {
        CLImage* store = instance->GetImageData();
        CLData* data = store->LockFrameData(0);
        data->m_bMemoryManaged = 0;
        data->m_pPixels = inMemory ? pixels.data() : nullptr;
        data->m_nPixelLength = inMemory ? static_cast<DWORD>(pixels.size()) : 0;
        data->m_nState = inMemory ? 6 : 0;
        store->UnlockFrameData(0);
        instance->ReleaseImageData();
    }

    ScopedLookups lookups;
    OneRelation relations;
    CDcmApp* app = nullptr;
    IXCaptureManager* captures = nullptr;
    std::filesystem::path source;
    std::vector<unsigned char> pixels;
    std::unique_ptr<SliceStudy> study;
    std::unique_ptr<CVDataInstanceInfo> instance;
    std::unique_ptr<CVDataUnit> unit;
    TestParam2D param{0};

private:
    bool m_started = false;
    bool m_ready = false;
    std::string m_mergeIni;
};

} // namespace imagecapturetest

TEST(ImageCaptureTest, TheSecondaryCaptureKeepsTheSourceImage)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    ASSERT_TRUE(scene.Ready());
    IXCaptureSet* set = scene.StudySet();
    ASSERT_NE(set, nullptr);
    const int before = set->GetImageCount();
    for (const int invert : {0, 1}) {
        SCOPED_TRACE(invert);
        scene.param.GetWindowing()->SetParam(CVParamIDGen::GenID(L"2D", 0, 10422u, 0), const_cast<int*>(&invert), nullptr);
        ASSERT_EQ(scene.param.CaptureImageOnly(L"Image", 0), 1);
        ASSERT_EQ(set->GetImageCount(), before + 1 + invert);
        const std::filesystem::path file(set->GetImageFilePath(set->GetImageCount() - 1).GetString());
        ASSERT_TRUE(std::filesystem::exists(file));
        std::string report;
        testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
        EXPECT_EQ(report.find("Error"), std::string::npos) << report;
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,0010"), "30");
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,0011"), "40");
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,0030"), "0.600000\\0.400000");
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,1050"), "1000");
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,1051"), "2000");
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,0004"), invert != 0 ? "MONOCHROME1" : "MONOCHROME2");
        EXPECT_EQ(RunCaptureScript("same " + testkit::Quote(scene.source) + " " + testkit::Quote(file)), "1\n");
    }
}

TEST(ImageCaptureTest, JpegAndBitmapFormsLeaveNothingInTheSet)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    ASSERT_TRUE(scene.Ready());
    IXCaptureSet* set = scene.StudySet();
    const int before = set->GetImageCount();
    const std::filesystem::path jpeg = CaptureFolder() / "image.jpg";
    std::filesystem::remove(jpeg);
    ASSERT_EQ(scene.param.CaptureImageOnlyJPG(L"Image", 0, CString(jpeg.wstring().c_str())), 1);
    EXPECT_EQ(set->GetImageCount(), before);
    std::string format;
    testkit::RunTool("identify -format '%m %w %h' " + testkit::Quote(jpeg), &format);
    EXPECT_EQ(format, "JPEG 40 30");

    CVDib bitmap;
    ASSERT_EQ(scene.param.CaptureImageOnlyDIB(L"Image", &bitmap, 0, 7), 1);
    EXPECT_EQ(set->GetImageCount(), before);
    EXPECT_EQ(bitmap.GetDimensions().cx, 40);
    EXPECT_EQ(bitmap.GetDimensions().cy, 45) << "rows stretched by the spacing";

    // A JPEG that cannot be written answers 0 and leaves the set as it was.
    EXPECT_EQ(scene.param.CaptureImageOnlyJPG(L"Image", 0, CString(L"/nonexistent-folder/x.jpg")), 0);
    EXPECT_EQ(set->GetImageCount(), before);
}

TEST(ImageCaptureTest, FailuresAddNothing)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    ASSERT_TRUE(scene.Ready());
    IXCaptureSet* set = scene.StudySet();
    const int before = set->GetImageCount();
    // Pixels not in memory and a file location no volume answers.
    scene.SetPixelsInMemory(false);
    EXPECT_EQ(scene.param.CaptureImageOnly(L"Image", 0), 0);
    EXPECT_EQ(scene.param.CaptureImageOnlyJPG(L"Image", 0, CString((CaptureFolder() / "none.jpg").wstring().c_str())), 0);
    EXPECT_EQ(set->GetImageCount(), before);
    scene.SetPixelsInMemory(true);
    // No capture manager, no relation.
    scene.lookups.SetGlobal(corbant::kGlobalCaptureManager, nullptr);
    EXPECT_EQ(scene.param.CaptureImageOnly(L"Image", 0), 0);
    scene.lookups.SetGlobal(corbant::kGlobalCaptureManager, scene.captures);
    scene.relations.data = nullptr;
    EXPECT_EQ(scene.param.CaptureImageOnly(L"Image", 0), 0);
    EXPECT_EQ(set->GetImageCount(), before);
    EXPECT_EQ(scene.captures->GetCaptureSet(CString()), nullptr);
    EXPECT_EQ(set->RemoveImage(before), 0);
    EXPECT_EQ(set->GetImageFilePath(-1), CString());
}

namespace imagecapturetest {

// A series UID as DICOM allows it: at most 64 characters, digits and dots, no empty part and no
// part that starts with 0 unless it is 0.
bool IsValidUid(const std::string& uid)
{
    if (uid.empty() || uid.size() > 64)
        return false;
    size_t start = 0;
    while (start <= uid.size()) {
        const size_t dot = std::min(uid.find('.', start), uid.size());
        const std::string part = uid.substr(start, dot - start);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos ||
            (part.size() > 1 && part[0] == '0'))
            return false;
        start = dot + 1;
    }
    return true;
}

// The named capture set of a ready scene, with the source's header read; null otherwise.
// What python prints of a capture file d and the raw frames r the test gave it (numpy dtype
// and shape as given, read as float64), with pydicom's modality transform at hand.
std::string PrintOfFrames(const std::filesystem::path& file, const void* frames, size_t bytes, const std::string& dtype,
                          const std::string& shape, const std::string& print)
{
    const std::filesystem::path raw = CaptureFolder() / "frames.raw";
    {
        std::ofstream out(raw, std::ios::binary);
        out.write(static_cast<const char*>(frames), static_cast<std::streamsize>(bytes));
    }
    std::string output;
    testkit::RunPython(std::string("-c ") +
                           testkit::Quote("import sys, numpy, pydicom\n"
                                          "from pydicom.pixel_data_handlers.util import apply_modality_lut\n"
                                          "d = pydicom.dcmread(sys.argv[1])\n"
                                          "r = numpy.fromfile(sys.argv[2], dtype=numpy." +
                                          dtype + ").reshape(" + shape +
                                          ").astype(numpy.float64)\n"
                                          "print(" +
                                          print + ")\n") +
                           " " + testkit::Quote(file) + " " + testkit::Quote(raw),
                       &output);
    std::filesystem::remove(raw);
    return output;
}

IXCaptureSet* SetWithSource(const CaptureScene& scene, CDcmObject& header, const wchar_t* name)
{
    return scene.Ready() && scene.ReadSource(header) ? scene.captures->GetCaptureSet(name) : nullptr;
}

} // namespace imagecapturetest

TEST(ImageCaptureTest, MultiFrameCineCaptureWritesOneFileAfterTheLastFrame)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    CDcmObject header;
    IXCaptureSet* set = SetWithSource(scene, header, L"cine capture");
    ASSERT_NE(set, nullptr);
    _FRAME_INFO frame;
    frame.nColumns = 10;
    frame.nRows = 8;
    frame.strPhotometric = L"MONOCHROME2";
    frame.strPixelSpacingRow = L"0.7";
    frame.strPixelSpacingColumn = L"0.8";
    std::vector<std::vector<unsigned char>> frames;
    for (int f = 0; f < 5; ++f) {
        frames.emplace_back(80);
        for (size_t i = 0; i < 80; ++i)
            frames.back()[i] = static_cast<unsigned char>(f * 40 + i);
        EXPECT_EQ(set->AddCaptureFrame(L"Cine", &header, nullptr, &frame, frames.back().data(), 1, 0, 5, f, 12, f == 0),
                  1);
        EXPECT_EQ(set->GetImageCount(), f < 4 ? 0 : 1) << f;
    }
    ASSERT_EQ(set->GetImageCount(), 1);
    EXPECT_EQ(set->GetFrameCount(0), 5);
    const std::filesystem::path file(set->GetImageFilePath(0).GetString());
    {
        std::ofstream raw(CaptureFolder() / "frames.raw", std::ios::binary);
        for (const auto& f : frames)
            raw.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    }
    std::string output;
    testkit::RunPython(
        "-c " +
            testkit::Quote("import sys, numpy, pydicom\n"
                           "d = pydicom.dcmread(sys.argv[1])\n"
                           "raw = numpy.fromfile(sys.argv[2], dtype=numpy.uint8).reshape(5, 8, 10)\n"
                           "print(d.NumberOfFrames, d.SeriesDescription, list(map(float, d.PixelSpacing)),"
                           " d.CineRate, numpy.array_equal(d.pixel_array, raw))\n") +
            " " + testkit::Quote(file) + " " + testkit::Quote(CaptureFolder() / "frames.raw"),
        &output);
    EXPECT_EQ(output, "5 Captured Image [0.7, 0.8] 12 True\n");
    // Many frames make a multi-frame capture whose frames the cine rate times.
    std::string report;
    testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
    EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0008,0016"), "=MultiframeGrayscaleByteSecondaryCaptureImageStorage");
    EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,0009"), "(0018,1063)");
    EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0020,0013"), "1");

    // A single capture of the same study joins the same series; an odd 11 x 9 frame keeps
    // every row (the writer pads the odd value).
    _FRAME_INFO odd = frame;
    odd.nColumns = 11;
    odd.nRows = 9;
    std::vector<unsigned char> oddPixels(99, 7);
    ASSERT_EQ(set->AddCaptureFrame(L"Single", &header, nullptr, &odd, oddPixels.data(), 1, 0, 1, -1, 0, 0), 1);
    ASSERT_EQ(set->GetImageCount(), 2);
    const std::filesystem::path single(set->GetImageFilePath(1).GetString());
    EXPECT_EQ(testkit::DcmdumpAnyValue(single, "0028,0010"), "9");
    report.clear();
    testkit::RunTool("dciodvfy " + testkit::Quote(single), &report);
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
    EXPECT_EQ(testkit::DcmdumpAnyValue(single, "0028,0011"), "11");
    const std::string series = testkit::DcmdumpValue(file, "0020,000e");
    EXPECT_TRUE(IsValidUid(series)) << series;
    EXPECT_EQ(testkit::DcmdumpValue(single, "0020,000e"), series);
    // Frames after the last start nothing until a first frame comes again.
    EXPECT_EQ(set->AddCaptureFrame(L"Cine", &header, nullptr, &frame, frames[0].data(), 1, 0, 5, 2, 12, 0), 0);
}

// Tagged 16-bit frames (raw MPR frames) are a multi-frame word capture: signed frames are
// stored unsigned with the intercept moved, so the modality values (pydicom's) are the frames'
// own, rescaled as the source says unless the identity is asked for.
TEST(ImageCaptureTest, TaggedWordFramesKeepTheirModalityValues)
{
    using namespace imagecapturetest;
    struct Case {
        const char* name;
        int signedFrames;
        int identity;
        const wchar_t* slope;
        const wchar_t* intercept;
        const char* modality;  // numpy expression of the raw frames r
    };
    const Case cases[] = {
        {"signed, identity", 1, 1, nullptr, nullptr, "r"},
        {"signed, source rescale", 1, 0, L"2", L"-1024", "2 * r - 1024"},
        {"unsigned, identity", 0, 1, L"3", L"10", "r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureScene scene;
        CDcmObject header;
        IXCaptureSet* set = SetWithSource(scene, header, L"tagged capture");
        ASSERT_NE(set, nullptr);
        set->RemoveAll();
        if (c.slope != nullptr) {
            header.SetValue(0x00281053, c.slope);
            header.SetValue(0x00281052, c.intercept);
        }
        _FRAME_INFO frame;
        frame.nColumns = 10;
        frame.nRows = 8;
        frame.strPhotometric = L"MONOCHROME2";
        frame.nBitsAllocated = 16;
        frame.nBitsStored = 16;
        frame.nPixelRepresentation = static_cast<short>(c.signedFrames);
        frame.strPixelSpacingRow = L"0.7";
        frame.strPixelSpacingColumn = L"0.8";
        frame.strWindowCenter = L"40";
        frame.strWindowWidth = L"400";
        std::vector<std::int16_t> frames(3 * 80);
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = static_cast<std::int16_t>(c.signedFrames ? static_cast<int>(i * 137 % 6000) - 3000
                                                                 : static_cast<int>(i * 137 % 6000));
        frames[5] = c.signedFrames ? -32768 : 32767;
        frames[6] = 32767;
        const CaptureTag tag{4, 11, 5};
        for (int f = 0; f < 3; ++f) {
            auto* bytes = reinterpret_cast<unsigned char*>(frames.data() + f * 80);
            EXPECT_EQ(set->AddTaggedCaptureFrame(L"MPR16", &header, nullptr, &frame, bytes, 1, 0, 3, f, &tag,
                                                 c.identity),
                      1);
            EXPECT_EQ(set->GetImageCount(), f < 2 ? 0 : 1) << f;
        }
        ASSERT_EQ(set->GetImageCount(), 1);
        EXPECT_EQ(set->GetFrameCount(0), 3);
        const std::unique_ptr<CaptureTag> kept = set->GetCaptureTag(0);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->first, 4);
        EXPECT_EQ(kept->kind, 11);
        EXPECT_EQ(kept->further, 5);
        const std::filesystem::path file(set->GetImageFilePath(0).GetString());
        const std::string output =
            PrintOfFrames(file, frames.data(), frames.size() * 2, "int16", "3, 8, 10",
                          std::string("d.NumberOfFrames, d.PixelRepresentation, d.BitsStored, 'CineRate' in d, "
                                      "numpy.array_equal(apply_modality_lut(d.pixel_array, d), ") +
                              c.modality + ")");
        EXPECT_EQ(output, "3 0 16 False True\n");
        std::string report;
        testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
        EXPECT_EQ(report.find("Error"), std::string::npos) << report;
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0008,0016"), "=MultiframeGrayscaleWordSecondaryCaptureImageStorage");
        // Untimed frames are told apart by their numbers.
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,0009"), "(0018,2002)");
        EXPECT_EQ(testkit::DcmdumpValue(file, "0018,2002"), "1\\2\\3");
    }
}

// An object the caller made joins the set as a capture of its series with the tag it came
// with: 16 bits stored for 16 allocated, "Captured Image", dciodvfy finding what it finds in the source.
TEST(ImageCaptureTest, ACaptureObjectIsKeptAsACaptureWithItsTag)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    CDcmObject header;
    IXCaptureSet* set = SetWithSource(scene, header, L"object capture");
    ASSERT_NE(set, nullptr);
    set->RemoveAll();
    EXPECT_EQ(set->AddCaptureObject(L"None", nullptr, nullptr, 1, nullptr), 0);
    const CaptureTag tag{7, 11, 2};
    ASSERT_EQ(set->AddCaptureObject(L"Object", &header, nullptr, 1, &tag), 1);
    CDcmObject untagged;
    ASSERT_TRUE(scene.ReadSource(untagged));
    untagged.SetValue(0x00080018, L"1.2.826.0.1.3680043.2.1143.77.1");
    untagged.SetValue(0x00020003, L"1.2.826.0.1.3680043.2.1143.77.1");
    ASSERT_EQ(set->AddCaptureObject(L"Plain", &untagged, nullptr, 1, nullptr), 1);
    ASSERT_EQ(set->GetImageCount(), 2);
    const std::unique_ptr<CaptureTag> kept = set->GetCaptureTag(0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->first, 7);
    EXPECT_EQ(kept->kind, 11);
    EXPECT_EQ(kept->further, 2);
    EXPECT_EQ(set->GetCaptureTag(1), nullptr);
    // What dciodvfy finds in a capture and not in the source.
    const auto newErrors = [&scene](const std::filesystem::path& file) {
        std::string report;
        const std::string list = " 2>&1 | grep '^Error' | sort";
        const std::string both = "comm -23 <(dciodvfy " + testkit::Quote(file) + list + ") <(dciodvfy " +
                                 testkit::Quote(scene.source) + list + ")";
        testkit::RunTool("/bin/bash -c " + testkit::Quote(both), &report);
        return report;
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::filesystem::path file(set->GetImageFilePath(i).GetString());
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,0101"), "16");
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,0102"), "15");
        EXPECT_EQ(testkit::DcmdumpValue(file, "0008,103e"), "Captured Image");
        EXPECT_EQ(newErrors(file), "");
    }
    // One study, one series.
    EXPECT_EQ(testkit::DcmdumpValue(set->GetImageFilePath(0).GetString(), "0020,000e"),
              testkit::DcmdumpValue(set->GetImageFilePath(1).GetString(), "0020,000e"));
}

// Word frames shown inverted (MONOCHROME1, as a CR) make a multi-frame word capture that the
// class allows: its frames are MONOCHROME2, each value turned over so that it looks the same,
// and a kept rescale turned with them so that the modality values stay the source's.
TEST(ImageCaptureTest, InvertedWordFramesMakeAValidMultiFrameCapture)
{
    using namespace imagecapturetest;
    const struct {
        const char* name;
        int identity;
        const char* expected;  // numpy expression over the capture d and the raw frames r
    } cases[] = {
        {"identity", 1, "numpy.array_equal(d.pixel_array, 65535 - r)"},
        {"source rescale", 0, "numpy.array_equal(apply_modality_lut(d.pixel_array, d), 2.0 * r - 1024)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureScene scene;
        CDcmObject header;
        IXCaptureSet* set = SetWithSource(scene, header, L"inverted capture");
        ASSERT_NE(set, nullptr);
        set->RemoveAll();
        header.SetValue(0x00281053, L"2");
        header.SetValue(0x00281052, L"-1024");
        _FRAME_INFO frame;
        frame.nColumns = 10;
        frame.nRows = 8;
        frame.strPhotometric = L"MONOCHROME1";
        frame.nBitsAllocated = 16;
        frame.nBitsStored = 16;
        std::vector<std::uint16_t> frames(2 * 80);
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = static_cast<std::uint16_t>(i * 401 % 65536);
        const CaptureTag tag{1, 2, std::nullopt};
        for (int f = 0; f < 2; ++f)
            ASSERT_EQ(set->AddTaggedCaptureFrame(L"CR16", &header, nullptr, &frame,
                                                 reinterpret_cast<unsigned char*>(frames.data() + f * 80), 1, 0, 2,
                                                 f, &tag, c.identity),
                      1);
        ASSERT_EQ(set->GetImageCount(), 1);
        const std::filesystem::path file(set->GetImageFilePath(0).GetString());
        std::string report;
        testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
        EXPECT_EQ(report.find("Error"), std::string::npos) << report;
        EXPECT_EQ(testkit::DcmdumpValue(file, "0028,0004"), "MONOCHROME2");
        const std::string output = PrintOfFrames(file, frames.data(), frames.size() * 2,
                                                 "uint16", "2, 8, 10", c.expected);
        EXPECT_EQ(output, "True\n");
    }
}

// The values kept with a capture: text and number as set, empty and -1 unset or outside the
// set; the tag of an untagged capture is none; the commit keeps what is there.
TEST(ImageCaptureTest, ItemTextValueAndTag)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    CDcmObject header;
    IXCaptureSet* set = SetWithSource(scene, header, L"item values");
    ASSERT_NE(set, nullptr);
    set->RemoveAll();
    _FRAME_INFO frame;
    frame.nColumns = 4;
    frame.nRows = 2;
    frame.strPhotometric = L"MONOCHROME2";
    std::vector<unsigned char> pixels(8, 9);
    ASSERT_EQ(set->AddCaptureFrame(L"One", &header, nullptr, &frame, pixels.data(), 1, 0, 1, -1, 0, 0), 1);
    const CaptureTag tag{1, 3, std::nullopt};
    ASSERT_EQ(set->AddTaggedCaptureFrame(L"Two", &header, nullptr, &frame, pixels.data(), 1, 0, 1, -1, &tag, 1), 1);
    ASSERT_EQ(set->GetImageCount(), 2);
    const std::wstring text = L"note";
    for (const int index : {-1, 0, 1, 2}) {
        SCOPED_TRACE(index);
        const bool inside = index == 0 || index == 1;
        EXPECT_STREQ(set->GetItemText(index), L"");
        EXPECT_EQ(set->GetItemValue(index), -1);
        EXPECT_EQ(set->SetItemText(index, text.c_str()), inside ? 1 : 0);
        EXPECT_EQ(set->SetItemValue(index, 40 + index), inside ? 1 : 0);
        EXPECT_EQ(std::wstring(set->GetItemText(index)), inside ? text : std::wstring());
        EXPECT_EQ(set->GetItemValue(index), inside ? 40 + index : -1);
        EXPECT_EQ(set->GetCaptureTag(index) != nullptr, index == 1);
    }
    std::unique_ptr<CaptureTag> copy = set->GetCaptureTag(1);
    copy->kind = 11;
    EXPECT_EQ(set->GetCaptureTag(1)->kind, 3);
    EXPECT_EQ(set->CommitCaptures(), 1);
    EXPECT_EQ(set->GetImageCount(), 2);
}

TEST(ImageCaptureTest, ATrueColourSingleCaptureOfABareSourcePassesDciodvfy)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    CDcmObject header;
    IXCaptureSet* set = SetWithSource(scene, header, L"colour capture");
    ASSERT_NE(set, nullptr);
    // A source without the type 2 attributes an XA may leave out.
    for (const unsigned long tag : {0x00080090ul, 0x00200020ul, 0x00200060ul})
        header.DeleteAttribute(tag);
    _FRAME_INFO frame;
    frame.nColumns = 10;
    frame.nRows = 8;
    frame.nSamplesPerPixel = 3;
    frame.strPhotometric = L"RGB";
    std::vector<unsigned char> pixels(240);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i);
    ASSERT_EQ(set->AddCaptureFrame(L"Single", &header, nullptr, &frame, pixels.data(), 1, 0, -1, -1, 0, 1), 1);
    ASSERT_EQ(set->GetImageCount(), 1);
    const std::filesystem::path file(set->GetImageFilePath(0).GetString());
    std::string report;
    testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
    EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0028,0004"), "RGB");
    for (const char* tag : {"0028,1052", "0028,1053", "0028,1050", "0028,1051"})
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, tag), "") << tag;
}

namespace imagecapturetest {

// The mean grey level of a binary PGM that dcmj2pnm wrote; -1 when it cannot be read.
double PgmMean(const std::filesystem::path& file, int& width, int& height)
{
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maximum = 0;
    if (!(in >> magic >> width >> height >> maximum) || magic != "P5" || maximum != 255)
        return -1;
    in.get();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height);
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size())))
        return -1;
    double sum = 0;
    for (const unsigned char p : pixels)
        sum += p;
    return sum / static_cast<double>(pixels.size());
}

// Picture i of the list drawn on white; the mean green level of the rectangle.
double PictureMean(CImageList& list, int index, int size, const CRect& rect, CDC& memory)
{
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CBitmap bitmap;
    memory.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, size, size);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, size, size, RGB(255, 255, 255));
    list.Draw(&memory, index, CPoint(0, 0), ILD_NORMAL);
    double sum = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            sum += GetGValue(memory.GetPixel(x, y));
    memory.SelectObject(old);
    memory.DeleteDC();
    ::ReleaseDC(nullptr, screen.Detach());
    return sum / static_cast<double>(rect.Width() * rect.Height());
}

} // namespace imagecapturetest

TEST(ImageCaptureTest, EachCaptureShowsAsAThumbnailOfEachSizeAndRemovalsRepaint)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    ASSERT_TRUE(scene.Ready());
    IXCaptureSet* set = scene.StudySet();
    set->RemoveAll();
    ASSERT_EQ(scene.param.CaptureImageOnly(L"Image", 0), 1);
    CImageList* small = set->GetImageList(100);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetImageCount(), 1);
    ASSERT_EQ(scene.param.CaptureImageOnly(L"Image", 0), 1);
    EXPECT_EQ(small->GetImageCount(), 2) << "a new capture joins the lists made";
    CImageList* large = set->GetImageList(160);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->GetImageCount(), 2);
    EXPECT_EQ(set->GetImageList(77), small);

    // The 40 x 30 capture of spacing 0.6 \ 0.4 stands 45 high: it fills the height, 88 of the
    // 100 columns in the middle. Its random pixels are windowed before the picture is scaled, so
    // the picture keeps the mean of dcmj2pnm's unscaled render (dcmj2pnm scales before the
    // window, which moves the mean of clipped noise).
    const std::filesystem::path render = CaptureFolder() / "thumb.pgm";
    ASSERT_EQ(testkit::RunTool("dcmj2pnm +Wi 1 " +
                               testkit::Quote(std::filesystem::path(set->GetImageFilePath(0).GetString())) + " " +
                               testkit::Quote(render)),
              0);
    int width = 0, height = 0;
    const double expected = PgmMean(render, width, height);
    ASSERT_EQ(height, 30);
    ASSERT_EQ(width, 40);
    CDC memory;
    EXPECT_NEAR(PictureMean(*small, 0, 100, CRect(6, 0, 94, 100), memory), expected, 2.0);
    EXPECT_NEAR(PictureMean(*small, 0, 100, CRect(0, 0, 6, 100), memory), 0.0, 0.5) << "black left";
    EXPECT_NEAR(PictureMean(*small, 0, 100, CRect(94, 0, 100, 100), memory), 0.0, 0.5) << "black right";

    // Registered windows repaint on a removal; a window that is gone is left alone.
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Captures", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(scene.captures->RegisterWindow(&window), 1);
    EXPECT_EQ(scene.captures->RegisterWindow(&window), 0);
    ::ValidateRect(window.GetSafeHwnd(), nullptr);
    EXPECT_EQ(set->RemoveCapture(0), 1);
    EXPECT_EQ(small->GetImageCount(), 1);
    EXPECT_EQ(large->GetImageCount(), 1);
    EXPECT_EQ(set->GetItemData(5), nullptr);
    EXPECT_EQ(set->SetItemData(0, &window), 1);
    EXPECT_EQ(set->GetItemData(0), &window);
    window.DestroyWindow();
    set->RemoveAll();
    EXPECT_EQ(set->GetImageCount(), 0);
    EXPECT_EQ(small->GetImageCount(), 0);
    scene.captures->UnregisterWindow(&window);

    // Removing every set but the presentation captures: the study's set is gone, not made.
    scene.captures->GetCaptureSet(L"Presentation");
    EXPECT_EQ(scene.captures->RemoveAllCaptureSets(), 0);
    EXPECT_EQ(scene.captures->GetSet(scene.study->GetStudyUID()), nullptr);
    EXPECT_NE(scene.captures->GetSet(L"Presentation"), nullptr);
    EXPECT_EQ(scene.captures->RemoveCaptureSet(L"none"), 0);
}

namespace imagecapturetest {

// The text of a value that is ASCII.
std::string Ascii(const CString& text) { return std::string(text.GetString(), text.GetString() + text.GetLength()); }

// One 10 x 8 grey capture of the source's attributes into the set; 1 when kept.
int CaptureInto(IXCaptureSet* set, CDcmObject& header, unsigned char shade)
{
    _FRAME_INFO frame;
    frame.nColumns = 10;
    frame.nRows = 8;
    frame.strPhotometric = L"MONOCHROME2";
    std::vector<unsigned char> pixels(80);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(shade + i);
    return set != nullptr ? set->AddCaptureFrame(L"Shot", &header, nullptr, &frame, pixels.data(), 1, 0, 1, -1, 0, 0)
                          : 0;
}

std::filesystem::path PathOf(IXCaptureSet* set, int index)
{
    return std::filesystem::path(set->GetFilePath(index).GetString());
}

} // namespace imagecapturetest

// The manager's sets in order with the current one, its windows, and what its clean-up deletes:
// the other sets' files, then the folder's DICOM files only when no presentation capture is left,
// and never anything without a capture folder of its own.
TEST(ImageCaptureTest, TheManagersSetsWindowsAndCleanUp)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    CDcmObject header;
    ASSERT_TRUE(scene.Ready() && scene.ReadSource(header));
    {
        // Without a capture folder of its own the clean-up leaves the working folder's files.
        const std::filesystem::path stray = std::filesystem::current_path() / "stray-capture.dcm";
        std::ofstream(stray) << "x";
        CXCaptureManager fresh;
        EXPECT_EQ(fresh.CleanUp(), 0);
        EXPECT_TRUE(std::filesystem::exists(stray));
        std::filesystem::remove(stray);
    }
    CXCaptureManager manager;
    EXPECT_EQ(manager.FindSet(L"A"), nullptr);
    EXPECT_EQ(manager.CreateSet(L"Presentation", 5), nullptr);  // made by the name lookup instead
    ASSERT_NE(manager.FindSet(L"Presentation"), nullptr);
    EXPECT_EQ(manager.FindSet(L"presentation"), nullptr);
    EXPECT_EQ(manager.FindSetIndex(L"presentation"), 0);
    EXPECT_EQ(manager.FindSetIndex(L"PRESENTATION"), 0);  // still the one set
    IXCaptureSet* a = manager.CreateSet(L"A", 7);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(manager.CreateSet(L"A", 8), nullptr);
    EXPECT_EQ(manager.CreateSet(L"", 8), nullptr);
    EXPECT_EQ(manager.FindSetIndex(L"B"), -1);
    EXPECT_EQ(manager.GetCurrentSet(), nullptr);
    EXPECT_EQ(manager.SelectSet(1), a);
    EXPECT_EQ(manager.SelectSet(2), nullptr);
    EXPECT_EQ(manager.GetCurrentSet(), a);  // a bad index keeps the current set

    CWnd window;
    EXPECT_EQ(manager.RegisterWindow(nullptr), 0);
    EXPECT_EQ(manager.RegisterWindow(&window), 1);
    EXPECT_EQ(manager.RegisterWindow(&window), 0);
    EXPECT_EQ(manager.FindWindowIndex(&window), 0);
    EXPECT_EQ(manager.UnregisterWindow(&window), 1);
    EXPECT_EQ(manager.UnregisterWindow(&window), 0);
    EXPECT_EQ(manager.FindWindowIndex(&window), -1);

    IXCaptureSet* presentation = manager.FindSet(L"Presentation");
    ASSERT_EQ(CaptureInto(a, header, 10), 1);
    ASSERT_EQ(CaptureInto(presentation, header, 20), 1);
    const std::filesystem::path inA = PathOf(a, 0), inPresentation = PathOf(presentation, 0);
    EXPECT_EQ(testkit::DcmdumpValue(inA, "0020,0011"), "7");
    EXPECT_EQ(testkit::DcmdumpValue(inPresentation, "0020,0011"), "1000");
    EXPECT_EQ(inA.extension(), ".DCM");
    CString id, name, modality, date = L"kept";
    a->GetPatientInfo(0, id, name, modality, date);
    EXPECT_EQ(Ascii(id), testkit::DcmdumpValue(scene.source, "0010,0020"));
    EXPECT_EQ(Ascii(modality), testkit::DcmdumpValue(inA, "0008,0060"));
    EXPECT_EQ(Ascii(date), testkit::DcmdumpValue(scene.source, "0008,0020"));
    a->GetPatientInfo(3, id, name, modality, date);  // outside the set: untouched
    EXPECT_EQ(Ascii(date), testkit::DcmdumpValue(scene.source, "0008,0020"));

    CString folder;
    const std::filesystem::path own(manager.GetCaptureFolder(folder).GetString());
    ASSERT_FALSE(own.empty());
    std::ofstream(own / "earlier.dcm") << "x";
    std::ofstream(own / "notes.txt") << "x";
    std::filesystem::create_directory(own / "folder.dcm");

    // Presentation captures left: the other sets go with their files, nothing else.
    EXPECT_EQ(manager.CleanUp(), 1);
    EXPECT_EQ(manager.FindSet(L"A"), nullptr);
    EXPECT_EQ(manager.GetCurrentSet(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(inA));
    EXPECT_TRUE(std::filesystem::exists(inPresentation));
    EXPECT_TRUE(std::filesystem::exists(own / "earlier.dcm"));
    // None left: the folder's DICOM files go, the rest stays.
    EXPECT_EQ(manager.RemoveSetByName(L"Presentation"), 1);
    EXPECT_FALSE(std::filesystem::exists(inPresentation));
    EXPECT_EQ(manager.RemoveSet(5), 0);
    EXPECT_EQ(manager.CleanUp(), 0);
    EXPECT_FALSE(std::filesystem::exists(own / "earlier.dcm"));
    EXPECT_TRUE(std::filesystem::exists(own / "notes.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(own / "folder.dcm"));
    std::filesystem::remove(own / "notes.txt");
    std::filesystem::remove(own / "folder.dcm");
}

// Captures converted in place are JPEG lossless files whose pixels, decoded by dcmdjpeg, are the
// capture's own.
TEST(ImageCaptureTest, ConvertedCapturesKeepTheirPixels)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    CDcmObject header;
    ASSERT_TRUE(scene.Ready() && scene.ReadSource(header));
    CXCaptureManager manager;
    IXCaptureSet* set = manager.CreateSet(L"Convert", 3);
    ASSERT_EQ(CaptureInto(set, header, 30), 1);
    ASSERT_EQ(CaptureInto(set, header, 90), 1);
    const std::filesystem::path before = CaptureFolder() / "before.dcm";
    std::filesystem::copy_file(PathOf(set, 1), before, std::filesystem::copy_options::overwrite_existing);

    CStringList written;
    EXPECT_EQ(manager.ConvertCaptures(L"none", 0, 2, written), 0);
    EXPECT_EQ(manager.ConvertCaptures(L"Convert", 1, 9, written), 1);
    ASSERT_EQ(written.GetCount(), 1);
    EXPECT_EQ(testkit::DcmdumpAnyValue(PathOf(set, 0), "0002,0010"), "=LittleEndianImplicit");  // outside the range
    EXPECT_EQ(testkit::DcmdumpAnyValue(PathOf(set, 1), "0002,0010"), "=JPEGLossless:Non-hierarchical-1stOrderPrediction");
    const std::filesystem::path decoded = CaptureFolder() / "decoded.dcm";
    ASSERT_EQ(testkit::RunTool("dcmdjpeg " + testkit::Quote(PathOf(set, 1)) + " " + testkit::Quote(decoded)), 0);
    std::string output;
    testkit::RunPython("-c " +
                           testkit::Quote("import sys, numpy, pydicom\n"
                                          "a, b = (pydicom.dcmread(f).pixel_array for f in sys.argv[1:3])\n"
                                          "print(numpy.array_equal(a, b))\n") +
                           " " + testkit::Quote(before) + " " + testkit::Quote(decoded),
                       &output);
    EXPECT_EQ(output, "True\n");
}

// A screen area handed over as RGB rows is kept as a true colour secondary capture that
// dciodvfy accepts, its pixels as given (pydicom); an empty area adds nothing.
TEST(ImageCaptureTest, AScreenAreaIsKeptAsItsRgbPixels)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    CDcmObject header;
    ASSERT_TRUE(scene.Ready() && scene.ReadSource(header));
    CXCaptureManager manager;
    IXCaptureSet* set = manager.GetSet(L"Presentation");
    ASSERT_NE(set, nullptr);
    _CAPTURE_IMAGE_HEADER rgb;
    rgb.Width = 6;
    rgb.Height = 4;
    std::vector<unsigned char> pixels(6 * 4 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i * 7);
    _CAPTURE_IMAGE_HEADER empty = rgb;
    empty.Width = 0;
    EXPECT_EQ(set->AddImage(L"Area", &header, empty, pixels.data()), 0);
    EXPECT_EQ(set->AddImage(L"Area", &header, rgb, nullptr), 0);
    ASSERT_EQ(set->AddImage(L"Area", &header, rgb, pixels.data()), 1);
    const std::filesystem::path file = PathOf(set, 0);
    std::string report;
    testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
    {
        std::ofstream raw(CaptureFolder() / "area.raw", std::ios::binary);
        raw.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    }
    std::string output;
    testkit::RunPython(
        "-c " +
            testkit::Quote("import sys, numpy, pydicom\n"
                           "d = pydicom.dcmread(sys.argv[1])\n"
                           "raw = numpy.fromfile(sys.argv[2], dtype=numpy.uint8).reshape(4, 6, 3)\n"
                           "print(d.SeriesNumber, d.SeriesDescription, numpy.array_equal(d.pixel_array, raw))\n") +
            " " + testkit::Quote(file) + " " + testkit::Quote(CaptureFolder() / "area.raw"),
        &output);
    EXPECT_EQ(output, "1000 Captured Image True\n");
}

// The files of a study's captures between two indexes, both included, clipped to the set; a
// study without captures lists nothing and gets no set.
TEST(ImageCaptureTest, TheCaptureFilesOfAStudyAreListedBetweenTwoIndexes)
{
    using namespace imagecapturetest;
    CaptureScene scene;
    ASSERT_TRUE(scene.Ready());
    IXCaptureSet* set = scene.StudySet();
    set->RemoveAll();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(scene.param.CaptureImageOnly(L"Image", 0), 1);
    const CString uid = scene.study->GetStudyUID();
    IXCaptureManager& captures = *scene.captures;
    const auto paths = [set](std::initializer_list<int> indexes) {
        std::vector<CString> files;
        for (int i : indexes)
            files.push_back(set->GetFilePath(i));
        return files;
    };
    EXPECT_EQ(captures.GetCaptureFiles(uid, 1, 2), paths({1, 2}));
    EXPECT_EQ(captures.GetCaptureFiles(uid, -4, 9), paths({0, 1, 2}));
    EXPECT_EQ(captures.GetCaptureFiles(uid, 2, 2), paths({2}));
    EXPECT_TRUE(captures.GetCaptureFiles(uid, 2, 1).empty());
    EXPECT_TRUE(captures.GetCaptureFiles(L"1.2.999", 0, 2).empty());
    EXPECT_EQ(captures.GetSet(L"1.2.999"), nullptr);
    EXPECT_TRUE(captures.GetCaptureFiles(L"", 0, 2).empty());
    for (const CString& file : paths({0, 1, 2}))
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(file.GetString())));
    set->RemoveAll();
}
