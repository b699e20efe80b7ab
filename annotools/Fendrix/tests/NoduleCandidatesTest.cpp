// The lung-nodule candidates over an axial CT stack, with a stand-in lung unit answering the
// candidate parameters: which candidates a cell shows (by their distance to its image plane, at
// most 100), the highlighted one, the scroll to a selected candidate's slice, and a candidate
// added by a click, written under the user's data folder.
#include "OverlayFixture.h"

#include "Fendrix/VUIDisplayNodule.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace nodulecandidatestest {

using overlaytest::Host;

constexpr int kSlices = 5;
constexpr unsigned int kLeft = 0x1;

// The lung unit's side of the view parameter: its candidates, the selected number and the slice
// it shows; the view's image-to-view mapping (view = image x 2 + 10); what was set.
class LungParam : public CVParameter {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        switch (param) {
        case corbant::kView2DFirstImage:
            *static_cast<int*>(value) = base;
            return 2;
        case 36002:
            *static_cast<int*>(value) = static_cast<int>(candidates.size());
            return 2;
        case 36001:
            *static_cast<int*>(value) = selected;
            return 2;
        case 36006:
            *static_cast<int*>(value) = unitSlice;
            return 2;
        case 36000: {
            const int i = extra != nullptr ? *static_cast<int*>(extra) : -1;
            // By index for the list, by number for a slice lookup: the numbers are the indexes.
            const int at = i;
            if (at < 0 || at >= static_cast<int>(candidates.size()))
                return 0;
            *static_cast<_NODULE_CANDIDATE*>(value) = candidates[static_cast<size_t>(at)];
            return 2;
        }
        case corbant::kImage2DViewToImage:
        case corbant::kImage2DImageToView: {
            const auto* in = static_cast<const double*>(extra);
            auto* out = static_cast<double*>(value);
            for (int k = 0; k < 2; ++k)
                out[k] = param == corbant::kImage2DImageToView ? in[k] * 2.0 + 10.0 : (in[k] - 10.0) / 2.0;
            out[2] = in[2];
            return 2;
        }
        default:
            return 0;
        }
    }
    int SetParam(std::uint64_t id, void* value, void*) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (param == 36007)
            added.push_back(*static_cast<_NODULE_CANDIDATE*>(value));
        else if (param == corbant::kView2DScroll)
            scrolled.push_back(*static_cast<int*>(value));
        else if (param == 36000)
            clicked.push_back({static_cast<int*>(value)[0], static_cast<int*>(value)[1], static_cast<int*>(value)[2]});
        return 2;
    }
    // A candidate at voxel (x, y, slice) and that patient position, numbered by its index.
    void Add(int x, int y, int slice, double px, double py, double pz)
    {
        _NODULE_CANDIDATE c;
        c.voxelX = x;
        c.voxelY = y;
        c.voxelZ = slice;
        c.patientX = px;
        c.patientY = py;
        c.patientZ = pz;
        c.number = static_cast<int>(candidates.size());
        candidates.push_back(c);
    }

    std::vector<_NODULE_CANDIDATE> candidates;
    int base = 0;
    int selected = -1;
    int unitSlice = 0;
    std::vector<_NODULE_CANDIDATE> added;
    std::vector<int> scrolled;
    std::vector<std::vector<int>> clicked;
};

class Study : public CVDataStudyInfo {
public:
    void SetPatientID(const CString& id) { Record().SetPatientID(id); }
};

class LungView : public overlaytest::CellView {
public:
    LungView(const wchar_t* unit, int cell) : CellView(cell) { m_fuName = unit; }
};

class NoduleCandidates : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::wstring xml = L"<series><series_instance_uid>7.1</series_instance_uid><modality>CT</modality>"
                           L"<series_no>3</series_no>";
        for (int i = 0; i < kSlices; ++i)
            xml += L"<instance><sop_instance_uid>7.1." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
                   std::to_wstring(i + 1) +
                   L"</image_no><image_info>1|64|64|1|16|12|2|0|1|1\\1</image_info><frame_info>1</frame_info></instance>";
        xml += L"</series>";
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        ASSERT_TRUE(document->loadXML(CString(xml.c_str())));
        study.CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
        unit = std::make_unique<CVDataUnit>(&study, CString(L"7.1"), CString(), 1, 1, -1);
        ASSERT_EQ(unit->GetNumOfInstance(), kSlices);
        ASSERT_NE(unit->GetVolumeData(), nullptr);
        Orient(L"1\\0\\0\\0\\1\\0");
        host.relations.unit = unit.get();
        host.relations.param = &param;
    }
    // Slices 8 mm apart along the orientation's normal from -40 mm, 0.5 mm pixels.
    void Orient(const wchar_t* orientation)
    {
        const bool axial = std::wstring(orientation) == L"1\\0\\0\\0\\1\\0";
        for (int k = 0; k < kSlices; ++k) {
            CVDataFrameInfo* frame = unit->GetFrameInfo(static_cast<unsigned int>(k));
            const std::wstring at = axial ? L"-16\\-20\\" + std::to_wstring(-40 + 8 * k)
                                          : std::to_wstring(-40 + 8 * k) + L"\\-16\\20";
            frame->FillImagePosition(at.c_str());
            frame->FillImageOrientation(orientation);
            frame->SetPixelSpace(CVPoint2D<double>{0.5, 0.5});
        }
    }
    CVUIDisplayNodule* Attach(LungView& view)
    {
        auto* nodule = new CVUIDisplayNodule();
        host.Attach(view, nodule);
        return nodule;
    }

    Study study;
    std::unique_ptr<CVDataUnit> unit;
    Host host;
    LungParam param;
};

