// The data unit: rows and their orders against pydicom, frames by caller through a fake
// loader, key images, saved state and scout synchronisation.
#include "StudyTestKit.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/Exception.h"
#include "base/MemFile.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "api/render3d/tests/VolumeRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace dataunittest {

namespace fs = std::filesystem;

// Written into each of the 30 files and handed back to the units as the series to show; the
// instance UIDs in MakeFiles repeat it as their stem.
constexpr const char* kSeriesUID = "1.2.826.0.1.3680043.10.1437.77";

class PreLoader : public studytest::FakeLoader {
public:
    // Each request replaces the list of the one before, so a test sees the frames of the last
    // request, in the order asked for.
    void RequestPre(void** frames, int count) override { preloaded.assign(frames, frames + count); }
    std::vector<void*> preloaded;
};

class Study : public CVDataStudyInfo {
public:
    void SetUID(const CString& uid) { Record().SetStudyUID(uid); }
};

// 30 MR files: shuffled numbers, two main axes, slice locations, content and echo times
// (some equal, so that the image number decides), both lateralities.
std::vector<fs::path> MakeFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (int i = 0; i < 30; ++i) {
        // As 7 and 30 share no factor, each number from 1 to 30 comes up once: i = 0 gives 1, i =
        // 1 gives 8, i = 5 gives 6.
        const int number = (i * 7) % 30 + 1;
        const bool axial = i % 2 == 0;
        // Runs from -8.5 to 7.5 and repeats after 17 files: files 0 and 17 both get -8.5, the
        // first axial and the second sagittal.
        const double location = (i * 13) % 17 - 8.5;
        char position[96];
        // The slice location goes into the coordinate along the plane's normal, z for the axial
        // files and x for the others, to agree with the orientations written below.
        std::snprintf(position, sizeof(position), "%g\\%g\\%g", axial ? -100.0 : location, axial ? -90.0 : -120.0,
                      axial ? location : 30.0 + i);
        char time[16];
        // File 4 gets hour 9 + 1 and minute 44, so "104400"; the hour turns with i mod 3, so times
        // do not simply rise with the file index.
        std::snprintf(time, sizeof(time), "%02d%02d00", 9 + (i % 3), (i * 11) % 60);
        const std::string uid = "1.2.826.0.1.3680043.10.1437.77." + std::to_string(i + 1);
        files.push_back(folder / ("IMG" + std::to_string(i)));
        // Echo times take just four values, 10 to 17.5, which leaves ties for the image number to
        // settle. Laterality is R where i is divisible by 3, ten files of the thirty, and the
        // laterality test counts on that.
        EXPECT_TRUE(studytest::MakeDicom(
            files.back(),
            {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.4]", "(0008,0018) UI [" + uid + "]", "(0008,0060) CS [MR]",
             "(0020,000d) UI [1.2.826.0.1.3680043.10.1437.7]", std::string("(0020,000e) UI [") + kSeriesUID + "]",
             "(0020,0011) IS [5]", "(0020,0013) IS [" + std::to_string(number) + "]",
             "(0020,0032) DS [" + std::string(position) + "]",
             std::string("(0020,0037) DS [") + (axial ? "1\\0\\0\\0\\1\\0" : "0\\1\\0\\0\\0\\-1") + "]",
             "(0020,1041) DS [" + std::to_string(location) + "]", "(0008,0023) DA [20240301]",
             std::string("(0008,0033) TM [") + time + "]", "(0018,0081) DS [" + std::to_string(10 + (i % 4) * 2.5) + "]",
             std::string("(0020,0062) CS [") + (i % 3 == 0 ? "R" : "L") + "]", "(0028,0010) US 4",
             "(0028,0011) US 4", "(0028,0030) DS [0.5\\0.5]"}));
    }
    return files;
}

// Maps each sort type to the SOP instance UIDs in the order the script expects. A line of its
// output is the type followed by the UIDs; they are plain ASCII, so widening them character by
// character is enough to compare them with RowOrder.
std::map<int, std::vector<std::wstring>> OracleOrders(const std::vector<fs::path>& files)
{
    std::string arguments;
    for (const fs::path& file : files)
        arguments += " " + testkit::Quote(file);
    std::string output;
    EXPECT_EQ(testkit::RunPython(testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "sort_orders.py") +
                                     arguments,
                                 &output),
              0)
        << output;
    std::map<int, std::vector<std::wstring>> orders;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int kind = 0;
        words >> kind;
        std::string uid;
        while (words >> uid)
            orders[kind].push_back(std::wstring(uid.begin(), uid.end()));
    }
    return orders;
}

// Reads the order through the unit's own row access, so it shows what a caller would see after a
// sort.
std::vector<std::wstring> RowOrder(CVDataUnit& unit)
{
    std::vector<std::wstring> order;
    for (int i = 0; i < unit.GetNumOfInstance(); ++i)
        order.push_back(unit.GetInstanceInfo(static_cast<unsigned int>(i))->GetSOPInstanceUID().str());
    return order;
}

// The files are shared by the suite, but session and study are built anew for each test, so a test
// may change numbers, ordinals or fold modes without touching the next one.
class DataUnitFiles : public ::testing::Test {
protected:
    // The files are made once for the tests of the suite.
    static void SetUpTestSuite() { suiteFiles = MakeFiles(studytest::Scratch("data_unit_files")); }

    void SetUp() override
    {
        ASSERT_TRUE(session.Started());
        files = suiteFiles;
        std::vector<CString> paths = studytest::Paths(files);
        study = std::make_unique<Study>();
        study->SetUID(L"1.2.826.0.1.3680043.10.1437.7");
        auto* series = new CVDataSeriesInfo(paths.data(), static_cast<int>(paths.size()), study.get());
        // Checked before the series is added: the tests index 30 instances without further checks,
        // and the headers are parsed in a loop over this count.
        ASSERT_EQ(series->GetInstanceCount(), 30);
        ASSERT_NE(study->AddSeries(series, 0), 0);
        // What the loader does when it first reads each header.
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            CDcmObject* header = instance->GetImageData()->GetDcmObject();
            instance->ReleaseImageData();
            ASSERT_EQ(instance->ParseDICOMDIRInfo(header), 2);
        }
    }

    static std::vector<fs::path> suiteFiles;
    // Declared before the study, so that it is destroyed after it.
    studytest::Session session;
    std::vector<fs::path> files;
    std::unique_ptr<Study> study;
};

std::vector<fs::path> DataUnitFiles::suiteFiles;

