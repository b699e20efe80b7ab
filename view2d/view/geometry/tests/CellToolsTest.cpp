// The cell tools of a 2D view on one 16 x 16 image shown one to one: the region windowing of a
// Ctrl drag, the outline drawn into a memory picture, the captures as a recording capture
// manager receives them, and the preview's scout source.
#include "view2d/tests/StudyFixture.h"
#include "view2d/tests/TestHost.h"

#include "Ostrel/xDcmMaker.h"
#include "Ylvane/HostObjectIds.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVSimpleViewManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"
#include "view2d/V2DUICapture.h"
#include "view2d/V2DUIDynamicScoutNavigation.h"
#include "view2d/V2DUIROIWindowing.h"
#include "view2d/V2DView.h"
#include "view2d/VUIDisplayOutline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace celltoolstest {

// Drives the cell tools of a real view against fake host objects that write down the calls they
// get, so a test compares recorded text and pixels with worked-out values. The fixture wires the
// fakes into the host before any tool runs, lays one image at zoom 1 over a pane of the same size,
// and fetches the tools from the view's own component list. A test then sets fields of the fakes,
// sends mouse calls straight to a tool and reads the records. Records pile up across calls, so a
// test that checks a later step clears them or counts on from the earlier ones.
constexpr int kSide = 16;

// The image parameter with samples of the test's choosing.
class SampledImage : public CV2DParam {
public:
    SampledImage() : CV2DParam(0)
    {
        SetImageGeometry(kSide, kSide, 2);
        int valid = 1;
        SetParam(10400, &valid, nullptr);
        // The displayed area covers the whole image, so a region is cut only by the image's own
        // edges, as the case that drags past the corner expects.
        m_displayedArea = RECT{0, 0, kSide, kSide};
    }
    // Replaces the pixel buffer. Two-byte samples are copied bit for bit, so the same numbers
    // serve signed images too: 65035 reads as -501 once isSigned is set. With another pixel size
    // each pixel's bytes all get the low byte of its sample, so sample 5 at three bytes per pixel
    // becomes 5, 5, 5.
    void Give(const std::vector<std::uint16_t>& samples, int isSigned, int bytesPerPixel = 2)
    {
        const size_t bytes = samples.size() * static_cast<size_t>(bytesPerPixel);
        // An empty sample list leaves a null buffer, which is how a test makes an image that has a
        // size but no pixels.
        m_pixels = bytes != 0 ? SharedBytes(new unsigned char[bytes]) : nullptr;
        if (bytesPerPixel == 2 && bytes != 0)
            std::memcpy(m_pixels.get(), samples.data(), bytes);
        else if (bytesPerPixel != 2)
            for (size_t i = 0; i < bytes; ++i)
                m_pixels[i] = static_cast<unsigned char>(samples[i / static_cast<size_t>(bytesPerPixel)]);
        m_bytesPerPixel = bytesPerPixel;
        m_pixelRepresentation = isSigned;
    }
};

// Writes down the windowing the tools ask for, then carries it out.
class WindowingSet : public CV2DParamSet {
public:
    WindowingSet() : CV2DParamSet(0) {}
    // Records a notice as "number target first,second", for instance "10004 10703 340,33520", then
    // passes the call on so that the set still changes. Calls without both a value and an extra
    // are passed on unrecorded, since the entry reads two ints from the one and the target from
    // the other.
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        // The id that GenID builds carries more than the parameter number, so it has to be
        // unpacked before it can be compared.
        const unsigned int param = CVParamIDGen::FetchID(id);
        if ((param == 10004 || param == 10008) && value != nullptr && extra != nullptr) {
            const int* pair = static_cast<int*>(value);
            windows.push_back(std::to_string(param) + " " + std::to_string(*static_cast<unsigned int*>(extra)) + " " +
                              std::to_string(pair[0]) + "," + std::to_string(pair[1]));
        }
        return CV2DParamSet::SetParam(id, value, extra);
    }
    std::vector<std::string> windows;
};

