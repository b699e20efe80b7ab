// The overlay text of a frame against the values dcmdump prints, formatted as the overlay
// shows them, over files made with dump2dcm.
#include "InstanceTestKit.h"

#include "Ambrel/DcmObject.h"
#include "api/host/IVLoader.h"
#include "api/host/IXInfoFromServer.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace overlaytexttest {

namespace fs = std::filesystem;

// Hands out the header the instance's store holds, as the loader does once it read it.
class StoreLoader : public IVLoader {
public:
    // Lends the pointer that the instance's store keeps; the caller does not come to own it. The
    // result is written in both cases, and the answer is 0 when the store has no header.
    int Request(int, void* target, CString&, CString&, void** result, int, int, int) override
    {
        auto* instance = static_cast<CVDataInstanceInfo*>(target);
        CDcmObject* header = instance->GetImageData()->GetDcmObject();
        instance->ReleaseImageData();
        *result = header;
        return header != nullptr ? corbant::kLoaderHeaderDelivered : 0;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
};

// Answers 0 to the questions these tests do not vary. The unit decides how a compression force is
// written: 0 gives kgf and 1 gives lbs.
class ForceUnit : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    int GetForceUnit() override { return unit; }
    int unit = 0;
};

// The expected text comes from dcmdump, so it does not depend on the toolkit that the overlay
// itself reads through.
std::string Dumped(const fs::path& file, const char* tag)
{
    return testkit::DcmdumpValue(file, tag);
}

// Widens byte by byte, which is right for the plain ASCII values used here but would not decode
// other character sets.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

class OverlayText : public ::testing::Test {
protected:
    // Makes the file, hangs a series of that one file under the study and parses the header into
    // the instance and the study. It returns void because the ASSERT macros of gtest can only be
    // used in such functions.
    void Build(const std::string& name, std::vector<std::string> lines)
    {
        ASSERT_TRUE(session.Started());
        file = instancetest::Scratch("overlay_" + name) / "IMG";
        // Every file gets the same identifiers and a matrix of 512 by 512 at a spacing of 0.5,
        // from which the field of view is worked out.
        lines.insert(lines.end(), {"(0008,0018) UI [1.2.826.0.1.3680043.10.1437.5.1]", "(0020,000d) UI [1.2.5]",
                                   "(0020,000e) UI [1.2.5.1]", "(0028,0010) US 512", "(0028,0011) US 512",
                                   "(0028,0030) DS [0.5\\0.5]"});
        ASSERT_TRUE(testkit::MakeDicom(file, lines));
        std::vector<CString> paths = {CString(file.wstring().c_str())};
        series = new CVDataSeriesInfo(paths.data(), 1, &study);
        study.AddSeries(series, 0);
        instance = series->GetInstanceInfo(0);
        ASSERT_NE(instance, nullptr);
        CDcmObject* header = instance->GetImageData()->GetDcmObject();
        instance->ReleaseImageData();
        ASSERT_EQ(instance->ParseDICOMDIRInfo(header), 2);
        study.ParseStudyDICOMDIRInfo(header);
        // The overlay asks the loader for values that the parsed records do not hold, so it has to
        // be registered before the first call of Text.
        session.Lookups().SetViewer(corbant::kViewerLoader, &loader);
        session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, &force);
    }
    // A missing format is passed on as a null pointer and not as an empty string. The answer of
    // the call is handed out through result, since the text alone does not show it.
    CString Text(unsigned int tag, const wchar_t* format = nullptr, int frame = 0, int* result = nullptr)
    {
        CString text;
        CString number = format != nullptr ? CString(format) : CString();
        const int answer = instance->GetFrameInfo(frame)->GetDICOMInfo(tag, 0, &text, format != nullptr ? &number : nullptr);
        if (result != nullptr)
            *result = answer;
        return text;
    }

    // Members are destroyed in reverse order, so the study goes first and the loader, the unit and
    // the session outlive it.
    instancetest::Session session;
    StoreLoader loader;
    ForceUnit force;
    instancetest::TestStudy study;
    CVDataSeriesInfo* series = nullptr;
    CVDataInstanceInfo* instance = nullptr;
    fs::path file;
};

