// Optical scout lines: three tomography frames whose (0022,0031) paths lie on one fundus image,
// read from DICOM files made with dump2dcm, drawn into a memory picture and found by colour.
#include "StudyFixture.h"
#include "TestHost.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VSubject.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/instance/VOPTScoutInfoRepository.h"
#include "api/instance/VOphthalmicFrameLocation.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "view2d/VUIOPTScoutLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace optscoutlinetest {

namespace fs = std::filesystem;

// At zoom 3 the 64 samples cover 192 of the 256 pixels, which leaves a margin of 32 on each side.
// CountNear and the column checks rely on that margin, so these three constants and the literal 32
// have to change together.
constexpr int kSize = 64;
constexpr int kPicture = 256;
constexpr double kZoom = 3.0;
// Differs from each colour the tests count, so an untouched pixel is never taken for a line or its
// shadow.
constexpr COLORREF kBackground = RGB(64, 64, 64);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = 0x7F7F7F;
constexpr const wchar_t* kOPTClass = L"1.2.840.10008.5.1.4.1.1.77.1.5.4";
// Each frame's path: a row of the fundus from column 4 to 60, and how it was taken.
constexpr int kRows[] = {10, 30, 50};
// Goes by the same index as kRows: entry i of both describes instance 8.2.i.
constexpr const char* kOrientations[] = {"LINEAR", "NONLINEAR", "TRANSVERSE"};

// A scout manager whose answers are plain fields. The tests change them between events and draws
// to play a moving source, switched options or other monitors.
class Scouts : public IVScoutManager {
public:
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
    int GetScoutLine() override { return 1; }
    int GetAllLines() override { return allLines; }
    int GetFocusImage() override { return focusImage; }
    CVOPTScoutInfoRepository* GetOtherOPTRepository() override { return &others; }
    FrameSelectionMap* GetMonitorSelectionMap() override { return &selections; }
    CVDataUnit* GetSourceUnit() override { return source; }
    // The index is optional, so it is written only when the caller passes a place for it.
    CVDataUnit* GetSourceImage(int* index) override
    {
        if (index != nullptr)
            *index = current;
        return source;
    }
    CVOPTScoutInfoRepository* GetSourceOPTRepository() override { return &repository; }
    // Builds the UID from the current index in the form SeriesXml uses, so current = 1 selects
    // 8.2.1. The frame number stays 1 because each instance holds a single frame.
    void GetSourceSelection(_SCOUT_CURRENT_INSTANCE* out) override
    {
        out->sopInstanceUID = L"8.2." + CString(std::to_wstring(current).c_str());
        out->frameNo = 1;
    }
    CVDataUnit* source = nullptr;
    int current = 0;
    int allLines = 1;
    int focusImage = 1;
    CVOPTScoutInfoRepository repository;
    // The series shown on other virtual monitors and the frame each selects.
    CVOPTScoutInfoRepository others;
    FrameSelectionMap selections;
};

// The sender passed to Update, marked with subject type 13 on construction.
class ScoutEvents : public CVSubject {
public:
    ScoutEvents() { m_subjectType = 13; }
};

// Opens SetImageGeometry to the fixture, which can so give the image its dimensions without
// loading any pixels.
class SizedImage : public CV2DParam {
public:
    using CV2DParam::CV2DParam;
    void Size(int width, int height) { SetImageGeometry(width, height, 2); }
};

// Builds a series whose instances are named by the series UID and a zero-based index, while
// image_no counts from 1. For "8.2" and three images this gives 8.2.0 to 8.2.2 with numbers 1 to
// 3.
std::wstring SeriesXml(const wchar_t* uid, int images, const wchar_t* sopClass)
{
    std::wstring xml =
        L"<series><series_instance_uid>" + std::wstring(uid) + L"</series_instance_uid><modality>OP</modality>";
    for (int i = 0; i < images; ++i)
        xml += L"<instance><sop_instance_uid>" + std::wstring(uid) + L"." + std::to_wstring(i) +
               L"</sop_instance_uid><sop_class_uid>" + sopClass + L"</sop_class_uid><image_no>" +
               std::to_wstring(i + 1) + L"</image_no><image_info>1|" + std::to_wstring(kSize) + L"|" +
               std::to_wstring(kSize) + L"|1|16|12|2|0|1|1\\1</image_info><frame_info>1</frame_info></instance>";
    return xml + L"</series>";
}