// A view whose tool, privilege and captured picture are plain fields, so a test switches them
// between calls without going through the host.
class ToolView : public CV2DView {
public:
    ToolView() : CV2DView(0) {}
    DWORD GetToolAttribute(DWORD* group) override
    {
        if (group != nullptr)
            *group = toolGroup;
        return tool;
    }
    // Answers 1 even when the picture is empty, so it is left to the capture tool to notice that
    // there is nothing to store.
    int GetCaptureImage(WORD kind, CVDib* dib) override
    {
        asked.push_back(kind);
        *dib = picture;
        return 1;
    }
    // Grants code 302 alone, and that only while the flag is set; a tool that asked for another
    // code would be refused.
    int CheckViewPrivilege(int code) override { return privileged && code == 302 ? 1 : 0; }
    DWORD toolGroup = 10100;
    DWORD tool = 10101;
    bool privileged = true;
    CVDib picture;
    std::vector<WORD> asked;
};

// Layout manager that keeps commands as text and answers three queries from its fields.
class RecordingLayout : public IVLayoutManager {
public:
    // Builds "id", "id number" or "id number text" from what is passed; a null argument leaves no
    // gap. The first pointer must lead to an int and the second to a CString, as in "8103 1 7".
    int DoCommand(UINT id, void* p1, void* p2, void*) override
    {
        std::string entry = std::to_string(id);
        if (p1 != nullptr)
            entry += " " + std::to_string(*static_cast<int*>(p1));
        if (p2 != nullptr)
            entry += " " + plimsortest::Narrow(*static_cast<CString*>(p2));
        commands.push_back(entry);
        return 1;
    }
    int GetValue(UINT id, void* p1, void*) override
    {
        if (id == corbant::kQueryActiveDataUnitValue) {
            *static_cast<CVDataUnit**>(p1) = active;
            // Counts just the answers that named a unit. The outline test expects exactly this
            // many release commands, so counting null answers would make it fail.
            named += active != nullptr ? 1 : 0;
        }
        if (id == corbant::kQueryMonitorValueOfWindow)
            *static_cast<int*>(p1) = linked;
        if (id == corbant::kQueryHoveredDataUnit)
            *static_cast<CVDataUnit**>(p1) = scoutUnit;
        return 1;
    }
    std::vector<std::string> commands;
    CVDataUnit* active = nullptr;
    CVDataUnit* scoutUnit = nullptr;
    int linked = 0;
    // Answers of the active unit's query that named a unit: each holds the monitor's lock.
    size_t named = 0;
};

class RecordingSet : public IXCaptureSet {
public:
    explicit RecordingSet(const wchar_t* name) : m_name(name) {}
    CString GetName() override { return m_name; }
    // Stores nothing and answers 0: a capture sent this way leaves no label, and the tests that
    // look at the labels would show it.
    int AddImage(CString, CDcmObject*, const _CAPTURE_IMAGE_HEADER&, const unsigned char*) override { return 0; }
    int AddCapturedImage(CString label, CDcmObject*, void*, _FRAME_INFO* record, unsigned char* pixels, int shown, int,
                         int, int, int, int) override
    {
        labels.push_back(plimsortest::Narrow(label));
        photometric.push_back(plimsortest::Narrow(record->strPhotometric));
        samples.push_back(record->nSamplesPerPixel);
        const size_t bytes = static_cast<size_t>(record->nRows) * record->nColumns * record->nSamplesPerPixel;
        // Keeps at most six bytes, enough for the top row of a 2 x 2 colour picture. The smaller
        // bound matters for the grey one, which has only 2 x 2 x 1 = 4 bytes to read.
        firstBytes.assign(pixels, pixels + std::min<size_t>(bytes, 6));
        rows = record->nRows;
        columns = record->nColumns;
        return 1;
    }
    int GetImageCount() override { return static_cast<int>(labels.size()); }
    // Notes which stored image was given values; the presentation test takes this as the image
    // being tied to its study.
    int SetImageValues(int index, void*, int) override
    {
        tied.push_back(index);
        return 1;
    }
    std::vector<std::string> labels;
    std::vector<std::string> photometric;
    std::vector<int> samples;
    std::vector<unsigned char> firstBytes;
    std::vector<int> tied;
    int rows = 0;
    int columns = 0;

private:
    CString m_name;
};