TEST_F(DataUnitFiles, SortOrdersEqualThePydicomOrders)
{
    const auto orders = OracleOrders(files);
    // Guards the loop below, which would pass without checking a thing if the script printed no
    // orders.
    ASSERT_EQ(orders.size(), 11u);
    for (const auto& [kind, expected] : orders) {
        // The last argument, -1, sets no laterality filter, so all 30 instances must become rows
        // whatever the sort type.
        CVDataUnit unit(study.get(), CString(kSeriesUID), CString(), 1, kind, -1);
        ASSERT_EQ(unit.GetNumOfInstance(), 30) << kind;
        EXPECT_EQ(RowOrder(unit), expected) << "sort type " << kind;
        EXPECT_EQ(unit.GetAppliedSortType(), kind);
    }
    // Sort type 10 on the whole series restores the series' order.
    CVDataUnit unit(study.get(), CString(kSeriesUID), CString(), 1, 2, -1);
    // The unit starts under sort type 2, so its rows have to move for the series' order to come
    // back.
    unit.ChangeSortingOrder(10);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(unit.GetInstanceInfo(static_cast<unsigned int>(i)), study->GetSeriesInfo(0)->GetInstanceInfo(i));
}

TEST_F(DataUnitFiles, ComparatorsAreConsistentOverEveryPairWithNullRows)
{
    CVDataSeriesInfo* series = study->GetSeriesInfo(0);
    // Null rows stand at both ends, so instance i of the series is frames[i + 1]; the checks by
    // index at the end rely on this shift.
    std::vector<CVDataFrameInfo*> frames = {nullptr};
    for (int i = 0; i < series->GetInstanceCount(); ++i)
        frames.push_back(series->GetInstanceInfo(i)->GetFrameInfo(0));
    frames.push_back(nullptr);
    // Two instances that share every key of sort type 11.
    series->GetInstanceInfo(1)->Identity().SetOrdinal(4);
    series->GetInstanceInfo(2)->Identity().SetOrdinal(4);
    for (int kind = 1; kind <= 14; ++kind) {
        for (CVDataFrameInfo* a : frames) {
            EXPECT_EQ(CVDataUnit::CompareRows(kind, a, a), 0) << kind;
            for (CVDataFrameInfo* b : frames) {
                const int ab = CVDataUnit::CompareRows(kind, a, b);
                const int ba = CVDataUnit::CompareRows(kind, b, a);
                // Swapping the arguments must swap the sign, and equality must hold both ways. A
                // sort handed a comparator that breaks this has no defined result.
                EXPECT_EQ(ab > 0, ba < 0) << kind;
                EXPECT_EQ(ab == 0, ba == 0) << kind;
            }
            if (a != nullptr) {
                // A real frame comes before a null one, so empty rows gather at the end. Types 10
                // and 12 are left out of this check and type 1 is asked in their place.
                EXPECT_LT(CVDataUnit::CompareRows(kind == 10 || kind == 12 ? 1 : kind, a, nullptr), 0) << kind;
            }
        }
    }
    // Equal image numbers are equal under 1 and 2.
    series->GetInstanceInfo(3)->Identity().SetInstanceNo(series->GetInstanceInfo(4)->GetInstanceNo());
    // By the shift of one, frames[4] and frames[5] are instances 3 and 4, which were just given
    // the same number.
    EXPECT_EQ(CVDataUnit::CompareRows(1, frames[4], frames[5]), 0);
    EXPECT_EQ(CVDataUnit::CompareRows(2, frames[4], frames[5]), 0);
}

TEST_F(DataUnitFiles, LateralityFilterAndMammographyOrder)
{
    CVDataUnit right(study.get(), CString(kSeriesUID), CString(), 1, 1, 1);
    // Ten is the count of files whose index is divisible by 3, written with laterality R; the
    // value 1 selects these.
    EXPECT_EQ(right.GetNumOfInstance(), 10);
    for (int i = 0; i < right.GetNumOfInstance(); ++i)
        EXPECT_EQ(right.GetInstanceInfo(static_cast<unsigned int>(i))->GetImageLaterality(), L"R");
    // The filter works while the rows are built but is not reported afterwards: the unit answers
    // -1, as one built without a filter does.
    EXPECT_EQ(right.GetLateralityFilter(), -1);
    CVDataUnit both(study.get(), CString(kSeriesUID), CString(), 1, 1, 2);
    EXPECT_EQ(both.GetNumOfInstance(), 30);

    CVDataUnit mammo(study.get(), CString(kSeriesUID), CString(), 1, 1, -1);
    EXPECT_EQ(mammo.IsFolded(), 1);
    // The mammography sort also unfolds the unit, so there is one frame to a row: 30 frames remain
    // in total, and a second column in row 0 gives null.
    EXPECT_EQ(mammo.SortMammoDataUnit(), 2);
    EXPECT_EQ(mammo.IsFolded(), 0);
    EXPECT_EQ(mammo.GetNumOfTotalFrames(), 30);
    EXPECT_EQ(mammo.GetFrameInfo(0, 1), nullptr);
}

