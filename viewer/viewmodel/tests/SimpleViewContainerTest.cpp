// The simple views' mouse steps, cells and marks, and the previews other programs embed: made on
// windows of the test's own, moved, filled from worklist requests (confidential bits, waveforms,
// the instance already shown, locations outside the medium) and freed with their windows.
#include "api/framework/VParamIDGen.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "gui/Ylvane/HostObjectIds.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/viewmodel/VSimpleParamSet.h"
#include "viewer/viewmodel/VSimpleView.h"
#include "viewer/viewmodel/VSimpleViewContainer.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "viewer/viewmodel/VSimpleViewUIScoutLine.h"
#include "xml/XMLDOMDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace simpleviewcontainertest {

// The ids a view sends, with their first int.
class RecordingSet : public CVSimpleParamSet {
public:
    // Notes the decoded key and first int of a step, then hands the call on, so the set still
    // behaves as a plain one. Ids other than the four step ids pass through unrecorded, and a
    // count of entries is a count of steps.
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int key = CVParamIDGen::FetchID(id);
        // A pan's value holds two ints and only its x is kept: a pan of (7, -3) is noted as 7. A
        // null value is noted as 0 rather than read.
        if (key == simpleview::kZoom || key == simpleview::kPan || key == simpleview::kWindowWidth ||
            key == simpleview::kWindowLevel)
            sent.emplace_back(key, value != nullptr ? *static_cast<int*>(value) : 0);
        return CVSimpleParamSet::SetParam(id, value, extra);
    }
    // In the order sent. It is never emptied here, so a test clears it before the drag it wants to
    // look at.
    std::vector<std::pair<unsigned int, int>> sent;
};

// Fixed answers in place of a server: 0 to each query except the frame-of-reference one. The job
// folder's string is left as the caller passed it.
class Site : public IXInfoFromServer {
public:
    int GetUserID() override { return 0; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 1; }
};

class System : public IXSystemInfo {
public:
    // For the medium folder key, out has to point to a CString, which gets a copy of the folder.
    // Other keys also return 1 but leave out alone, so the return value does not tell whether
    // something was written.
    int GetInfo(UINT key, void* out, void*) override
    {
        if (key == corbant::kSystemInfoMediumFolder && out != nullptr)
            *static_cast<CString*>(out) = medium;
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 0; }
    double GetMemoryBudget() override { return 1.0; }
    int IsShiftDelayEnabled() override { return 0; }
    // Ends in a slash, as SetUp fills it. The locations in requests are judged against this
    // folder.
    CString medium;
};

// Makes the folder and its one file on each call, which does no harm when they exist. The file
// holds plain text instead of an image, so its location lies inside the medium while a frame can't
// be loaded from it.
std::filesystem::path Medium()
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "simple_view_medium";
    std::filesystem::create_directories(folder / "images");
    std::ofstream(folder / "images" / "one.dcm") << "not read";
    return folder;
}

// The body goes in as it stands, so it must be well-formed by itself. An empty body still gives a
// document with its root element, which is how a request with no elements at all is made.
IXMLDOMDocumentPtr Request(const std::wstring& body)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(TRUE);
    document->loadXML(CString((L"<worklist>" + body + L"</worklist>").c_str()));
    return document;
}