// A candidate 0.8 mm off the cell's image plane is shown, 0.81 mm not; off the axial plane the
// distance is taken along the plane's normal, not in patient z.
TEST_F(NoduleCandidates, ACellShowsTheCandidatesWithinReachOfItsImagePlane)
{
    LungView view(L"LM2X", 2);  // the cell of slice 2, z = -24
    CVUIDisplayNodule* nodule = Attach(view);
    param.Add(10, 20, 2, 0.0, 0.0, -24.0 + 0.8);
    param.Add(11, 21, 2, 0.0, 0.0, -24.0 - 0.8);
    param.Add(12, 22, 2, 0.0, 0.0, -24.0 + 0.81);
    param.Add(13, 23, 3, 0.0, 0.0, -16.0);
    EXPECT_EQ(nodule->UpdateData(), 2);
    ASSERT_EQ(nodule->GetCount(), 2);
    EXPECT_EQ(nodule->GetNumber(0), 0);
    EXPECT_EQ(nodule->GetNumber(1), 1);
    EXPECT_EQ(nodule->GetPoint(0), CPoint(30, 50));  // view = image x 2 + 10

    // Sagittal slices: the plane of slice 2 is x = -24; its candidates may have any z.
    Orient(L"0\\1\\0\\0\\0\\-1");
    param.candidates.clear();
    param.Add(10, 20, 2, -24.5, 3.0, 70.0);
    param.Add(11, 21, 2, -23.0, 3.0, -24.0);
    EXPECT_EQ(nodule->UpdateData(), 2);
    ASSERT_EQ(nodule->GetCount(), 1);
    EXPECT_EQ(nodule->GetNumber(0), 0);
}

// At most 100 candidates are shown, however many the unit has; none clears the marks in both
// kinds of view, and a view of another unit shows nothing.
TEST_F(NoduleCandidates, AtMostAHundredAreShownAndNoneClearsTheMarks)
{
    LungView view(L"LM2X", 0);
    LungView volume(L"VR", 0);
    LungView other(L"2D", 0);
    CVUIDisplayNodule* flat = Attach(view);
    CVUIDisplayNodule* rendered = Attach(volume);
    CVUIDisplayNodule* none = Attach(other);
    for (int count : {101, 500}) {
        param.candidates.clear();
        for (int i = 0; i < count; ++i)
            param.Add(i % 64, i / 64, 0, 0.0, 0.0, -40.0);
        EXPECT_EQ(flat->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 36005, 0)), 2);
        EXPECT_EQ(flat->GetCount(), CVUIDisplayNodule::kMaxShown) << count;
        EXPECT_EQ(flat->GetNumber(99), 99);
        EXPECT_EQ(rendered->UpdateData(), 2);
        EXPECT_EQ(rendered->GetCount(), CVUIDisplayNodule::kMaxShown) << count;
        EXPECT_EQ(none->UpdateData(), 0);
        EXPECT_EQ(none->GetCount(), 0);
    }
    param.candidates.clear();
    EXPECT_EQ(flat->UpdateData(), 0);
    EXPECT_EQ(rendered->UpdateData(), 0);
    EXPECT_EQ(flat->IsShown(), 0);
    EXPECT_EQ(rendered->IsShown(), 0);
    EXPECT_EQ(flat->GetCount(), 0);
    EXPECT_EQ(flat->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 12345, 0)), 0);
}