TEST_F(OverlayText, RecordValuesDatesAndLabelledNumbers)
{
    Build("ct", {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.2]", "(0008,0060) CS [CT]", "(0008,0020) DA [20240301]",
                 "(0008,0030) TM [093015]", "(0008,0050) SH [ACC77]", "(0010,0010) PN [DOE^JANE]",
                 "(0018,0050) DS [2.5]", "(0018,0060) DS [120]", "(0018,1120) DS [0]", "(0018,1130) DS [152.5]",
                 "(0018,1152) IS [250]", "(0018,0088) DS [3]", "(0020,0011) IS [4]", "(0020,0013) IS [17]",
                 "(0020,1041) DS [-12.75]", "(0020,0032) DS [-100\\-90.5\\12.25]",
                 "(0020,0037) DS [1\\0\\0\\0\\1\\0]", "(0008,0081) ST [1 Main Street]", "(0018,1008) LO [GANTRY-7]",
                 "(0018,11a2) DS [100]", "(0018,1020) LO [V1\\V2]", "(0010,2160) SH [EG]"});
    const std::string date = Dumped(file, "0008,0020");
    const CString shown = Text(0x00080020);
    ASSERT_EQ(shown.GetLength(), 10);
    // The separator is taken from the shown text itself, so the test fixes the order month, day,
    // year but not the character: 20240301 becomes 03, 01, 2024.
    const std::wstring separator(1, shown[2]);
    EXPECT_EQ(shown, Wide(date.substr(4, 2)) + separator + Wide(date.substr(6, 2)) + separator + Wide(date.substr(0, 4)));
    EXPECT_EQ(Text(0x00080030), L"09:30:15");
    EXPECT_EQ(Text(0x00080050), L"Acc:" + Wide(Dumped(file, "0008,0050")));
    EXPECT_EQ(Text(0x00180050, L"%.1f"), L"SL : 2.5");
    EXPECT_EQ(Text(0x00180060, L"%.0f"), L"kV:120");
    EXPECT_EQ(Text(0x00181120, L"%.1f"), L"");  // a tilt of 0 shows nothing
    EXPECT_EQ(Text(0x00181130, L"%.1f"), L"152.5");
    EXPECT_EQ(Text(0x00181152), L"mAs:250");
    EXPECT_EQ(Text(0x00180088, L"%.1f"), L"sp3.0");
    EXPECT_EQ(Text(0x00200011), L"Srs:" + Wide(Dumped(file, "0020,0011")));
    EXPECT_EQ(Text(0x00200013), L"Img:17");
    EXPECT_EQ(Text(0x00201041, L"%.2f"), L"SP : -12.75");
    // 12.25 is exact in binary, so one decimal is a tie and rounds to the even digit, 12.2.
    EXPECT_EQ(Text(0x00200032, L"%.1f"), L"-100.0 X -90.5 X 12.2");
    EXPECT_EQ(Text(0x00280030), L"Pixel spacing(0.50,0.50)");
    // 512 pixels at 0.5 give 256 in both directions.
    EXPECT_EQ(Text(0xFFFEFFFE), L"FoV 256 x 256");
    // Frame index 0 is shown counted from 1.
    EXPECT_EQ(Text(0x00081160), L"Frm : 1");
    EXPECT_EQ(Text(0x00280010), L"512");

    // Header-only, raw and default reads.
    EXPECT_EQ(Text(0x00080081), Wide(Dumped(file, "0008,0081")));
    EXPECT_EQ(Text(0x00181008), L"GANTRY-7");
    // The backslash between the values of an element is shown as a slash.
    EXPECT_EQ(Text(0x00181020), L"V1/V2");
    EXPECT_EQ(Text(0x00102160), L"EG");
    // 100 N divided by 9.80665 is 10.197, shown as 10.20 kgf; the same force is 22.48 lbs once the
    // unit is switched.
    EXPECT_EQ(Text(0x001811A2, L"%.2f"), L"10.20 kgf(100.00 N)");
    force.unit = 1;
    EXPECT_EQ(Text(0x001811A2, L"%.2f"), L"22.48 lbs(100.00 N)");
    EXPECT_EQ(Text(0x00180031), L"");  // a CT has no radiopharmaceutical

    // Starts at -1 so that the 0 expected below must have been written by the call.
    int result = -1;
    EXPECT_EQ(Text(0, nullptr, 0, &result), L"");
    EXPECT_EQ(result, 0);
    // The value EG was read above through the loader. With the loader gone the same tag gives an
    // empty text and 0.
    session.Lookups().SetViewer(corbant::kViewerLoader, nullptr);
    EXPECT_EQ(Text(0x00102160, nullptr, 0, &result), L"");
    EXPECT_EQ(result, 0);
}