TEST(DataUnitTest, FramesOfAnInstanceAndConcatenations)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    std::wstring xml = L"<series><series_instance_uid>9.9</series_instance_uid><modality>MR</modality>";
    for (int i = 0; i < 10; ++i) {
        xml += L"<instance><sop_instance_uid>9.9." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
               std::to_wstring(i + 1) + L"</image_no>";
        // Instances 2 and 5 share a concatenation UID and the other eight have one each, which
        // makes nine concatenations. Instance 5 also has a second frame, so ten instances hold
        // eleven frames.
        if (i == 2 || i == 5)
            xml += L"<concate_uid>9.9.c</concate_uid>";
        else
            xml += L"<concate_uid>9.9.k" + std::to_wstring(i) + L"</concate_uid>";
        xml += L"<frame_info>1</frame_info>";
        if (i == 5)
            xml += L"<frame_info>2</frame_info>";
        xml += L"</instance>";
    }
    xml += L"</series>";
    ASSERT_TRUE(document->loadXML(CString((L"<study><study_instance_uid>9</study_instance_uid></study>"))));
    Study study;
    IXMLDOMDocumentPtr seriesDocument = CreateEmptyXMLDocument(FALSE);
    ASSERT_TRUE(seriesDocument->loadXML(CString(xml.c_str())));
    ASSERT_EQ(study.CreateSeries(seriesDocument->GetdocumentElement(), 0, 0, 0, 0), 2);
    CVDataSeriesInfo* series = study.GetSeriesInfo(0);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->GetConcateImageCount(), 9);

    CVDataUnit folded(&study, CString(L"9.9"), CString(), 1, 12, -1);
    ASSERT_EQ(folded.IsFolded(), 1);
    EXPECT_EQ(folded.GetNumOfInstance(), 9);
    // Row 2 gathers the frame of instance 2 and the two frames of instance 5. With the eight other
    // rows of one frame each, the total is 3 + 8 = 11.
    EXPECT_EQ(folded.GetNumOfFrame(2), 3);
    EXPECT_EQ(folded.GetNumOfTotalFrames(), 11);
    // Column 2 is the last frame of the joined row and belongs to instance 5, although the row
    // begins with instance 2.
    EXPECT_EQ(folded.GetFrameInfo(2, 2)->GetParentInstance(), series->GetInstanceInfo(5));
    EXPECT_EQ(folded.GetFrameInfo(2, 3), nullptr);
    EXPECT_EQ(folded.GetFrameInfo(9, 0), nullptr);
    EXPECT_EQ(folded.GetFrameInfo(-1, 0), nullptr);
    // Asking for a frame out of range gives null, but asking for the frame count of a missing row
    // throws; callers have to check the row before they ask.
    EXPECT_THROW(folded.GetNumOfFrame(9), CInvalidArgException);
    // Each unit on a study holds one reference to it, and one unit is alive at this point.
    EXPECT_EQ(study.ViewState().GetRefrenceCount(), 1);

    // The fold mode is read when a unit is built, so it is set before the next unit. That one gets
    // a row for each of the eleven frames, and the folded unit above is not looked at again.
    series->SetSeriesFoldMode(0);
    CVDataUnit unfolded(&study, CString(L"9.9"), CString(), 1, 12, -1);
    EXPECT_EQ(unfolded.GetNumOfInstance(), 11);
    EXPECT_EQ(unfolded.GetFrameInfo(0, 1), nullptr);
    // Asking for the mode the unit already has answers 0.
    EXPECT_EQ(unfolded.ApplyFrameMode(0), 0);

    // A unit made from one instance shows its middle frame: with two frames that is index 1, with
    // one frame index 0.
    CVDataUnit middle(series->GetInstanceInfo(5));
    EXPECT_EQ(middle.GetFrameInfo(0u), series->GetInstanceInfo(5)->GetFrameInfo(1));
    CVDataUnit single(series->GetInstanceInfo(0));
    EXPECT_EQ(single.GetFrameInfo(0u), series->GetInstanceInfo(0)->GetFrameInfo(0));

    CVDataUnit thumbnails(&study, 3, 1, 0);
    EXPECT_EQ(thumbnails.GetType(), L"DATA_THUMBNAIL");
    // The whole series is reduced to a single row, here standing for instance 5.
    EXPECT_EQ(thumbnails.GetNumOfInstance(), 1);
    EXPECT_EQ(thumbnails.GetInstanceInfo(0u), series->GetInstanceInfo(5));
}

// A study of 20 one-frame instances of one series, built from a worklist element.
std::unique_ptr<Study> TwentyInstances()
{
    std::wstring xml = L"<series><series_instance_uid>8.8</series_instance_uid><modality>CT</modality>";
    // Image number and list index differ by one: index 0 has number 1 and index 19 number 20.
    // Tests that sort by number rely on this to know which instance comes first.
    for (int i = 0; i < 20; ++i)
        xml += L"<instance><sop_instance_uid>8.8." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
               std::to_wstring(i + 1) + L"</image_no><frame_info>1</frame_info></instance>";
    xml += L"</series>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_TRUE(document->loadXML(CString(xml.c_str())));
    auto study = std::make_unique<Study>();
    study->SetUID(L"8");
    study->CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
    return study;
}

// Tied keys: equal image numbers keep the series' order under both number sorts; rows of one
// plane at one place (0 and -0 alike) go by number under the position sorts, both ways. The
// same orders come from the constructor (folded rows) and from re-sorting unfolded rows.
TEST(DataUnitTest, TiedKeysOfTheNumberAndPositionSorts)
{
    // The row's place in this table is its index in the series, and the expected orders below are
    // lists of these indices.
    const struct {
        int number;
        bool axial;  // else sagittal
        double place;  // along the plane's normal
    } rows[] = {{3, true, 1.0}, {1, true, 0.0}, {3, true, -0.0}, {2, true, 1.0},
                {1, false, 2.0}, {4, true, 0.0}, {2, false, -4.0}};
    // Type 1 sorts by number: instances 1 and 4 both have number 1 and stay in list order. Type 2
    // turns the numbers round but not the ties, so 0 still precedes 2. Type 3 puts the sagittal
    // rows first, 6 at -4 and 4 at 2, then the axial ones at 0 by number, 1, 2 and 5, then 3 and 0
    // at 1. Type 4 is the exact reverse of type 3.
    const struct {
        int sortType;
        std::vector<int> order;
    } cases[] = {
        {1, {1, 4, 3, 6, 0, 2, 5}},
        {2, {5, 0, 2, 3, 6, 1, 4}},
        {3, {6, 4, 1, 2, 5, 3, 0}},
        {4, {0, 3, 5, 2, 1, 4, 6}},
    };
    std::wstring xml = L"<series><series_instance_uid>7.7</series_instance_uid><modality>CT</modality>";
    for (size_t i = 0; i < std::size(rows); ++i)
        xml += L"<instance><sop_instance_uid>7.7." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
               std::to_wstring(rows[i].number) + L"</image_no><frame_info>1</frame_info></instance>";
    xml += L"</series>";
    Study study;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    ASSERT_TRUE(document->loadXML(CString(xml.c_str())));
    ASSERT_EQ(study.CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0), 2);
    CVDataSeriesInfo* series = study.GetSeriesInfo(0);
    ASSERT_EQ(series->GetInstanceCount(), static_cast<int>(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); ++i) {
        CVDataFrameInfo* frame = series->GetInstanceInfo(static_cast<int>(i))->GetFrameInfo(0);
        frame->FillImageOrientation(rows[i].axial ? L"1\\0\\0\\0\\1\\0" : L"0\\1\\0\\0\\0\\-1");
        // The main axis is worked out from the orientation, so the orientation has to be filled in
        // first.
        frame->CalcMainAxis();
        // The place is put on the coordinate along the normal, z or x; the two other coordinates
        // are the same for all rows of a plane and cannot decide an order.
        frame->Set3DPosition(rows[i].axial ? CVPoint3D<double>(5.0, 6.0, rows[i].place)
                                           : CVPoint3D<double>(rows[i].place, 6.0, 7.0));
    }
    const auto order = [&](CVDataUnit& unit) {
        std::vector<int> indices;
        for (int r = 0; r < unit.GetNumOfInstance(); ++r) {
            const CVDataInstanceInfo* instance = unit.GetInstanceInfo(static_cast<unsigned int>(r));
            int index = 0;
            // Finds the row's instance by its address. An instance that is not in the series gives
            // 7, the instance count, which no expected order contains.
            while (index < series->GetInstanceCount() && series->GetInstanceInfo(index) != instance)
                ++index;
            indices.push_back(index);
        }
        return indices;
    };
    for (const auto& c : cases) {
        // Both ways to an order are tried: a folded unit is sorted by its constructor, an unfolded
        // one by the explicit call below. The mode has to be set before each unit is built.
        series->SetSeriesFoldMode(1);
        CVDataUnit folded(&study, CString(L"7.7"), CString(), 1, c.sortType, -1);
        ASSERT_EQ(folded.IsFolded(), 1);
        EXPECT_EQ(order(folded), c.order) << "sort type " << c.sortType << ", folded";
        series->SetSeriesFoldMode(0);
        CVDataUnit unfolded(&study, CString(L"7.7"), CString(), 1, c.sortType, -1);
        ASSERT_EQ(unfolded.IsFolded(), 0);
        unfolded.ChangeSortingOrder(c.sortType);
        EXPECT_EQ(order(unfolded), c.order) << "sort type " << c.sortType << ", unfolded";
    }
}