// The tomography frame's header with its location on the fundus image 8.1.0.
std::vector<std::string> OPTHeader(int row, const char* orientation)
{
    // The row is used for both ends of the path, so the line is horizontal: row 10 gives
    // 10\4\10\60, as row and column pairs.
    const std::string r = std::to_string(row);
    // One item in the per-frame sequence, as the file has one frame, with the location sequence
    // nested in it. The frame of reference 1.9.1 equals that of the fundus header. Sequences of
    // undefined length need their delimiters, which close the inner item and sequence before the
    // outer ones.
    return {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.77.1.5.4]",
            "(0020,0052) UI [1.9.1]",
            "(5200,9230) SQ (Sequence with undefined length)",
            "(fffe,e000) na (Item)",
            "(0022,0031) SQ (Sequence with undefined length)",
            "(fffe,e000) na (Item)",
            "(0008,1150) UI [1.2.840.10008.5.1.4.1.1.77.1.5.1]",
            "(0008,1155) UI [8.1.0]",
            "(0008,1160) IS [1]",
            "(0022,0032) FL " + r + "\\4\\" + r + "\\60",
            std::string("(0022,0039) CS [") + orientation + "]",
            "(fffe,e00d) na (ItemDelimitationItem)",
            "(fffe,e0dd) na (SequenceDelimitationItem)",
            "(fffe,e00d) na (ItemDelimitationItem)",
            "(fffe,e0dd) na (SequenceDelimitationItem)"};
}

class OPTScoutLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Started());
        const fs::path dir = fs::path(PELIDOR_TEST_TMP) / "opt_scout";
        fs::create_directories(dir);
        // The study comes first, then its two series, and only then the units, which refer to the
        // study and to a series by its UID.
        study = std::make_unique<plimsortest::Study>();
        for (const auto& [uid, count, sopClass] :
             {std::tuple{L"8.1", 1, L"1.2.840.10008.5.1.4.1.1.77.1.5.1"}, std::tuple{L"8.2", 3, kOPTClass}}) {
            IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
            ASSERT_TRUE(document->loadXML(CString(SeriesXml(uid, count, sopClass).c_str())));
            study->CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
        }
        fundus = std::make_unique<CVDataUnit>(study.get(), CString(L"8.1"), CString(), 1, 1, -1);
        oct = std::make_unique<CVDataUnit>(study.get(), CString(L"8.2"), CString(), 2, 1, -1);
        ASSERT_EQ(oct->GetNumOfInstance(), 3);
        auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
        // The fundus image's own header gives its frame of reference.
        const fs::path fundusFile = dir / "fundus.dcm";
        // The series XML carries no frame of reference, so it has to come from a parsed header.
        // The 64 rows and columns repeat kSize.
        ASSERT_TRUE(
            testkit::MakeDicom(fundusFile, {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.77.1.5.1]",
                                            "(0020,0052) UI [1.9.1]", "(0028,0010) US 64", "(0028,0011) US 64"}));
        CDcmObject fundusHeader;
        ASSERT_EQ(fundusHeader.Open(CString(fundusFile.wstring().c_str())), DCM_SUCCESS);
        ASSERT_EQ(fundusHeader.ReadFile(*app), DCM_SUCCESS);
        fundus->GetInstanceInfo(0u)->ParseDICOMInstanceInfo(&fundusHeader);
        // Stops here if the header was not taken over, since the scout lines are filed by this
        // same UID.
        ASSERT_EQ(CString(fundus->GetInstanceInfo(0u)->ViewState().GetFrameOfReferenceUID()), L"1.9.1");
        for (int i = 0; i < 3; ++i) {
            const fs::path file = dir / ("oct" + std::to_string(i) + ".dcm");
            ASSERT_TRUE(testkit::MakeDicom(file, OPTHeader(kRows[i], kOrientations[i])));
            CDcmObject header;
            ASSERT_EQ(header.Open(CString(file.wstring().c_str())), DCM_SUCCESS);
            ASSERT_EQ(header.ReadFile(*app), DCM_SUCCESS);
            CVDataFrameInfo* frame = oct->GetFrameInfo(static_cast<unsigned int>(i));
            // The instance takes its frame of reference from the header and the frame takes its
            // location. The transverse frame must have a location as well, so a picture without
            // its line shows a choice made in drawing and not a lack of data.
            frame->GetParentInstance()->ParseDICOMInstanceInfo(&header);
            frame->ParseDICOMFrameInfo(&header);
            ASSERT_NE(frame->GetOphthalmicFrameLocation(), nullptr) << i;
            // As the scout manager files the source series.
            CVDataInstanceInfo* instance = frame->GetParentInstance();
            // Filed under frame of reference, instance UID and frame number. This is the identity
            // that GetSourceSelection later reports for the current frame.
            scouts.repository.Set(instance->ViewState().GetFrameOfReferenceUID(),
                                  instance->GetSOPInstanceUID().GetString(), 1, frame->GetOphthalmicFrameLocation());
        }
        scouts.source = oct.get();
        set = std::make_unique<CV2DParamSet>(0);
        host.relations.SetParamSet(1, set.get(), 0);
        // The cell under test shows the fundus, while the scout manager's source is the tomography
        // unit.
        host.relations.data = fundus.get();
        host.objects[corbant::kViewerScoutManager] = static_cast<IVScoutManager*>(&scouts);
        auto* image = new SizedImage(0);
        int valid = 1;
        image->SetParam(10400, &valid, nullptr);
        // Size and zoom are what CountNear assumes: 64 by 64 samples at zoom 3 in a 256 pixel
        // square.
        image->Size(kSize, kSize);
        double zoom = kZoom;
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10106, 0), &zoom, nullptr);
        set->AppendImage(image);
        RECT rect = {0, 0, kPicture, kPicture};
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10104, -1), &rect, nullptr);
        view = std::make_unique<CV2DView>(0);
        // Without this flag the component takes nothing from the source event, as the test outside
        // the layout manager shows.
        view->State().SetLayoutByManager(1);
        CRect whole(0, 0, kPicture, kPicture);
        view->Geometry().SetPosition(&whole, 1);
        // The component is looked up by type, so the tests do not depend on its position in the
        // view. The loop ends at the first match.
        for (int i = 0; i < view->GetComponentCount() && scout == nullptr; ++i)
            scout = dynamic_cast<CVUIOPTScoutLine*>(view->GetComponent(i));
        ASSERT_NE(scout, nullptr);
    }
    // Members are destroyed in reverse order, so the host outlives the units. Clearing the pointer
    // keeps it from referring to a unit that is already gone.
    void TearDown() override { host.relations.data = nullptr; }
    // Puts the event's id into the host's states first, because Update is only given the id of the
    // state that changed. The result is what the component returned.
    int Event(unsigned int event)
    {
        std::uint64_t id = CVParamIDGen::GenID(L"BASIC", event);
        host.states.SetParam(2, &id, nullptr);
        return scout->Update(&events, CVParamIDGen::GenID(L"BASIC", 2));
    }
    // Draws on a new bitmap filled with the background each time, so lines of an earlier call
    // can't be counted again.
    int Draw()
    {
        CDC screen;
        // The screen DC is only borrowed. It is detached before ReleaseDC so that the wrapper does
        // not delete it on leaving the function.
        screen.Attach(::GetDC(nullptr));
        memory = std::make_unique<CDC>();
        bitmap = std::make_unique<CBitmap>();
        memory->CreateCompatibleDC(&screen);
        // Made to match the screen, not the memory DC: a new memory DC holds a one-pixel
        // monochrome bitmap, and a bitmap made to match it would lose the colours.
        bitmap->CreateCompatibleBitmap(&screen, kPicture, kPicture);
        memory->SelectObject(bitmap.get());
        memory->FillSolidRect(0, 0, kPicture, kPicture, kBackground);
        ::ReleaseDC(nullptr, screen.Detach());
        return scout->Draw(memory.get());
    }
    // Pixels of the colour within two rows of the fundus row's place in the picture (the
    // image is centred: 64 samples at zoom 3 from 32 on), and the leftmost and rightmost.
    int CountNear(int fundusRow, COLORREF colour, int* left = nullptr, int* right = nullptr)
    {
        // The half puts the line at the middle of the sample. Rows 10, 30 and 50 give 63, 123 and
        // 183, so the five-row bands stay well apart and a line is counted in one of them only.
        const int centre = static_cast<int>(32 + (fundusRow + 0.5) * kZoom);
        int count = 0;
        // If no pixel matches, left comes back as 256 and right as -1, which can't pass for a
        // position in the picture.
        int low = kPicture, high = -1;
        for (int y = centre - 2; y <= centre + 2; ++y)
            for (int x = 0; x < kPicture; ++x)
                if (memory->GetPixel(x, y) == colour) {
                    // Only exact colour matches count, so a blended pixel would be left out.
                    ++count;
                    low = std::min(low, x);
                    high = std::max(high, x);
                }
        if (left != nullptr)
            *left = low;
        if (right != nullptr)
            *right = high;
        return count;
    }

    // Declared first and so destroyed last, after the objects that the tests build on it.
    DcmTestSession session{L"OPT_SCOUT"};
    plimsortest::Host host;
    Scouts scouts;
    ScoutEvents events;
    // Stands before the units so that it outlives them, as they are built on a pointer to it.
    std::unique_ptr<plimsortest::Study> study;
    std::unique_ptr<CVDataUnit> fundus, oct;
    std::unique_ptr<CV2DParamSet> set;
    std::unique_ptr<CV2DView> view;
    // Points to a component of the view above, so it is of use only while that view exists.
    CVUIOPTScoutLine* scout = nullptr;
    std::unique_ptr<CDC> memory;
    std::unique_ptr<CBitmap> bitmap;
};

} // namespace optscoutlinetest