class Captures : public IXCaptureManager {
public:
    bool IsAcceptableFunction(const CString&) override { return true; }
    // Hands out a pointer to a member, so the caller must not delete it. A key other than the two
    // known ones gives null.
    IXCaptureSet* GetCaptureSet(CString key) override
    {
        asked.push_back(plimsortest::Narrow(key));
        return key == L"Presentation" ? &presentation : key == L"7" ? &study : nullptr;
    }
    int SelectCaptureSet(CString key) override { return key == L"7" ? 1 : 0; }
    // Reports a place for the presentation's set alone; the study's key "7" gets -1 here although
    // GetCaptureSet knows it.
    int FindCaptureSet(CString key) override { return key == L"Presentation" ? 0 : -1; }
    RecordingSet study{L"7"};
    RecordingSet presentation{L"Presentation"};
    std::vector<std::string> asked;
};

// Detached copies of an instance, as the data manager makes them for presentation captures.
class Copies : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return nullptr; }
    unsigned int GetNewDataUID() override { return 0; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString) override { return nullptr; }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }
    // Writes the instance UID, or "?" when there is no instance or the copy argument is not 1, so
    // a wrong call shows up in the comparison. It returns null, so no unit is made that somebody
    // would have to free.
    CVDataUnit* CreateCaptureDataUnit(CVDataInstanceInfo* instance, int copy) override
    {
        made.push_back(instance != nullptr && copy == 1 ? plimsortest::Narrow(instance->GetSOPInstanceUID()) : "?");
        return nullptr;
    }
    std::vector<std::string> made;
};

class Preview : public IVSimpleViewManager {
public:
    int IsSimpleViewVisible() override { return shown; }
    int shown = 0;
};

class Scouts : public IVScoutManager {
public:
    // Joins index, UID and frame with single spaces. An empty UID therefore leaves two spaces in a
    // row, as in "0  0".
    int SetSourceImage(int first, const CString& sop, int frameNo) override
    {
        reported.push_back(std::to_string(first) + " " + plimsortest::Narrow(sop) + " " + std::to_string(frameNo));
        return 2;
    }
    int GetScoutLine() override { return scoutLines; }
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
    CVDataUnit* GetSourceUnit() override { return source; }
    std::vector<std::string> reported;
    int scoutLines = 0;
    CVDataUnit* source = nullptr;
};

class Outline2D : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void*) override
    {
        // The value -1 marks an id this set does not know; it can't clash with an answer, as the
        // width and both colours are not negative. The orange of synced views is not among the
        // answers, so it can't come from these properties.
        const int value = id == 10203 ? width : id == 10204 ? 0x00FF00 : id == 10207 ? 0xFF0000 : -1;
        if (value < 0 || out == nullptr)
            return 0;
        *static_cast<int*>(out) = value;
        return 2;
    }
    int width = 3;
};

// A unit that says whether it takes part in synchronisation.
class SyncUnit : public CVFunctionUnit {
public:
    SyncUnit() : CVFunctionUnit(nullptr) {}
    // Answers the synchronisation flag from the field and leaves all other ids to the base class.
    int GetValue(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == corbant::kUnitSyncFlag) {
            *static_cast<int*>(value) = synced;
            return 2;
        }
        return CVFunctionUnit::GetValue(id, value, extra);
    }
    int synced = 0;
};

// Returns the first component of the wanted type, or null when the view has none. The pointer is
// borrowed from the view and must not outlive it.
template <typename Tool>
Tool* FindTool(CV2DView& view)
{
    for (int i = 0; i < view.GetComponentCount(); ++i)
        if (auto* tool = dynamic_cast<Tool*>(view.GetComponent(i)))
            return tool;
    return nullptr;
}

class CellToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        study = plimsortest::MakeStudy(2);
        unit = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
        host.relations.SetParamSet(1, &set, 0);
        host.relations.data = unit.get();
        // The tools get these objects back untyped and cast them straight to the interface, as
        // Layout() in the mouse code does. Converting to the interface here keeps the address
        // right; storing the address of the fake itself could break once a fake has a second base.
        host.objects[corbant::kViewerLayoutManager] = static_cast<IVLayoutManager*>(&layout);
        host.objects[corbant::kGlobalCaptureManager] = static_cast<IXCaptureManager*>(&captures);
        host.objects[corbant::kViewerSimpleViewManager] = static_cast<IVSimpleViewManager*>(&preview);
        host.objects[corbant::kViewerScoutManager] = static_cast<IVScoutManager*>(&scouts);
        host.objects[corbant::kViewerDataManager] = static_cast<IVDataManager*>(&copies);
        host.properties.AddProperties(L"2D", &outline2D);
        // The fixture keeps this raw pointer to change the samples later and never deletes it
        // after handing the image to the set.
        image = new SampledImage();
        set.AppendImage(image);
        CRect whole(0, 0, kSide, kSide);
        view.Geometry().SetPosition(&whole, 1);
        // Pane, displayed rectangle and zoom together make client point (x, y) fall on image pixel
        // (x, y). The expected windowing numbers are worked out on that footing.
        RECT rect = {0, 0, kSide, kSide};
        set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10104, -1), &rect, nullptr);
        double zoom = 1.0;
        set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10106, 0), &zoom, nullptr);
        // With the flag off the region tool sends its notice as 10004; the test that turns it on
        // expects 10008.
        view.SetSyncAllFlag(0);
        roi = FindTool<CV2DUIROIWindowing>(view);
        outline = FindTool<CVUIDisplayOutline>(view);
        capture = FindTool<CV2DUICapture>(view);
        navigation = FindTool<CV2DUIDynamicScoutNavigation>(view);
        // The tests use these pointers unchecked, so a view built without one of the tools must
        // stop here.
        ASSERT_TRUE(roi != nullptr && outline != nullptr && capture != nullptr && navigation != nullptr);
        // Collects message texts and answers 1, so that no box waits for a user. The hook holds
        // this fixture's address and has to be removed before the fixture goes.
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            boxes.push_back(plimsortest::Narrow(text));
            return 1;
        });
    }
    void TearDown() override
    {
        CXMsgBox::SetAnswerHook(nullptr);
        // Members are destroyed in reverse order, so the unit dies before the host that points to
        // it; the link is cut first.
        host.relations.data = nullptr;
    }
    // Samples that grow with x and y, so that each region has its own extremes.
    static std::vector<std::uint16_t> Ramp(int base, int step)
    {
        std::vector<std::uint16_t> samples(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                samples[static_cast<size_t>(y * kSide + x)] = static_cast<std::uint16_t>(base + step * (x + kSide * y));
        return samples;
    }
    // Sends a press, a single move and a release, with the same flags each time, so the release
    // still names the button and the Ctrl key.
    void Drag(unsigned int flags, POINT from, POINT to)
    {
        roi->StartDragging(flags, &from);
        roi->Dragging(flags, &to);
        roi->EndDragging(flags, &to);
    }
    int Selected() { return set.IsSelectedAt(0); }

    // The host and the fakes stand before the set and the view, and are therefore destroyed after
    // them; a view that calls a manager while it closes still finds it alive.
    plimsortest::Host host;
    RecordingLayout layout;
    Captures captures;
    Preview preview;
    Copies copies;
    Scouts scouts;
    Outline2D outline2D;
    std::unique_ptr<plimsortest::Study> study;
    std::unique_ptr<CVDataUnit> unit;
    WindowingSet set;
    SampledImage* image = nullptr;
    ToolView view;
    CV2DUIROIWindowing* roi = nullptr;
    CVUIDisplayOutline* outline = nullptr;
    CV2DUICapture* capture = nullptr;
    CV2DUIDynamicScoutNavigation* navigation = nullptr;
    std::vector<std::string> boxes;
};

} // namespace celltoolstest

using celltoolstest::CellToolsTest;
using celltoolstest::kSide;