// The number and position sorts read each instance's number as it stands when they sort, not
// as it stood when the rows were built: the loader fills numbers in from the headers later.
// The orders are those of the frames' own comparator, both folded and unfolded.
TEST(DataUnitTest, SortsReadTheNumbersAsTheyStandWhenTheySort)
{
    const std::unique_ptr<Study> study = TwentyInstances();
    CVDataSeriesInfo* series = study->GetSeriesInfo(0);
    ASSERT_EQ(series->GetInstanceCount(), 20);
    for (int i = 0; i < 20; ++i) {
        CVDataFrameInfo* frame = series->GetInstanceInfo(i)->GetFrameInfo(0);
        frame->FillImageOrientation(L"1\\0\\0\\0\\1\\0");
        frame->CalcMainAxis();
        // Three places, 0, 2 and 4, shared by seven, seven and six instances, so the position
        // sorts depend on the numbers within each place.
        frame->Set3DPosition(CVPoint3D<double>(0.0, 0.0, (i % 3) * 2.0));
    }
    for (const int folded : {1, 0}) {
        series->SetSeriesFoldMode(folded);
        for (const int sortType : {1, 2, 3, 4}) {
            // Puts the numbers back to 1 to 20 before each unit is built, since the changes made
            // below would otherwise carry over from one sort type to the next.
            for (int i = 0; i < 20; ++i)
                series->GetInstanceInfo(i)->Identity().SetInstanceNo(i + 1);
            CVDataUnit unit(study.get(), CString(L"8.8"), CString(), 1, sortType, -1);
            ASSERT_EQ(unit.IsFolded(), folded);
            const auto rows = [&unit] {
                std::vector<CVDataFrameInfo*> frames;
                for (int r = 0; r < unit.GetNumOfInstance(); ++r)
                    frames.push_back(unit.GetFrameInfo(static_cast<unsigned int>(r)));
                return frames;
            };
            // New numbers after the rows were built: some tied, the rest turned over. Tied rows
            // keep the order they stand in.
            for (int i = 0; i < 20; ++i)
                series->GetInstanceInfo(i)->Identity().SetInstanceNo(i % 7 == 0 ? 5 : 40 - i);
            // Taken after the numbers changed but before the re-sort, so it holds the rows in
            // their old order. Numbers are now 5 for indices 0, 7 and 14, and 39 down to 21 for
            // the others.
            std::vector<CVDataFrameInfo*> expected = rows();
            ASSERT_EQ(expected.size(), 20u);
            // A stable sort is needed here: rows that compare equal must keep the order they stood
            // in, which is part of what the unit is checked for.
            std::stable_sort(expected.begin(), expected.end(), [sortType](CVDataFrameInfo* a, CVDataFrameInfo* b) {
                return CVDataUnit::CompareRows(sortType, a, b) < 0;
            });
            unit.ChangeSortingOrder(sortType);
            EXPECT_EQ(rows(), expected) << "sort type " << sortType << ", folded " << folded;
        }
    }
}