using optscoutlinetest::kRows;
using optscoutlinetest::OPTScoutLineTest;

TEST_F(OPTScoutLineTest, TheSourceFrameIsRedTheOtherPathGreyTheTransverseNone)
{
    // SetUp has already filled the repository, so this shows that records alone draw nothing until
    // an event arrives.
    EXPECT_EQ(Draw(), 0) << "nothing before the scout manager's source event";
    EXPECT_EQ(Event(10135), 2) << "the fundus image is referenced";
    EXPECT_EQ(scout->IsActive(), 1);
    ASSERT_EQ(Draw(), 2);
    int left = 0, right = 0;
    // The path covers 56 columns, about 168 pixels at zoom 3, so a solid line exceeds 100 even
    // when one pixel thick.
    EXPECT_GT(CountNear(kRows[0], optscoutlinetest::kRed, &left, &right), 100);
    // Columns 4 and 60 at zoom 3 from 32 on, within two pixels.
    EXPECT_NEAR(left, 32 + 4.5 * 3, 2.5);
    EXPECT_NEAR(right, 32 + 60.5 * 3, 3.5);
    // A dotted line leaves gaps, hence the lower limit of 20.
    EXPECT_GT(CountNear(kRows[1], optscoutlinetest::kGrey), 20) << "all lines: the other path dotted grey";
    EXPECT_EQ(CountNear(kRows[1], optscoutlinetest::kRed), 0);
    EXPECT_EQ(CountNear(kRows[2], optscoutlinetest::kGrey) + CountNear(kRows[2], optscoutlinetest::kRed), 0)
        << "a transverse frame draws no path";
    EXPECT_GT(CountNear(kRows[1], RGB(0, 0, 0)), 20) << "the dotted grey path has its black shadow beside it";

    // The source moves to the second frame: its path turns red, the first grey.
    scouts.current = 1;
    // The event for a moved source returns 0, yet the next draw shows the new colours, so the
    // return value does not tell whether anything changed.
    EXPECT_EQ(Event(10136), 0);
    ASSERT_EQ(Draw(), 2);
    EXPECT_GT(CountNear(kRows[1], optscoutlinetest::kRed), 100);
    EXPECT_EQ(CountNear(kRows[0], optscoutlinetest::kRed), 0);
    EXPECT_GT(CountNear(kRows[0], optscoutlinetest::kGrey), 20);

    // Without all lines only the current path is drawn.
    scouts.allLines = 0;
    // No event is sent in between, so the option takes effect at the draw itself.
    ASSERT_EQ(Draw(), 2);
    EXPECT_EQ(CountNear(kRows[0], optscoutlinetest::kGrey), 0);
}

