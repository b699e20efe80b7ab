// A series built from Part 10 files made with dump2dcm, checked against dcmdump.
#include "StudyTestKit.h"

#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace seriesfilestest {

namespace fs = std::filesystem;
using studytest::MakeDicom;

// Writes small DICOM files with dump2dcm, builds a CVDataSeriesInfo from their paths and compares
// it with what dcmdump prints for the same files, so most expected texts come from a second
// reader. ImageLines gives the header of one image, and kSeriesTexts pairs tags with the getters
// that should return them. The files are read while the series is constructed, which needs the
// toolkit application a Session provides. Files that cannot be read are left out, and the others
// keep the order of their paths. One test replaces a line of ImageLines by its index, so the order
// of those lines matters.
std::vector<std::string> ImageLines(const std::string& modality, const std::string& sopClass, int number)
{
    // The number goes into the SOP instance UID, the instance number and the position: image 2
    // ends in .2 and lies at z = 10. The other lines depend only on modality and class, so images
    // of one modality share a series UID.
    const std::string n = std::to_string(number);
    return {
        "(0008,0016) UI [" + sopClass + "]",
        "(0008,0018) UI [1.2.826.0.1.3680043.10.1437.7." + modality + "." + n + "]",
        "(0008,0021) DA [20240305]",
        "(0008,0031) TM [101500]",
        "(0008,0060) CS [" + modality + "]",
        "(0008,0070) LO [ACME Imaging]",
        "(0008,0090) PN [Referrer^Rita]",
        "(0008,1010) SH [STATION7]",
        "(0008,103e) LO [Series of " + modality + "]",
        "(0008,1090) LO [Scanner 9000]",
        "(0018,0015) CS [CHEST]",
        "(0018,0087) DS [1.5]",
        "(0018,1030) LO [Protocol " + modality + "]",
        "(0018,1050) DS [0.35]",
        "(0018,5100) CS [HFS]",
        "(0018,5101) CS [AP]",
        "(0020,000d) UI [1.2.826.0.1.3680043.10.1437.7]",
        "(0020,000e) UI [1.2.826.0.1.3680043.10.1437.7." + modality + "]",
        "(0020,0011) IS [3]",
        "(0020,0013) IS [" + n + "]",
        "(0020,0032) DS [-100\\-100.5\\" + std::to_string(number * 5) + "]",
        "(0020,0052) UI [1.2.826.0.1.3680043.10.1437.7.99]",
        "(0020,0060) CS [R]",
        "(0028,0010) US 4",
        "(0028,0011) US 4",
    };
}

// Pairs a tag, written as dcmdump takes it, with the getter that should return its value. The
// getter is a plain function pointer, so the lambdas in the table cannot capture anything.
struct SeriesText {
    const char* tag;
    CString (*get)(CVDataSeriesInfo&);
};

// Holds only texts that are expected for both modalities. Magnetic field strength depends on the
// modality and is checked separately.
const SeriesText kSeriesTexts[] = {
    {"0020,0011", [](CVDataSeriesInfo& s) { return s.GetSeriesNO(); }},
    {"0008,0060", [](CVDataSeriesInfo& s) { return s.GetModality(); }},
    {"0020,000e", [](CVDataSeriesInfo& s) { return s.GetSeriesUID(1, -1); }},
    {"0008,0021", [](CVDataSeriesInfo& s) { return s.Attributes().GetSeriesDate(); }},
    {"0008,103e", [](CVDataSeriesInfo& s) { return s.GetSeriesDescription(); }},
    {"0008,0070", [](CVDataSeriesInfo& s) { return s.Attributes().GetManufacturer(); }},
    {"0008,1010", [](CVDataSeriesInfo& s) { return s.Attributes().GetStationName(); }},
    {"0008,1090", [](CVDataSeriesInfo& s) { return s.Attributes().GetModelName(); }},
    {"0008,0090", [](CVDataSeriesInfo& s) { return s.Attributes().GetReferringPhysician(); }},
    {"0018,1050", [](CVDataSeriesInfo& s) { return s.Attributes().GetSpatialResolution(); }},
    {"0018,5100", [](CVDataSeriesInfo& s) { return s.Attributes().GetPatientPosition(); }},
    {"0020,0060", [](CVDataSeriesInfo& s) { return s.GetSeriesLaterality(); }},
    {"0018,5101", [](CVDataSeriesInfo& s) { return s.GetSeriesViewPos(); }},
    {"0018,1030", [](CVDataSeriesInfo& s) { return s.GetSeriesProtocolName(); }},
    {"0020,0052", [](CVDataSeriesInfo& s) { return s.GetFrameOfReferenceUID(); }},
};