// Units built one after another while the series changes between them: each unit's rows are
// the series' instances and frames as they stand then, ordered as the rows' own comparator
// orders them (ties in list order, under every sort type), folded by the constructor's sort and
// unfolded by a re-sort.
TEST(DataUnitTest, EachUnitFollowsTheSeriesAsItStandsWhenBuilt)
{
    // A second study that lends one instance to the first. It is declared first and so destroyed
    // last, which keeps the borrowed instance alive as long as the series that lists it.
    const std::unique_ptr<Study> elsewhere = TwentyInstances();
    const std::unique_ptr<Study> study = TwentyInstances();
    CVDataSeriesInfo* series = study->GetSeriesInfo(0);
    ASSERT_EQ(series->GetInstanceCount(), 20);
    // Index 6 means image number 7; a later step sets it to -3 through this pointer and not
    // through the series.
    CVDataInstanceInfo* foreign = elsewhere->GetSeriesInfo(0)->GetInstanceInfo(6);
    const auto added = [series] {
        std::wstring xml = L"<series><series_instance_uid>8.8</series_instance_uid>";
        for (const int number : {0, 7, 7})
            xml += L"<instance><sop_instance_uid>8.8.n" + std::to_wstring(number) + std::to_wstring(series->GetInstanceCount()) +
                   L"</sop_instance_uid><image_no>" + std::to_wstring(number) + L"</image_no><frame_info>1</frame_info></instance>";
        xml += L"</series>";
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        ASSERT_TRUE(document->loadXML(CString(xml.c_str())));
        series->CreateInstance(document->GetdocumentElement(), 0);
        // The concatenation count is brought up to date by hand after the instances are added; the
        // loop over the steps asserts that it equals the instance count.
        series->CalcConcateImageCount();
    };
    // The steps build on one another, each starting from the series the last one left, so their
    // order matters. The frame added to instance 2, for example, is what makes it a multi-frame
    // instance for the later removal.
    const struct {
        const char* change;
        std::function<void()> apply;
    } steps[] = {
        {"as read", [] {}},
        {"numbers set, some tied",
         [series] {
             for (int i = 0; i < series->GetInstanceCount(); ++i)
                 series->GetInstanceInfo(i)->Identity().SetInstanceNo(i % 7 == 0 ? 5 : 40 - i);
         }},
        {"one number set", [series] { series->GetInstanceInfo(3)->Identity().SetInstanceNo(100); }},
        {"instances added", added},
        {"a frame added to an instance", [series] { series->GetInstanceInfo(2)->ViewState().AddFrame4OldDB(); }},
        {"a number set beside the frames",
         [series] {
             // Negative numbers have to sort below the rest: under type 1, instance 9 with -2 now
             // comes before instance 2 with -1.
             series->GetInstanceInfo(2)->Identity().SetInstanceNo(-1);
             series->GetInstanceInfo(9)->Identity().SetInstanceNo(-2);
         }},
        {"multi-frame instances removed", [series] { series->RemoveMultiFrameInstanceInfo(); }},
        {"the list sorted by number", [series] { series->Instances().SortInstanceByImageNo(); }},
        {"another series' instance listed", [series, foreign] { series->AddInstance(foreign); }},
        {"its number set there", [foreign] { foreign->Identity().SetInstanceNo(-3); }},
        {"all but one removed", [series] { series->RemoveInstanceInfoExpectParam(series->GetInstanceInfo(4)); }},
    };
    using Rows = std::vector<std::vector<CVDataFrameInfo*>>;
    // Rebuilds the rows from the series alone, without the unit: folded, one row for each instance
    // with all its frames; unfolded, one row for each frame. A null or frameless instance still
    // gives an empty row when folded, but none when unfolded.
    const auto expected = [series](int sortType, bool folded) {
        Rows rows;
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            std::vector<CVDataFrameInfo*> frames;
            for (int f = 0; instance != nullptr && f < instance->GetFrameCount(); ++f)
                frames.push_back(instance->GetFrameInfo(f));
            if (folded)
                rows.push_back(frames);
            for (CVDataFrameInfo* frame : folded ? std::vector<CVDataFrameInfo*>() : frames)
                rows.push_back({frame});
        }
        // A row is ordered by its first frame, and an empty row by null, which the comparator puts
        // last. The sort is stable, so ties stay in list order.
        std::stable_sort(rows.begin(), rows.end(), [sortType](const auto& a, const auto& b) {
            return CVDataUnit::CompareRows(sortType, a.empty() ? nullptr : a.front(), b.empty() ? nullptr : b.front()) < 0;
        });
        return rows;
    };
    // An unfolded row counts its instance's frames but holds one.
    const auto shown = [](CVDataUnit& unit) {
        Rows rows(static_cast<size_t>(unit.GetNumOfInstance()));
        for (int r = 0; r < unit.GetNumOfInstance(); ++r) {
            // The column count is asked for in folded units alone; in an unfolded one, reading as
            // many columns as it reports would add null frames to the row.
            for (int c = 0; c < (unit.IsFolded() != 0 ? unit.GetNumOfFrame(r) : 1); ++c)
                rows[static_cast<size_t>(r)].push_back(unit.GetFrameInfo(r, c));
        }
        return rows;
    };
    // Rows whose keys are all equal keep their order in the list.
    const auto check = [&](CVDataUnit& unit, int sortType, bool folded, const std::string& what) {
        EXPECT_EQ(shown(unit), expected(sortType, folded)) << what;
    };
    for (const auto& step : steps) {
        step.apply();
        // With as many concatenations as instances, no two instances share a folded row. The
        // expected rows are built on that assumption.
        ASSERT_EQ(series->GetConcateImageCount(), series->GetInstanceCount()) << step.change;
        // Three places along one axis, so that the position sorts turn on the numbers too.
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            // Places go by list index, so they are set again after each step: adding, removing or
            // sorting instances shifts the indices. An instance without a first frame is passed
            // over.
            if (CVDataFrameInfo* frame = series->GetInstanceInfo(i)->GetFrameInfo(0)) {
                frame->FillImageOrientation(L"1\\0\\0\\0\\1\\0");
                frame->CalcMainAxis();
                frame->Set3DPosition(CVPoint3D<double>(0.0, 0.0, (i % 3) * 2.0));
            }
        }
        for (const int sortType : {1, 2, 3, 4}) {
            const std::string what = std::string(step.change) + ", sort type " + std::to_string(sortType);
            series->SetSeriesFoldMode(1);
            CVDataUnit folded(study.get(), CString(L"8.8"), CString(), 1, sortType, -1);
            ASSERT_EQ(folded.IsFolded(), 1);
            check(folded, sortType, true, what + ", folded");
            series->SetSeriesFoldMode(0);
            CVDataUnit unfolded(study.get(), CString(L"8.8"), CString(), 1, sortType, -1);
            ASSERT_EQ(unfolded.IsFolded(), 0);
            // Sorting again by the type the unit was built with still has to put the rows in
            // order.
            unfolded.ChangeSortingOrder(sortType);
            check(unfolded, sortType, false, what + ", unfolded");
        }
    }
}