TEST_F(OPTScoutLineTest, AnotherMonitorsFrameIsYellowOnlyWithoutFocusImage)
{
    // The same records are given for the other monitors, so the path of 8.2.1 on row 30 can be
    // found there too.
    scouts.others = scouts.repository;
    scouts.selections[1] = {1, L"8.2.1", 1};
    // With all lines off, nothing but another monitor's selection can put a line on row 30.
    scouts.allLines = 0;
    // A COLORREF holds blue, green and red from the high byte down, so this value is full green
    // and red.
    const COLORREF yellow = 0x00FFFF;
    EXPECT_EQ(Event(10135), 2);
    ASSERT_EQ(Draw(), 2);
    EXPECT_EQ(CountNear(kRows[1], yellow), 0) << "focus image on: other monitors are neither copied nor drawn";
    EXPECT_GT(CountNear(kRows[0], optscoutlinetest::kRed), 100) << "the source's frame is still drawn";
    scouts.focusImage = 0;
    // The event is sent again because the other monitors' paths are taken over with it, not at the
    // draw.
    EXPECT_EQ(Event(10135), 2);
    ASSERT_EQ(Draw(), 2);
    EXPECT_GT(CountNear(kRows[1], yellow), 20);
    EXPECT_GT(CountNear(kRows[0], optscoutlinetest::kRed), 100);
}

TEST_F(OPTScoutLineTest, OutsideTheLayoutManagerNothingIsKept)
{
    view->State().SetLayoutByManager(0);
    EXPECT_EQ(Event(10135), 0);
    EXPECT_EQ(Draw(), 0);
    // A repository without records leaves the component inactive.
    view->State().SetLayoutByManager(1);
    // The layout flag is on again, so only the empty repository can explain the zeros that follow.
    scouts.repository.RemoveAll();
    EXPECT_EQ(Event(10135), 0);
    EXPECT_EQ(scout->IsActive(), 0);
    EXPECT_EQ(Draw(), 0);
}

TEST(OPTScoutLinePaths, EqualPathsNeedEveryPoint)
{
    const std::vector<POINT> a = {{1, 2}, {3, 4}};
    const std::vector<POINT> same = {{1, 2}, {3, 4}};
    const std::vector<POINT> oneOff = {{1, 2}, {3, 5}};
    const std::vector<POINT> shorter = {{1, 2}};
    const std::vector<POINT> empty;
    // The shorter path is a true beginning of the first, so a comparison that stopped at the end
    // of one path would wrongly call them equal. Two empty paths count as different, and so does a
    // null one: without points there is nothing to match.
    const struct {
        const std::vector<POINT>* first;
        const std::vector<POINT>* second;
        int equal;
    } rows[] = {{&a, &same, 1}, {&a, &oneOff, 0}, {&a, &shorter, 0}, {&empty, &empty, 0}, {&a, nullptr, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(CVUIOPTScoutLine::SameReferenceCoordinates(row.first, row.second), row.equal);
}

TEST_F(OPTScoutLineTest, ACellOfAnotherUnitMovesToTheEqualPathUnlessPlaying)
{
    // The cell shows the tomography series through a unit of its own, at its first frame.
    CVDataUnit mine(study.get(), CString(L"8.2"), CString(), 3, 1, -1);
    // The host now refers to a local unit, so it has to be pointed elsewhere before the test
    // returns, as the last line does.
    host.relations.data = &mine;
    // The source stands on the second frame and the cell on its first, so there is a frame to move
    // to.
    scouts.current = 1;
    EXPECT_EQ(scout->SyncToSourceFrame(), 2);
    // The playing state is the one thing changed before the next call, and it is cleared again
    // before the case that follows.
    view->SetCinePlayStatus(1);
    EXPECT_EQ(scout->SyncToSourceFrame(), 0) << "a cell that plays cine is never moved";
    view->SetCinePlayStatus(0);
    // The source's own unit never follows itself.
    host.relations.data = oct.get();
    // The cell's unit and the scout manager's source are now the same object, which gives 0
    // without cine playing.
    EXPECT_EQ(scout->SyncToSourceFrame(), 0);
    host.relations.data = fundus.get();
}