// The selected candidate's arms are green, the others yellow; number -1 highlights none.
TEST_F(NoduleCandidates, TheSelectedCandidateIsDrawnGreen)
{
    LungView view(L"LM2X", 0);
    CVUIDisplayNodule* nodule = Attach(view);
    param.Add(40, 40, 0, 0.0, 0.0, -40.0);   // at view (90, 90)
    param.Add(100, 40, 0, 0.0, 0.0, -40.0);  // at view (210, 90)
    for (int selected : {1, -1}) {
        param.selected = selected;
        nodule->UpdateData();
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 300, 200);
        CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        const CRect all(0, 0, 300, 200);
        memory.FillSolidRect(&all, RGB(0, 0, 0));
        EXPECT_EQ(nodule->Draw(&memory), 0);
        // The left arm's middle of each cross, 22 pixels left of its centre.
        EXPECT_EQ(memory.GetPixel(68, 90), RGB(255, 255, 0)) << selected;
        EXPECT_EQ(memory.GetPixel(188, 90), selected == 1 ? RGB(0, 255, 0) : RGB(255, 255, 0)) << selected;
        EXPECT_EQ(memory.GetPixel(90, 90), RGB(0, 0, 0)) << "the centre stays open";
    }
}

// Selecting a candidate scrolls the lung view to its nearest slice (of two at one distance the
// lower); the unit's slice is followed the same way.
TEST_F(NoduleCandidates, ASelectionScrollsToTheCandidatesSlice)
{
    LungView view(L"LM2X", 0);
    CVUIDisplayNodule* nodule = Attach(view);
    param.base = 1;
    param.Add(0, 0, 3, 0.0, 0.0, -16.5);  // nearest slice 3 (z = -16)
    param.Add(0, 0, 1, 0.0, 0.0, -28.0);  // between slices 1 and 2: the lower
    param.selected = 0;
    EXPECT_EQ(nodule->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 36001, 0)), 2);
    param.selected = 1;
    nodule->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 36001, 0));
    EXPECT_EQ(nodule->GetSelected(), 1);
    param.unitSlice = 4;
    EXPECT_EQ(nodule->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 36006, 0)), 2);
    EXPECT_EQ(param.scrolled, (std::vector<int>{3 - 1, 1 - 1, 4 - 1}));
}

// A click with the add tool hands the unit a new candidate and appends its line to the
// patient's file under the user's data folder; names that try to leave the folder stay in it,
// and a folder that cannot be made writes nothing.
TEST_F(NoduleCandidates, AClickWithTheAddToolWritesTheCandidateUnderTheUsersDataFolder)
{
    const std::string home = testing::TempDir() + "nodule-home-" + std::to_string(::getpid());
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    study.SetPatientID(L"../../etc/P 1");
    LungView view(L"LM2X", 1);
    CVUIDisplayNodule* nodule = Attach(view);
    host.tools->tool = 10101;
    POINT at{50, 70};  // image (20, 30) of slice 1
    nodule->StartDragging(kLeft, &at);
    EXPECT_TRUE(param.added.empty()) << "added without the add tool";
    host.tools->tool = CVUIDisplayNodule::kAddTool;
    EXPECT_EQ(nodule->StartDragging(kLeft, &at), 0);
    ASSERT_EQ(param.added.size(), 1U);
    const _NODULE_CANDIDATE& made = param.added[0];
    EXPECT_DOUBLE_EQ(made.patientX, -16 + 20 * 0.5);
    EXPECT_DOUBLE_EQ(made.patientY, -20 + 30 * 0.5);
    EXPECT_DOUBLE_EQ(made.patientZ, -32);
    EXPECT_EQ(made.flag, 1);
    EXPECT_EQ(made.closing, 1);
    EXPECT_DOUBLE_EQ(made.size, 100.0);
    const std::string file = home + "/pelidor/Nodule/candidate_______etc_P_1_3.txt";
    std::ifstream in(file);
    ASSERT_TRUE(in.good()) << file;
    std::string line;
    std::getline(in, line);
    std::ostringstream expected;
    expected << made.voxelZ << '\t' << made.voxelX << '\t' << made.voxelY << "\t50\t50\t50\t1";
    EXPECT_EQ(line, expected.str());
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1U) << "a file outside the candidate folder";

    // "Nodule" taken by a file: the unit still gets the candidate, nothing is written.
    std::filesystem::remove_all(home + "/pelidor/Nodule");
    std::ofstream(home + "/pelidor/Nodule") << "x";
    EXPECT_EQ(nodule->StartDragging(kLeft, &at), 0);
    EXPECT_EQ(param.added.size(), 2U);
    EXPECT_EQ(std::filesystem::file_size(home + "/pelidor/Nodule"), 1U);
    ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(home);
}

// A release on a plain 2D view hands the unit the clicked image point.
TEST_F(NoduleCandidates, AReleaseOnA2DViewHandsOverTheImagePoint)
{
    LungView flat(L"2D", 1);
    CVUIDisplayNodule* nodule = Attach(flat);
    POINT at{51, 71};
    EXPECT_EQ(nodule->EndDragging(kLeft, &at), 0);
    ASSERT_EQ(param.clicked.size(), 1U);
    EXPECT_EQ(param.clicked[0], (std::vector<int>{21, 31, 1}));  // (20.5, 30.5) rounded
}

} // namespace nodulecandidatestest