TEST(SeriesFilesTest, SeriesTextsAreTheFirstFilesAsDcmdumpPrintsThem)
{
    studytest::Session session;
    ASSERT_TRUE(session.Started());
    // Two modalities are run because a series takes the magnetic field strength for MR but not for
    // CT.
    const struct {
        const char* modality;
        const char* sopClass;
    } kinds[] = {{"CT", "1.2.840.10008.5.1.4.1.1.2"}, {"MR", "1.2.840.10008.5.1.4.1.1.4"}};
    for (const auto& kind : kinds) {
        const fs::path folder = studytest::Scratch(std::string("files_") + kind.modality);
        std::vector<fs::path> files;
        for (int i = 1; i <= 3; ++i) {
            files.push_back(folder / ("IMG" + std::to_string(i)));
            ASSERT_TRUE(MakeDicom(files.back(), ImageLines(kind.modality, kind.sopClass, i)));
        }
        // The constructor takes a bare array and a count, so the vector has to stay alive during
        // the call. It is also compared with the stored paths further down.
        std::vector<CString> paths = studytest::Paths(files);
        CVDataSeriesInfo series(paths.data(), static_cast<int>(paths.size()), nullptr);
        ASSERT_EQ(series.GetInstanceCount(), 3) << kind.modality;
        EXPECT_EQ(series.Instances().GetShownImageCount(), 3);
        for (const SeriesText& text : kSeriesTexts) {
            EXPECT_EQ(CString(text.get(series)), CString(studytest::DcmdumpValue(files[0], text.tag).c_str()))
                << kind.modality << " " << text.tag;
        }
        // Both kinds of file carry 1.5 here. Only the MR series reports it, while the CT series
        // leaves the text empty although the header has a value.
        const CString field = CString(studytest::DcmdumpValue(files[0], "0018,0087").c_str());
        EXPECT_EQ(series.Attributes().GetMagneticFieldStrength(),
                  std::string(kind.modality) == "MR" ? field : CString());
        for (int i = 0; i < 3; ++i) {
            CVDataInstanceInfo* instance = series.GetInstanceInfo(i);
            ASSERT_NE(instance, nullptr);
            // Instance i must come from file i. The instance number counts from 1 and the index
            // from 0, so the third file has number 3 and is found at index 2.
            EXPECT_EQ(instance->GetSOPInstanceUID(),
                      CString(studytest::DcmdumpValue(files[static_cast<size_t>(i)], "0008,0018").c_str()));
            EXPECT_EQ(instance->Identity().GetLocalFullPath(), paths[static_cast<size_t>(i)]);
            EXPECT_EQ(instance->GetInstanceNo(), i + 1);
            EXPECT_EQ(series.Instances().FindSOPIndex(instance->GetSOPInstanceUID()), i);
        }
        // The DICOM-file constructor builds no sequences.
        EXPECT_EQ(series.GetSequenceCount(), 0);
    }
}

// The headers say CT, but the SOP class is that of a grayscale presentation state. When every file
// is of that kind, the class overrides the modality and the series becomes PR, which also makes it
// a non-image series.
TEST(SeriesFilesTest, PresentationStatesAloneMakeAPresentationStateSeries)
{
    studytest::Session session;
    const fs::path folder = studytest::Scratch("files_pr");
    std::vector<fs::path> files;
    for (int i = 1; i <= 2; ++i) {
        files.push_back(folder / ("PS" + std::to_string(i)));
        ASSERT_TRUE(MakeDicom(files.back(), {
                                                "(0008,0016) UI [1.2.840.10008.5.1.4.1.1.11.1]",
                                                "(0008,0018) UI [1.2.3.4.5." + std::to_string(i) + "]",
                                                "(0008,0060) CS [CT]",
                                                "(0020,000e) UI [1.2.3.4]",
                                            }));
    }
    std::vector<CString> paths = studytest::Paths(files);
    CVDataSeriesInfo series(paths.data(), 2, nullptr);
    EXPECT_EQ(series.GetModality(), L"PR");
    EXPECT_EQ(series.IsNonImageSeries(), 1);

    // With one image among them the modality stays.
    files.push_back(folder / "IMG");
    ASSERT_TRUE(MakeDicom(files.back(), ImageLines("CT", "1.2.840.10008.5.1.4.1.1.2", 1)));
    paths = studytest::Paths(files);
    CVDataSeriesInfo mixed(paths.data(), 3, nullptr);
    EXPECT_EQ(mixed.GetModality(), L"CT");
}