TEST_F(OverlayText, AnglesPartialViewAndPerFrameItems)
{
    const fs::path pixels = instancetest::Scratch("overlay_pixels") / "pt.raw";
    {
        // The stream lives in a block of its own so that the file is flushed and closed before
        // dump2dcm reads it through the "=" line of the pixel data.
        std::ofstream out(pixels, std::ios::binary);
        // One frame is 512 * 512 = 262144 bytes of 8 bits each; three of them match the number of
        // frames in the header.
        const std::string frame(512 * 512, '\x01');
        for (int i = 0; i < 3; ++i)
            out << frame;
    }
    Build("pt", {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.128]", "(0008,0060) CS [PT]", "(0028,0008) IS [3]",
                 "(0028,0002) US 1", "(0028,0100) US 8", "(0028,0101) US 8", "(0028,0102) US 7",
                 "(7fe0,0010) OB =" + pixels.string(),
                 "(0018,1510) DS [-30]", "(0018,1511) DS [-12.5]", "(0054,0016) SQ (Sequence)",
                 "(fffe,e000) na (Item)", "(0018,0031) LO [FDG]", "(fffe,e00d) na (ItemDelimitationItem)",
                 "(fffe,e000) na (Item)", "(0018,0031) LO [NH3]", "(fffe,e00d) na (ItemDelimitationItem)",
                 "(fffe,e0dd) na (SequenceDelimitationItem)", "(0028,1352) SQ (Sequence)", "(fffe,e000) na (Item)",
                 "(0008,0100) SH [R-404CC]", "(fffe,e00d) na (ItemDelimitationItem)", "(fffe,e000) na (Item)",
                 "(0008,0100) SH [R-A104]", "(fffe,e00d) na (ItemDelimitationItem)",
                 "(fffe,e0dd) na (SequenceDelimitationItem)"});
    // The sign picks the label and the number is shown without it: -30 is RAO 30.0, and -12.5 in
    // the second angle is CAU 12.5.
    EXPECT_EQ(Text(0x00181510), L"RAO 30.0");
    EXPECT_EQ(Text(0x00181511), L"CAU 12.5");
    EXPECT_EQ(Text(0x00180031), L"FDG");
    // Text uses the frame's record without a check, so the frame has to exist first.
    ASSERT_NE(instance->GetFrameInfo(1), nullptr);
    EXPECT_EQ(Text(0x00180031, nullptr, 1), L"NH3");
    // The sequence has one item for frame 0 and one for frame 1. The third frame has no item and
    // shows nothing, not the value of another frame.
    EXPECT_EQ(Text(0x00180031, nullptr, 2), L"");
    // The file has no (0028,1350) element; the text comes from the two code items of the
    // (0028,1352) sequence.
    EXPECT_EQ(Text(0x00281350), L"PARTIAL VIEW: YES - Anterior/Lateral");
}

} // namespace overlaytexttest