// A host window, a preview manager and the lookups the previews depend on. The members are
// destroyed in reverse order, so the manager goes first, while the relation manager, both info
// objects and the lookups still exist.
class Previews : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any window is made, here or in a test.
        MakeUiThread();
        lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        lookups.SetGlobal(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&site));
        lookups.SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&system));
        system.medium = CString((Medium().wstring() + L"/").c_str());
        // Placed at (40, 40) so that a child's screen rectangle differs from its rectangle in the
        // host; at (0, 0) the move test could not tell the two apart.
        host.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 340), nullptr, 0);
    }
    // The previews close while their host window still exists. The window check keeps the host
    // from being destroyed twice should a test have done it already.
    void TearDown() override
    {
        previews.CloseAll();
        if (::IsWindow(host.GetSafeHwnd()))
            host.DestroyWindow();
    }
    // Asks the set in the preview's relation for its confidential value. The -1 it starts from
    // comes back if the set writes nothing, so a missing answer is not mistaken for 0 or 1.
    int Hidden(CVSimpleViewContainer& preview)
    {
        int hidden = -1;
        preview.RelationSet()->GetParam(CVParamIDGen::GenID(CString(), simpleview::kConfidential, 0), &hidden, nullptr);
        return hidden;
    }
    ScopedLookups lookups;
    CVRelationManager relations;
    Site site;
    System system;
    CWnd host;
    CVSimpleViewManager previews;
};

} // namespace simpleviewcontainertest

using namespace simpleviewcontainertest;

TEST(SimpleView, ZoomStepsGrowAfterThreePixels)
{
    // Below three pixels the step equals the distance; from three on the values fit 3 + n / 3, so
    // 3 gives 4 but 30 gives only 13. Upward and downward distances mirror each other.
    const int cases[][2] = {{2, 2}, {-2, -2}, {30, 13}, {-30, -13}, {3, 4}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CVSimpleViewBase::ZoomStep(c[0]), c[1]) << c[0];
}

TEST(SimpleView, DragsBecomeZoomPanAndWindowSteps)
{
    ScopedLookups lookups;
    CVRelationManager relations;
    lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
    RecordingSet set;
    CVSimpleView view(0);
    // The view is given no pointer to the set. It reaches it through this relation, so the
    // relation has to stand before the first drag.
    relations.CreateRelation(nullptr, &view, nullptr, &set, nullptr, nullptr);
    RECT whole = {0, 0, 400, 300};
    view.SetPosition(&whole);
    // Mode 3, or the right button in mode 0, changes the window: the longer axis decides, so (12,
    // -4) is a width step of -12 and (3, 9) a level step of 9, and the tie (-5, 5) goes to the
    // level. Mode 1 turns the sign of dy and passes it through the zoom step, so -30 becomes 30
    // and then 13. Mode 2 pans by the distance itself.
    struct Case {
        int mode;
        unsigned int button;
        int dx, dy;
        std::pair<unsigned int, int> sent;
    } cases[] = {
        {3, MK_LBUTTON, 12, -4, {simpleview::kWindowWidth, -12}}, {3, MK_LBUTTON, 3, 9, {simpleview::kWindowLevel, 9}},
        {3, MK_LBUTTON, -5, 5, {simpleview::kWindowLevel, 5}},    {0, MK_RBUTTON, 12, -4, {simpleview::kWindowWidth, -12}},
        {1, MK_LBUTTON, 0, -2, {simpleview::kZoom, 2}},           {1, MK_LBUTTON, 0, -30, {simpleview::kZoom, 13}},
        {1, MK_LBUTTON, 0, 30, {simpleview::kZoom, -13}},         {2, MK_LBUTTON, 7, -3, {simpleview::kPan, 7}},
    };
    // Each case plays a whole drag of press, one move and release. Exactly one entry may result,
    // so neither the press nor the release may send a step of its own.
    for (const Case& c : cases) {
        set.sent.clear();
        view.SetViewOption(c.mode);
        POINT start = {100, 100};
        view.StartDragging(c.button, &start);
        POINT next = {100 + c.dx, 100 + c.dy};
        view.Dragging(c.button, &next);
        view.EndDragging(c.button, &next);
        // Stops the test here when nothing was sent, since the next line reads the first entry.
        ASSERT_EQ(set.sent.size(), 1u) << c.mode << " " << c.dx << "," << c.dy;
        EXPECT_EQ(set.sent[0], c.sent) << c.mode << " " << c.dx << "," << c.dy;
    }
    // No mode: a left drag sends nothing.
    set.sent.clear();
    view.SetViewOption(0);
    POINT start = {10, 10};
    POINT next = {30, 40};
    view.StartDragging(MK_LBUTTON, &start);
    view.Dragging(MK_LBUTTON, &next);
    EXPECT_TRUE(set.sent.empty());
    // A 2 x 2 layout in 400 x 300 has cells of 197 x 147, and the set is told the cell.
    view.SetViewLayout(2, 2, 1);
    // Each cell is three pixels short of its half: 400 / 2 - 3 = 197 and 300 / 2 - 3 = 147.
    EXPECT_EQ(view.GetCellRectangle(), CRect(0, 0, 197, 147));
    EXPECT_EQ(set.GetViewRect().right, 197);
    EXPECT_EQ(set.GetViewRect().bottom, 147);
    ASSERT_NE(view.GetCellView(3), nullptr);
    // Cell 3 is the last of the four, yet its rectangle also starts at (0, 0): a cell view's
    // position is its own area, not its place in the layout.
    EXPECT_EQ(view.GetCellView(3)->GetPosition(), CRect(0, 0, 197, 147));
    // The view and the set were declared after the relation manager and are destroyed before it,
    // so the relation must end while both still exist.
    relations.DeleteRelation(view.GetRelationID());
}