// Places read as NaN go after every other place under the position sort (before them when
// descending), by number among themselves; the others keep their order. Compared as they
// stood, such places were equal to every place, and a sort handed that may run past its rows.
TEST(DataUnitTest, PositionSortsPutPlacesOfNaNLast)
{
    const double nan = std::nan("");
    constexpr int kRows = 40;
    std::wstring xml = L"<series><series_instance_uid>8.8</series_instance_uid><modality>CT</modality>";
    for (int i = 0; i < kRows; ++i)
        xml += L"<instance><sop_instance_uid>8.8." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
               std::to_wstring(i + 1) + L"</image_no><frame_info>1</frame_info></instance>";
    xml += L"</series>";
    Study study;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    ASSERT_TRUE(document->loadXML(CString(xml.c_str())));
    ASSERT_EQ(study.CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0), 2);
    CVDataSeriesInfo* series = study.GetSeriesInfo(0);
    std::vector<int> numbered;  // row indices of real places, by place
    std::vector<int> unplaced;  // row indices of NaN places, by number
    for (int i = 0; i < kRows; ++i) {
        CVDataFrameInfo* frame = series->GetInstanceInfo(i)->GetFrameInfo(0);
        frame->FillImageOrientation(L"1\\0\\0\\0\\1\\0");
        frame->CalcMainAxis();
        // Indices 1, 4 and so on up to 37 lose their place: 13 rows with NaN against 27 with a
        // real one.
        const bool lost = i % 3 == 1;
        // Real places run down as the rows go up, so the sort has work to do.
        frame->Set3DPosition(CVPoint3D<double>(0.0, 0.0, lost ? nan : static_cast<double>(kRows - i)));
        (lost ? unplaced : numbered).push_back(i);
    }
    // Index 0 lies at 40 and index 39 at 1, so the real places rise as the index falls. Turned
    // round, the list begins 39, 38, 36.
    std::reverse(numbered.begin(), numbered.end());
    std::vector<int> ascending = numbered;
    ascending.insert(ascending.end(), unplaced.begin(), unplaced.end());
    // The descending order is the ascending one read backwards, so the NaN rows come first, from
    // 37 down to 1, and the real places follow from index 0 on.
    std::vector<int> descending(unplaced.rbegin(), unplaced.rend());
    descending.insert(descending.end(), numbered.rbegin(), numbered.rend());
    const struct {
        int sortType;
        const std::vector<int>& order;
    } cases[] = {{3, ascending}, {4, descending}};
    for (const auto& c : cases) {
        series->SetSeriesFoldMode(0);
        // Built by number, the rows begin in list order, so the position order can come from the
        // re-sort alone.
        CVDataUnit unit(&study, CString(L"8.8"), CString(), 1, 1, -1);
        unit.ChangeSortingOrder(c.sortType);
        std::vector<int> order;
        for (int r = 0; r < unit.GetNumOfInstance(); ++r) {
            const CVDataInstanceInfo* instance = unit.GetInstanceInfo(static_cast<unsigned int>(r));
            // A row whose instance is not found would give 40, an index that neither expected
            // order contains.
            int index = 0;
            while (index < kRows && series->GetInstanceInfo(index) != instance)
                ++index;
            order.push_back(index);
        }
        EXPECT_EQ(order, c.order) << "sort type " << c.sortType;
    }
}

TEST(DataUnitTest, FramesByCallerThroughTheLoader)
{
    ScopedLookups lookups;
    PreLoader loader;
    studytest::FakeRelations relations;
    studytest::FakeParameter parameter;
    // The caller below names relation 7, so this parameter object receives what the unit
    // announces, and its list of sets shows each notice in turn.
    relations.parameters[7] = &parameter;
    lookups.SetViewer(corbant::kViewerLoader, &loader);
    lookups.SetViewer(corbant::kViewerRelationManager, &relations);
    auto study = TwentyInstances();
    CVDataUnit unit(study.get(), CString(L"8.8"), CString(), 3, 1, -1);
    ASSERT_EQ(unit.GetNumOfInstance(), 20);
    // The instance index is made to differ from row 0, so that the 40 in the caller's text and in
    // the notice can be told from the row number.
    study->GetSeriesInfo(0)->GetInstanceInfo(0)->Identity().SetInstanceIndex(40);

    _CALLERID caller;
    caller.viewId = 1;
    caller.relationId = 7;
    caller.imageIndex = 12;
    // The text joins the unit's volume 3, view 1, relation 7, image 12, instance index 40 and
    // frame 0 in that order. The same text must appear in the request and in the release, since it
    // is the key that pairs them.
    EXPECT_EQ(CVDataUnit::GetCallerIDString(3, caller, 40, 0), L"3/1/7/12/40/0");
    int image = 0;
    // The address of a plain integer stands for the image; the test compares the pointer and does
    // not read an image through it.
    loader.image = &image;
    EXPECT_EQ(unit.GetRawImage(0, caller, 0, true, true), reinterpret_cast<CLImage*>(&image));
    ASSERT_EQ(loader.requests.size(), 1u);
    EXPECT_EQ(loader.requests[0].callerText, L"3/1/7/12/40/0");
    ASSERT_EQ(parameter.sets.size(), 1u);
    // The expected id is built from the caller's image index 12, and the view is put in
    // afterwards, as the error id is further down.
    std::uint64_t expected = CVParamIDGen::GenID(CString(), 0, 10412, 12);
    CVParamIDGen::SetViewID(expected, 1);
    EXPECT_EQ(parameter.sets[0].id, expected);
    EXPECT_EQ(parameter.sets[0].value, &image);
    EXPECT_EQ(parameter.sets[0].extra[0], 40);
    EXPECT_EQ(parameter.sets[0].extra[1], 0);

    // Without notification nothing comes back; a refused request is an error image.
    EXPECT_EQ(unit.GetRawImage(0, caller, 0, false, true), nullptr);
    loader.image = nullptr;
    // The loader now has no image and refuses the request, so the unit has to announce an error
    // instead of waiting for a delivery.
    loader.frameAnswer = 0;
    EXPECT_EQ(unit.GetRawImage(1, caller, 0, true, true), nullptr);
    ASSERT_EQ(parameter.sets.size(), 2u);
    std::uint64_t error = CVParamIDGen::GenID(CString(), 0, 10424, 12);
    CVParamIDGen::SetViewID(error, 1);
    EXPECT_EQ(parameter.sets[1].id, error);
    // Row 20 is one past the last. It gives null without a notice, as the count of four sets
    // further on shows.
    EXPECT_EQ(unit.GetRawImage(20, caller, 0, true, true), nullptr);

    // Deliveries: this unit's volume only.
    caller.volumeId = 4;
    EXPECT_EQ(unit.TransferData(caller, &image, 0, 1, 0), 0);
    caller.volumeId = 3;
    EXPECT_EQ(unit.TransferData(caller, &image, 0, 1, 0), 1);
    EXPECT_EQ(unit.TransferData(caller, nullptr, 0, 1, 0), 1);
    // The four notices are the first image, the refused request, the delivered image and the
    // delivery of null, which is announced under the error id. The call without notification, row
    // 20 and the delivery for volume 4 added none.
    ASSERT_EQ(parameter.sets.size(), 4u);
    EXPECT_EQ(parameter.sets[3].id, error);

    // Taken out of every relation that holds it.
    relations.data[2] = &unit;
    relations.data[5] = &unit;
    EXPECT_EQ(unit.CleanUp(), 2);
    EXPECT_EQ(relations.data[2], nullptr);
    EXPECT_EQ(relations.data[5], nullptr);

    // Releases carry the request's key.
    EXPECT_EQ(unit.ReleaseRawImage(0, caller), 2);
    ASSERT_EQ(loader.releases.size(), 1u);
    EXPECT_EQ(loader.releases[0].callerText, L"3/1/7/12/40/0");
    // A row or a frame that does not exist answers -1, unlike GetRawImage, which gives null.
    EXPECT_EQ(unit.ReleaseRawImage(25, caller), -1);
    EXPECT_EQ(unit.ReleaseRawImage(0, 1, caller), -1);

    EXPECT_EQ(unit.RequestPreLoading(0, 5), 2);
    // The list holds the rows from 5 to the end, 15 of them, and then row 0 itself, which makes
    // 16. Rows 1 to 4 are not asked for.
    ASSERT_EQ(loader.preloaded.size(), 16u);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(loader.preloaded[static_cast<size_t>(i)], unit.GetFrameInfo(static_cast<unsigned int>(5 + i)));
    EXPECT_EQ(loader.preloaded[15], unit.GetFrameInfo(0u));
    EXPECT_EQ(unit.RequestPreLoading(20, 5), -1);
}