// Four unreadable files stand before two readable ones. The series must skip the first four, close
// the gap and write a trace for each.
TEST(SeriesFilesTest, BadFilesAreLeftOutWithATraceNamingThem)
{
    studytest::Session session;
    const fs::path folder = studytest::Scratch("files_bad");
    const fs::path good = folder / "GOOD";
    ASSERT_TRUE(MakeDicom(good, ImageLines("CT", "1.2.840.10008.5.1.4.1.1.2", 1)));
    const fs::path text = folder / "TEXT";
    std::ofstream(text) << "this is no DICOM file";
    const fs::path empty = folder / "EMPTY";
    // Opening the stream already creates the file; nothing is written, so it has a length of zero.
    std::ofstream(empty).flush();
    const fs::path truncated = folder / "TRUNCATED";
    {
        std::ifstream in(good, std::ios::binary);
        // The extra parentheses keep the compiler from reading this as a function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Two thirds of the bytes remain, 600 of 900 for example, so the file still begins like a
        // Part 10 file but ends too early.
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
    }
    const fs::path numbers = folder / "NUMBERS";
    std::vector<std::string> lines = ImageLines("CT", "1.2.840.10008.5.1.4.1.1.2", 2);
    // Entry 19 of ImageLines is the instance number; adding or removing a line before it shifts
    // this index. The text is no integer, yet the file still reads, so it is kept with instance
    // number 0.
    lines[19] = "(0020,0013) IS [abc]";
    ASSERT_TRUE(MakeDicom(numbers, lines)) << "dump2dcm takes the text as it stands";

    // Indexes 0 to 3 are the files expected in the trace. Indexes 4 and 5 become instances 0 and
    // 1.
    const std::vector<fs::path> files = {folder / "MISSING", text, empty, truncated, good, numbers};
    std::vector<CString> paths = studytest::Paths(files);
    const fs::path traceFolder = studytest::Scratch("files_bad_trace");
    // The folder has to be set before the series is built, since the traces are written during
    // construction. The trace file is then found and read before the folder is changed back.
    corbant::SetTraceFolder(CString(traceFolder.wstring().c_str()));
    CVDataSeriesInfo series(paths.data(), static_cast<int>(paths.size()), nullptr);
    std::ifstream traceFile(fs::path(corbant::GetTraceFilePath().str()));
    const std::string traces((std::istreambuf_iterator<char>(traceFile)), std::istreambuf_iterator<char>());
    corbant::SetTraceFolder(CString());
    ASSERT_EQ(series.GetInstanceCount(), 2);
    EXPECT_EQ(series.GetInstanceInfo(0)->Identity().GetLocalFullPath(), paths[4]);
    EXPECT_EQ(series.GetInstanceInfo(1)->GetInstanceNo(), 0);
    // The index is the position among the instances kept, not among the paths: the sixth path gets
    // index 1.
    EXPECT_EQ(series.GetInstanceInfo(1)->GetInstanceIndex(), 1);
    EXPECT_EQ(series.Instances().FindSOPIndex(series.GetInstanceInfo(1)->GetSOPInstanceUID()), 1);
    // The series texts come from the first file that reads.
    EXPECT_EQ(series.GetModality(), L"CT");
    EXPECT_EQ(series.GetSeriesNO(), L"3");
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(traces.find(files[static_cast<size_t>(i)].string()), std::string::npos) << files[static_cast<size_t>(i)];

    // A null array is accepted together with a count of 0 and gives an empty series.
    CVDataSeriesInfo none(nullptr, 0, nullptr);
    EXPECT_EQ(none.GetInstanceCount(), 0);
}

// ScopedLookups stands in for the Session, so no toolkit application is registered. The file
// itself is valid, as dump2dcm makes it without that application; the empty series comes from the
// missing reader alone.
TEST(SeriesFilesTest, WithoutTheToolkitApplicationNoFileIsRead)
{
    ScopedLookups lookups;
    const fs::path folder = studytest::Scratch("files_noapp");
    ASSERT_TRUE(MakeDicom(folder / "IMG", ImageLines("CT", "1.2.840.10008.5.1.4.1.1.2", 1)));
    std::vector<CString> paths = studytest::Paths({folder / "IMG"});
    CVDataSeriesInfo series(paths.data(), 1, nullptr);
    EXPECT_EQ(series.GetInstanceCount(), 0);
}

} // namespace seriesfilestest