TEST(SimpleView, ScoutPlanesAreClassedByTheirLargestAxisTiesToTheLater)
{
    // Sizes are compared without their sign: (0, -1, 0) is class 1 and (-0.8, 0.6, 0) is class 0.
    // On equal sizes the later axis wins, so (0.7071, 0.7071, 0) gives 1 and three equal parts
    // give 2.
    struct Case {
        double x, y, z;
        int expected;
    } cases[] = {{0.7071, 0.7071, 0, 1}, {0.5774, 0.5774, 0.5774, 2}, {1, 0, 0, 0}, {0, -1, 0, 1},
                 {0.2, 0.1, -0.9, 2}, {-0.8, 0.6, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CVSimpleViewUIScoutLine::ClassifyNormal(CVVect4D(c.x, c.y, c.z)), c.expected) << c.x << c.y << c.z;
}

TEST_F(Previews, APreviewIsMadeOnceOnALiveWindowAndGoesWithIt)
{
    EXPECT_EQ(previews.CreateContainer(host.GetSafeHwnd()), 0);
    // A second request for the same window returns the index it already has, and the count stays
    // at one.
    EXPECT_EQ(previews.CreateContainer(host.GetSafeHwnd()), 0);
    EXPECT_EQ(previews.GetContainerCount(), 1);
    // A handle that names no window gets no preview.
    EXPECT_EQ(previews.CreateContainer(reinterpret_cast<HWND>(0x5eed)), -1);
    EXPECT_EQ(previews.CreateContainer(nullptr), -1);
    CWnd second;
    second.CreateEx(0, nullptr, L"Second", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0);
    EXPECT_EQ(previews.CreateContainer(second.GetSafeHwnd()), 1);
    // Moved: a window of 300 x 200 in its host.
    EXPECT_EQ(previews.MoveContainer(0, 10, 20, 310, 220), 2);
    CVSimpleViewContainer* preview = previews.FindContainer(0);
    ASSERT_NE(preview, nullptr);
    CRect placed;
    preview->GetWindow()->GetWindowRect(&placed);
    // The window rectangle comes in screen coordinates, offset by the host's place, and has to be
    // brought into the host before it is compared.
    host.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(10, 20, 310, 220));
    // An unknown index gives the same 2 as a real move, so the result alone does not show that
    // something moved.
    EXPECT_EQ(previews.MoveContainer(9, 0, 0, 10, 10), 2);
    // Destroying the window is enough to take its preview away; the manager is not told. Index 0
    // is still counted afterwards.
    second.DestroyWindow();
    EXPECT_EQ(previews.FindContainer(1), nullptr);
    EXPECT_EQ(previews.GetContainerCount(), 1);
    previews.CloseAll();
    EXPECT_EQ(previews.GetContainerCount(), 0);
}