TEST(DataUnitTest, ReadersWhileTheRowsAreSorted)
{
    ScopedLookups lookups;
    studytest::FakeLoader loader;
    lookups.SetViewer(corbant::kViewerLoader, &loader);
    auto study = TwentyInstances();
    CVDataUnit unit(study.get(), CString(L"8.8"), CString(), 3, 1, -1);
    std::atomic<bool> done{false};
    // The thread uses the unit and the flag by reference, so it has to be joined before either
    // goes out of scope.
    std::thread reader([&] {
        _CALLERID caller;
        while (!done) {
            for (int i = 0; i < 20; ++i) {
                CVDataFrameInfo* frame = unit.GetFrameInfo(static_cast<unsigned int>(i));
                // A sort moves rows but does not change their count, so an index below 20 must
                // give a frame at any moment, even in the middle of a sort.
                EXPECT_NE(frame, nullptr);
                unit.GetRawImage(i, caller, 0, false, true);
            }
        }
    });
    // Switching between descending and ascending numbers turns the rows over in each round, so a
    // reader that overlaps a sort meets rows on the move.
    for (int round = 0; round < 200; ++round)
        unit.ChangeSortingOrder(round % 2 == 0 ? 2 : 1);
    // Has to come before the join: the reader loops until it sees the flag, and the join would not
    // return without it.
    done = true;
    reader.join();
}

TEST(DataUnitTest, AUnitOwningItsStudyLeavesItToAnotherUser)
{
    // Released from its smart pointer because the units decide when the study goes; deleting it
    // here as well would free it twice.
    auto* study = TwentyInstances().release();
    auto* owner = new CVDataUnit(study, CString(L"8.8"), CString(), 1, 1, -1);
    // Makes this unit the owner that takes the study with it when it goes, but not while another
    // unit still holds a reference.
    owner->SetGlobalCaptureData(1);
    auto* other = new CVDataUnit(study, CString(L"8.8"), CString(), 2, 1, -1);
    EXPECT_EQ(study->ViewState().GetRefrenceCount(), 2);
    delete owner;
    EXPECT_EQ(study->ViewState().GetRefrenceCount(), 1);
    // Reads a frame through the study after its owner has gone, which works just because the
    // second unit's reference kept it.
    EXPECT_NE(other->GetFrameInfo(0u), nullptr);
    delete other;
    // The second unit was never made an owner, so its end brings the count to 0 and leaves the
    // study in place for the next unit.
    EXPECT_EQ(study->ViewState().GetRefrenceCount(), 0);
    // The last owner takes it.
    auto* last = new CVDataUnit(study, CString(L"8.8"), CString(), 1, 1, -1);
    last->SetGlobalCaptureData(1);
    delete last;
}

TEST(DataUnitTest, SavedStateRoundTrips)
{
    auto study = TwentyInstances();
    CVDataUnit unit(study.get(), CString(L"8.8"), CString(L"1.2.3"), 3, 2, -1);
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    unit.SavePS(&agent);
    const fs::path saved = studytest::Scratch("data_unit_state") / "ps.bin";
    {
        std::ofstream out(saved, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.Data().data()), static_cast<std::streamsize>(file.Data().size()));
    }
    // A reader of its own: tag, then length and data of the three elements.
    std::string output;
    // Reads a two-byte tag and a four-byte length, both little-endian, then skips the data. The
    // script shares no code with the agent, so an error made alike in writing and reading would
    // still show.
    ASSERT_EQ(testkit::RunPython("-c \"import struct,sys\nb=open(sys.argv[1],'rb').read()\np=0\n"
                                 "while p<len(b):\n t,n=struct.unpack_from('<HI',b,p); p+=6; print(t,n); p+=n\" " +
                                     testkit::Quote(saved),
                                 &output),
              0)
        << output;
    // The three elements carry 4 + 12 + 4 = 20 bytes of data and three heads of 6 bytes, 38 bytes
    // in all.
    EXPECT_EQ(output, "5849 4\n5850 12\n5851 4\n");

    // Each reader gets a memory file of its own over the saved bytes, so one reader's progress
    // does not affect the next.
    CMemFile input(file.Data().data(), static_cast<UINT>(file.Data().size()));
    CVPresentationStateAgent reader;
    reader.SetTarget(&input);
    CVDataUnit loaded(study.get(), CString(L"8.8"), 4, &reader);
    EXPECT_EQ(loaded.GetDataSortType(), 2);
    EXPECT_EQ(loaded.GetSequenceUID(), L"1.2.3");
    EXPECT_EQ(loaded.GetLateralityFilter(), -1);

    // LoadPS applies a new sort type.
    CMemFile again(file.Data().data(), static_cast<UINT>(file.Data().size()));
    CVPresentationStateAgent third;
    third.SetTarget(&again);
    CVDataUnit plain(study.get(), CString(L"8.8"), CString(), 5, 1, -1);
    plain.LoadPS(&third);
    EXPECT_EQ(plain.GetAppliedSortType(), 2);
    // Built under type 1, this unit began with number 1; number 20 in front shows that loading
    // sorted the rows and did not just store the type.
    EXPECT_EQ(plain.GetInstanceInfo(0u)->GetInstanceNo(), 20);

    // The demo folder's element passes xmllint and rebuilds the unit.
    IXMLDOMNodePtr root = CreateXMLDocument(L"Demo", TRUE);
    unit.SaveDataUnitFromDamoFolder(&root);
    unit.SaveParam(static_cast<void*>(&root));
    const fs::path demo = saved.parent_path() / "demo.xml";
    ASSERT_TRUE(SaveOwnerDocument(root, CString(demo.wstring().c_str())));
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(demo)), 0);
    // Takes its sort type from the element and not from an argument, so the 2 checked next can
    // have come from the saved unit alone.
    CVDataUnit rebuilt(study.get(), CString(L"8.8"), CString(), 6, &root);
    EXPECT_EQ(rebuilt.GetDataSortType(), 2);
    EXPECT_EQ(rebuilt.IsFolded(), unit.IsFolded());
    // The saved unit showed a sequence the series does not have; the rebuilt one the series.
    ASSERT_EQ(rebuilt.GetNumOfInstance(), 20);
    EXPECT_EQ(rebuilt.GetInstanceInfo(0u)->GetInstanceNo(), 20);
    EXPECT_EQ(rebuilt.LoadParam(static_cast<void*>(&root)), 2);
    // A null node gives a unit without rows and without a study, although a study is passed to the
    // constructor.
    IXMLDOMNodePtr none;
    CVDataUnit empty(study.get(), CString(L"8.8"), CString(), 6, &none);
    EXPECT_EQ(empty.GetNumOfInstance(), 0);
    EXPECT_EQ(empty.GetBaseStudy(), nullptr);
}