// Sampling starts at the region's upper left corner and leaves out its right and bottom edges.
// With Ramp(0, 1) the lowest sample is 3 + 16 x 2 = 35 and the highest 5 + 16 x 4 = 69, which
// gives width 69 - 35 = 34 and centre (35 + 69) / 2 = 52.
TEST_F(CellToolsTest, ACtrlDragWindowsToTheValuesOfEverySecondPixelOfTheRegion)
{
    constexpr unsigned int CL = MK_CONTROL | MK_LBUTTON;
    // The signed case has 65035 and 65069, which are -501 and -467: width 34, centre -484. The
    // drag to (30, 30) is cut to the image, so columns and rows 12 and 14 remain, with samples 204
    // to 238: width 34, centre 221.
    const struct {
        const char* name;
        std::vector<std::uint16_t> samples;
        int isSigned;
        DWORD tool;
        unsigned int flags;
        POINT from, to;
        const char* window; // empty: no windowing
    } cases[] = {
        // Rows 2, 4 and columns 3, 5 of the region (3, 2)-(7, 6): values 1000 + 10 (x + 16 y).
        {"unsigned above 32767", Ramp(33000, 10), 0, 10101, CL, {3, 2}, {7, 6}, "10004 10703 340,33520"},
        {"signed samples", Ramp(65000, 1), 1, 10101, CL, {3, 2}, {7, 6}, "10004 10703 34,-484"},
        {"dragged up and left", Ramp(0, 1), 0, 10101, CL, {7, 6}, {3, 2}, "10004 10703 34,52"},
        {"a region of two pixels", Ramp(0, 1), 0, 10101, CL, {3, 2}, {5, 9}, ""},
        {"one value only", std::vector<std::uint16_t>(kSide * kSide, 500), 0, 10101, CL, {3, 2}, {9, 9}, ""},
        {"without Ctrl", Ramp(0, 1), 0, 10101, MK_LBUTTON, {3, 2}, {7, 6}, ""},
        {"Ctrl with the right button", Ramp(0, 1), 0, 10101, MK_CONTROL | MK_RBUTTON, {3, 2}, {7, 6}, ""},
        {"another tool", Ramp(0, 1), 0, 10113, CL, {3, 2}, {7, 6}, ""},
        {"partly outside the image", Ramp(0, 1), 0, 10101, CL, {12, 12}, {30, 30}, "10004 10703 34,221"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image->Give(c.samples, c.isSigned);
        view.tool = c.tool;
        // The recorder adds to its list, so entries of the case before would otherwise spoil both
        // the empty check and the exact one.
        set.windows.clear();
        Drag(c.flags, c.from, c.to);
        if (*c.window == '\0') {
            EXPECT_TRUE(set.windows.empty());
        } else {
            // Compares the whole list, so a notice sent already during the move, or sent twice,
            // fails as well as a wrong number.
            ASSERT_EQ(set.windows, std::vector<std::string>{c.window});
        }
        // Whether or not a window was set, the release must leave no drag running and no rectangle
        // behind.
        EXPECT_EQ(roi->IsROIDragging(), 0);
        EXPECT_TRUE(roi->GetROI().IsRectEmpty());
    }
}

TEST_F(CellToolsTest, RegionSamplesFollowThePixelKindAndSyncAllSetsEveryImage)
{
    // Bytes, and colour as the mean of the three samples.
    image->Give(Ramp(0, 1), 0, 1);
    int low = 0, high = 0;
    // Columns and rows 0 and 2 are read, so the highest byte is 2 + 16 x 2 = 34.
    ASSERT_TRUE(roi->SampleRegion(&set, 0, CRect(0, 0, 4, 4), low, high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 34);
    image->Give(std::vector<std::uint16_t>(kSide * kSide * 3, 0), 0, 3);
    // A region of one value still counts as sampled. That a flat region sets no window, as the
    // drag test expects, is thus decided after the sampling and not in it.
    ASSERT_TRUE(roi->SampleRegion(&set, 0, CRect(0, 0, 4, 4), low, high));
    EXPECT_EQ(high, 0);
    // No pixels: nothing sampled.
    image->Give({}, 0);
    EXPECT_FALSE(roi->SampleRegion(&set, 0, CRect(0, 0, 4, 4), low, high));
    // Region outside the image only.
    image->Give(Ramp(0, 1), 0);
    // Nothing of the region is left once it is cut to the image, and that is reported as a failure
    // just like missing pixels.
    EXPECT_FALSE(roi->SampleRegion(&set, 0, CRect(20, 20, 30, 30), low, high));

    view.SetSyncAllFlag(1);
    Drag(MK_CONTROL | MK_LBUTTON, {3, 2}, {7, 6});
    EXPECT_EQ(set.windows, std::vector<std::string>{"10008 10703 34,52"});
}

// The start point outlives the release of the Ctrl press, and moves that follow without a new
// press are measured from it. From (4, 4) the point (5, 5) is one pixel off on each axis and
// selects nothing, while (4, 7) is three down and selects.
TEST_F(CellToolsTest, ALaterPlainDragOfThreePixelsSelectsTheImage)
{
    image->Give(Ramp(0, 1), 0);
    POINT start{4, 4}, near{5, 5}, far{4, 7};
    ASSERT_EQ(roi->StartDragging(MK_CONTROL | MK_LBUTTON, &start), 2);
    roi->EndDragging(MK_LBUTTON, &start);
    EXPECT_EQ(Selected(), 0);
    roi->Dragging(MK_LBUTTON, &near);
    EXPECT_EQ(Selected(), 0);
    roi->Dragging(MK_LBUTTON, &far);
    EXPECT_EQ(Selected(), 1);
}

namespace celltoolstest {

// A COLORREF holds blue in the high byte and red in the low one, so 0xFF0000 is blue and 0x0080FF
// is red 255 with green 128, an orange.
constexpr COLORREF kGround = RGB(40, 40, 40);
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kOrange = 0x0080FF;
constexpr COLORREF kBlue = 0xFF0000;

// The cell's outline drawn on dark grey into a memory picture of the cell's size.
class Picture {
public:
    Picture()
    {
        CDC screen;
        // The screen's context is only borrowed: it is detached again before being released, or
        // the CDC would also try to delete it when it goes out of scope.
        screen.Attach(::GetDC(nullptr));
        memory.CreateCompatibleDC(&screen);
        // The bitmap is made to match the screen and not the new memory context, which starts with
        // a one-pixel monochrome bitmap and would yield a picture without colours.
        bitmap.CreateCompatibleBitmap(&screen, kSide, kSide);
        memory.SelectObject(&bitmap);
        // Filling first gives the untouched pixels a known colour, so "nothing drawn here" can be
        // tested.
        memory.FillSolidRect(0, 0, kSide, kSide, kGround);
        ::ReleaseDC(nullptr, screen.Detach());
    }
    COLORREF At(int x, int y) { return memory.GetPixel(x, y); }
    int CountOf(COLORREF colour)
    {
        int count = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                count += At(x, y) == colour ? 1 : 0;
        return count;
    }
    CDC memory;
    CBitmap bitmap;
};

} // namespace celltoolstest

// Each case draws into a fresh picture and reads three pixels of row 8: x = 0 on the edge, x = 1
// just inside it and x = 8 in the middle. A selected image colours the first two, a synced view
// that isn't selected colours x = 0 alone, and the middle must stay grey in all cases.
TEST_F(CellToolsTest, TheOutlineShowsTheSelectedImageTheSyncedViewsAndTheScoutMonitor)
{
    using namespace celltoolstest;
    EXPECT_EQ(outline->Update(nullptr, 0), 0);
    EXPECT_EQ(outline->GetOutlineWidth(), 3);
    EXPECT_EQ(outline->GetOutlineColor(), kGreen);
    CVDataUnit other(study.get(), CString(L"7.1"), CString(), 2, 1, -1);
    SyncUnit function;
    // The pointer rests on this pane in every case; the scout frame marks the scout source alone.
    const struct {
        const char* name;
        int selected, cine, capturing, synced, scoutLines;
        CVDataUnit* active;
        COLORREF edge, inner, middle;
        bool source = false;
    } cases[] = {
        {"not selected", 0, 0, 0, 0, 0, nullptr, kGround, kGround, kGround},
        {"selected, no active unit named", 1, 0, 0, 0, 0, nullptr, kGreen, kGreen, kGround},
        {"selected in the active unit", 1, 0, 0, 0, 0, unit.get(), kGreen, kGreen, kGround},
        {"while cine plays", 1, 1, 0, 0, 0, nullptr, kGround, kGround, kGround},
        {"while captured", 1, 0, 1, 0, 0, nullptr, kGround, kGround, kGround},
        {"another unit active", 1, 0, 0, 0, 0, &other, kGround, kGround, kGround},
        {"synced, another unit active", 0, 0, 0, 1, 0, &other, kOrange, kGround, kGround},
        {"synced while cine plays", 0, 1, 0, 1, 0, &other, kOrange, kGround, kGround},
        {"the scout lines' monitor", 1, 0, 0, 0, 1, nullptr, kBlue, kBlue, kGround, true},
        {"scout lines from another pane's series", 1, 0, 0, 0, 1, nullptr, kGreen, kGreen, kGround},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling the base class by name goes round the recorder, as this is set-up and not
        // something a tool asked for.
        set.CV2DParamSet::SetParam(CVParamIDGen::GenID(L"2D", 0, 10401, 0), const_cast<int*>(&c.selected), nullptr);
        view.SetCinePlayStatus(c.cine);
        view.SetCaptureFlag(c.capturing);
        function.synced = c.synced;
        set.SetParentFU(c.synced != 0 ? &function : nullptr);
        scouts.scoutLines = c.scoutLines;
        layout.linked = c.scoutLines;
        layout.scoutUnit = c.scoutLines != 0 ? unit.get() : nullptr;
        // The last two cases differ just here: the frame turns blue when the scout source is this
        // pane's unit, and stays the green of a selection when it is the other one.
        scouts.source = c.source ? unit.get() : &other;
        layout.active = c.active;
        Picture picture;
        // The answer is 2 even in the cases where nothing is drawn, so it does not tell whether
        // there is an outline.
        EXPECT_EQ(outline->Draw(&picture.memory), 2);
        EXPECT_EQ(picture.At(0, 8), c.edge);
        EXPECT_EQ(picture.At(1, 8), c.inner);
        EXPECT_EQ(picture.At(8, 8), c.middle);
        if (c.source) {
            EXPECT_EQ(picture.CountOf(kGreen), 0);
        }
    }
    // The function unit is local to this test while the set belongs to the fixture, so the set
    // must not keep its address.
    set.SetParentFU(nullptr);
    // Drawing closes every hold it took on the active monitor and tells the layout manager
    // nothing else.
    EXPECT_GT(layout.named, 0u);
    // There is one entry per named unit, each the bare command number, so the release is sent with
    // null for both recorded arguments.
    EXPECT_EQ(layout.commands,
              std::vector<std::string>(layout.named, std::to_string(corbant::kLayoutVirtualMonitorValue)));
}

// A bitmap stores its rows bottom first and its colours as blue, green, red. The capture has to
// turn both round: the top row, red then white, must come out first as 255, 0, 0, 255, 255, 255,
// and the grey rows 10, 20 and 30, 40 as 30, 40, 10, 20.
TEST_F(CellToolsTest, CapturesAsShownGoToTheStudysSetOrThePresentations)
{
    using namespace celltoolstest;
    // Bottom-up rows of a 2 x 2 picture: the bottom row blue and green, the top red and white.
    const struct {
        const char* name;
        int bits;
        const char* photometric;
        int samples;
        std::vector<unsigned char> firstBytes;
    } cases[] = {
        {"colour", 32, "RGB", 3, {255, 0, 0, 255, 255, 255}},
        {"grey, rows turned top-down", 8, "MONOCHROME2", 1, {30, 40, 10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.picture = CVDib(CSize(2, 2), c.bits);
        unsigned char* bits = view.picture.GetBMPImage();
        // The second row is found by the stride and not by the width, as bitmap rows are padded to
        // four bytes: a grey row of two pixels takes four.
        const int stride = view.picture.Bpl();
        if (c.bits == 32) {
            const unsigned char bottom[8] = {255, 0, 0, 0, 0, 255, 0, 0};
            const unsigned char top[8] = {0, 0, 255, 0, 255, 255, 255, 0};
            std::memcpy(bits, bottom, 8);
            std::memcpy(bits + stride, top, 8);
        } else {
            const unsigned char rows[2][2] = {{10, 20}, {30, 40}};
            std::memcpy(bits, rows[0], 2);
            std::memcpy(bits + stride, rows[1], 2);
        }
        // A new set drops the records of the case before, so index 0 below is this case's capture.
        captures.study = RecordingSet(L"7");
        EXPECT_EQ(capture->CaptureAsShown(0), 1);
        ASSERT_EQ(captures.study.labels, std::vector<std::string>{"2D(As shown)"});
        EXPECT_EQ(captures.study.photometric[0], c.photometric);
        EXPECT_EQ(captures.study.samples[0], c.samples);
        EXPECT_EQ(captures.study.rows, 2);
        EXPECT_EQ(captures.study.firstBytes, c.firstBytes);
    }
    // Through the tool: a left press with "as shown" captures and refreshes the study's list;
    // the presentation's capture is tied to the study.
    view.toolGroup = 10100;
    view.tool = 10117;
    POINT at{4, 4};
    EXPECT_EQ(capture->StartDragging(MK_LBUTTON, &at), 2);
    // One capture is left from the last pass of the loop and the press adds the second.
    EXPECT_EQ(captures.study.labels.size(), 2u);
    view.tool = 10167;
    EXPECT_EQ(capture->StartDragging(MK_LBUTTON, &at), 2);
    EXPECT_EQ(captures.presentation.labels, std::vector<std::string>{"2D(As shown)"});
    EXPECT_EQ(captures.presentation.tied, std::vector<int>{0});
    EXPECT_EQ(copies.made, std::vector<std::string>{"7.1.0"});
    // The direct calls of CaptureAsShown in the loop left no command; the two list refreshes come
    // from the presses alone.
    EXPECT_EQ(layout.commands, (std::vector<std::string>{"8103 1 7", "8103 1 Presentation"}));
    // Other sub-tools, another button or another tool group take no capture.
    for (const auto& [group, tool, flags] :
         {std::tuple{10100u, 10116u, MK_LBUTTON}, {10100u, 10117u, MK_RBUTTON}, {10200u, 10117u, MK_LBUTTON}}) {
        view.toolGroup = group;
        view.tool = tool;
        EXPECT_EQ(capture->StartDragging(flags, &at), 0);
    }
    EXPECT_EQ(captures.study.labels.size(), 2u);
    // An empty picture gives no capture.
    view.picture = CVDib();
    EXPECT_EQ(capture->CaptureAsShown(0), 0);
}

// The message's English text is compared, so the string table has to be loaded before the tool
// speaks and unloaded at the end.
TEST_F(CellToolsTest, AHiddenImageIsCapturedOnlyWithTheRightToShowIt)
{
    CV2DMLSupport::LoadStringTable();
    int hidden = 1;
    set.CV2DParamSet::SetParam(CVParamIDGen::GenID(L"2D", 0, 10495, 0), &hidden, nullptr);
    view.picture = CVDib(CSize(2, 2), 32);
    // Without privilege 302: the message and no capture, for the cell's modes only.
    view.privileged = false;
    EXPECT_EQ(capture->Capture(10117), 0);
    EXPECT_EQ(capture->Capture(10115), 0);
    EXPECT_TRUE(captures.study.labels.empty());
    EXPECT_EQ(boxes,
              std::vector<std::string>(2, "Hidden images cannot be captured or sent without the right to show them."));
    // A refusal must not refresh the capture list either, as nothing was added to it.
    EXPECT_TRUE(layout.commands.empty());
    view.privileged = true;
    EXPECT_EQ(capture->Capture(10117), 2);
    EXPECT_EQ(captures.study.labels.size(), 1u);
    // Areas the layout manager grabs need their set; modes without work only refresh the list.
    layout.commands.clear();
    EXPECT_EQ(capture->Capture(10141), 2);
    EXPECT_EQ(capture->Capture(10168), 2);
    EXPECT_EQ(capture->Capture(10118), 2);
    EXPECT_EQ(capture->Capture(10999), 0);
    // Four calls leave three entries: two area grabs that name their set, one plain refresh, and
    // nothing for 10999, which is answered with 0.
    EXPECT_EQ(layout.commands, (std::vector<std::string>{"8000 10141 7", "8000 10168 Presentation", "8103 1 7"}));
    CV2DMLSupport::UnloadStringTable();
}

// The answer is 0 with and without the preview, so reporting the scout source never uses up the
// drag and other tools still get it.
TEST_F(CellToolsTest, DraggingWithThePreviewShownMakesTheCellsImageTheScoutSource)
{
    POINT at{3, 3};
    EXPECT_EQ(navigation->Dragging(MK_LBUTTON, &at), 0);
    EXPECT_TRUE(scouts.reported.empty());
    preview.shown = 1;
    EXPECT_EQ(navigation->Dragging(MK_LBUTTON, &at), 0);
    // A cell without an image record: the index, no UID and frame 0.
    host.relations.data = nullptr;
    navigation->Dragging(MK_LBUTTON, &at);
    // The first entry is index 0, the image's UID and frame 1; the move while the preview was
    // hidden left none.
    EXPECT_EQ(scouts.reported, (std::vector<std::string>{"0 7.1.0 1", "0  0"}));
}