TEST_F(Previews, RequestsOpenOnlyWhatThePreviewMayShow)
{
    // Has to hold before going on, as the next line dereferences the preview found.
    ASSERT_EQ(previews.CreateContainer(host.GetSafeHwnd()), 0);
    CVSimpleViewContainer& preview = *previews.FindContainer(0);
    const std::wstring inside = (Medium() / "images" / "one.dcm").wstring();
    const std::wstring id = L"<preview_id>0</preview_id>";
    // An instance inside the medium is held (the frame is not loaded here: the error state).
    EXPECT_EQ(preview.OpenFromRequest(Request(id + L"<sop_instance_uid>1.2.3</sop_instance_uid><file_location>" +
                                              inside + L"|</file_location><image_info>a|260</image_info>")),
              2);
    ASSERT_NE(preview.GetInstance(), nullptr);
    EXPECT_EQ(Hidden(preview), 1);
    // The same instance again changes nothing.
    EXPECT_EQ(preview.OpenFromRequest(Request(id + L"<sop_instance_uid>1.2.3</sop_instance_uid><image_info>a|255</image_info>")), 0);
    // The repeated request carried 255, which shows a new instance as the cases below expect. The
    // view staying hidden proves that the repeat was dropped before its image_info took effect.
    EXPECT_EQ(Hidden(preview), 1);
    // The cases run in order on one preview, so each starts from what the last one left. The ECG
    // case still holds 1.2.3 from above, while a refused location also lets go of the instance
    // held before. One refused path begins with the medium folder and climbs out of it, so
    // comparing beginnings is not enough. A number of 260 after the bar hides the view; 255 or
    // nothing there does not.
    struct Case {
        std::wstring body;
        int result;
        int hidden;
        bool held;
    } cases[] = {
        // An ECG object blanks the view whatever else the request holds.
        {L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.9.1.1</sop_class_uid><sop_instance_uid>9</sop_instance_uid>", 0, 1, true},
        {L"<sop_instance_uid>1.2.4</sop_instance_uid><file_location>" + inside + L"|</file_location><image_info>x|255</image_info>", 2, 0, true},
        {L"<sop_instance_uid>1.2.5</sop_instance_uid><file_location>" + inside + L"|</file_location><image_info>x|</image_info>", 2, 0, true},
        // A file outside the medium is not opened.
        {L"<sop_instance_uid>1.2.6</sop_instance_uid><file_location>/etc/passwd|</file_location>", 2, 0, false},
        {L"<sop_instance_uid>1.2.7</sop_instance_uid><file_location>" + inside + L"/../../../../etc/passwd|</file_location>", 2, 0, false},
        // Missing elements: a blank view.
        {L"", 2, 0, false},
        {L"<image_info>x|260</image_info>", 2, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(preview.OpenFromRequest(Request(id + c.body)), c.result);
        EXPECT_EQ(Hidden(preview), c.hidden);
        EXPECT_EQ(preview.GetInstance() != nullptr, c.held);
    }
    EXPECT_EQ(preview.OpenFromRequest(nullptr), 0);
    // Through the manager: an unknown or unreadable preview id does nothing.
    EXPECT_EQ(previews.OpenPreview(Request(L"<preview_id>7</preview_id>")), 2);
    // A word is not read as the number 0, which would reach the existing preview.
    EXPECT_EQ(previews.OpenPreview(Request(L"<preview_id>zero</preview_id>")), 2);
    EXPECT_EQ(previews.OpenPreview(nullptr), 2);
    EXPECT_EQ(previews.OpenPreview(Request(L"<preview_id>0</preview_id><sop_instance_uid>1.2.8</sop_instance_uid><file_location>" + inside + L"|</file_location>")), 2);
    ASSERT_NE(preview.GetInstance(), nullptr);
    // The call above returns 2 just as the ignored ones do, so the held instance's UID is what
    // shows that the request reached preview 0.
    EXPECT_EQ(preview.GetInstance()->GetSOPInstanceUID(), CString(L"1.2.8"));
}