TEST(DataUnitTest, KeyImagesAndScoutSynchronisation)
{
    auto study = TwentyInstances();
    CVDataSeriesInfo* series = study->GetSeriesInfo(0);
    series->GetInstanceInfo(3)->Identity().SetKOState(1);
    series->GetInstanceInfo(7)->Identity().SetKOState(5);
    series->GetInstanceInfo(8)->Identity().SetKOState(2);
    CVDataUnit unit(study.get(), CString(L"8.8"), CString(), 3, 1, -1);
    EXPECT_EQ(unit.LoadKOSelectList(), 2);
    // Three instances carry a state but two enter the list, so a state other than zero is not
    // enough for an image to count as selected.
    EXPECT_EQ(unit.GetNumOfSelectedKO(), 2);
    // Row 0 frame 0 is not in the list yet, so adding it raises the count to 3, and taking it out
    // leaves the loaded ones as they were.
    unit.AddToKOSelectList(0, 0);
    EXPECT_EQ(unit.GetNumOfSelectedKO(), 3);
    unit.DeleteFromKOSelectList(0, 0);
    EXPECT_EQ(unit.GetNumOfSelectedKO(), 2);
    // Units without a key-object manager are not asked.
    CVDataUnit instanceUnit(series->GetInstanceInfo(0));
    EXPECT_EQ(instanceUnit.SaveCurrentKO(L"t", L"", L"", nullptr), 0);
    EXPECT_EQ(instanceUnit.GetNumOfSelectedKO(), 0);
    EXPECT_EQ(unit.SetGSPSObjectTag(nullptr), 0);

    // Scout offsets: planes at 10 degrees register, at 30 they do not; the first stays.
    auto other = TwentyInstances();
    // The pairs run in this order on purpose: the registration made at 10 degrees has to survive
    // the refusal at 30, which the look-up after the loop confirms.
    const struct {
        double degrees;
        int result;
    } angles[] = {{10.0, 2}, {30.0, 0}};
    for (const auto& a : angles) {
        CVDataFrameInfo* own = unit.GetFrameInfo(0u);
        own->FillImageOrientation(L"1\\0\\0\\0\\1\\0");
        own->CalcMainAxis();
        CVDataFrameInfo* theirs = other->GetSeriesInfo(0)->GetInstanceInfo(0)->GetFrameInfo(0);
        const double r = a.degrees * 3.14159265358979 / 180.0;
        CString orientation;
        // The row direction stays on x and the column direction turns in the y-z plane, so the
        // normal turns by the same angle. At 10 degrees the column is about (0, 0.9848, 0.1736).
        orientation.Format(L"1\\0\\0\\0\\%.12f\\%.12f", std::cos(r), std::sin(r));
        theirs->FillImageOrientation(orientation);
        EXPECT_EQ(unit.RegisterScoutSyncInfo(0, theirs), a.result) << a.degrees;
    }
    EXPECT_NE(unit.GetScoutSyncInfo(L"8.8"), nullptr);
    EXPECT_EQ(unit.RegisterScoutSyncInfo(0, unit.GetFrameInfo(1u)), 0);
    // Drops what was registered, so the look-up by series UID that succeeded before now gives
    // null.
    EXPECT_EQ(unit.UnRegisterScoutSyncInfo(), 2);
    EXPECT_EQ(unit.GetScoutSyncInfo(L"8.8"), nullptr);
}

TEST(DataUnitTest, TheRowOfAVolumeSliceIsTheNearestWithinHalfAGap)
{
    auto study = TwentyInstances();
    CVDataUnit unit(study.get(), CString(L"8.8"), CString(), 3, 1, -1);
    CVVolumeData* volume = unit.GetVolumeData();
    ASSERT_NE(volume, nullptr);
    // Until samples and geometry are installed there is no slice to match, so even index 0 gives
    // -1.
    EXPECT_EQ(unit.GetFrameIndexFromVolumeIndex(0), -1);
    // Rows lie 2.5 apart with an offset of 0.001, so a match needs the nearest place and not an
    // equal one.
    for (int i = 0; i < 20; ++i)
        unit.GetFrameInfo(static_cast<unsigned int>(i))->Set3DPosition(CVPoint3D<double>(0.0, 0.0, i * 2.5 + 0.001));
    std::vector<short> voxels;
    InstallTestSamples(volume, voxels, 4, 4, 20);
    volume->SetVolumeGeometry(1.0, 2.5, CVVect4D(1.0, 0.0, 0.0), CVVect4D(0.0, 1.0, 0.0), CVVect4D(0.0, 0.0, 1.0));
    EXPECT_EQ(unit.GetFrameIndexFromVolumeIndex(7), 7);
    // The volume has 20 slices, so index 20 is one past the last.
    EXPECT_EQ(unit.GetFrameIndexFromVolumeIndex(20), -1);
    // Moves row 7 away from its slice. Its neighbours at 15.001 and 20.001 are a full gap of 2.5
    // from where it stood, more than the half gap of 1.25, so slice 7 has no row left.
    unit.GetFrameInfo(7u)->Set3DPosition(CVPoint3D<double>(0.0, 0.0, 40.0));
    EXPECT_EQ(unit.GetFrameIndexFromVolumeIndex(7), -1);
}

} // namespace dataunittest
